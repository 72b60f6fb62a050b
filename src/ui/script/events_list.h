#pragma once
// The online events: the list "duoren_main" (`raceinfo`) with one row per
// event (`raceinfoitem`, cloned from "bkg_race_item") to join a running event,
// claim an ended one's prize or see its board, and the waiting room
// "duoren_list" (`raceroom`) that fills with the five rivals and counts down
// to the race.

#include <map>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class RaceInfo : public MenuBehaviour {
 public:
  // Seconds the list waits for the event list before it shows its error line.
  static constexpr double kWaitSeconds = 10;

  explicit RaceInfo(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double elapsed) override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;

  // Rebuilds the rows from the events held.
  void RefreshRaceInfo();

  int Event_Return(const Message& m);
  int Event_Record(const Message& m);

  // Row widgets by event index, made on first need and kept.
  std::map<int, Widget*> m_Items;
  bool m_wait_net_message = false;
  double m_wait_time = 0;

 private:
  Widget* Row(int index);

  Widget* m_template = nullptr;
  Widget* m_list = nullptr;
  Widget* m_error = nullptr;
};

class RaceInfoItem : public MenuBehaviour {
 public:
  explicit RaceInfoItem(Game& game);

  // Fills the row from the event at that index.
  void InitRaceInfo(int index);
  bool IsRaceOver() const { return m_race_over; }

  int Event_Join(const Message& m);
  int Event_RankList(const Message& m);

  int m_race_index = 0;
  bool m_race_over = false;

 private:
  // The tip that the car does not fit, with the car the garage shows after it.
  void CarTip(int carIndex);
};

class RaceRoom : public MenuBehaviour, public EventWaitingRoomOps {
 public:
  static constexpr int kRows = 6;
  static constexpr int kRivals = 5;
  // The longest wait for the next rival's name, in seconds.
  static constexpr double kNameWait = 6;

  explicit RaceRoom(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double t) override;
  int EventKeyUp(int key) override;

  void SetRaceRewardInfo(int index) override { m_raceIndex = index; }
  // One more rival's name now and then, until all five show.
  void UpdataPlayerInfo(double t);
  // The countdown once the names are in and the player is ready.
  void UpdateBegin(double t);
  // Leaves for the race.
  void Event_Start();

  int Event_ready(const Message& m);
  int Event_Return(const Message& m);

  int m_raceIndex = 0;
  std::vector<Widget*> m_Items;
  double m_timer = 0;
  int m_step = 0;
  bool m_bReady = false;
  bool m_bBegin = false;
  double m_beginTimer = 0;
  int m_beginDur = 5;
  int m_counter = 5;

 private:
  Widget* m_template = nullptr;
  Widget* m_list = nullptr;
  Widget* m_counterText = nullptr;
};

}  // namespace racecore
