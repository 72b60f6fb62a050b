// The saved event records: their section with the boards of the run, the
// round trip through a store file, which records can still be claimed, and
// damaged sections.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "events/events_support.h"
#include "headless/section_text.h"
#include "scripts/game.h"
#include "scripts/test_support.h"

namespace racecore::events_test {
namespace {

constexpr double kFrame = 1.0 / 60;

// The keys of a section whose record number is i ("e3..." for 3).
std::vector<std::string> KeysOf(const SaveSection& section, int i) {
  std::vector<std::string> keys;
  const std::string prefix = "e" + std::to_string(i);
  for (const auto& [key, value] : section.Entries()) {
    if (key.starts_with(prefix) && key.size() > prefix.size() && !std::isdigit(key[prefix.size()])) {
      keys.push_back(key);
    }
  }
  return keys;
}

// The record number under which a section holds an event.
int NumberOf(const SaveSection& section, const std::string& id) {
  const int count = static_cast<int>(section.GetNumber("count").value_or(0));
  for (int i = 1; i <= count; ++i) {
    if (section.GetText("e" + std::to_string(i) + "name") == id) return i;
  }
  return 0;
}

TEST(RecordEventStore, RecordsAndBoardsComeBackAfterARestart) {
  scripts_test::ScratchDir file;
  std::map<std::string, EventRecord, std::less<>> records;
  std::map<std::string, std::vector<ServiceRecord>, std::less<>> boards;
  SaveSection stored;
  {
    Session first(file.StoreOptions());
    first.Boot();
    first.game.StartTestMode();
    first.bridge.Tournament().RequestEventList();
    first.RunFrames(2, kFrame);
    RecordEvent& r = first.game.record_event;
    const std::string id = "ev_london_open";
    r.SetData(id, "score", 181500.0);
    r.SetData(id, "car_type", std::string("gtr"));
    r.SetData(id, "car_score", 71.5);
    r.SetData(id, "bNew", false);
    r.historyPlay = 4;
    r.AddNewEvent("old_event", {{"title", std::string("Old Cup")}});
    first.game.Save();
    records = r.event_list;
    boards = first.game.events_manager.RankList;
    stored = first.Stored().at("record_event");
  }
  ASSERT_EQ(records.size(), 6u);

  // What the section holds: no position while none arrived, a board count
  // of 0 for a board that came back empty, and no carried row flags.
  EXPECT_EQ(stored.GetNumber("count"), 6);
  EXPECT_EQ(stored.GetNumber("historyPlay"), 4);
  const int old = NumberOf(stored, "old_event");
  EXPECT_EQ(KeysOf(stored, old),
            (std::vector<std::string>{"e" + std::to_string(old) + "bNew", "e" + std::to_string(old) + "bOver",
                                      "e" + std::to_string(old) + "bRewarded", "e" + std::to_string(old) + "car_score",
                                      "e" + std::to_string(old) + "car_type", "e" + std::to_string(old) + "name",
                                      "e" + std::to_string(old) + "score", "e" + std::to_string(old) + "title"}));
  EXPECT_EQ(stored.GetText("e" + std::to_string(old) + "car_score"), "");
  const int tokyo = NumberOf(stored, "ev_tokyo_car");
  EXPECT_EQ(stored.GetNumber("e" + std::to_string(tokyo) + "rankcount"), 0);
  EXPECT_FALSE(stored.Has("e" + std::to_string(tokyo) + "rank1score"));
  EXPECT_EQ(stored.GetNumber("e" + std::to_string(tokyo) + "pos"), 0);
  for (const auto& [key, value] : stored.Entries()) {
    EXPECT_FALSE(key.ends_with("valid") || key.ends_with("rob")) << key;
  }

  Session second(file.StoreOptions());
  second.Boot();
  EXPECT_EQ(second.game.record_event.historyPlay, 4);
  EXPECT_EQ(second.game.record_event.event_list, records);
  const EventsManager& events = second.game.events_manager;
  EXPECT_EQ(events.RankList.size(), 5u) << "london, tokyo, hawaii, chicago, cairo";
  ASSERT_TRUE(events.RankList.contains("ev_tokyo_car"));
  EXPECT_TRUE(events.RankList.at("ev_tokyo_car").empty()) << "the empty board comes back empty";
  for (const auto& [id, rows] : events.RankList) {
    ASSERT_TRUE(boards.contains(id)) << id;
    ASSERT_EQ(rows.size(), boards.at(id).size()) << id;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      for (const char* field : {"score", "car_type", "car_score", "user_name", "race"}) {
        EXPECT_EQ(rows[j].at(field), boards.at(id)[j].at(field)) << id << " row " << j + 1 << " " << field;
      }
      EXPECT_FALSE(rows[j].contains("valid"));
    }
  }
  EXPECT_TRUE(events.firstRun.empty()) << "loaded boards are not this run's";
  EXPECT_TRUE(events.UserSelfRank.empty());
  EXPECT_EQ(events.GetEventCount(), 0);
  const std::vector<std::string> lines = second.LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "record_event Load count 6"), lines.end());

  // Saved again, the section is what the first run wrote, the empty board included.
  second.game.Save();
  EXPECT_EQ(headless::testing::Describe(second.Stored().at("record_event")), headless::testing::Describe(stored));

  // The events arrive again: records are kept, and loaded boards are asked for again.
  const std::size_t mark = second.journal.Calls().size();
  second.bridge.Tournament().RequestEventList();
  second.Frame(kFrame);
  EXPECT_EQ(second.game.record_event.GetRecord("ev_london_open")->score, 181500);
  EXPECT_EQ(NamesSince(second, mark, "event board request").size(), 5u);
  EXPECT_EQ(second.game.events_manager.GetUserSelfData(1, "pos"), Value{std::string("--")})
      << "the saved position is not this run's answer";
}

