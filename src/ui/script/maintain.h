#pragma once
// The garage's repair views of the current car: the maintenance page
// "page_baoyang" (start a timed repair for cash, finish it at once for
// crystals, or repair for a rewarded video) and the repair panel
// "maintain_state" that counts a running repair down over the garage.

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Maintain : public MenuBehaviour, public RepairPageOps {
 public:
  explicit Maintain(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  // Remaining seconds of the current car's timed repair; a repair whose
  // time is up is completed and saved.
  double CheckFix();
  int Event_Maintain(const Message& message);
  int Event_Video(const Message& message);
  void OnVideoFinish() override;

  // Life gauge position, 0.5 before the first showing.
  double m_value = 0.5;
  // This page counts a running repair down.
  bool m_bFix = false;
  // Cash of a repair and crystals of finishing now, as shown.
  double m_gold = 0;
  double m_crystal = 0;

 private:
  // The repair is done: the gauge fills, the action area goes.
  void ShowRepaired();
  void ShowFinishNow(double remaining);

  Widget* m_anim_maintain = nullptr;
  Widget* m_pane_price = nullptr;
  Widget* m_st_currency = nullptr;
  Widget* m_st_price = nullptr;
  Widget* m_pane_time = nullptr;
  Widget* m_st_time = nullptr;
  Widget* m_st_operator = nullptr;
  Widget* m_st_progress = nullptr;
  Widget* m_st_maintain = nullptr;
  Widget* m_btn_video = nullptr;
};

class FixState : public MenuBehaviour {
 public:
  explicit FixState(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  // Completes the current car's timed repair, leaves the garage and has it
  // show the car again. A car without a running repair is only handed back.
  void FixCar(bool bSave);
  int Event_Fix(const Message& message);

  // Crystals of finishing now, as last computed.
  double m_crystal = 0;

 private:
  // R and P of the current car shown; answers R.
  double ShowState();
  // Off the garage, which then shows its car again.
  void Leave();

  Widget* m_st_time = nullptr;
  Widget* m_st_price = nullptr;
};

}  // namespace racecore
