// The career page: its views, the continue from the garage, the level list
// and its target tile, the class unlock page and the back step; and the
// garage that moves in from its holder page.

#include "ui/script/career.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using ::testing::ElementsAre;

// A recording stand-in for the garage view's behaviour: what reached it, in order.
class GarageStandIn : public WidgetBehaviour {
 public:
  // Keeps a reference to the test's own vector, so the test can read the calls after the behaviour
  // has been handed over to the widget.
  explicit GarageStandIn(std::vector<std::string>& calls) : m_calls(calls) {}
  int EventActive() override {
    m_calls.push_back("EventActive");
    return 1;
  }
  int EventShow() override {
    m_calls.push_back("EventShow");
    return 1;
  }

 private:
  std::vector<std::string>& m_calls;
};

// Throws instead of returning null, so a missing behaviour fails the test with a reason. It hands
// out the CareerOps interface; tests that set or read the page's own fields cast to Career
// themselves.
CareerOps& CareerOf(Session& s) {
  auto* career = dynamic_cast<CareerOps*>(Control(s, "Shenya", "page_shenya")->GetBehaviour());
  if (career == nullptr) throw std::runtime_error("no career behaviour");
  return *career;
}

// The lobby frame on the career's garage, the current car owned.
std::unique_ptr<Session> AtGarage() {
  auto s = AtLobby();
  // The continue button only leaves the garage with an owned car, so the tests that go on to the
  // class page or the list need this.
  s->game.record_car.BuyCar(s->game.property_car.GetCurCarIndex());
  return s;
}

TEST(CareerPage, ProgressLabelsInTestMode) {
  auto s = AtGarage();
  EXPECT_EQ(TextOf(*s, "Shenya", "career_progress1"), "0/36");
  EXPECT_EQ(TextOf(*s, "Shenya", "career_progress2"), "0/30");
}

TEST(CareerPage, GarageMovesInOnTheFirstActivationAndIsShownBeforeItIsActivated) {
  PlatformOptions options;
  Session s(options);
  std::vector<std::string> calls;
  // The pointer is taken while the garage still sits in its holder page and is used again after
  // the move, so it also shows that the widget itself moves and no copy is made.
  HeadlessWidget* garage = s.GetPage("page_car")->Root().Find("garage");
  ASSERT_NE(garage, nullptr);
  garage->SetBehaviour(std::make_unique<GarageStandIn>(calls));
  s.Boot();
  s.game.StartTestMode();
  s.game.ui.Close("lxlogo");
  s.game.ui.OpenWindow("Racing_model");
  // Both links must change with the move: the owning page, and the parent inside that page.
  EXPECT_EQ(&garage->Owner(), s.GetPage("Shenya"));
  EXPECT_EQ(garage->Parent(), s.GetPage("Shenya")->Root().Find("page_shenya"));
  EXPECT_TRUE(garage->IsVisible());
  // The match is exact: one call of each, with the show first. A garage activated before it is
  // shown, or shown twice by the move, fails here.
  EXPECT_THAT(calls, ElementsAre("EventShow", "EventActive"));
  EXPECT_EQ(KeyOf(s, "Racing_model", "st_career"), "navi_select_car");
}