TEST_F(EventsTest, RewardableNeedsAPositionFromOneTo999) {
  records().AddNewEvent("ev", GoodEvent());
  EXPECT_FALSE(records().IsRewardable("ev")) << "no position";
  EXPECT_FALSE(records().IsRewardable("other")) << "no record";
  const std::pair<double, bool> cases[] = {{0, false}, {1, true}, {999, true}, {1000, false}};
  for (const auto& [pos, rewardable] : cases) {
    records().SetData("ev", "pos", pos);
    EXPECT_EQ(records().IsRewardable("ev"), rewardable) << pos;
  }
}

TEST_F(EventsTest, TheRecordCountAndTheNewFlag) {
  EXPECT_EQ(records().GetEventCount(), 0);
  EXPECT_TRUE(records().IsEventNew("a"));
  for (const char* id : {"a", "b", "c"}) records().AddNewEvent(id, GoodEvent());
  records().AddNewEvent("a", GoodEvent());
  EXPECT_EQ(records().GetEventCount(), 3);
  records().SetData("a", "bNew", false);
  EXPECT_FALSE(records().IsEventNew("a")) << "the flag is not consulted";
}

TEST_F(EventsTest, RecordFieldsOfTheWrongKindAreLeftAlone) {
  records().AddNewEvent("ev", GoodEvent());
  const EventRecord before = *records().GetRecord("ev");
  const std::pair<const char*, Value> bad[] = {{"bNew", 0.0}, {"score", std::string("x")}, {"score", -1.0},
                                               {"pos", 2.5},  {"car_type", 3.0},           {"nothing", 1.0}};
  for (const auto& [label, value] : bad) {
    const std::size_t mark = Mark();
    records().SetData("ev", label, value);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u) << label;
  }
  EXPECT_EQ(*records().GetRecord("ev"), before);

  const std::size_t mark = Mark();
  records().SetData("ghost", "score", 1.0);
  EXPECT_EQ(records().GetUserData(std::string_view("ghost")), nullptr);
  EXPECT_TRUE(IsNothing(records().GetUserData(7, "score")));
  EXPECT_EQ(LogsSince(s, mark).size(), 3u);
}

TEST_F(EventsTest, UserDataByIndexOrId) {
  events().AddEvent("ev", GoodEvent());
  records().SetData("ev", "car_score", 66.6);
  EXPECT_EQ(records().GetUserData(1, "car_score"), Value{66.6});
  EXPECT_EQ(records().GetUserData(std::string_view("ev"), "title"), Value{std::string("Test Cup")});
  EXPECT_EQ(records().GetUserData(1), records().GetRecord("ev"));
}

// --- Damaged sections ---

using headless::testing::Section;

struct DamageCase {
  const char* label;
  SaveSection section;
  int records;
  int historyPlay;
  std::function<void(Session&)> check;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class DamagedEventSection : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEventSection, LoadsWhatIsUsableWithoutACrash) {
  const DamageCase& c = GetParam();
  Session s;
  ASSERT_TRUE(s.store.Write({{"record_event", c.section}}));
  s.Boot();
  EXPECT_EQ(s.game.record_event.GetEventCount(), c.records);
  EXPECT_EQ(s.game.record_event.historyPlay, c.historyPlay);
  if (c.check) c.check(s);
}

const EventRecord& Only(Session& s) { return s.game.record_event.event_list.begin()->second; }

