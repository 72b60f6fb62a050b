// Level tiles: what each shows by its record and lock, and where its start
// leads; the required-car dialog and its way back to the garage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Prepares records, stars and owned cars, shows the level list of a class, then reads the parts of
// its tiles or taps a start button. Tile gets a tile from the CareerOps behaviour of page_shenya,
// and Part finds a widget inside it. Both throw when nothing is found, so a test never works on a
// null. The data has to be set before the list is shown, because showing it is what brings the
// tiles up to date. A start either opens start_page for the race or opens callbox2 to ask for
// another car.
HeadlessWidget& Tile(Session& s, int type, int index) {
  auto* career = dynamic_cast<CareerOps*>(Control(s, "Shenya", "page_shenya")->GetBehaviour());
  auto* tile = career != nullptr ? dynamic_cast<HeadlessWidget*>(career->GetLevelItem(type, index)) : nullptr;
  if (tile == nullptr) throw std::runtime_error("no tile");
  return *tile;
}

HeadlessWidget& Part(HeadlessWidget& tile, std::string_view name) {
  HeadlessWidget* part = tile.Find(name);
  if (part == nullptr) throw std::runtime_error("no tile part " + std::string(name));
  return *part;
}

// The lobby on the level list of a class, the current car owned.
std::unique_ptr<Session> AtList(int type) {
  auto s = AtLobby();
  // The current car is bought first so that a start from this list is not stopped for want of a
  // car.
  s->game.record_car.BuyCar(s->game.property_car.GetCurCarIndex());
  ShowList(*s, type);
  return s;
}

TEST(LevelTile, ShowsItsRecordByMode) {
  auto s = AtLobby();
  // The records are changed through the session's own pointers, and before ShowList, so that the
  // tiles pick them up.
  LevelRecord& timed = *s->game.record_level.GetRecord(1, 2);
  timed.star = 2;
  timed.time = 83.25;
  timed.play = 1;
  LevelRecord& duel = *s->game.record_level.GetRecord(1, 4);
  duel.star = 1;
  duel.distance = 812.6;
  LevelRecord& won = *s->game.record_level.GetRecord(1, 1);
  won.star = 3;
  won.rank = 1;
  ShowList(*s, 1);

  HeadlessWidget& two = Tile(*s, 1, 2);
  EXPECT_TRUE(Part(two, "li_record").IsShown());
  // 83.25 s is 1 minute, 23 seconds and 25 hundredths. The level decides which result is shown: a
  // time here, a distance on level 4 and a rank on level 1.
  EXPECT_EQ(Part(two, "li_record_desc").PlainText(), "1:23:25");
  EXPECT_EQ(Part(two, "li_star1").Key(), "jianbei2");
  EXPECT_EQ(Part(two, "li_star2").Key(), "jianbei2");
  // Two stars light the first two cups, and the third keeps the jianbei1 image.
  EXPECT_EQ(Part(two, "li_star3").Key(), "jianbei1");
  EXPECT_FALSE(Part(two, "li_new").IsShown()) << "played";

  // The distance is cut to whole metres, not rounded: 812.6 shows as 812.
  EXPECT_EQ(Part(Tile(*s, 1, 4), "li_record_desc").PlainText(), "812 m");

  HeadlessWidget& one = Tile(*s, 1, 1);
  EXPECT_EQ(Part(one, "li_record_desc").Key(), "rank_1");
  // This part marks a fresh level, but on a won one it stays shown with the winner's image
  // instead.
  EXPECT_EQ(Part(one, "li_new").Key(), "turndot_win");
  EXPECT_TRUE(Part(one, "li_new").IsShown());

  HeadlessWidget& fresh = Tile(*s, 1, 3);
  EXPECT_TRUE(Part(fresh, "li_new").IsShown());
  EXPECT_FALSE(Part(fresh, "li_record").IsShown());
}

TEST(LevelTile, LockedTileShowsTheStarsItNeedsGreyedWithoutStart) {
  auto s = AtList(1);
  HeadlessWidget& locked = Tile(*s, 1, 12);
  EXPECT_DOUBLE_EQ(locked.Tint()[0], 0.5);
  // The lock's number is the count of stars the level asks for. Level 11, just before it, is
  // already open in this session.
  EXPECT_EQ(Part(locked, "li_unlock_star").PlainText(), "33");
  EXPECT_TRUE(Part(locked, "li_unlock").IsShown());
  EXPECT_FALSE(Part(locked, "btn_career_start").IsShown());
  EXPECT_FALSE(Part(locked, "li_star1").IsShown());
  EXPECT_FALSE(Part(locked, "levelitem_helmet").IsShown());
  HeadlessWidget& open = Tile(*s, 1, 11);
  EXPECT_DOUBLE_EQ(open.Tint()[0], 1);
  EXPECT_TRUE(Part(open, "btn_career_start").IsShown());
}

TEST(LevelTile, SpecificCarAndClassShowOnTheTile) {
  auto s = AtList(2);
  s->game.currency.m_star = 60;
  // Shown a second time so that the tiles are checked against the 60 stars. Locked tiles hide some
  // of their parts.
  ShowList(*s, 2);
  EXPECT_EQ(Part(Tile(*s, 2, 6), "li_car").Key(), s->game.property_car.Row(8)->name);
  EXPECT_TRUE(Part(Tile(*s, 2, 3), "leveitem_st_car_level").IsShown());
  EXPECT_EQ(Part(Tile(*s, 2, 3), "leveitem_st_car_level").Key(), "auto_lv4");
  // A level without a required class hides the label instead of leaving it empty.
  EXPECT_FALSE(Part(Tile(*s, 2, 1), "leveitem_st_car_level").IsShown());
}

