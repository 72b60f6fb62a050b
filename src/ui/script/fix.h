#pragma once
// The after-race repair page "page_weihu": after a race that was not a test
// drive it repairs the car just raced (timed repair for cash, finishing it
// at once for crystals, or a rewarded video) and offers one more level of
// each property or all of them at once, then leaves the race for the lobby.

#include <array>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Fix : public MenuBehaviour, public RepairPageOps {
 public:
  // Seconds until the continue button shows.
  static constexpr double kContinueDelay = 1;
  // The repair video is offered at one showing in this many.
  static constexpr int kVideoShowings = 3;

  explicit Fix(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  // The back key continues while the page takes input; every key is taken.
  int EventKeyUp(int key) override;
  int Update(double duration) override;

  double CheckFix();
  // The current car's life over its maximum.
  double GetRatio() const;
  // The quick-upgrade pane from the car's record.
  void UpdateData();
  void UpgradeEffectRespon();

  int Event_Continue(const Message& message);
  int Event_Fix(const Message& message);
  int Event_Video(const Message& message);
  int Event_Speed(const Message& message);
  int Event_Accl(const Message& message);
  int Event_Nos(const Message& message);
  int Event_Ctrl(const Message& message);
  int Event_UpdateAll(const Message& message);
  void OnVideoFinish() override;
  // The leaving clip ended: back to the lobby frame.
  void Event_BackToMenu();

  bool m_bFix = false;
  double m_gold = 0;
  double m_crystal = 0;
  bool m_bHideContinue = false;
  double m_hideTimer = 0;
  // Showings since the repair video was last possible; it needs 0.
  int m_show_count = 0;
  // Level and value of each property row as last shown.
  std::array<int, 4> m_level{};
  std::array<double, 4> m_value{};

 private:
  // The key of the car just raced.
  std::string CarKey() const;
  // The quick-upgrade pane comes in, with the repair camera.
  void ShowUpgradePane();
  // The repair is done: the gauge fills, the repair controls go.
  void ShowRepaired();
  void ShowFinishNow(double remaining);
  // Buys one level of property row r (0 to 3).
  int Buy(int row);
  // Row r's price and level marks; below: the row is under the top level.
  void UpdatePrice(int row, bool below);
  // Leaves through the pane's clip, input off meanwhile.
  void LeaveWith(std::string_view clip);

  Widget* m_page = nullptr;
  Widget* m_st_star = nullptr;
  Widget* m_st_cash = nullptr;
  Widget* m_st_crystal = nullptr;
  Widget* m_btn_continue = nullptr;
  Widget* m_pane_fix = nullptr;
  Widget* m_mask_life = nullptr;
  Widget* m_st_state = nullptr;
  Widget* m_st_damage = nullptr;
  Widget* m_st_fix = nullptr;
  Widget* m_pane_price = nullptr;
  Widget* m_st_currency = nullptr;
  Widget* m_st_price = nullptr;
  Widget* m_pane_time = nullptr;
  Widget* m_st_time = nullptr;
  Widget* m_st_operator = nullptr;
  Widget* m_st_progress = nullptr;
  Widget* m_btn_video = nullptr;
  Widget* m_pane_upgrade = nullptr;
  std::array<Widget*, 4> m_bars{};
  bool m_bLeaving = false;
};

}  // namespace racecore
