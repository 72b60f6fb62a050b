/*
 * Takes the tournament service's answers, checks them, and keeps each event with its level, board
 * and the player's position; it also draws rivals and pays prizes. The maps are keyed by event id,
 * while most queries take the event's number, which FindId turns back into an id. AddEvent must
 * accept an event before its board rows are taken, and GetRivals must run before rival data can be
 * read. GiveReward needs the event's saved record and a position from AddUserSelfRank. Refused
 * input writes a log line and leaves the stored data as it was.
 */
#include "scripts/events_manager.h"

#include <algorithm>
#include <cmath>

#include "scripts/game.h"

namespace racecore {

namespace {

// Returns a copy, and an empty Value for a missing label. Callers that bind the result to a const
// reference keep that copy alive until the end of their scope.
Value Field(const ServiceRecord& record, std::string_view label) {
  const auto it = record.find(label);
  return it == record.end() ? Value{} : it->second;
}

// An amount: a number of 0 or more.
std::optional<double> Amount(const std::optional<std::string>& part) {
  // Missing, unreadable and negative amounts are refused, but 0 passes, so a bracket may pay
  // nothing.
  if (!part) return std::nullopt;
  const std::optional<double> n = ParseNumber(*part);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

}  // namespace

// Builds a new record instead of copying the row, so fields not named here are dropped. Scores
// sent as text are stored as numbers, which BoardRivals later does arithmetic on. The car must be
// text because it is used as a car name, while a user name of another kind is turned into text.
std::optional<ServiceRecord> CheckBoardRow(const ServiceRecord& row) {
  const std::optional<double> score = ValueNumber(Field(row, "score"));
  const std::optional<double> carScore = ValueNumber(Field(row, "car_score"));
  const Value& carType = Field(row, "car_type");
  const Value& userName = Field(row, "user_name");
  if (!score || *score < 0 || !carScore || *carScore < 0) return std::nullopt;
  if (!std::holds_alternative<std::string>(carType) || IsNothing(userName)) return std::nullopt;
  ServiceRecord kept;
  kept["score"] = *score;
  kept["car_type"] = carType;
  kept["car_score"] = *carScore;
  kept["user_name"] = ValueText(userName);
  kept["race"] = ValueText(Field(row, "race"));
  // These two are copied only when present, so a reader can still tell that the service did not
  // send them.
  for (const std::string_view carried : {"valid", "rob"}) {
    if (Value v = Field(row, carried); !IsNothing(v)) kept.emplace(std::string(carried), std::move(v));
  }
  return kept;
}

// firstRun is left as it is, but AddEvent also wants a board in RankList before it skips the
// request, so the boards of unrewarded events are asked for again after a reset.
void EventsManager::Init() {
  EventList.clear();
  LevelList.clear();
  RankList.clear();
  RaceCount = 0;
}

// --- Answers of the service ---

void EventsManager::BeginAddEvent() {}

// Checks the whole event before AddEvent changes any state, so a bad field cannot leave half an
// event behind. The lap count is written through the reference before the prizes are checked; on a
// refusal the caller throws that entry away.
std::optional<EventPrizes> EventsManager::CheckEvent(std::string_view id, const ServiceRecord& data, int& lap) const {
  const auto refuse = [&](const std::string& why) {
    m_game.Log("events_manager AddEvent " + std::string(id) + " refused: " + why);
    return std::nullopt;
  };
  const Value& arena = Field(data, "arena");
  const std::string* city = std::get_if<std::string>(&arena);
  if (city == nullptr || m_game.CityInfo.Find(*city) == nullptr) {
    return refuse("arena " + ValueText(arena) + " is not a city");
  }
  const std::optional<int> laps = WholeNumber(Field(data, "lap"), 1, kMaxLaps);
  if (!laps)
    return refuse("lap " + ValueText(Field(data, "lap")) + " is not a whole number from 1 to " +
                  std::to_string(kMaxLaps));
  lap = *laps;

  Util& util = m_game.util;
  EventPrizes prizes;
  constexpr std::array<std::string_view, 3> kTop{"reward_first", "reward_second", "reward_third"};
  // Part 1 of each top reward is its amount, which fills slots 0 to 2.
  for (std::size_t k = 0; k < kTop.size(); ++k) {
    const std::string text = ValueText(Field(data, kTop[k]));
    const std::optional<double> amount = Amount(util.GetStringData(text, 1));
    if (!amount) return refuse(std::string(kTop[k]) + " " + text + " has no amount of 0 or more");
    prizes.amounts[k] = *amount;
  }
  // The kind comes from part 2 of the first reward alone and holds for all six amounts. A missing
  // kind becomes empty text and does not refuse the event.
  prizes.kind = util.GetStringData(ValueText(Field(data, "reward_first")), 2).value_or("");

  const std::string other = ValueText(Field(data, "reward_other"));
  // The three amounts are the parts right after the one named "reward", and they fill slots 3 to
  // 5. Without that part the first pass already refuses the event.
  const std::optional<int> rewardAt = util.GetIndexOfStringPart(other, "reward");
  for (int k = 0; k < 3; ++k) {
    const std::optional<double> amount = rewardAt ? Amount(util.GetStringData(other, *rewardAt + k + 1)) : std::nullopt;
    if (!amount) return refuse("reward_other " + other + " has no three amounts of 0 or more");
    prizes.amounts[static_cast<std::size_t>(3 + k)] = *amount;
  }

  const std::string extent = ValueText(Field(data, "extent"));
  const std::optional<int> rankAt = util.GetIndexOfStringPart(extent, "rank");
  // Starting at 3 makes the first bound at least 4, as positions 1 to 3 have prizes of their own.
  // Each later bound must exceed the one before: 10, 20, 50 is accepted, while 10, 10, 50 fails at
  // the second because 11 is then the lowest allowed. GetUserRewards relies on this order.
  int previous = 3;
  for (int k = 0; k < 3; ++k) {
    const std::optional<std::string> part = rankAt ? util.GetStringData(extent, *rankAt + k + 1) : std::nullopt;
    const std::optional<int> bound = part ? WholeNumber(Value{*part}, previous + 1, kMaxPosition) : std::nullopt;
    if (!bound) return refuse("extent " + extent + " has no three ascending positions above 3");
    prizes.bounds[static_cast<std::size_t>(k)] = *bound;
    previous = *bound;
  }
  return prizes;
}

EventLevel EventsManager::BuildLevel(const EventEntry& entry) const {
  EventLevel level;
  // The first row of race type 0 serves as a template, so fields not set below keep its values. If
  // there is no such row, they keep the defaults of an empty row.
  if (const LevelRow* first = m_game.level_data.GetRaceData(0, 1)) level.row = *first;
  LevelRow& row = level.row;
  row.m_raceType = -1;
  level.m_raceIndex = entry.m_raceIndex;
  row.m_Mode = MODE_NORMAL;
  // The row keeps a view of the city key: the one of the constant city list.
  const Value arena = Field(entry.data, "arena");
  const std::string* key = std::get_if<std::string>(&arena);
  if (const City* city = key != nullptr ? m_game.CityInfo.Find(*key) : nullptr) {
    row.m_city = CityKeyByNum(city->num).value_or(row.m_city);
  }
  const Value& carLimit = Field(entry.data, "car_type_limit");
  const std::string* carKey = std::get_if<std::string>(&carLimit);
  // A missing or unknown car name gives 0, and so does a class below that is not a valid rank from
  // 1 to 4.
  row.m_specificCar = carKey != nullptr ? m_game.property_car.GetCarIndexByName(*carKey).value_or(0) : 0;
  const std::optional<int> carClass = WholeNumber(Field(entry.data, "car_level_limit"), 1, 4);
  row.m_carLevelLimit = carClass && PropertyCar::IsCarRankValid(*carClass) ? *carClass : 0;
  row.m_aiCount = kRivalCount;
  row.m_maxRound = entry.lap;
  return level;
}

// The check comes first, so a refused event takes no number and sends no request. An id that comes
// again replaces its entry and level and gets a new number.
void EventsManager::AddEvent(std::string_view id, const ServiceRecord& data) {
  EventEntry entry;
  std::optional<EventPrizes> prizes = CheckEvent(id, data, entry.lap);
  if (!prizes) return;
  entry.prizes = std::move(*prizes);

  // Numbers start at 1 after Init: of three events with the second refused, the others become 1
  // and 2.
  ++RaceCount;
  const std::string key(id);
  TournamentService& service = m_game.bridge.Tournament();
  // A board counts as fresh when it exists and at least one row was ever accepted for the id.
  // Rewarded events and fresh boards skip the board request, while the player's rank is asked for
  // every time.
  const bool boardFresh = RankList.contains(key) && firstRun.contains(key);
  if (!m_game.record_event.IsEventsRewarded(key) && !boardFresh) service.RequestEventBoard(key);
  service.RequestEventRank(key);

  entry.data = data;
  entry.m_raceIndex = RaceCount;
  // The number is stored among the service's fields too, so GetEventData can return it by label.
  entry.data["m_raceIndex"] = static_cast<double>(RaceCount);
  // An icon sent by the service is removed first, so the field is set only from the checked prize
  // kind.
  entry.data.erase("m_rewardIcon");
  if (entry.prizes.kind == "crystal") entry.data["m_rewardIcon"] = std::string("dot_suij");
  if (entry.prizes.kind == "gold") entry.data["m_rewardIcon"] = std::string("dot_money");
  // The entry was moved into the map, so the level below must be built from the stored one.
  const EventEntry& stored = EventList.insert_or_assign(key, std::move(entry)).first->second;

  // The saved record gets the service's own data, without the number and icon added above.
  if (m_game.record_event.IsEventNew(key)) m_game.record_event.AddNewEvent(key, data);
  LevelList.insert_or_assign(key, BuildLevel(stored));
}

void EventsManager::AddRecordEvent(std::string_view, const ServiceRecord&) {}

void EventsManager::BeginAddRankList(std::string_view id) {
  if (!EventList.contains(id)) {
    m_game.Log("events_manager BeginAddRankList: no event " + std::string(id) + ", board refused");
    return;
  }
  // An existing board is replaced by an empty one, so rows from an earlier answer do not mix with
  // the new ones.
  RankList.insert_or_assign(std::string(id), std::vector<ServiceRecord>{});
}

void EventsManager::AddRankList(std::string_view id, const ServiceRecord& data) {
  const std::string where = "events_manager AddRankList " + std::string(id);
  // Tested before the lookup below, which creates a board when there is none; an unknown id
  // therefore leaves no empty board behind.
  if (!EventList.contains(id)) {
    m_game.Log(where + ": no event, row refused");
    return;
  }
  std::vector<ServiceRecord>& board = RankList[std::string(id)];
  if (static_cast<int>(board.size()) >= kMaxBoardRows) {
    m_game.Log(where + ": board holds " + std::to_string(kMaxBoardRows) + " rows, row dropped");
    return;
  }
  std::optional<ServiceRecord> row = CheckBoardRow(data);
  if (!row) {
    m_game.Log(where + ": row without a usable score, car or name refused");
    return;
  }
  // Rows are kept in order of arrival, and that order is the position: the first accepted row is
  // position 1.
  board.push_back(std::move(*row));
  firstRun[std::string(id)] = true;
}

void EventsManager::AddUserSelfRank(std::string_view id, const Value& pos) {
  const std::optional<int> position = WholePosition(pos);
  if (!position) {
    m_game.Log("events_manager AddUserSelfRank " + std::string(id) + ": position " + ValueText(pos) +
               " is not a whole number, refused");
    return;
  }
  // The position is kept even when no such event is listed. The saved record gets it too, if there
  // is one.
  UserSelfRank.insert_or_assign(std::string(id), *position);
  if (EventRecord* record = m_game.record_event.GetRecord(id)) record->pos = *position;
}

// --- Queries ---

const std::string* EventsManager::FindId(int index) const {
  // A linear search, as the map is sorted by id and not by number. The pointer refers to the map's
  // own key and is no longer valid once Init clears the list.
  for (const auto& [id, entry] : EventList) {
    if (entry.m_raceIndex == index) return &id;
  }
  return nullptr;
}

const EventEntry* EventsManager::FindEntry(int index) const {
  const std::string* id = FindId(index);
  return id == nullptr ? nullptr : &EventList.find(*id)->second;
}

// The logging form of FindEntry: callers pass their own name, so the log shows which query asked
// for an unknown number.
const EventEntry* EventsManager::EntryOf(int index, std::string_view caller) const {
  const EventEntry* entry = FindEntry(index);
  if (entry == nullptr) m_game.Log("events_manager " + std::string(caller) + ": no event " + std::to_string(index));
  return entry;
}

// No value means the service has not reported a position, which is different from a reported 0.
// GiveReward depends on that difference.
std::optional<int> EventsManager::SelfRank(std::string_view id) const {
  const auto it = UserSelfRank.find(id);
  if (it == UserSelfRank.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> EventsManager::GetEventID(int index) const {
  const std::string* id = FindId(index);
  if (id == nullptr) {
    m_game.Log("events_manager GetEventID: no event " + std::to_string(index));
    return std::nullopt;
  }
  return *id;
}

std::optional<int> EventsManager::GetEventIndexByID(std::string_view id) const {
  const auto it = EventList.find(id);
  if (it == EventList.end()) {
    m_game.Log("events_manager GetEventIndexByID: no event " + std::string(id));
    return std::nullopt;
  }
  return it->second.m_raceIndex;
}

const ServiceRecord* EventsManager::GetEventData(int index) const {
  const EventEntry* entry = EntryOf(index, "GetEventData");
  return entry == nullptr ? nullptr : &entry->data;
}

Value EventsManager::GetEventData(int index, std::string_view label) const {
  const ServiceRecord* data = GetEventData(index);
  return data == nullptr ? Value{} : Field(*data, label);
}

const EventLevel* EventsManager::GetEventsLevelData(int index) const {
  const std::string* id = FindId(index);
  // An unknown number is turned into end(), so one test covers both a missing event and a missing
  // level.
  const auto it = id == nullptr ? LevelList.end() : LevelList.find(*id);
  if (it == LevelList.end()) {
    m_game.Log("events_manager GetEventsLevelData: no event " + std::to_string(index));
    return nullptr;
  }
  return &it->second;
}

Value EventsManager::GetEventRewardIcon(int index) const {
  const EventEntry* entry = FindEntry(index);
  return entry == nullptr ? Value{} : Field(entry->data, "m_rewardIcon");
}

std::optional<double> EventsManager::GetEventReward(int index, int k) const {
  const EventEntry* entry = EntryOf(index, "GetEventReward");
  if (entry == nullptr) return std::nullopt;
  // Brackets count from 1: 1 to 3 are the top places, 4 to 6 the ranges that end at the three
  // bounds.
  const double* amount = At1(entry->prizes.amounts, k);
  if (amount == nullptr) {
    m_game.Log("events_manager GetEventReward: no bracket " + std::to_string(k));
    return std::nullopt;
  }
  return *amount;
}

// With bounds 10, 20 and 50, position 2 gets the second amount, 15 is above 10 but within 20 and
// gets the fifth, and 51 gets 1. A bound belongs to its own bracket, so 10 still gets the fourth
// amount.
std::optional<double> EventsManager::GetUserRewards(int index, int pos) const {
  const EventEntry* entry = EntryOf(index, "GetUserRewards");
  if (entry == nullptr) return std::nullopt;
  const EventPrizes& p = entry->prizes;
  // A position of 0 or less gets the same fixed 1 as one past the last bound.
  if (pos <= 0) return 1;
  if (pos <= 3) return p.amounts[static_cast<std::size_t>(pos - 1)];
  for (std::size_t k = 0; k < p.bounds.size(); ++k) {
    if (pos <= p.bounds[k]) return p.amounts[3 + k];
  }
  return 1;
}

std::optional<std::string> EventsManager::GetRewardPos(int index, int k) const {
  const EventEntry* entry = EntryOf(index, "GetRewardPos");
  if (entry == nullptr) return std::nullopt;
  const std::array<int, 3>& b = entry->prizes.bounds;
  switch (k) {
    case 1:
    case 2:
    case 3:
      return "rank_" + std::to_string(k);
    case 4:
      // With bounds 10, 20 and 50 the ranges read "3-10", "10-20" and "20-50". The lower number is
      // the end of the bracket before, and GetUserRewards pays that position from there.
      return "3-" + std::to_string(b[0]);
    case 5:
      return std::to_string(b[0]) + "-" + std::to_string(b[1]);
    case 6:
      return std::to_string(b[1]) + "-" + std::to_string(b[2]);
    default:
      m_game.Log("events_manager GetRewardPos: no bracket " + std::to_string(k));
      return std::nullopt;
  }
}

std::optional<std::string> EventsManager::GetEventExtentInfo(int index, std::string_view tag, int n) const {
  const EventEntry* entry = EntryOf(index, "GetEventExtentInfo");
  if (entry == nullptr) return std::nullopt;
  return m_game.util.GetStringDataFromPart(ValueText(Field(entry->data, "extent")), tag, n);
}

Value EventsManager::GetUserSelfData(int index, std::string_view label) const {
  const Value none = std::string("--");
  const std::string* id = FindId(index);
  if (id == nullptr) return none;
  // The position comes from the service's latest answer and not from the saved record, so it reads
  // "--" until one has arrived in this run.
  if (label == "pos") {
    const std::optional<int> pos = SelfRank(*id);
    return pos ? Value{static_cast<double>(*pos)} : none;
  }
  const EventRecord* record = m_game.record_event.GetRecord(*id);
  if (record == nullptr) return none;
  Value value = RecordField(*record, label);
  // A flag that is false also shows as "--", like a field without a value.
  if (IsNothing(value) || value == Value{false}) return none;
  return value;
}

bool EventsManager::IsUserInTop50(int index) const {
  const std::string* id = FindId(index);
  const std::optional<int> pos = id == nullptr ? std::nullopt : SelfRank(*id);
  // The lower limit matters: a reported 0 is not a place on the board.
  return pos && *pos >= 1 && *pos <= 50;
}

bool EventsManager::IsEventRewarded(int index) const {
  const std::string* id = FindId(index);
  return id != nullptr && m_game.record_event.IsEventsRewarded(*id);
}

bool EventsManager::IsRewardable(int index) const {
  const std::string* id = FindId(index);
  return id != nullptr && m_game.record_event.IsRewardable(*id);
}

int EventsManager::GetCountInRankList(int index) const {
  const std::string* id = FindId(index);
  const auto it = id == nullptr ? RankList.end() : RankList.find(*id);
  return it == RankList.end() ? 0 : static_cast<int>(it->second.size());
}

const ServiceRecord* EventsManager::GetPlayerInRankList(std::string_view id, int pos) const {
  const auto it = RankList.find(id);
  return it == RankList.end() ? nullptr : At1(it->second, pos);
}

const ServiceRecord* EventsManager::GetPlayerInRankList(int index, int pos) const {
  const std::string* id = FindId(index);
  return id == nullptr ? nullptr : GetPlayerInRankList(*id, pos);
}

// --- Rivals ---

std::vector<EventRival> EventsManager::BoardRivals(std::string_view id, const EventEntry& entry,
                                                   const std::vector<ServiceRecord>& board) {
  Util& util = m_game.util;
  const int n = static_cast<int>(board.size());
  // The board holds at least seven rows, so five others than the player's are always there.
  const int self = SelfRank(id).value_or(0);
  // The five positions first, then each rival's time and car.
  std::vector<int> chosen;
  // Draws again whenever a position is the player's own or already taken. This ends only because
  // five rivals and the player fill at most six of the seven or more rows GetRivals asks for.
  while (static_cast<int>(chosen.size()) < kRivalCount) {
    int pos = util.RandomInt(1, n);
    while (pos == self || std::find(chosen.begin(), chosen.end(), pos) != chosen.end()) pos = util.RandomInt(1, n);
    chosen.push_back(pos);
  }
  std::vector<EventRival> rivals;
  for (const int pos : chosen) {
    EventRival rival;
    // The row is copied, so the change to the score below does not touch the board. Positions
    // count from 1, hence the minus 1.
    rival.fields = board[static_cast<std::size_t>(pos - 1)];
    const double score = ValueNumber(rival.fields["score"]).value_or(0);
    // The upper end grows with the laps while the lower stays: for 3 laps a score of 60000 ends up
    // between 57000 and 69000.
    rival.fields["score"] = score + util.RandomFloat(-3000, 3000.0 * entry.lap);
    m_game.property_car.GenerateCarRecordByRate(ValueText(rival.fields["car_type"]),
                                                ValueNumber(rival.fields["car_score"]).value_or(0), rival.record, 5);
    rivals.push_back(std::move(rival));
  }
  return rivals;
}

std::vector<EventRival> EventsManager::Robots(const EventEntry& entry) {
  Util& util = m_game.util;
  PropertyCar& cars = m_game.property_car;
  const Value& carLimit = Field(entry.data, "car_type_limit");
  const std::string* carKey = std::get_if<std::string>(&carLimit);
  const std::optional<int> limitCar = carKey != nullptr ? cars.GetCarIndexByName(*carKey) : std::nullopt;
  const std::optional<int> carClass = WholeNumber(Field(entry.data, "car_level_limit"), 1, 4);
  const double playerRate = cars.GetCarRate();

  std::vector<EventRival> robots;
  int counter = 999;
  for (int k = 0; k < kRivalCount; ++k) {
    counter += util.RandomInt(1, 3333);
    // The clamp keeps the number inside the car table, because the row is dereferenced below
    // without a test.
    int index = std::clamp(cars.GetCurCarIndex(), 1, cars.GetCarCount());
    // A named car comes before a class limit. With a class, each robot draws its own car of that
    // rank; with neither limit, or no car of the rank, it drives the player's current car.
    if (limitCar) {
      index = *limitCar;
    } else if (carClass && PropertyCar::IsCarRankValid(*carClass)) {
      index = util.GetRandomMember(cars.GetCarIndexesByRank(*carClass)).value_or(index);
    }
    const std::string carName(cars.Row(index)->name);
    EventRival robot;
    const int spread = util.RandomInt(-5, 5);
    cars.GenerateCarRecordByRate(carName, playerRate, robot.record, spread);
    // The counter starts at 999 and grows by at least 1 for each robot, so the five names differ
    // and the first number is 1000 or more.
    robot.fields["user_name"] = "Racer" + std::to_string(counter);
    robot.fields["car_type"] = carName;
    // Rated from the record just generated, so this has to come after the generation; the result
    // may differ from the player's rate that was aimed for.
    robot.fields["car_score"] = cars.GetCarRate(index, robot.record);
    robot.fields["bRob"] = true;
    robots.push_back(std::move(robot));
  }
  return robots;
}

// Returns nothing: the draw is stored in PlayerList, where GetPlayerInEvent and GetRivalData read
// it. Calling it again replaces the rivals, so it should run once before a race's rivals are read.
void EventsManager::GetRivals(std::string_view id) {
  const auto entry = EventList.find(id);
  if (entry == EventList.end()) {
    m_game.Log("events_manager GetRivals: no event " + std::string(id));
    return;
  }
  std::vector<EventRival>& rivals = PlayerList[std::string(id)];
  rivals.clear();
  const auto board = RankList.find(id);
  // A board of six rows or fewer, or none at all, gives robots instead.
  if (board != RankList.end() && static_cast<int>(board->second.size()) >= 7) {
    rivals = BoardRivals(id, entry->second, board->second);
  } else {
    rivals = Robots(entry->second);
  }
}

const EventRival* EventsManager::GetPlayerInEvent(int index, int n) const {
  const std::string* id = FindId(index);
  if (id == nullptr) return nullptr;
  const auto it = PlayerList.find(*id);
  return it == PlayerList.end() ? nullptr : At1(it->second, n);
}

Value EventsManager::GetRivalData(int index, int n, std::string_view label) const {
  const std::string* id = FindId(index);
  // Rivals never drawn and a rival number out of range get separate log lines, so a missing
  // GetRivals call is easy to recognise.
  if (id == nullptr || !PlayerList.contains(*id)) {
    m_game.Log("events_manager GetRivalData: no rivals drawn for event " + std::to_string(index));
    return {};
  }
  const EventRival* rival = GetPlayerInEvent(index, n);
  if (rival == nullptr) {
    m_game.Log("events_manager GetRivalData: no rival " + std::to_string(n) + " of event " + std::to_string(index));
    return {};
  }
  return Field(rival->fields, label);
}

// --- The prize ---

void EventsManager::GiveReward(int index) {
  const EventEntry* entry = EntryOf(index, "GiveReward");
  if (entry == nullptr) return;
  // The entry was found just above, so the id exists and can be dereferenced.
  const std::string id = *FindId(index);
  EventRecord* record = m_game.record_event.GetRecord(id);
  // The saved flag is what makes the prize a single payment. An event without a record cannot be
  // marked, so it is not paid.
  if (record == nullptr || record->bRewarded) {
    m_game.Log("events_manager GiveReward " + id + (record == nullptr ? ": no record" : ": already rewarded"));
    return;
  }
  const std::optional<int> pos = SelfRank(id);
  // Without this test a missing position would have to be made up, and GetUserRewards pays 1 even
  // for position 0.
  if (!pos) {
    m_game.Log("events_manager GiveReward " + id + ": no position from the service, nothing paid");
    return;
  }
  const std::string kind = entry->prizes.kind;
  const double amount = GetUserRewards(index, *pos).value_or(1);
  if (kind == "crystal") m_game.currency.AddCrystal(amount);
  if (kind == "gold") m_game.currency.AddCash(amount);
  // Both flags are set before the save below, so the paid amount and the mark are stored together
  // and a reload cannot pay again.
  record->bRewarded = true;
  record->bOver = true;
  m_game.ui.ShowReward(kind, amount);
  m_game.EventNotice("event_get_reward", amount);
  m_game.Save();
}

}  // namespace racecore