// Taps the start button of a tile in the shown list.
void StartTile(Session& s, int type, int index) {
  const Point2 at = Part(Tile(s, type, index), "btn_career_start").ScreenPosition();
  s.RunSeconds(1);  // the list settles where it scrolls to
  // Touches go by screen position, so the button's place is read once the list has stopped moving.
  // A place read earlier could miss it.
  const Point2 settled = Part(Tile(s, type, index), "btn_career_start").ScreenPosition();
  (void)at;
  s.pages.TouchBegin(1, settled.x, settled.y);
  // The frame between press and release lets the pages handle the press first.
  s.Frame(1.0 / 60);
  s.pages.TouchEnd(1, settled.x, settled.y);
}

TEST(LevelTile, StartOfAnOpenLevelSelectsItAndOpensTheLoadingPage) {
  auto s = AtList(1);
  const std::size_t mark = Mark(*s);
  StartTile(*s, 1, 1);
  EXPECT_EQ(s->game.levelinfo.m_type, 1);
  EXPECT_EQ(s->game.levelinfo.m_index, 1);
  EXPECT_THAT(NoticesSince(*s, mark), Contains("race_begin 1_1"));
  // Starting closes both lobby pages, so the loading page does not open on top of them.
  EXPECT_FALSE(s->IsOpen("Racing_model"));
  EXPECT_FALSE(s->IsOpen("Shenya"));
  EXPECT_TRUE(s->IsOpen("start_page"));
}

TEST(LevelTile, RequiredCarOwnedOrNot) {
  for (const bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "camaro owned" : "no camaro");
    auto s = AtList(1);
    // Car 3 is the one that level 6 of class 1 requires. AtList has bought just the current car.
    if (owned) s->game.record_car.BuyCar(3);
    const std::size_t mark = Mark(*s);
    StartTile(*s, 1, 6);
    if (!owned) {
      EXPECT_TRUE(s->IsOpen("callbox2"));
      EXPECT_TRUE(s->IsOpen("Racing_model"));
      EXPECT_EQ(KeyOf(*s, "callbox2", "dt_carconfirm_title"), "event_specific_car");
      EXPECT_EQ(KeyOf(*s, "callbox2", "st_name_carconfirm"), "camaro");
      // While the dialog asks for the car no race is announced, and Racing_model stays open behind
      // it.
      EXPECT_THAT(NoticesSince(*s, mark), IsEmpty());
    } else {
      // An owned car is chosen without asking: it becomes the current car and the race begins at
      // once.
      EXPECT_EQ(s->game.property_car.GetCurCarIndex(), 3);
      EXPECT_THAT(NoticesSince(*s, mark), Contains("race_begin 1_6"));
      EXPECT_TRUE(s->IsOpen("start_page"));
    }
  }
}

TEST(LevelTile, RequiredClassTakesTheLastOwnedCarOfItOrAsksForOne) {
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "porsche and gtr owned" : "none of the class");
    auto s = AtLobby();
    // The stars are set before the list is shown, so that the tile is open and the start gets as
    // far as checking the car.
    s->game.currency.m_star = 44;
    s->game.record_car.BuyCar(6);
    // Car 6 is owned and current but not of the required class, so the start has to look for
    // another car.
    s->game.property_car.SetCurCar(6);  // m6
    if (owned) {
      s->game.record_car.BuyCar(2);
      s->game.record_car.BuyCar(4);
    }
    ShowList(*s, 2);
    const std::size_t mark = Mark(*s);
    StartTile(*s, 2, 3);
    if (owned) {
      // Cars 2 and 4 both belong to the class, and the later one, 4, is taken.
      EXPECT_EQ(s->game.property_car.GetCurCar()->name, "gtr");
      EXPECT_TRUE(s->IsOpen("start_page"));
      EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("leave_garage")) << "no race_begin on this road";
    } else {
      EXPECT_TRUE(s->IsOpen("callbox2"));
      EXPECT_EQ(KeyOf(*s, "callbox2", "dt_carconfirm_title"), "event_specific_car_level");
      // The dialog names the class by the key carLevel_1, while the tile of this same level shows
      // it as auto_lv4.
      EXPECT_EQ(KeyOf(*s, "callbox2", "st_name_carconfirm"), "carLevel_1");
    }
  }
}

TEST(RequiredCarDialog, ConfirmOrBackKeyLeadsBackToTheGarage) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "key 27" : "confirm");
    auto s = AtList(1);
    // The required car is not owned here, so the start opens the dialog that both ways out are
    // tried on.
    StartTile(*s, 1, 6);
    ASSERT_TRUE(s->IsOpen("callbox2"));
    const std::size_t mark = Mark(*s);
    if (byKey) {
      Key(*s, 27);
    } else {
      Tap(*s, "callbox2", "btn_car_confirm");
    }
    EXPECT_FALSE(s->IsOpen("callbox2"));
    EXPECT_TRUE(Shown(*s, "Shenya", "garage"));
    EXPECT_FALSE(Shown(*s, "Shenya", "page_career_level"));
    EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_car");
    const std::vector<std::string> lines = NamesSince(*s, mark, "log");
    // This line is logged when the garage page has no SetCarByIndex to call. None may appear, or
    // the garage would not have been told which car to show.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ui: page Shenya.garage offers no SetCarByIndex"), 0);
    // The car is current although it is not owned, so being current does not imply owning it.
    EXPECT_EQ(s->game.property_car.GetCurCarIndex(), 3) << "the garage shows the required car";
    EXPECT_EQ(TextOf(*s, "Shenya", "st_car_index"), "3/22");
  }
}

}  // namespace
}  // namespace racecore::menus_test
