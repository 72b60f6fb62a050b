// The result table: its rows from the running race's ranking (names, cars,
// class and rating, times, the player's row green), the title per mode, the
// continue button after 4 s, the back key, and where continue leads.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "scripts/exl_car_data.h"
#include "scripts/system_event.h"
#include "ui/script/endgame.h"

namespace racecore::screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the result table that is laid over a running race: its rows, its title, the delayed
// continue button and the page that follows. The rows are read from the level's ranking list when
// the table updates, so tests change the list or the race flags and then call UpdateInfo or open
// the page again. The continue button depends on the time since the opening, and the back key is
// tied to the same delay. Page changes are compared from a mark taken after the opening, so that
// the opening itself is not counted.
constexpr int kBack = 27;

class ResultTableTest : public ScreenTest {
 protected:
  // A career race of six cars, running.
  Level& Running() {
    TutorialDone(true);
    // EXPECT rather than ASSERT, because an ASSERT macro cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(race_test::RunToRaceBegin(s, 1, 1));
    s.RunSeconds(2);
    return *race_test::LevelOf(s);
  }
  EndGame& Table() { return Script<EndGame>("tip_endinf"); }
  // Row(1, "_pos") gives "rank1_pos"; an empty part gives "rank1", the row itself.
  std::string Row(int i, std::string_view part) { return "rank" + std::to_string(i) + std::string(part); }
};

TEST_F(ResultTableTest, RowsFollowTheRankingWithThePlayersRowGreen) {
  Level& level = Running();
  s.game.ui.OpenWindow("tip_endinf");
  s.Frame(1.0 / 60);
  // The page's frame comes before the world's: the times are read again.
  Table().UpdateInfo();
  ASSERT_EQ(level.m_carRankList.size(), 6u);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    // Rows count from 1 and the ranking list from 0, so row 1 shows entry 0.
    const Car& car = *level.m_carRankList[static_cast<std::size_t>(i - 1)];
    EXPECT_TRUE(Shown("tip_endinf", Row(i, "")));
    EXPECT_EQ(W("tip_endinf", Row(i, "_pos")).Key(), "rank" + std::to_string(i));
    // Name and model are set as text keys, while class, rating and time are plain text, so they
    // are read through different accessors.
    EXPECT_EQ(W("tip_endinf", Row(i, "_name")).Key(), car.m_playerName);
    EXPECT_EQ(W("tip_endinf", Row(i, "_model")).Key(), car.m_name);
    const CarRow* row = FindCarRow(car.m_name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(W("tip_endinf", Row(i, "_carrank")).PlainText(), CarClassAndRating(row->level, car.m_carRate));
    // A car still racing shows its running time.
    EXPECT_EQ(W("tip_endinf", Row(i, "_time")).PlainText(), Ui::TimeToString(car.m_finishTime));
    // The player's row is found by the car's address, so an equal name or model on another car
    // does not turn a row green.
    const bool mine = &car == info().m_player;
    const Rgb colour = mine ? Color::GREEN : Color::WHITE;
    for (const char* part : {"_pos", "_name", "_model", "_carrank", "_time"}) {
      const auto& shown = W("tip_endinf", Row(i, part)).TextColor();
      EXPECT_EQ(Rgb(shown), colour) << part;
    }
  }
  // In a career race the name goes in as a key and the typed text stays empty; the LAN and event
  // test below expects typed text.
  EXPECT_EQ(W("tip_endinf", "rank1_name").Utf8Text(), "");
}

TEST_F(ResultTableTest, RowsWithoutACarAreHiddenAndShowOnceTheirRankIsFilled) {
  Level& level = Running();
  s.game.ui.OpenWindow("tip_endinf");
  // Keeps the six pointers, since the resize drops four of them from the list. The cars themselves
  // are untouched and can be listed again.
  std::vector<Car*> all = level.m_carRankList;
  level.m_carRankList.resize(2);
  Table().UpdateInfo();
  // With two entries left, rows 1 and 2 show and rows 3 to 6 are hidden.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Shown("tip_endinf", Row(i, "")), i <= 2) << i;
  level.m_carRankList = all;
  Table().UpdateInfo();
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Shown("tip_endinf", Row(i, ""))) << i;
}

TEST_F(ResultTableTest, TypedNamesOfLanAndEventRacesShowAsTextWithTheNameStyle) {
  struct Case {
    const char* label;
    bool lan;
    bool event;
  };
  for (const Case& c : {Case{"LAN race", true, false}, Case{"event race", false, true}}) {
    SCOPED_TRACE(c.label);
    Level& level = Running();
    // A name with a letter outside ASCII, so that the text must come through as UTF-8 unharmed.
    level.m_carRankList[0]->m_playerName = "Zoë";
    info().m_bOnline = c.lan;
    info().m_bEventGame = c.event;
    s.game.ui.OpenWindow("tip_endinf");
    Table().UpdateInfo();
    EXPECT_EQ(W("tip_endinf", "rank1_name").Utf8Text(), "Zoë");
    // The mask tests one style bit and leaves the others free.
    EXPECT_EQ(W("tip_endinf", "rank1_name").TextStyleFlags() & 65536u, 65536u);
    s.game.ui.Close("tip_endinf");
    // Reset before the next pass, so that each case runs with one flag set and starts its race
    // without either.
    info().m_bOnline = info().m_bEventGame = false;
    info().StopLevel();
  }
}

