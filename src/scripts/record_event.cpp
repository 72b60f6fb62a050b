/*
 * Keeps one result record per event id and saves them together with the leaderboards that
 * events_manager holds in RankList. Both travel in one section as numbered entries, with the event
 * id stored as a text inside each entry. A board is written only when its event has a record here.
 * Load puts records back into event_list and boards straight into events_manager, replacing what
 * either holds under the same id.
 */
#include "scripts/record_event.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scripts/events_manager.h"
#include "scripts/game.h"

namespace racecore {

namespace {

// Counts read from a section stay inside this.
constexpr int kMaxCount = 1000000000;

// The fields of a board row that survive a save. Save and Load both walk this list, so a field
// added here is written and read alike; other fields of a row are dropped.
constexpr std::array<std::string_view, 5> kRowKeys{"score", "car_type", "car_score", "user_name", "race"};

// Key(2, "pos") gives "e2pos".
std::string Key(int i, std::string_view field) { return "e" + std::to_string(i) + std::string(field); }

// RowKey(2, 3, "score") gives "e2rank3score". A digit always follows "rank" here, so a row key
// can't collide with the "e2rankcount" key.
std::string RowKey(int i, int j, std::string_view field) {
  return "e" + std::to_string(i) + "rank" + std::to_string(j) + std::string(field);
}

}  // namespace

Value RecordField(const EventRecord& record, std::string_view label) {
  if (label == "title") return record.title;
  if (label == "bNew") return record.bNew;
  if (label == "bOver") return record.bOver;
  if (label == "bRewarded") return record.bRewarded;
  // An absent position becomes an empty Value, the same answer as for an unknown label, so callers
  // can't tell the two apart.
  if (label == "pos") return record.pos ? Value{static_cast<double>(*record.pos)} : Value{};
  if (label == "score") return record.score;
  if (label == "car_type") return record.car_type;
  if (label == "car_score") return record.car_score;
  return {};
}

// Boards in events_manager are not touched here.
void RecordEvent::Init() {
  historyPlay = 0;
  event_list.clear();
}

void RecordEvent::AddNewEvent(std::string_view eventID, const ServiceRecord& eventData) {
  EventRecord record;
  if (const auto it = eventData.find("title"); it != eventData.end()) record.title = ValueText(it->second);
  // Replacing a record also resets its position, score and reward flag, so check IsEventNew first
  // when progress must be kept. Only the title is taken from the service's data.
  event_list.insert_or_assign(std::string(eventID), std::move(record));
  m_game.Log("record_event AddNewEvent " + std::string(eventID));
}

// The pointer stays valid while other events are added, because map nodes don't move; Init ends
// its life. The map's transparent comparison lets a string_view be looked up without building a
// string.
EventRecord* RecordEvent::GetRecord(std::string_view eventID) {
  const auto it = event_list.find(eventID);
  return it == event_list.end() ? nullptr : &it->second;
}

const EventRecord* RecordEvent::GetRecord(std::string_view eventID) const {
  const auto it = event_list.find(eventID);
  return it == event_list.end() ? nullptr : &it->second;
}

// Uses the silent lookup, since a missing record is an expected answer here and not worth a log
// line.
bool RecordEvent::IsEventNew(std::string_view eventId) const { return GetRecord(eventId) == nullptr; }

bool RecordEvent::IsEventsRewarded(std::string_view eventId) const {
  const EventRecord* record = GetRecord(eventId);
  return record != nullptr && record->bRewarded;
}

// Each branch tests the label and the kind of value together, so an unknown label and a wrong kind
// both fall through to the single log line at the end and leave the record unchanged.
void RecordEvent::SetData(std::string_view eventId, std::string_view label, const Value& value) {
  EventRecord* record = GetRecord(eventId);
  const std::string what = "record_event SetData " + std::string(eventId) + " " + std::string(label);
  if (record == nullptr) {
    m_game.Log(what + ": no record");
    return;
  }
  const bool* flag = std::get_if<bool>(&value);
  const std::string* text = std::get_if<std::string>(&value);
  const std::optional<double> number = ValueNumber(value);
  // The value itself must hold a double; a text such as "12" is refused for pos and score even if
  // ValueNumber can read it.
  const bool isNumber = std::holds_alternative<double>(value) && number.has_value();
  bool taken = true;
  if (label == "title" && text != nullptr) {
    record->title = *text;
  } else if (label == "bNew" && flag != nullptr) {
    record->bNew = *flag;
  } else if (label == "bOver" && flag != nullptr) {
    record->bOver = *flag;
  } else if (label == "bRewarded" && flag != nullptr) {
    record->bRewarded = *flag;
  } else if (label == "pos" && isNumber && WholePosition(value)) {
    // A number that WholePosition turns down never gets here, so the old position stays. An empty
    // Value can't clear it either.
    record->pos = WholePosition(value);
  } else if (label == "score" && isNumber && *number >= 0) {
    record->score = *number;
  } else if (label == "car_type" && text != nullptr) {
    record->car_type = *text;
  } else if (label == "car_score" && (isNumber || text != nullptr)) {
    // Both kinds are accepted because the field starts as an empty text and later holds a number.
    record->car_score = value;
  } else {
    taken = false;
  }
  if (!taken) m_game.Log(what + ": not a field of that kind, " + ValueText(value) + " ignored");
}

const EventRecord* RecordEvent::GetUserData(std::string_view id) const {
  const EventRecord* record = GetRecord(id);
  if (record == nullptr) m_game.Log("record_event GetUserData: no record of event " + std::string(id));
  return record;
}

// Turns the index into an id through events_manager, then uses the lookup by id. An index without
// an id returns null with no log line from here.
const EventRecord* RecordEvent::GetUserData(int index) const {
  const std::optional<std::string> id = m_game.events_manager.GetEventID(index);
  if (!id) return nullptr;
  return GetUserData(*id);
}

Value RecordEvent::GetUserData(std::string_view id, std::string_view label) const {
  const EventRecord* record = GetUserData(id);
  return record == nullptr ? Value{} : RecordField(*record, label);
}

Value RecordEvent::GetUserData(int index, std::string_view label) const {
  const EventRecord* record = GetUserData(index);
  return record == nullptr ? Value{} : RecordField(*record, label);
}

bool RecordEvent::IsRewardable(std::string_view id) const {
  const EventRecord* record = GetRecord(id);
  // Positions 1 and 999 pass, 1000 and an absent one don't. Whether the event is over or already
  // rewarded is not checked here.
  return record != nullptr && record->pos && *record->pos >= 1 && *record->pos <= 999;
}

void RecordEvent::Save(SaveSection& tbl) {
  tbl.SetNumber("historyPlay", historyPlay);
  const auto& boards = m_game.events_manager.RankList;
  int i = 0;
  // The map runs in id order, so an event's number can change from one save to the next; only the
  // stored name identifies it.
  for (const auto& [id, record] : event_list) {
    ++i;
    tbl.SetText(Key(i, "name"), id);
    tbl.SetText(Key(i, "title"), record.title);
    tbl.SetBool(Key(i, "bNew"), record.bNew);
    tbl.SetBool(Key(i, "bOver"), record.bOver);
    tbl.SetBool(Key(i, "bRewarded"), record.bRewarded);
    // No key is written for an absent position, and Load takes the missing key as "none yet".
    if (record.pos) tbl.SetNumber(Key(i, "pos"), *record.pos);
    tbl.SetNumber(Key(i, "score"), record.score);
    tbl.SetText(Key(i, "car_type"), record.car_type);
    tbl.Set(Key(i, "car_score"), record.car_score);
    const auto board = boards.find(id);
    // Without a board no "rankcount" is written, while an empty board writes 0. Load relies on
    // that difference.
    if (board == boards.end()) continue;
    tbl.SetNumber(Key(i, "rankcount"), static_cast<double>(board->second.size()));
    for (std::size_t j = 0; j < board->second.size(); ++j) {
      const ServiceRecord& row = board->second[j];
      for (const std::string_view field : kRowKeys) {
        const auto value = row.find(field);
        // A field the row lacks is left out, and Load then leaves it out of the row it rebuilds.
        if (value != row.end()) tbl.Set(RowKey(i, static_cast<int>(j) + 1, field), value->second);
      }
    }
  }
  tbl.SetNumber("count", i);
}

void RecordEvent::Load(const SaveSection& tbl) {
  historyPlay = ClampToInt(tbl.GetNumber("historyPlay").value_or(historyPlay), 0, kMaxCount);
  // Every record writes several keys, so a count above the section's size is damaged.
  const int count = ClampedCount(tbl.GetNumber("count"), std::min(kMaxRecords, static_cast<int>(tbl.Size())));
  for (int i = 1; i <= count; ++i) {
    const std::optional<std::string> id = tbl.GetText(Key(i, "name"));
    if (!id) {
      m_game.Log("record_event Load: entry " + std::to_string(i) + " has no event name, skipped");
      continue;
    }
    // Starts from the defaults, so each missing key falls back to them and not to a record already
    // in event_list.
    EventRecord record;
    record.title = tbl.GetText(Key(i, "title")).value_or(record.title);
    record.bNew = tbl.GetBool(Key(i, "bNew")).value_or(record.bNew);
    record.bOver = tbl.GetBool(Key(i, "bOver")).value_or(record.bOver);
    record.bRewarded = tbl.GetBool(Key(i, "bRewarded")).value_or(record.bRewarded);
    // A saved number that is not a usable position leaves `pos` empty.
    if (tbl.GetNumber(Key(i, "pos"))) record.pos = WholePosition(tbl.Get(Key(i, "pos")));
    record.score = std::max(0.0, tbl.GetNumber(Key(i, "score")).value_or(record.score));
    record.car_type = tbl.GetText(Key(i, "car_type")).value_or(record.car_type);
    const Value& carScore = tbl.Get(Key(i, "car_score"));
    // A value of any other kind leaves the default empty text.
    if (std::holds_alternative<double>(carScore) || std::holds_alternative<std::string>(carScore)) {
      record.car_score = carScore;
    }
    // The id is copied, not moved, because the board below still needs it.
    event_list.insert_or_assign(*id, std::move(record));

    // A board the save held, also an empty one, comes back; only its kept
    // rows are ever written. A count below 0 was never written: no board.
    const std::optional<double> rankCount = tbl.GetNumber(Key(i, "rankcount"));
    if (!rankCount || *rankCount < 0) continue;
    const int rows = ClampedCount(rankCount, EventsManager::kMaxBoardRows);
    std::vector<ServiceRecord> board;
    for (int j = 1; j <= rows; ++j) {
      ServiceRecord saved;
      for (const std::string_view field : kRowKeys) {
        const Value& value = tbl.Get(RowKey(i, j, field));
        if (!IsNothing(value)) saved.emplace(std::string(field), value);
      }
      // The row is checked as a whole, and a failing one is dropped. Later rows close the gap, so
      // a board can come back shorter than it was saved.
      std::optional<ServiceRecord> row = CheckBoardRow(saved);
      if (!row) {
        m_game.Log("record_event Load: board row " + std::to_string(j) + " of event " + *id + " is damaged, skipped");
        continue;
      }
      board.push_back(std::move(*row));
    }
    m_game.events_manager.RankList.insert_or_assign(*id, std::move(board));
  }
  // This is the clamped entry count, including entries skipped above.
  m_game.Log("record_event Load count " + std::to_string(count));
}

}  // namespace racecore
