#pragma once
// The saved results of the player in online events: one record per event the
// service ever listed, and the number of event races finished. Its section
// also carries the boards held by events_manager, so they outlive a restart.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/save_section.h"
#include "host/services.h"
#include "host/value.h"

namespace racecore {

class Game;

struct EventRecord {
  std::string title;
  bool bNew = true;
  bool bOver = false;
  bool bRewarded = false;
  // The position last told by the service; none until one arrives.
  std::optional<int> pos;
  // Best time in milliseconds; 0 while no race is finished.
  double score = 0;
  // Car key of the best time; empty before it.
  std::string car_type;
  // Car rating of the best time: an empty text before it, then a number.
  Value car_score = std::string();

  bool operator==(const EventRecord&) const = default;
};

class RecordEvent : public SavedTable {
 public:
  // More records than this in a section means the section is damaged.
  static constexpr int kMaxRecords = 100000;

  explicit RecordEvent(Game& game) : m_game(game) {}

  void Init();
  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  // Creates or replaces the record of an event as it first arrives.
  void AddNewEvent(std::string_view eventID, const ServiceRecord& eventData);
  EventRecord* GetRecord(std::string_view eventID);
  const EventRecord* GetRecord(std::string_view eventID) const;
  // True while the event has no record.
  bool IsEventNew(std::string_view eventId) const;
  bool IsEventsRewarded(std::string_view eventId) const;
  // Sets one field; a field of the wrong kind changes nothing.
  void SetData(std::string_view eventId, std::string_view label, const Value& value);
  // The record, or one field of it, by event index or id.
  const EventRecord* GetUserData(int index) const;
  const EventRecord* GetUserData(std::string_view id) const;
  Value GetUserData(int index, std::string_view label) const;
  Value GetUserData(std::string_view id, std::string_view label) const;
  int GetEventCount() const { return static_cast<int>(event_list.size()); }
  // The record's position lies from 1 to 999.
  bool IsRewardable(std::string_view id) const;

  int historyPlay = 0;
  std::map<std::string, EventRecord, std::less<>> event_list;

 private:
  Game& m_game;
};

// One field of a record by name; nothing for an absent position or an unknown name.
Value RecordField(const EventRecord& record, std::string_view label);

}  // namespace racecore
