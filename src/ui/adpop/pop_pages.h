#pragma once
// The ad pop-up's dialogs: "pop_main" (a rewarded video and the maker's other
// games whose install reward is still open), the reward dialog "pop_get" and
// the poster carousel "pop_pic" (behaviour `pop_moregame`). All three keep
// their state between openings and take every key; the back key closes them.

#include <set>
#include <string>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore::adpop {

class PopMain : public MenuBehaviour {
 public:
  // Seconds after a refresh by which the list is laid out a second time, and
  // between two looks at the video's availability.
  static constexpr double kSecondLayout = 1.5;
  static constexpr double kVideoPoll = 3;

  explicit PopMain(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  int Update(double duration) override;

  // Rebuilds the list from the service: one row per game whose reward is open.
  void Refresh();

  int Event_Close(const Message& m);
  int Event_Video(const Message& m);
  int Event_Reward(const Message& m);

  double m_time = 0;
  bool m_bCalcLayout = false;
  // Rows made so far, by slot; a refresh reuses them in order.
  const std::vector<Widget*>& Rows() const { return m_rows; }
  // Games whose install reward this run has paid.
  const std::set<int>& Paid() const { return m_paid; }

 private:
  void UpdateVideo();
  Widget* Row(std::size_t slot);
  // Pays game i's install reward once per run; false (nothing paid or marked) otherwise.
  bool PayInstall(int index, double& amount, std::string& kind);
  void ShowReward(const std::string& kind, double amount);

  Widget* m_list = nullptr;
  Widget* m_video = nullptr;
  Widget* m_template = nullptr;
  // The template's own label text, shown again on a reused row of a game not installed.
  std::string m_labelKey;
  std::vector<Widget*> m_rows;
  std::set<int> m_paid;
};

class PopGet : public MenuBehaviour, public RewardDialogOps {
 public:
  explicit PopGet(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void SetReward(std::string_view type, double count) override;

  int Event_Close(const Message& m);

 private:
  Widget* m_icon = nullptr;
  Widget* m_value = nullptr;
};

class PopMoreGame : public MenuBehaviour {
 public:
  explicit PopMoreGame(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Close(const Message& m);
  int Event_Next(const Message& m);
  int Event_Prev(const Message& m);
  int Event_Install(const Message& m);

  int m_moregame_count = 0;
  int m_moregame_index = 0;

 private:
  void ShowGame();

  Widget* m_image = nullptr;
  Widget* m_name = nullptr;
};

}  // namespace racecore::adpop