TEST_F(ResultTableTest, TitleAndRankPanePerMode) {
  struct Case {
    const char* label;
    int mode;
    int carsRacing;
    bool paneShown;
    std::string title;
    Rgb colour;
  };
  // In elimination the title depends on the cars still racing: with 2 it is the red elimination
  // title, with 1 the yellow race-over title. Head-to-head with 2 cars keeps the race-over title,
  // so the count matters in elimination alone. The time trial is the one case that hides the rank
  // pane.
  const std::vector<Case> cases{
      {"normal race", MODE_NORMAL, 0, true, "race_over", {1, 1, 0}},
      {"time trial", MODE_TIMING, 0, false, "race_over", {1, 1, 0}},
      {"elimination with two cars racing", MODE_TAOTAI, 2, true, "race_taotai_taotai", {1, 0, 0}},
      {"elimination down to one", MODE_TAOTAI, 1, true, "race_over", {1, 1, 0}},
      {"head-to-head", MODE_PK, 2, true, "race_over", {1, 1, 0}},
  };
  Level& level = Running();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    info().m_Mode = c.mode;
    level.m_carCount = c.carsRacing;
    s.game.ui.OpenWindow("tip_endinf");
    EXPECT_EQ(Shown("tip_endinf", "rank_info"), c.paneShown);
    EXPECT_EQ(W("tip_endinf", "1st_1").Key(), c.title);
    EXPECT_EQ(Rgb(W("tip_endinf", "1st_1").TextColor()), c.colour);
    s.game.ui.Close("tip_endinf");
  }
}

TEST_F(ResultTableTest, ContinueShowsAfterFourSecondsAndTheBackKeyOnlyThen) {
  Running();
  for (int mode : {MODE_NORMAL, MODE_TIMING}) {
    SCOPED_TRACE(mode);
    info().m_Mode = mode;
    std::size_t mark = Mark();
    s.game.ui.OpenWindow("tip_endinf");
    EXPECT_THAT(Since(mark, "request"), ElementsAre(Code(SystemEvent::SE_SHOW_BANNER)));
    EXPECT_FALSE(Shown("tip_endinf", "btn_continue_end"));
    // At 3.9 s the button is hidden and the back key is taken without effect. Another 0.2 s makes
    // 4.1 s, past the limit, and the same key leaves the page.
    s.RunSeconds(3.9);
    EXPECT_FALSE(Shown("tip_endinf", "btn_continue_end"));
    // Taken once for both back presses: nothing may be logged after the first, and only the way
    // out after the second.
    mark = Mark();
    EXPECT_EQ(Table().EventKeyUp(kBack), 1);
    EXPECT_TRUE(s.IsOpen("tip_endinf"));
    EXPECT_THAT(PageChanges(mark), IsEmpty());
    s.RunSeconds(0.2);
    EXPECT_TRUE(Shown("tip_endinf", "btn_continue_end"));
    EXPECT_EQ(Table().EventKeyUp(13), 1);
    EXPECT_TRUE(s.IsOpen("tip_endinf"));
    EXPECT_EQ(Table().EventKeyUp(kBack), 1);
    EXPECT_THAT(PageChanges(mark), ElementsAre("close tip_endinf", "open window page_winlose"));
    // The next page is closed, so that the second mode starts from the same state.
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultTableTest, ContinueAfterALanRaceLeavesForTheLobby) {
  Running();
  // Set on a race started as a career race: the table looks at the flag, not at how the race
  // began.
  info().m_bOnline = true;
  s.game.ui.OpenWindow("tip_endinf");
  s.RunSeconds(4.1);
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("tip_endinf", "btn_continue_end"));
  EXPECT_THAT(PageChanges(mark),
              ElementsAre("close tip_endinf", "open window Racing_model", "open window Shenya", "open dialog regbox"));
  EXPECT_EQ(Since(mark, "unload level").size(), 1u);
  EXPECT_THAT(Since(mark, "music"), ElementsAre(s.game.ui_sound.music_main_page));
}

TEST_F(ResultTableTest, RootMessagesAreTakenAndChangeNothing) {
  Running();
  info().m_bOnline = true;
  s.game.ui.OpenWindow("tip_endinf");
  const std::size_t mark = Mark();
  for (const char* message : {"OnConnectionLost", "LanGameExit", "RaceStart"}) {
    SCOPED_TRACE(message);
    // Given to the table directly and then posted through the pages, so both ways of delivery must
    // leave the page open.
    EXPECT_EQ(Table().Event_OnDesktop(Message{message}), 1);
    s.pages.PostRootMessage(message, 0, 0);
  }
  EXPECT_THAT(PageChanges(mark), IsEmpty());
  EXPECT_TRUE(s.IsOpen("tip_endinf"));
}

TEST_F(ResultTableTest, EachOpeningWaitsTheFourSecondsAnew) {
  Running();
  s.game.ui.OpenWindow("tip_endinf");
  s.RunSeconds(4.5);
  EXPECT_TRUE(Shown("tip_endinf", "btn_continue_end"));
  s.game.ui.Close("tip_endinf");
  s.game.ui.OpenWindow("tip_endinf");
  EXPECT_FALSE(Shown("tip_endinf", "btn_continue_end"));
  // The flag of the first opening has to be cleared again, or the button would show at once.
  EXPECT_FALSE(Table().m_bShowOver);
  // By now 6.5 s have run in all, but only 2 s since the second opening, so the button must still
  // be hidden.
  s.RunSeconds(2);
  EXPECT_FALSE(Shown("tip_endinf", "btn_continue_end"));
}

}  // namespace
}  // namespace racecore::screens_test
