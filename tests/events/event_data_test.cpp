// Events as they arrive from the tournament service: the check every event
// passes before it is offered, its index, record, level row and the requests
// it sends; the player's position; the board rows.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "events/events_support.h"

namespace racecore::events_test {
namespace {

// --- The check at arrival ---

struct CheckCase {
  // Becomes the suffix of the test's name through the lambda at the end of the suite, so within
  // one suite it must be unique and hold only letters, digits and underscores.
  const char* label;
  std::string field;
  Value value;  // nothing removes the field
  // True expects the full set of effects of an accepted event; false expects one refusal line and
  // no other trace.
  bool offered;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. A failing case is then printed by its label instead of as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one EventsTest already has.
class EventCheck : public EventsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EventCheck, OffersAGoodEventAndRefusesAMalformedOneWithOneLine) {
  const CheckCase& c = GetParam();
  // Taken before the call, so that the log and request queries below see only what this one
  // AddEvent causes.
  const std::size_t mark = Mark();

  events().AddEvent("ev", With(GoodEvent(), c.field, c.value));

  const std::vector<std::string> lines = LogsSince(s, mark);
  if (c.offered) {
    EXPECT_EQ(events().GetEventCount(), 1);
    // Indices start at 1, so the first accepted event has index 1 and the count equals the last
    // index given.
    EXPECT_EQ(events().GetEventIndexByID("ev"), 1);
    EXPECT_EQ(events().GetEventID(1), "ev");
    EXPECT_NE(events().GetEventsLevelData(1), nullptr);
    EXPECT_FALSE(records().IsEventNew("ev"));
    // The whole list is compared, not just searched, so an extra warning about a good event would
    // fail here too.
    EXPECT_EQ(lines, std::vector<std::string>{"record_event AddNewEvent ev"});
    EXPECT_EQ(NamesSince(s, mark, "event board request"), std::vector<std::string>{"ev"});
    EXPECT_EQ(NamesSince(s, mark, "event rank request"), std::vector<std::string>{"ev"});
    return;
  }
  // ASSERT stops the test here when there is no line, because lines[0] on an empty vector would be
  // undefined behaviour.
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("events_manager AddEvent ev refused: ")) << lines[0];
  // A refusal has to come before anything is stored or sent. If the check ran halfway through, one
  // of the lists, the record or a request would already show the event.
  EXPECT_EQ(events().GetEventCount(), 0) << "not indexed";
  EXPECT_TRUE(events().EventList.empty());
  EXPECT_TRUE(events().LevelList.empty());
  EXPECT_TRUE(records().IsEventNew("ev")) << "no record";
  EXPECT_TRUE(NamesSince(s, mark, "event board request").empty());
  EXPECT_TRUE(NamesSince(s, mark, "event rank request").empty());
}

// Each case changes one field of a good event, so a refusal can be traced to that field.
// Neighbouring values pin the bounds: 1 and 20 laps pass while 0 and 21 fail, and 2.5 fails as a
// fraction although "2" as text passes. For prizes the amount is checked but the kind is not:
// "300_stars" passes, "x_crystal" does not. Extents need three whole bounds that rise strictly,
// the first above 3, so both rank_10_10_200 and rank_3_50_200 fail.
INSTANTIATE_TEST_SUITE_P(
    Fields, EventCheck,
    ::testing::Values(CheckCase{"good", "title", std::string("Test Cup"), true},
                      CheckCase{"laps_as_text", "lap", std::string("2"), true},
                      CheckCase{"twenty_laps", "lap", 20.0, true}, CheckCase{"one_lap", "lap", 1.0, true},
                      CheckCase{"zero_amount", "reward_third", std::string("0_crystal"), true},
                      CheckCase{"unknown_prize_kind", "reward_first", std::string("300_stars"), true},
                      CheckCase{"city_not_in_table", "arena", std::string("atlantis"), false},
                      CheckCase{"city_missing", "arena", Value{}, false},
                      CheckCase{"city_a_number", "arena", 1.0, false}, CheckCase{"laps_zero", "lap", 0.0, false},
                      CheckCase{"laps_fraction", "lap", 2.5, false}, CheckCase{"laps_negative", "lap", -1.0, false},
                      CheckCase{"laps_beyond_bound", "lap", 21.0, false},
                      CheckCase{"laps_text", "lap", std::string("x"), false},
                      CheckCase{"laps_missing", "lap", Value{}, false},
                      CheckCase{"first_amount_text", "reward_first", std::string("x_crystal"), false},
                      CheckCase{"second_amount_negative", "reward_second", std::string("-5_crystal"), false},
                      CheckCase{"third_amount_missing", "reward_third", Value{}, false},
                      CheckCase{"other_amount_text", "reward_other", std::string("reward_100_x_20"), false},
                      CheckCase{"other_two_amounts", "reward_other", std::string("reward_100_50"), false},
                      CheckCase{"other_without_tag", "reward_other", std::string("100_50_20"), false},
                      CheckCase{"extent_descending", "extent", std::string("rank_200_50_10"), false},
                      CheckCase{"extent_equal_bounds", "extent", std::string("rank_10_10_200"), false},
                      CheckCase{"extent_first_not_above_3", "extent", std::string("rank_3_50_200"), false},
                      CheckCase{"extent_fraction", "extent", std::string("rank_10.5_50_200"), false},
                      CheckCase{"extent_two_bounds", "extent", std::string("rank_10_50"), false},
                      CheckCase{"extent_missing", "extent", Value{}, false}),
    [](const auto& info) { return std::string(info.param.label); });

// --- The stored event ---

TEST_F(EventsTest, AnEventGetsItsIndexIconRecordAndLevelRow) {
  events().AddEvent("a", GoodEvent());
  // The second event differs in prize, car and city, so a value read from the wrong event shows up
  // in the checks on the icon.
  events().AddEvent(
      "b", With(With(With(GoodEvent(), "reward_first", std::string("500_gold")), "car_type_limit", std::string("gtr")),
                "arena", std::string("cairo")));

  EXPECT_EQ(events().GetEventCount(), 2);
  // Value compares the held type as well as the number, so the index must be stored as a double;
  // another numeric alternative holding 1 would not be equal.
  EXPECT_EQ(events().GetEventData(1, "m_raceIndex"), Value{1.0});
  EXPECT_EQ(events().GetEventData(2, "m_raceIndex"), Value{2.0});
  // The icon follows the kind in reward_first: the unchanged event gives dot_suij, and 500_gold
  // gives dot_money.
  EXPECT_EQ(events().GetEventRewardIcon(1), Value{std::string("dot_suij")});
  EXPECT_EQ(events().GetEventRewardIcon(2), Value{std::string("dot_money")});
  ASSERT_NE(events().GetEventData(2), nullptr);
  EXPECT_EQ(events().GetEventData(2, "title"), Value{std::string("Test Cup")}) << "a copy of what was sent";

  const EventRecord* record = records().GetRecord("b");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->title, "Test Cup");
  EXPECT_TRUE(record->bNew);
  EXPECT_FALSE(record->bOver);
  EXPECT_FALSE(record->bRewarded);
  // An empty optional, not 0, stands for "no position yet"; it is filled only once a position
  // arrives.
  EXPECT_FALSE(record->pos.has_value());
  EXPECT_EQ(record->score, 0);
  EXPECT_EQ(record->car_type, "");
  // Before a result exists this holds an empty text rather than a number, so code that reads it
  // must be ready for either type.
  EXPECT_EQ(record->car_score, Value{std::string()});
}

