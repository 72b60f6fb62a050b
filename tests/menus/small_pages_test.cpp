// The credits, the agreement reader, the carrier's about page and the quit
// dialog.

#include "ui/script/small_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"
#include "scripts/system_event.h"

namespace racecore::menus_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Credits whose texts wrap to 40, 100 and 200 units in the 380-unit column.
std::unique_ptr<Session> WithCredits() {
  auto s = AtTitle();
  // At 10 units a character the column holds 38 to a line, so 60, 170 and 370 characters take 2, 5
  // and 10 lines of 20 units each. The texts are set before the page opens because opening is what
  // stacks them.
  Control(*s, "about", "st_product")->ShowPlainText(std::string(60, 'p'));
  Control(*s, "about", "st_right")->ShowPlainText(std::string(170, 'r'));
  Control(*s, "about", "st_team")->ShowPlainText(std::string(370, 't'));
  s->game.ui.OpenDialog("about");
  return s;
}

double Offset(Session& s) { return Control(s, "about", "box_about")->ScrollOffset().y; }

TEST(AboutPage, TextsStackFromTheBoxTopAndTheCreditsRollInALoop) {
  auto s = WithCredits();
  auto* about = dynamic_cast<About*>(s->GetPage("about")->GetBehaviour());
  ASSERT_NE(about, nullptr);
  // The roll runs from m_start to m_max, which is 356 + 280 = 636 units.
  EXPECT_DOUBLE_EQ(about->m_start, -280);
  EXPECT_DOUBLE_EQ(about->m_max, 356);
  // Positions are the texts' middles. The 40-unit text spans 150 to 110, the 100-unit one 102 to 2
  // and the 200-unit one 2 to -198, so a taller text pushes the ones below it down.
  EXPECT_DOUBLE_EQ(Control(*s, "about", "st_product")->LayoutPosition().y, 130);
  EXPECT_DOUBLE_EQ(Control(*s, "about", "st_right")->LayoutPosition().y, 52);
  EXPECT_DOUBLE_EQ(Control(*s, "about", "st_team")->LayoutPosition().y, -98);
  EXPECT_DOUBLE_EQ(Offset(*s), -280);
  s->RunSeconds(1);
  EXPECT_NEAR(Offset(*s), -240, 1e-6);
  // 636 units at 40 a second: back at the start after about 15.9 s.
  s->RunSeconds(14.85);
  // After 15.85 s the roll has covered 634 units and stands near 354, just short of the end at
  // 356. The next 0.1 s takes it past the end and back to the start.
  EXPECT_GT(Offset(*s), 300);
  s->RunSeconds(0.1);
  EXPECT_NEAR(Offset(*s), -280, 3);
  // Every opening starts again from the start.
  s->RunSeconds(3);
  // The page is still open here, so opening it again must also reset the roll, which has moved on
  // about 120 units by then.
  s->game.ui.OpenDialog("about");
  EXPECT_DOUBLE_EQ(Offset(*s), -280);
}

TEST(AboutPage, DragsMoveTheCreditsButNotBelowTheStart) {
  auto s = WithCredits();
  const Point2 centre = Control(*s, "about", "box_about")->ScreenPosition();
  s->pages.TouchBegin(1, centre.x, centre.y);
  s->pages.TouchMove(1, centre.x, centre.y - 50);
  // A frame of no length handles the touch without letting the credits roll, so the offsets below
  // come from the drag alone.
  s->Frame(0);
  EXPECT_DOUBLE_EQ(Offset(*s), -280) << "pulled down: stays at the start";
  s->pages.TouchMove(1, centre.x, centre.y + 30);
  s->Frame(0);
  // The move is measured from the last touch point, not from where the finger first came down:
  // from -50 to +30 is 80 units, and -280 + 80 = -200. The 50 units refused at the start are not
  // owed back.
  EXPECT_DOUBLE_EQ(Offset(*s), -200);
  s->pages.TouchEnd(1, centre.x, centre.y + 30);
}

