#pragma once
// The online events of this run: the events the tournament service listed,
// each with its level row, board, the player's position and the rivals of
// its latest race; the answers of the service arrive here, and the prize of
// an ended event is paid from here.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/services.h"
#include "host/value.h"
#include "scripts/level_data.h"
#include "scripts/record_car.h"

namespace racecore {

class Game;

// An event's prizes, read once from its texts when it arrives.
struct EventPrizes {
  // The kind of every prize: the second part of reward_first.
  std::string kind;
  // Brackets 1 to 6.
  std::array<double, 6> amounts{};
  // The last positions of brackets 4, 5 and 6 (X, Y, Z).
  std::array<int, 3> bounds{};
};

// One event as the service sent it, with m_raceIndex and m_rewardIcon added.
struct EventEntry {
  ServiceRecord data;
  int m_raceIndex = 0;
  int lap = 1;
  EventPrizes prizes;
};

// The level row an event is raced on: the first test-drive row with the
// event's race type, mode, city, car limits, rivals and laps.
struct EventLevel {
  LevelRow row;
  int m_raceIndex = 0;
};

// One of the five rivals of an event race. A board rival is a copy of its
// board row with a moved score; a robot has user_name, car_type, car_score
// and bRob. Both carry the upgrade levels they race with.
struct EventRival {
  ServiceRecord fields;
  CarRecord record;
};

class EventsManager {
 public:
  // The rows of a board that are kept.
  static constexpr int kMaxBoardRows = 50;
  // An event with more laps than this is not a race the game can hold.
  static constexpr int kMaxLaps = 20;
  static constexpr int kRivalCount = 5;

  explicit EventsManager(Game& game) : m_game(game) {}

  // Empties the events and boards of the run.
  void Init();

  // --- Answers of the tournament service ---
  void BeginAddEvent();
  // One event; an event that fails its check is logged and not offered.
  void AddEvent(std::string_view id, const ServiceRecord& data);
  void AddRecordEvent(std::string_view id, const ServiceRecord& data);
  void BeginAddRankList(std::string_view id);
  void AddRankList(std::string_view id, const ServiceRecord& data);
  void AddUserSelfRank(std::string_view id, const Value& pos);

  // --- Queries; events are addressed by index, 1 to GetEventCount ---
  int GetEventCount() const { return RaceCount; }
  // An event stands at this index (no diagnostic line when none does).
  bool HasEvent(int index) const { return FindEntry(index) != nullptr; }
  std::optional<std::string> GetEventID(int index) const;
  std::optional<int> GetEventIndexByID(std::string_view id) const;
  // The whole entry, or null.
  const ServiceRecord* GetEventData(int index) const;
  // One field; nothing when the event or the field is missing.
  Value GetEventData(int index, std::string_view label) const;
  const EventLevel* GetEventsLevelData(int index) const;
  Value GetEventRewardIcon(int index) const;
  // The amount of bracket 1 to 6.
  std::optional<double> GetEventReward(int index, int k) const;
  // The amount a position earns.
  std::optional<double> GetUserRewards(int index, int pos) const;
  // The label of bracket 1 to 6: a text key for 1 to 3, plain text after.
  std::optional<std::string> GetRewardPos(int index, int k) const;
  // The part n places after `tag` in the event's extent.
  std::optional<std::string> GetEventExtentInfo(int index, std::string_view tag, int n) const;
  // "pos": the position told in this run, else a field of the player's
  // record; "--" when there is none.
  Value GetUserSelfData(int index, std::string_view label) const;
  bool IsUserInTop50(int index) const;
  bool IsEventRewarded(int index) const;
  bool IsRewardable(int index) const;
  int GetCountInRankList(int index) const;
  // The board row at a position of an event given by index or by id, or null.
  const ServiceRecord* GetPlayerInRankList(int index, int pos) const;
  const ServiceRecord* GetPlayerInRankList(std::string_view id, int pos) const;

  // Draws the five rivals of an event, right before it is raced.
  void GetRivals(std::string_view id);
  // A field of rival n (1 to 5); the upgrade levels are read through GetPlayerInEvent.
  Value GetRivalData(int index, int n, std::string_view label) const;
  const EventRival* GetPlayerInEvent(int index, int n) const;

  // Pays the prize of an ended event, once.
  void GiveReward(int index);

  std::map<std::string, EventEntry, std::less<>> EventList;
  std::map<std::string, EventLevel, std::less<>> LevelList;
  std::map<std::string, std::vector<ServiceRecord>, std::less<>> RankList;
  std::map<std::string, bool, std::less<>> firstRun;
  std::map<std::string, int, std::less<>> UserSelfRank;
  std::map<std::string, std::vector<EventRival>, std::less<>> PlayerList;
  int RaceCount = 0;

 private:
  // The id of an index without a diagnostic line.
  const std::string* FindId(int index) const;
  const EventEntry* FindEntry(int index) const;
  // The entry of an index, or null with a diagnostic line naming the caller.
  const EventEntry* EntryOf(int index, std::string_view caller) const;
  std::optional<int> SelfRank(std::string_view id) const;
  std::optional<EventPrizes> CheckEvent(std::string_view id, const ServiceRecord& data, int& lap) const;
  EventLevel BuildLevel(const EventEntry& entry) const;
  std::vector<EventRival> BoardRivals(std::string_view id, const EventEntry& entry,
                                      const std::vector<ServiceRecord>& board);
  std::vector<EventRival> Robots(const EventEntry& entry);

  Game& m_game;
};

// A board row as the game keeps it, from a service answer or a saved
// section: score and car_score numbers of 0 or more, car_type and user_name
// texts, race and the carried flags as they came. Nothing when the score,
// the car or the name is unusable.
std::optional<ServiceRecord> CheckBoardRow(const ServiceRecord& row);

}  // namespace racecore
