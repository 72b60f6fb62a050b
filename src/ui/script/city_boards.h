#pragma once
// The city best-lap boards: the game's own board dialog "ranklist"
// (`ranklist`, rows `rankitem` cloned from "li_rank") that shows the cache of
// record_ranking and asks for fresh answers as the cache's rules say, and
// the chooser "sns_rank" (`leaderboard`) that picks the city.

#include <string>
#include <string_view>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

struct RankRow;

class RankList : public MenuBehaviour, public LeaderboardDialogOps, public LeaderboardDelegate {
 public:
  // Seconds the dialog waits for the answers.
  static constexpr double TIMEOVER = 10;

  explicit RankList(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double elapsed) override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;

  void SetLeaderboardId(std::string_view id) override { m_leaderboard_id = std::string(id); }
  // Answers about a board other than the one shown change no control.
  void OnRefreshLeaderboard(std::string_view id) override;
  void OnRefreshSelfRank(std::string_view id) override;
  void OnLeaderboardFailed() override;
  void OnSelfRankFailed() override;

  int Event_Cancel(const Message& m);
  int Event_Rename(const Message& m);
  int Event_OnDesktop(const Message& m);

  std::string m_leaderboard_id = "chengdu";
  int m_RequestCount = 0;
  double m_RequestTimer = 0;
  bool m_bWaitLeaderboard = false;
  bool m_bWaitSelfRank = false;
  std::vector<Widget*> m_items;

 private:
  // One answer fewer awaited (never below none); the wait dialog closes with the last.
  void AnswerIn();
  void DrawRows();
  void DrawSelfRank();
  void DrawOwnBest();

  Widget* m_list = nullptr;
};

class RankItem : public MenuBehaviour {
 public:
  explicit RankItem(Game& game) : MenuBehaviour(game) {}

  // Shows a board row at its place; the name only ever as plain text.
  void SetItemInfo(const RankRow& data, int index);

  int m_num = 0;
  std::string m_name;
  double m_time = 0;
};

class Leaderboard : public MenuBehaviour {
 public:
  explicit Leaderboard(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_City(const Message& m);
  int Event_Cancel(const Message& m);

  Widget* m_pane = nullptr;
  std::vector<Widget*> m_st_weeks;
};

}  // namespace racecore