TEST(AboutPage, ClosesOnItsButtonAndTheBackKeyAndTakesEveryKey) {
  // Button and back key must both close the page with the same sound.
  for (const bool byKey : {false, true}) {
    auto s = WithCredits();
    const std::size_t mark = Mark(*s);
    if (byKey) {
      Key(*s, 27);
    } else {
      Tap(*s, "about", "btn_close");
    }
    EXPECT_FALSE(s->IsOpen("about"));
    EXPECT_THAT(NamesSince(*s, mark, "sound"), ::testing::Contains("audio/menu_cancel02.ogg"));
  }
  auto s = WithCredits();
  // The page answers 1, meaning it took the key, even for a key it does nothing with, so the key
  // goes no further.
  EXPECT_EQ(s->GetPage("about")->GetBehaviour()->EventKeyUp(13), 1);
  EXPECT_TRUE(s->IsOpen("about"));
}

TEST(AboutPage, HideQQHidesTheServiceLine) {
  auto s = AtTitle();
  // The command works on the page while it is closed, so the line is already hidden whenever the
  // page opens.
  s->Console("HideQQ");
  EXPECT_FALSE(Shown(*s, "about", "kftext_2"));
}

TEST(AgreementReader, PagesOneToEighteenWithTheEndsGreyed) {
  auto s = AtTitle();
  s->game.ui.OpenDialog("users");
  EXPECT_EQ(TextOf(*s, "users", "st_page_agreement"), "1/18");
  EXPECT_EQ(KeyOf(*s, "users", "st_agreement"), "usertext1");
  EXPECT_FALSE(Control(*s, "users", "btn_pre_agreement")->IsInputEnabled());
  // Seventeen taps lead from page 1 to page 18.
  for (int i = 2; i <= 18; ++i) Tap(*s, "users", "btn_next_agreement");
  EXPECT_EQ(TextOf(*s, "users", "st_page_agreement"), "18/18");
  EXPECT_EQ(KeyOf(*s, "users", "st_agreement"), "usertext18");
  // At the last page only the way forward is off. On page 1 it was the way back.
  EXPECT_FALSE(Control(*s, "users", "btn_next_agreement")->IsInputEnabled());
  EXPECT_TRUE(Control(*s, "users", "btn_pre_agreement")->IsInputEnabled());
  Tap(*s, "users", "btn_pre_agreement");
  EXPECT_EQ(TextOf(*s, "users", "st_page_agreement"), "17/18");
  // The cancel key closes; the reader opens again at page 1.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("users"));
  s->game.ui.OpenDialog("users");
  EXPECT_EQ(TextOf(*s, "users", "st_page_agreement"), "1/18");
}

TEST(CarrierAbout, ClosesOnItsButtonOrTheBackKey) {
  auto s = AtTitle();
  s->game.ui.OpenDialog("dxabout");
  Tap(*s, "dxabout", "btn_return_dxabout");
  EXPECT_FALSE(s->IsOpen("dxabout"));
  // Opened again so that the key is tried on an open page and not on one the button has just
  // closed.
  s->game.ui.OpenDialog("dxabout");
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("dxabout"));
}

TEST(QuitDialog, RemindsOfOpenTasksAndTheBackKeyCancels) {
  for (const int open : {0, 1}) {
    SCOPED_TRACE(open);
    auto s = AtTitle();
    std::vector<TaskRecord>& tasks = s->game.record_racer.m_task;
    // State 0 makes a task open and 1000 does not. The first `open` tasks get 0, so the first pass
    // leaves none open. This comes before the dialog opens, which then decides whether to show the
    // reminder.
    for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].state = static_cast<int>(i) < open ? 0 : 1000;
    s->game.ui.OpenDialog("quitgame");
    EXPECT_EQ(Shown(*s, "quitgame", "dt_taskInfo"), open > 0);
    const std::size_t mark = Mark(*s);
    Key(*s, 27);
    EXPECT_FALSE(s->IsOpen("quitgame"));
    EXPECT_THAT(RequestsSince(*s, mark), IsEmpty()) << "the back key never leaves the game";
  }
  auto s = AtTitle();
  s->game.ui.OpenDialog("quitgame");
  const std::size_t mark = Mark(*s);
  Tap(*s, "quitgame", "btn_ok_exit");
  EXPECT_FALSE(s->IsOpen("quitgame"));
  // Confirming sends exactly one request, the one to exit.
  EXPECT_THAT(RequestsSince(*s, mark), ElementsAre(SystemEvent::SE_EXIT));
}

}  // namespace
}  // namespace racecore::menus_test