void DefaultRecord(Session& s) {
  ASSERT_EQ(s.game.record_event.event_list.size(), 1u);
  EXPECT_EQ(Only(s), EventRecord{});
}

void BoardOf(Session& s, std::size_t rows) {
  const auto& boards = s.game.events_manager.RankList;
  ASSERT_TRUE(boards.contains("a"));
  EXPECT_EQ(boards.at("a").size(), rows);
}

void NoBoard(Session& s) { EXPECT_TRUE(s.game.events_manager.RankList.empty()); }

std::pair<std::string, Value> RowKey(int j, const char* field, Value v) {
  return {"e1rank" + std::to_string(j) + field, std::move(v)};
}

SaveSection WithRows(std::initializer_list<std::pair<std::string, Value>> head, std::vector<int> goodRows,
                     int badRow = 0) {
  SaveSection section = Section(head);
  auto put = [&](int j, Value score) {
    for (auto [key, value] :
         {RowKey(j, "score", std::move(score)), RowKey(j, "car_type", std::string("gtr")), RowKey(j, "car_score", 60.0),
          RowKey(j, "user_name", std::string("n")), RowKey(j, "race", std::string("1"))}) {
      section.Set(key, value);
    }
  };
  for (const int j : goodRows) put(j, 90000.0 + j);
  if (badRow > 0) put(badRow, std::string("x"));
  return section;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, DamagedEventSection,
    ::testing::Values(
        DamageCase{"without_count", Section({{"historyPlay", 3.0}, {"e1name", std::string("a")}}), 0, 3, nullptr},
        DamageCase{"without_history", Section({{"count", 1.0}, {"e1name", std::string("a")}}), 1, 0, DefaultRecord},
        DamageCase{"count_as_text", Section({{"count", std::string("1")}, {"e1name", std::string("a")}}), 0, 0,
                   nullptr},
        DamageCase{"count_huge", Section({{"count", 1e12}, {"e1name", std::string("a")}}), 1, 0, DefaultRecord},
        DamageCase{"count_negative", Section({{"count", -4.0}, {"e1name", std::string("a")}}), 0, 0, nullptr},
        DamageCase{"history_negative", Section({{"historyPlay", -7.0}}), 0, 0, nullptr},
        DamageCase{"entry_without_name",
                   Section({{"count", 2.0}, {"e1title", std::string("lost")}, {"e2name", std::string("b")}}), 1, 0,
                   [](Session& s) { EXPECT_FALSE(s.game.record_event.IsEventNew("b")); }},
        DamageCase{"name_a_number", Section({{"count", 1.0}, {"e1name", 5.0}}), 0, 0, nullptr},
        DamageCase{"fields_of_the_wrong_kind",
                   Section({{"count", 1.0},
                            {"e1name", std::string("a")},
                            {"e1title", 7.0},
                            {"e1bNew", std::string("yes")},
                            {"e1bRewarded", 1.0},
                            {"e1score", std::string("x")},
                            {"e1pos", 2.5},
                            {"e1car_type", false},
                            {"e1car_score", true}}),
                   1, 0, DefaultRecord},
        DamageCase{"negative_score", Section({{"count", 1.0}, {"e1name", std::string("a")}, {"e1score", -5.0}}), 1, 0,
                   [](Session& s) { EXPECT_EQ(Only(s).score, 0); }},
        DamageCase{"damaged_board_row",
                   WithRows({{"count", 1.0}, {"e1name", std::string("a")}, {"e1rankcount", 3.0}}, {1, 3}, 2), 1, 0,
                   [](Session& s) {
                     BoardOf(s, 2);
                     EXPECT_EQ(s.game.events_manager.RankList.at("a")[1].at("score"), Value{90003.0});
                   }},
        DamageCase{"rankcount_as_text",
                   WithRows({{"count", 1.0}, {"e1name", std::string("a")}, {"e1rankcount", std::string("2")}}, {1, 2}),
                   1, 0, NoBoard},
        DamageCase{"rankcount_huge",
                   WithRows({{"count", 1.0}, {"e1name", std::string("a")}, {"e1rankcount", 1e9}}, {1, 2}), 1, 0,
                   [](Session& s) { BoardOf(s, 2); }},
        DamageCase{"rankcount_negative",
                   WithRows({{"count", 1.0}, {"e1name", std::string("a")}, {"e1rankcount", -3.0}}, {1}), 1, 0, NoBoard},
        DamageCase{"rankcount_zero_with_rows",
                   WithRows({{"count", 1.0}, {"e1name", std::string("a")}, {"e1rankcount", 0.0}}, {1}), 1, 0,
                   [](Session& s) { BoardOf(s, 0); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::events_test