// The first continue of a run goes to the class page whatever was selected. After that a selected
// type of 0 leads to list 1, and type 2 leads to the class page if class 3 is open and to its own
// list if not.
TEST(CareerPage, ContinueFromTheGarage) {
  struct Case {
    const char* label;
    bool first;
    int selType;
    bool nextClassOpen;
    const char* view;  // "class" or the class whose list shows
    int listClass;
  };
  const std::vector<Case> cases{
      {"first continue of the run", true, 1, false, "class", 0},
      {"after the tutorial race", false, 0, false, "list", 1},
      {"class 2, class 3 open", false, 2, true, "class", 0},
      {"class 2, class 3 locked", false, 2, false, "list", 2},
      {"class 5", false, 5, false, "list", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = AtGarage();
    auto* career = dynamic_cast<Career*>(Control(*s, "Shenya", "page_shenya")->GetBehaviour());
    ASSERT_NE(career, nullptr);
    // Set directly, as is the selected type, so that each row starts from its own state without
    // playing races. This needs the concrete class.
    career->m_first = c.first;
    s->game.record_level.m_sel_type = c.selType;
    if (c.nextClassOpen) s->game.record_level.UnlockType(3);
    Tap(*s, "Shenya", "btn_start_car");
    EXPECT_FALSE(Shown(*s, "Shenya", "garage"));
    if (std::string(c.view) == "class") {
      EXPECT_TRUE(Shown(*s, "Shenya", "page_career_type"));
      EXPECT_FALSE(Shown(*s, "Shenya", "page_career_level"));
      EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_mode");
    } else {
      EXPECT_TRUE(Shown(*s, "Shenya", "page_career_level"));
      // Compared for list rows only; the 0 in the class rows is a filler.
      EXPECT_EQ(career->m_index, c.listClass);
      EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_event");
    }
    // Cleared by the tap on either route, so the rule for the first continue applies once.
    EXPECT_FALSE(career->m_first);
  }
}

TEST(CareerPage, ContinueWithACarNotOwnedStaysInTheGarage) {
  auto s = AtLobby();
  const int car = s->game.property_car.GetCurCarIndex();
  // The record is locked explicitly, so the test does not depend on what the lobby's set-up owns.
  s->game.record_car.GetRecord(car)->unlock = false;
  Tap(*s, "Shenya", "btn_start_car");
  EXPECT_TRUE(Shown(*s, "Shenya", "garage"));
  EXPECT_FALSE(Shown(*s, "Shenya", "page_career_type"));
}

// The list's scroll offset once its easing is over.
double SettledOffset(Session& s) {
  // One second is enough for the easing to end; the case with three levels played also looks at
  // the offset after a quarter of it.
  s.RunSeconds(1);
  return Control(s, "Shenya", "career_list")->ScrollOffset().y;
}

TEST(CareerPage, LevelListTargetsTheFirstNewOpenTile) {
  {
    SCOPED_TRACE("nothing played: tile 1, unscrolled");
    auto s = AtGarage();
    ShowList(*s, 1);
    EXPECT_EQ(Control(*s, "Shenya", "career_list")->ChildCount(), 12);
    EXPECT_NEAR(SettledOffset(*s), 0, 1e-9);
  }
  {
    SCOPED_TRACE("1 to 3 played: tile 4, centred");
    auto s = AtGarage();
    // With tiles 112 apart, tile n settles at 112 * (n - 1) - 94. For tile 4 that is 336 - 94 =
    // 242; for tile 1 it would be -94, and the list stays at 0 instead.
    for (int i = 1; i <= 3; ++i) s->game.record_level.GetRecord(1, i)->play = 1;
    ShowList(*s, 1);
    s->RunSeconds(0.25);
    const double halfway = Control(*s, "Shenya", "career_list")->ScrollOffset().y;
    // Strictly between start and goal, which shows that the list glides there and does not jump.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 242);
    EXPECT_NEAR(SettledOffset(*s), 242, 1e-6);
  }
  {
    SCOPED_TRACE("every open level played: the last open one, 11");
    auto s = AtGarage();
    // The list has 12 tiles, but only 11 are open here. With no new open tile left, the target is
    // the last open one, not tile 12.
    for (int i = 1; i <= 11; ++i) s->game.record_level.GetRecord(1, i)->play = 1;
    ShowList(*s, 1);
    EXPECT_NEAR(SettledOffset(*s), 112 * 10 - 94, 1e-6);
  }
}

TEST(CareerPage, LockedClassOpensTheUnlockPageOverTheList) {
  auto s = AtGarage();
  ShowList(*s, 1);
  Tap(*s, "Shenya", "btn_right_career");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya", "unlock_level"));
  EXPECT_EQ(TextOf(*s, "unlock_level", "st_price_unlock"), "50");
  EXPECT_EQ(TextOf(*s, "unlock_level", "Unlock_condition"), "30/36");
  // The arrows stay, since the list is still there under the unlock page.
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_left_career"));
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_right_career"));
}

TEST(CareerPage, UnlockingAClassPaysCrystalsOrOffersTheTopUp) {
  // The price is 50, so the two values lie on either side of the limit, and 50 must be enough and
  // leave exactly 0.
  for (const double crystals : {49.0, 50.0}) {
    SCOPED_TRACE(crystals);
    auto s = AtGarage();
    ShowList(*s, 2);
    ASSERT_TRUE(s->IsOpen("unlock_level"));
    s->game.currency.m_crystal = crystals;
    // Marked after the set-up, so the notices and sounds checked below can only come from the tap.
    const std::size_t mark = Mark(*s);
    Tap(*s, "unlock_level", "btn_unlock");
    if (crystals < 50) {
      EXPECT_TRUE(s->IsOpen("mini_iap"));
      EXPECT_TRUE(s->IsOpen("unlock_level"));
      EXPECT_EQ(s->game.currency.m_crystal, 49);
      EXPECT_FALSE(s->game.record_level.IsLevelUnlock(2, 1));
      EXPECT_THAT(NoticesSince(*s, mark), ElementsAre());
    } else {
      EXPECT_FALSE(s->IsOpen("mini_iap"));
      EXPECT_FALSE(s->IsOpen("unlock_level"));
      EXPECT_EQ(s->game.currency.m_crystal, 0);
      EXPECT_TRUE(s->game.record_level.IsLevelUnlock(2, 10));
      EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("purchase_level 2"));
      EXPECT_THAT(NamesSince(*s, mark, "sound"), ::testing::Contains("audio/ui_stars.ogg"));
      // The list is not opened again after the purchase, so its tile must have been refreshed in
      // place to offer the start button.
      auto* tile = CareerOf(*s).GetLevelItem(2, 1);
      ASSERT_NE(tile, nullptr);
      EXPECT_TRUE(dynamic_cast<HeadlessWidget*>(tile)->Find("btn_career_start")->IsShown());
    }
  }
}

