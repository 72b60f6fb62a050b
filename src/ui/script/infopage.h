#pragma once
// The racer info page "page_inf", the lobby frame's second tab: career
// progress in four counters, and a list of the day's tasks or the
// achievements with their rewards (VIP bonus beside), whose claim buttons
// pay into the wallet. Builds with the own ranking server show the player's
// name with a rename button; a leaderboard button opens the board chooser.

#include <vector>

#include "ui/script/menu_page.h"

namespace racecore {

struct TaskRecord;

class InfoPage : public MenuBehaviour {
 public:
  static constexpr int kTabTasks = 1;
  static constexpr int kTabAchievements = 2;

  explicit InfoPage(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventSizeChanged() override;
  // The back key goes back to the career; every key is taken.
  int EventKeyUp(int key) override;

  void UpdateStep();
  void UpdateDot();
  // Fills a row from task or achievement i (from 1).
  void UpdateTask(Widget& row, int task);
  void UpdateAchv(Widget& row, int achv);
  // Shows a tab's rows; ShowList does nothing for the tab already shown.
  void OnShowList(int tab);
  void ShowList(int tab);

  int Event_Return(const Message& message);
  int Event_Task(const Message& message);
  int Event_Achv(const Message& message);
  // The claim buttons send their row's position as the first number.
  int Event_Task_Get(const Message& message);
  int Event_Achv_Get(const Message& message);
  int Event_Leaderboard(const Message& message);
  int Event_Rename(const Message& message);
  // Root-control messages: a new player name is shown. Answers 0, so other
  // pages hear it too.
  int Event_OnDesktop(const Message& message);

  bool m_bInit = false;
  int m_index = kTabTasks;
  std::vector<Widget*> m_items_task;
  std::vector<Widget*> m_items_achv;

 private:
  // The rows cloned from the templates, once.
  void MakeRows();
  // The position a claim names, when it is a whole number from 1 to count.
  std::optional<int> Position(const Message& message, int count, std::string_view what) const;
  void ShowName();

  Widget* m_list = nullptr;
  Widget* m_li_task = nullptr;
  Widget* m_li_achv = nullptr;
  Widget* m_btn_task = nullptr;
  Widget* m_btn_achv = nullptr;
};

}  // namespace racecore