// An unknown kind passes the arrival check, so such an event is stored and readers of the icon
// must cope with nothing being there.
TEST_F(EventsTest, AnUnknownPrizeKindHasNoIcon) {
  events().AddEvent("a", With(GoodEvent(), "reward_first", std::string("300_stars")));
  EXPECT_TRUE(IsNothing(events().GetEventRewardIcon(1)));
  EXPECT_TRUE(IsNothing(events().GetEventData(1, "m_rewardIcon")));
}

struct LevelCase {
  const char* label;
  Value carLimit;
  Value classLimit;
  // The car number expected in the row. 0 means no particular car, and is also the result for a
  // name the catalogue does not have.
  int specificCar;
  // The class expected in the row, where 0 means no limit.
  int carLevelLimit;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.label; }

class EventLevelRow : public EventsTest, public ::testing::WithParamInterface<LevelCase> {};

// The level row is built by copying a catalogue row and overwriting the fields an event decides.
// The test checks three things: the overwritten fields, the fields that must stay as copied, and
// the source row, which must not change.
TEST_P(EventLevelRow, IsTheFirstTestDriveRowWithTheEventsFields) {
  const LevelCase& c = GetParam();
  ServiceRecord data = With(With(GoodEvent(), "car_type_limit", c.carLimit), "car_level_limit", c.classLimit);
  data = With(With(data, "arena", std::string("tokyo")), "lap", 4.0);
  // Takes index 1, so the event under test gets 2 and a row with a fixed index of 1 would be
  // noticed.
  events().AddEvent("x", GoodEvent());
  events().AddEvent("ev", data);

  const EventLevel* level = events().GetEventsLevelData(2);
  // A pointer to the catalogue's row, read after both events were added, so any write made through
  // it by AddEvent would be visible in the last two checks.
  const LevelRow* base = s.game.level_data.GetRaceData(0, 1);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(base, nullptr);
  const LevelRow& row = level->row;
  EXPECT_EQ(level->m_raceIndex, 2);
  EXPECT_EQ(row.m_raceType, -1);
  EXPECT_EQ(row.m_Mode, MODE_NORMAL);
  // The copied row says cairo, so tokyo can only have come from the event's arena.
  EXPECT_EQ(row.m_city, "tokyo");
  EXPECT_EQ(row.m_specificCar, c.specificCar);
  EXPECT_EQ(row.m_carLevelLimit, c.carLevelLimit);
  EXPECT_EQ(row.m_aiCount, 5);
  EXPECT_EQ(row.m_maxRound, 4);
  // Everything else is the copied row's.
  EXPECT_EQ(row.m_timing1, base->m_timing1);
  EXPECT_EQ(row.m_timing3, base->m_timing3);
  EXPECT_EQ(row.m_dist2, base->m_dist2);
  EXPECT_EQ(row.m_aiTypeList, base->m_aiTypeList);
  EXPECT_EQ(row.m_aiLevel_, base->m_aiLevel_);
  EXPECT_EQ(row.m_aiDif, base->m_aiDif);
  EXPECT_EQ(row.m_star4, base->m_star4);
  EXPECT_EQ(row.m_blockLevel, base->m_blockLevel);
  EXPECT_EQ(row.m_pointPerStar, base->m_pointPerStar);
  // The catalogue's own row is left as it was.
  EXPECT_EQ(base->m_raceType, 0);
  // Had the event been written into the shared row instead of a copy, this would read tokyo.
  EXPECT_EQ(base->m_city, "cairo");
}