TEST(CareerPage, BackStepsFromTheListToTheGarageAndFromTheGarageToTheTitle) {
  auto s = AtGarage();
  ShowList(*s, 2);
  ASSERT_TRUE(s->IsOpen("unlock_level"));
  // One step closes the unlock page and leaves the list as well, so the player is not left on the
  // list of a locked class.
  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_FALSE(s->IsOpen("unlock_level"));
  EXPECT_TRUE(Shown(*s, "Shenya", "garage"));
  EXPECT_FALSE(Shown(*s, "Shenya", "page_career_level"));
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_car");

  const std::size_t mark = Mark(*s);
  // The back key takes the same route as the button. This time the garage is at its base view, so
  // the step leaves the career.
  Key(*s, 27);
  EXPECT_THAT(OpenNames(*s), ElementsAre("startgame"));
  // The garage at its base view answers 0: the career leaves.
  const std::vector<std::string> lines = NamesSince(*s, mark, "log");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ui: page Shenya.garage offers no Event_Return"), 0);
}

TEST(CareerPage, BackKeyWaitsForTheTutorial) {
  auto s = AtGarage();
  // While this flag is false the key must not close anything, neither the frame nor the career
  // page.
  s->game.record_racer.m_tutorial_beginner = false;
  Key(*s, 27);
  EXPECT_TRUE(s->IsOpen("Racing_model"));
  EXPECT_TRUE(s->IsOpen("Shenya"));
}

TEST(CareerPage, ArrowFollowUpIgnoresTheEndsOfOtherClips) {
  auto s = AtGarage();
  ShowList(*s, 1);
  // Class 2 is opened first, or the arrow would bring up the unlock page instead of changing the
  // list.
  s->game.record_level.UnlockType(2);
  Tap(*s, "Shenya", "btn_right_career");
  // Marked after the tap, so the clip found below is the follow-up started in a later frame and
  // not something the tap itself played.
  const std::size_t mark = Mark(*s);
  s->RunSeconds(1);
  EXPECT_THAT(NamesSince(*s, mark, "play clip"), ::testing::Contains("Shenya.page_career_level ani_left1"));
}

TEST(CareerPage, ThreePagesOpenAtOnce) {
  auto s = AtGarage();
  // Class 3 is locked, so its list brings the unlock page with it, on top of the frame and the
  // career page.
  ShowList(*s, 3);
  EXPECT_TRUE(s->IsOpen("Racing_model"));
  EXPECT_TRUE(s->IsOpen("Shenya"));
  EXPECT_TRUE(s->IsOpen("unlock_level"));
}

}  // namespace
}  // namespace racecore::menus_test
