// Race selection: career and test-drive levels, online events and LAN rooms,
// what each leaves of the others, refused selections, and the level that a
// saved game selects again at load.

#include <cmath>
#include <limits>

#include "race/race_support.h"
#include "scripts/game.h"
#include "scripts/test_support.h"

namespace racecore::race_test {
namespace {

// What a selection fixes, read back in one piece.
struct Selection {
  int type;
  int index;
  int mode;
  std::string city;
  int round;
  int trafic;
  bool online;
  bool event;
  std::string reflect;
  // These last two come from the record book, not from the level info, so a test can see the two
  // disagree, as they do after an event is selected.
  int selType;
  int selLevel;
  // Compares every field in turn, so a field added here joins all the whole-selection checks below
  // at once.
  bool operator==(const Selection&) const = default;
};

// Lets a failed EXPECT_EQ print both selections as readable text. It has to stay in the namespace
// of Selection, where the test library's printer finds it by argument lookup.
std::ostream& operator<<(std::ostream& os, const Selection& s) {
  return os << "type " << s.type << " index " << s.index << " mode " << s.mode << " city " << s.city << " round "
            << s.round << " trafic " << s.trafic << " online " << s.online << " event " << s.event << " reflect "
            << s.reflect << " sel " << s.selType << "/" << s.selLevel;
}

// Fills Selection by position, so the order here must follow the struct. Neighbouring ints such as
// round and trafic would swap without a compile error.
Selection Read(const Game& game) {
  const LevelInfo& i = game.levelinfo;
  return {i.m_type,
          i.m_index,
          i.m_Mode,
          i.m_City,
          i.m_Round,
          i.m_Trafic,
          i.m_bOnline,
          i.m_bEventGame,
          i.m_reflectMap,
          game.record_level.m_sel_type,
          game.record_level.m_sel_level};
}

using SelectionTest = RaceTest;

struct LevelCase {
  int type;
  int index;
  int mode;
  const char* city;
  int round;
  const char* reflect;
};

// All cases run on one fixture, so each selection also has to replace what the case before it left
// behind.
TEST_F(SelectionTest, CareerAndTestDriveLevelsFixModeCityLapsNormalTrafficAndTheCitysReflection) {
  const LevelCase cases[] = {
      {0, 1, MODE_TEST, "cairo", 1, "scene/textures/kailuo_fanshe.jpg"},
      {1, 1, MODE_NORMAL, "london", 1, "scene/textures/london_fanshe.jpg"},
      {1, 2, MODE_TIMING, "tokyo", 1, "scene/textures/dongjing_fanshe.jpg"},
      {1, 4, MODE_PK, "chicago", 1, "scene/textures/chicago_fanshe.jpg"},
      {2, 3, MODE_TAOTAI, "aomen", 2, "scene/textures/aomen_fanshe.jpg"},
      {3, 6, MODE_SPECIFIC, "london", 3, "scene/textures/london_fanshe.jpg"},
      {5, 8, MODE_NORMAL, "bali", 3, "scene/textures/bali_fanshe.jpg"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "-" + std::to_string(c.index));
    // Traffic, online and event are set to the opposite of what is expected before each selection.
    // Without this the check would also pass if SelectLevel never touched them.
    info().m_Trafic = TRAFIC_BUSY;
    info().m_bOnline = true;
    info().m_bEventGame = true;
    info().SelectLevel(c.type, c.index);
    // For the case 2-3 this expects MODE_TAOTAI, aomen, 2 laps, normal traffic, both flags off and
    // 2/3 in the record book as well.
    EXPECT_EQ(Read(s.game), (Selection{c.type, c.index, c.mode, c.city, c.round, TRAFIC_NORMAL, false, false, c.reflect,
                                       c.type, c.index}));
    // The assert leaves the test on null, because the next line dereferences the level.
    ASSERT_NE(info().GetCurLevel(), nullptr);
    EXPECT_EQ(info().GetCurLevel()->m_city, c.city);
    EXPECT_EQ(info().m_reflectMapResolution, 128);
  }
}

TEST_F(SelectionTest, AMissingLevelOrEventChangesNothingWithOneLine) {
  // A valid selection comes first, so that "unchanged" means a real level (1-5, aomen) and not the
  // state of a fresh game.
  info().SelectLevel(1, 5);
  const Selection before = Read(s.game);
  // Covers an index past the end, index 0 (levels count from 1), unknown types on both sides of
  // the range, and type -1, which stands for events. The pair -1/1 is missing only because no
  // event has been added in this test.
  const std::pair<int, int> missing[] = {{1, 99}, {1, 0}, {9, 1}, {-2, 1}, {-1, 1}, {-1, 0}};
  for (const auto& [type, index] : missing) {
    SCOPED_TRACE(std::to_string(type) + "-" + std::to_string(index));
    const std::size_t mark = Mark();
    info().SelectLevel(type, index);
    EXPECT_EQ(Read(s.game), before);
    // The current level is not part of Selection, so it needs its own check.
    EXPECT_EQ(info().GetCurLevel()->m_city, "aomen");
    int refusals = 0;
    // Counts only the lines with the refusal text, each adding 0 or 1. Other log lines in the same
    // step do not matter here.
    for (const std::string& line : LogsSince(s, mark))
      refusals += line.find("selection unchanged") != std::string::npos;
    EXPECT_EQ(refusals, 1);
  }
}

TEST_F(SelectionTest, AnEventIsSelectedWithItsRowAndIdAndLeavesTheRecordBookSelectionAlone) {
  // Puts 2/4 into the record book, the pair that must still be there after the event is selected.
  info().SelectLevel(2, 4);
  s.game.events_manager.BeginAddEvent();
  s.game.events_manager.AddEvent("cup_7", events_test::GoodEvent());
  ASSERT_EQ(s.game.events_manager.GetEventCount(), 1);

  info().SelectLevel(-1, 1);
  // Type and index become -1 and 1, the first event, while the last two values stay 2/4. An event
  // therefore never becomes the level that a saved game would select again.
  EXPECT_EQ(Read(s.game), (Selection{-1, 1, MODE_NORMAL, "london", 3, TRAFIC_NORMAL, false, true,
                                     "scene/textures/london_fanshe.jpg", 2, 4}));
  EXPECT_EQ(info().m_EventID, "cup_7");
  EXPECT_EQ(info().GetCurLevel()->m_aiCount, 5);
}

// In a LAN race the level info and the current level can name different cities. Code that needs
// the city being raced must read m_City, not GetCurLevel().
TEST_F(SelectionTest, ALanRoomSetsModeCityTrafficAndTwoLapsAndKeepsTheLastSelectionsLevel) {
  info().SelectLevel(1, 5);
  // A room gives its mode, track number and traffic in that order. Track 2 is tokyo, and the two
  // laps do not come from the room.
  EXPECT_TRUE(info().SelectOnlineLevel({MODE_PK, 2, TRAFIC_BUSY}));
  EXPECT_EQ(Read(s.game), (Selection{1, 5, MODE_PK, "tokyo", 2, TRAFIC_BUSY, true, false,
                                     "scene/textures/dongjing_fanshe.jpg", 1, 5}));
  // Still the row of level 1-5, although the race itself is in tokyo.
  EXPECT_EQ(info().GetCurLevel()->m_city, "aomen");

  // A career selection after it is a career race again, with normal traffic.
  info().SelectLevel(1, 1);
  EXPECT_EQ(Read(s.game), (Selection{1, 1, MODE_NORMAL, "london", 1, TRAFIC_NORMAL, false, false,
                                     "scene/textures/london_fanshe.jpg", 1, 1}));
}

TEST_F(SelectionTest, ALanRoomAfterAnEventRaceIsNoEventRace) {
  s.game.events_manager.AddEvent("cup_7", events_test::GoodEvent());
  // Leaves m_bEventGame set, which the room selection has to clear.
  info().SelectLevel(-1, 1);
  ASSERT_TRUE(info().SelectOnlineLevel({MODE_NORMAL, 9, TRAFIC_CLEAR}));
  EXPECT_TRUE(info().m_bOnline);
  EXPECT_FALSE(info().m_bEventGame);
  EXPECT_EQ(info().m_City, "arizona");
  // The type keeps the event's -1 even in the LAN race, so -1 alone does not prove an event race.
  // Only m_bEventGame tells.
  EXPECT_EQ(info().m_type, -1);
}

// The accepted values are whole numbers: mode 1 to 6, track 1 to 9, traffic 0 to 2. Each record
// breaks one of these and keeps the other two fields valid, so a failure points at one check.
TEST_F(SelectionTest, RoomsWithValuesOutOfRangeAreRefusedWithOneLineAndNothingChanged) {
  // NaN compares false with both bounds, so a test written as "below the minimum or above the
  // maximum" would let it through. It needs its own cases.
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const RoomRecord bad[] = {
      {0, 1, 1},   {7, 1, 1},    {1.5, 1, 1}, {nan, 1, 1}, {1, 0, 1},   {1, 10, 1},  {1, 2.5, 1},
      {1, inf, 1}, {1, -inf, 1}, {1, 1, -1},  {1, 1, 3},   {1, 1, 0.5}, {1, 1, nan},
  };
  info().SelectLevel(1, 5);
  const Selection before = Read(s.game);
  for (const RoomRecord& room : bad) {
    SCOPED_TRACE(NumberText(room.mode) + " " + NumberText(room.track) + " " + NumberText(room.trafic));
    const std::size_t mark = Mark();
    EXPECT_FALSE(info().SelectOnlineLevel(room));
    EXPECT_EQ(Read(s.game), before);
    // Stricter than the count for missing levels: any second line of whatever text fails here.
    EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  }
}

TEST_F(SelectionTest, TheEdgesOfEveryRoomRangeAreAccepted) {
  // The upper edges must come last, because the checks after the loop read what the second room
  // left: track 9 is arizona and mode 6 is MODE_SPECIFIC.
  const RoomRecord good[] = {{1, 1, 0}, {6, 9, 2}};
  for (const RoomRecord& room : good) EXPECT_TRUE(info().SelectOnlineLevel(room));
  EXPECT_EQ(info().m_City, "arizona");
  EXPECT_EQ(info().m_Mode, MODE_SPECIFIC);
}

TEST(SavedSelection, ASavedGameLoadsWithItsLevelSelectedAgain) {
  scripts_test::ScratchDir dir;
  {
    // The inner scope destroys the first session before the second opens the same store, so only
    // what Save wrote can reach the second one.
    Session first(dir.StoreOptions());
    first.Boot();
    first.game.record_racer.m_tutorial_beginner = true;
    first.game.levelinfo.SelectLevel(2, 3);
    first.game.Save();
  }
  Session second(dir.StoreOptions());
  second.Boot();
  const LevelInfo& info = second.game.levelinfo;
  EXPECT_EQ(info.m_type, 2);
  EXPECT_EQ(info.m_index, 3);
  EXPECT_EQ(info.m_Mode, MODE_TAOTAI);
  EXPECT_EQ(info.m_City, "aomen");
  EXPECT_EQ(info.m_Round, 2);
  ASSERT_NE(info.GetCurLevel(), nullptr);
  EXPECT_EQ(info.GetCurLevel()->m_city, "aomen");
}

TEST(SavedSelection, ASavedLevelTheCatalogueLacksSelectsTheFirstTestDrive) {
  scripts_test::ScratchDir dir;
  {
    Session first(dir.StoreOptions());
    first.Boot();
    first.game.record_racer.m_tutorial_beginner = true;
    // Written straight into the record, because SelectLevel would refuse a level that does not
    // exist and leave the record as it was.
    first.game.record_level.m_sel_type = 4;
    first.game.record_level.m_sel_level = 40;
    first.game.Save();
  }
  Session second(dir.StoreOptions());
  second.Boot();
  // The load falls back to level 0-1 instead of keeping 4-40 or leaving no level selected.
  EXPECT_EQ(second.game.levelinfo.m_type, 0);
  EXPECT_EQ(second.game.levelinfo.m_index, 1);
  EXPECT_EQ(second.game.levelinfo.m_City, "cairo");
}

TEST(SavedSelection, AFirstRunSelectsNothing) {
  Session s;
  s.Boot();
  EXPECT_EQ(s.game.levelinfo.GetCurLevel(), nullptr);
  // The type is already 1 before anything is selected, so it cannot show whether a level is
  // chosen. A null current level does.
  EXPECT_EQ(s.game.levelinfo.m_type, 1);
  EXPECT_EQ(s.game.levelinfo.m_City, "");
}

}  // namespace
}  // namespace racecore::race_test