// A limit that cannot be used does not refuse the event; it falls back to 0. The name "none" gives
// car 0 and class 7 gives class 0, while class "3" as text still gives 3. The last case sets both
// limits to show that neither cancels the other.
INSTANTIATE_TEST_SUITE_P(Limits, EventLevelRow,
                         ::testing::Values(LevelCase{"no_limit", std::string(), 0.0, 0, 0},
                                           LevelCase{"catalogue_car", std::string("gtr"), 0.0, 4, 0},
                                           LevelCase{"car_not_in_catalogue", std::string("none"), 0.0, 0, 0},
                                           LevelCase{"class_2", std::string(), 2.0, 0, 2},
                                           LevelCase{"class_as_text", std::string(), std::string("3"), 0, 3},
                                           LevelCase{"class_out_of_range", std::string(), 7.0, 0, 0},
                                           LevelCase{"car_and_class", std::string("porsche"), 4.0, 2, 4}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventsTest, TheSameIdAgainMovesToTheNextIndex) {
  events().AddEvent("a", GoodEvent());
  events().AddEvent("b", GoodEvent());
  // A score other than the starting 0 tells a kept record from a newly made one.
  records().SetData("a", "score", 95000.0);
  const std::size_t mark = Mark();

  events().AddEvent("a", With(GoodEvent(), "title", std::string("Renamed")));

  // Every accepted arrival takes a new index, even for a known id. Here "a" moves from 1 to 3 and
  // index 1 stays behind as a gap, so the count is the highest index and not the number of
  // different events. A loop up to the count must expect indices without an event.
  EXPECT_EQ(events().GetEventCount(), 3);
  EXPECT_EQ(events().GetEventIndexByID("a"), 3);
  EXPECT_EQ(events().GetEventID(3), "a");
  EXPECT_EQ(events().GetEventID(2), "b");
  EXPECT_EQ(events().GetEventData(3, "title"), Value{std::string("Renamed")});
  EXPECT_EQ(events().GetEventsLevelData(3)->m_raceIndex, 3);
  EXPECT_TRUE(LogsSince(s, mark).empty()) << "the record exists: none made";
  EXPECT_EQ(records().GetRecord("a")->score, 95000) << "the record is kept";

  // The earlier index finds no event, with one line each.
  for (const auto& query : std::vector<std::function<bool()>>{
           [&] { return !events().GetEventID(1).has_value(); },
           [&] { return events().GetEventData(1) == nullptr; },
           [&] { return IsNothing(events().GetEventData(1, "title")); },
           [&] { return events().GetEventsLevelData(1) == nullptr; },
       }) {
    // Marked anew for each query, so that each must log its own single line and the lines cannot
    // add up across queries.
    const std::size_t before = Mark();
    EXPECT_TRUE(query());
    EXPECT_EQ(LogsSince(s, before).size(), 1u);
  }
}

// --- What an arriving event asks for ---

struct RequestCase {
  const char* label;
  // Outranks the board states: a rewarded event asks for no board whether or not one is held.
  bool rewarded;
  bool savedBoard;    // a board held from the saved section
  bool boardThisRun;  // a board row arrived in this run
  bool asksForBoard;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.label; }

class EventRequests : public EventsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(EventRequests, AsksForTheBoardUnlessRewardedOrFreshAndAlwaysForThePosition) {
  const RequestCase& c = GetParam();
  // The first arrival creates the record that SetData changes and makes the event known, without
  // which board callbacks are refused. Only the second arrival, after the mark, is measured.
  events().AddEvent("ev", GoodEvent());
  if (c.rewarded) records().SetData("ev", "bRewarded", true);
  // Written straight into the map, past BeginAddRankList and AddRankList, so the event holds rows
  // although no board arrived through the callbacks.
  if (c.savedBoard) events().RankList["ev"] = {Row(1, 100000)};
  if (c.boardThisRun) GiveBoard(events(), "ev", 3);
  const std::size_t mark = Mark();

  events().AddEvent("ev", GoodEvent());

  EXPECT_EQ(NamesSince(s, mark, "event board request").size(), c.asksForBoard ? 1u : 0u);
  // Expected in every state, because the position request does not depend on the board or the
  // reward.
  EXPECT_EQ(NamesSince(s, mark, "event rank request"), std::vector<std::string>{"ev"});
}

// The second and third cases both hold rows and differ only in how they came: rows from the saved
// section are asked for again, rows that arrived in this run are not.
INSTANTIATE_TEST_SUITE_P(States, EventRequests,
                         ::testing::Values(RequestCase{"no_board", false, false, false, true},
                                           RequestCase{"saved_board_not_refreshed", false, true, false, true},
                                           RequestCase{"board_arrived_this_run", false, false, true, false},
                                           RequestCase{"rewarded", true, false, false, false},
                                           RequestCase{"rewarded_with_saved_board", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventsTest, BeginAddEventClearsNothingAndAddRecordEventDoesNothing) {
  events().AddEvent("a", GoodEvent());
  const std::size_t mark = Mark();
  events().BeginAddEvent();
  // A well-formed event is passed, so the silence checked below cannot be put down to a refusal.
  events().AddRecordEvent("z", GoodEvent());
  EXPECT_EQ(events().GetEventCount(), 1);
  EXPECT_EQ(events().GetEventID(1), "a");
  EXPECT_FALSE(events().EventList.contains("z"));
  EXPECT_TRUE(CallsSince(s, mark).empty());
}

// --- The player's position ---

TEST_F(EventsTest, APositionGoesToTheRecordWhenThereIsOne) {
  events().AddEvent("ev", GoodEvent());
  // The event has a record but no position, and readers get dashes instead of an empty value.
  EXPECT_EQ(events().GetUserSelfData(1, "pos"), Value{std::string("--")});

  events().AddUserSelfRank("ev", 7.0);
  // A position is held twice, in UserSelfRank and in the record, and both have to be updated
  // together.
  EXPECT_EQ(events().UserSelfRank.at("ev"), 7);
  // Comparing an optional with 7 is false when it is empty, so this also proves that the position
  // is present.
  EXPECT_EQ(records().GetRecord("ev")->pos, 7);
  EXPECT_EQ(events().GetUserSelfData(1, "pos"), Value{7.0});

  // A position as text is a position.
  events().AddUserSelfRank("ev", std::string("12"));
  EXPECT_EQ(records().GetRecord("ev")->pos, 12);

  // Without a record: the position only.
  events().AddUserSelfRank("elsewhere", 4.0);
  // The position is kept for an id without an event, but it must not create a record as a side
  // effect.
  EXPECT_EQ(events().UserSelfRank.at("elsewhere"), 4);
  EXPECT_TRUE(records().IsEventNew("elsewhere"));
}

TEST_F(EventsTest, APositionThatIsNoWholeNumberIsRefusedWithOneLine) {
  events().AddEvent("ev", GoodEvent());
  // A good position goes in first, so the loop can show that a refused one leaves the old 5 in
  // both places.
  events().AddUserSelfRank("ev", 5.0);
  // One value for each way to fail: text that is no number, a fraction, nothing at all, and a
  // bool, which must not be read as 1.
  for (const Value& bad : {Value{std::string("x")}, Value{2.5}, Value{}, Value{true}}) {
    const std::size_t mark = Mark();
    events().AddUserSelfRank("ev", bad);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u) << ValueText(bad);
    EXPECT_EQ(events().UserSelfRank.at("ev"), 5);
    EXPECT_EQ(records().GetRecord("ev")->pos, 5);
  }
}

TEST_F(EventsTest, TopFiftyNeedsAPositionFromOneToFifty) {
  events().AddEvent("ev", GoodEvent());
  EXPECT_FALSE(events().IsUserInTop50(1)) << "--";
  // The order matters. -3 follows 50, so if it were dropped instead of stored, the old 50 would
  // still answer true and the last case would fail.
  const std::pair<double, bool> cases[] = {{0, false}, {51, false}, {1, true}, {50, true}, {-3, false}};
  for (const auto& [pos, top] : cases) {
    events().AddUserSelfRank("ev", pos);
    EXPECT_EQ(events().IsUserInTop50(1), top) << pos;
  }
}

// The rule for dashes is not plain truthiness: 0 and an empty text are shown as they are, while
// false and a missing field both become "--". A caller therefore cannot tell a false flag from an
// absent one.
TEST_F(EventsTest, SelfDataReadsTheRecordAndAnswersDashesForNothing) {
  events().AddEvent("ev", GoodEvent());
  const Value dashes = std::string("--");
  EXPECT_EQ(events().GetUserSelfData(1, "score"), Value{0.0}) << "0 is a value";
  EXPECT_EQ(events().GetUserSelfData(1, "car_type"), Value{std::string()}) << "so is an empty text";
  EXPECT_EQ(events().GetUserSelfData(1, "bNew"), Value{true});
  EXPECT_EQ(events().GetUserSelfData(1, "bOver"), dashes) << "false is none";
  EXPECT_EQ(events().GetUserSelfData(1, "no_such_field"), dashes);
  EXPECT_EQ(events().GetUserSelfData(1, "pos"), dashes);
  EXPECT_EQ(events().GetUserSelfData(9, "score"), dashes) << "no event";
  records().SetData("ev", "score", 81234.0);
  EXPECT_EQ(events().GetUserSelfData(1, "score"), Value{81234.0});
  // Only the records go; the event is still indexed. This separates a missing record from the
  // missing event at index 9 above.
  records().event_list.clear();
  EXPECT_EQ(events().GetUserSelfData(1, "score"), dashes) << "no record";
}

// --- Board rows ---

TEST_F(EventsTest, ABoardKeepsItsFirstFiftyRowsInArrivalOrder) {
  events().AddEvent("ev", GoodEvent());
  const std::size_t mark = Mark();
  // Sends 60 rows, so 50 are kept and 10 are dropped at the limit, each with its own line.
  GiveBoard(events(), "ev", 60);

  EXPECT_EQ(events().GetCountInRankList(1), 50);
  EXPECT_EQ(LogsSince(s, mark).size(), 10u) << "one line per dropped row";
  EXPECT_EQ(events().GetPlayerInRankList(1, 1)->at("user_name"), Value{std::string("racer_1")});
  // The same row can be asked for by event id as well as by index; positions within a board also
  // count from 1.
  EXPECT_EQ(events().GetPlayerInRankList("ev", 50)->at("user_name"), Value{std::string("racer_50")});
  // Both ends are checked: 51 is past the last kept row and 0 is before the first, and each gives
  // null.
  EXPECT_EQ(events().GetPlayerInRankList(1, 51), nullptr);
  EXPECT_EQ(events().GetPlayerInRankList(1, 0), nullptr);
  EXPECT_TRUE(events().firstRun.at("ev"));

  // A new board starts empty.
  events().BeginAddRankList("ev");
  // The old 50 rows must be gone here. If they stayed, the board would be full and the row added
  // below would be dropped.
  EXPECT_EQ(events().GetCountInRankList(1), 0);
  // The count is also 0 for an event with no board, so the key is checked to show that an empty
  // board now exists.
  EXPECT_TRUE(events().RankList.contains("ev"));
  events().AddRankList("ev", Row(1, 90000));
  EXPECT_EQ(events().GetCountInRankList(1), 1);
}

TEST_F(EventsTest, ARowWithoutBeginStartsTheBoard) {
  events().AddEvent("ev", GoodEvent());
  EXPECT_EQ(events().GetCountInRankList(1), 0);
  EXPECT_EQ(events().GetPlayerInRankList(1, 1), nullptr) << "no board";
  // The callback for a row must create the board itself when BeginAddRankList was not called.
  events().AddRankList("ev", Row(1, 90000));
  EXPECT_EQ(events().GetCountInRankList(1), 1);
}

TEST_F(EventsTest, BoardCallbacksForAnUnknownEventAreRefusedWithOneLine) {
  std::size_t mark = Mark();
  events().BeginAddRankList("ghost");
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  mark = Mark();
  events().AddRankList("ghost", Row(1, 90000));
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  // Guards against looking up with operator[], which would insert an empty entry for the unknown
  // id even though the row was refused.
  EXPECT_FALSE(events().RankList.contains("ghost"));
  EXPECT_FALSE(events().firstRun.contains("ghost"));
}

struct RowCase {
  const char* label;
  std::string field;
  // An empty Value takes the field out of the row.
  Value value;
  bool kept;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.label; }

class BoardRowCheck : public EventsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BoardRowCheck, KeepsAUsableRowAndRefusesTheOthersWithOneLine) {
  const RowCase& c = GetParam();
  events().AddEvent("ev", GoodEvent());
  events().BeginAddRankList("ev");
  ServiceRecord row = Row(1, 90000);
  // Erased rather than set to an empty Value, so the "missing" cases test a key that is really
  // absent.
  if (IsNothing(c.value)) {
    row.erase(c.field);
  } else {
    row[c.field] = c.value;
  }
  const std::size_t mark = Mark();

  events().AddRankList("ev", row);

  EXPECT_EQ(events().GetCountInRankList(1), c.kept ? 1 : 0);
  EXPECT_EQ(LogsSince(s, mark).size(), c.kept ? 0u : 1u);
  if (c.kept) {
    const ServiceRecord& kept = *events().GetPlayerInRankList(1, 1);
    // Numbers are converted on the way in: a score sent as the text "90000" has to be held as a
    // double, so readers of a kept row need not handle text.
    EXPECT_TRUE(std::holds_alternative<double>(kept.at("score")));
    EXPECT_TRUE(std::holds_alternative<double>(kept.at("car_score")));
  }
}

// Only race may be left out. A score must be present and not negative, in digits if sent as text;
// car_score and user_name must be present; and car_type must not be a number, so 4.0 is refused.
INSTANTIATE_TEST_SUITE_P(Fields, BoardRowCheck,
                         ::testing::Values(RowCase{"good", "race", std::string("1"), true},
                                           RowCase{"score_as_text", "score", std::string("90000"), true},
                                           RowCase{"without_race", "race", Value{}, true},
                                           RowCase{"score_text", "score", std::string("x"), false},
                                           RowCase{"score_negative", "score", -1.0, false},
                                           RowCase{"score_missing", "score", Value{}, false},
                                           RowCase{"car_score_missing", "car_score", Value{}, false},
                                           RowCase{"car_a_number", "car_type", 4.0, false},
                                           RowCase{"name_missing", "user_name", Value{}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::events_test
