// The guides' event graphs as the session runs them: their nodes made, their
// hooks on pages, taps and conditions, and their ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entity/menu_guides.h"
#include "entity/repair_guides.h"
#include "guides/guides_support.h"
#include "scripts/continue_guide.h"

namespace racecore::guides_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs whole event graphs in a session and follows them through the pages they touch. A test
// starts a graph, then alternates a tap or a change to a record with a frame, because the graph's
// answer is looked for after that frame. Open pages, hands, texts and saved flags show which step
// was reached. A graph must also stop by itself once its last step is done.
constexpr const char* kBuyCar = "eventgraph/tutorial_buy_car.xml";
constexpr const char* kFix = "eventgraph/tutorial_fix_before.xml";

TEST(GuideGraphs, EveryGraphStartsWithItsNodesBound) {
  for (const char* file : {kBuyCar, kContinueGuideGraph, kFix, "eventgraph/tutorial_rank_guide.xml"}) {
    SCOPED_TRACE(file);
    auto s = AtLobby();
    const std::size_t mark = Mark(*s);
    EXPECT_TRUE(s->world.RunEventGraph(file));
    EXPECT_TRUE(s->world.IsGraphRunning(file));
    // A successful start alone is not enough: the log lines since the mark must also be free of
    // any "refused".
    EXPECT_THAT(LogSince(*s, mark), Not(Contains(HasSubstr("refused"))));
    s->world.StopGraphs();
  }
}

TEST(GuideGraphs, MenuTutorialLeadsFromTheGiftToTheFirstTileAndEndsWithTheFirstSave) {
  auto s = BeginnerLobby();
  Game& g = s->game;
  const double cash = g.currency.m_cash;
  const int car = g.property_car.GetCurCarIndex();
  // The car is locked first so that the graph has a purchase to wait for; until then btn_start_car
  // takes no input.
  g.record_car.GetRecord(car)->unlock = false;
  ASSERT_TRUE(s->world.RunEventGraph(kBuyCar));
  s->Frame(1.0 / 60);
  ASSERT_TRUE(s->IsOpen("giftbox"));
  EXPECT_EQ(TextOf(*s, "giftbox", "st_price_buycar"), "3000");

  Tap(*s, "giftbox", "btn_ok_buycar");
  s->Frame(1.0 / 60);
  EXPECT_EQ(g.currency.m_cash, cash + 3000);
  EXPECT_TRUE(Shown(*s, "Shenya", "hand1_1"));
  EXPECT_FALSE(InputOf(*s, "Shenya", "btn_start_car"));

  // The car bought: the hand moves to the start button.
  g.record_car.BuyCar(car);
  // The car was bought directly on the record, with no tap on a page, and one frame is enough for
  // the graph to move on.
  s->Frame(1.0 / 60);
  EXPECT_FALSE(Shown(*s, "Shenya", "hand1_1"));
  EXPECT_TRUE(Shown(*s, "Shenya", "noname_27"));
  ASSERT_TRUE(InputOf(*s, "Shenya", "btn_start_car"));

  Tap(*s, "Shenya", "btn_start_car");
  s->Frame(1.0 / 60);
  EXPECT_TRUE(Shown(*s, "Shenya", "career_hand"));
  Tap(*s, "Shenya", "career_1");
  s->Frame(1.0 / 60);
  CareerOps* career = g.ui.GetOps<CareerOps>("Shenya", "page_shenya", "GetLevelItem");
  auto* tile = dynamic_cast<HeadlessWidget*>(career->GetLevelItem(1, 1));
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->Find("levelitem_hand_anim")->IsShown());

  // Marked just before the last touch, so the single save counted below belongs to the end of the
  // tutorial and not to an earlier step.
  const std::size_t mark = Mark(*s);
  // The start button is found inside its tile, so it is touched at its screen position, with the
  // press and the release on either side of a frame.
  const auto at = tile->Find("btn_career_start")->ScreenPosition();
  s->pages.TouchBegin(1, at.x, at.y);
  s->Frame(1.0 / 60);
  s->pages.TouchEnd(1, at.x, at.y);
  // The limit of 10 makes a graph that never ends fail here instead of hanging the test.
  ASSERT_TRUE(s->RunUntil([&] { return !s->world.IsGraphRunning(kBuyCar); }, 10));
  EXPECT_TRUE(s->IsOpen("start_page"));
  EXPECT_TRUE(g.record_racer.m_tutorial_beginner);
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  EXPECT_EQ(g.levelinfo.m_type, 1);
  EXPECT_EQ(g.levelinfo.m_index, 1);
}

// With m_bGuide_maintain already set, the graph goes from the first text straight to its end,
// without waiting for the maintenance button.
TEST(GuideGraphs, RepairGuideForAPlayerWhoHadItShowsTheTextAndEnds) {
  auto s = AtLobby();
  s->game.record_racer.m_bGuide_maintain = true;
  s->game.record_car.GetRecord(s->game.property_car.GetCurCarIndex())->life = 0;
  // A page with only the content widget is enough for the text, and it is loaded only if the
  // session has no CheckInfo yet.
  if (s->GetPage("CheckInfo") == nullptr) {
    s->pages.LoadLayoutText(R"(<page name="CheckInfo"><widget name="content"/></page>)", "checkinfo.xml");
  }
  ASSERT_TRUE(s->world.RunEventGraph(kFix));
  s->Frame(1.0 / 60);
  EXPECT_TRUE(s->IsOpen("CheckInfo"));
  EXPECT_EQ(KeyOf(*s, "CheckInfo", "content"), "guide_fix_before");
  // Brackets the time the text stays up: still running after about 2.5 seconds, closed after about
  // 3.5. The graph itself gets one more frame to finish.
  s->RunSeconds(2.5);
  EXPECT_TRUE(s->world.IsGraphRunning(kFix));
  s->RunSeconds(1);
  EXPECT_FALSE(s->IsOpen("CheckInfo"));
  s->Frame(1.0 / 60);
  EXPECT_FALSE(s->world.IsGraphRunning(kFix));
  EXPECT_TRUE(s->GetPage("Shenya")->IsInputEnabled());
}

TEST(GuideGraphs, RepairGuideLeadsThroughTheMaintenanceGuideToTheTextAfter) {
  auto s = AtLobby();
  Game& g = s->game;
  if (s->GetPage("CheckInfo") == nullptr) {
    s->pages.LoadLayoutText(R"(<page name="CheckInfo"><widget name="content"/></page>)", "checkinfo.xml");
  }
  CarRecord* car = g.record_car.GetRecord(g.property_car.GetCurCarIndex());
  car->life = 0;
  car->fix = false;
  ASSERT_TRUE(s->world.RunEventGraph(kFix));
  s->RunSeconds(3.5);
  EXPECT_FALSE(s->IsOpen("CheckInfo"));
  // The text has closed as in the test above, but here the graph stays alive, waiting for the
  // maintenance guide.
  ASSERT_TRUE(s->world.IsGraphRunning(kFix));

  // The maintenance button starts the maintenance guide.
  g.ui.GetButton("Shenya", "btn_maintain_car")->PostMessage("BN_CLICK", 0, 0);
  s->Frame(1.0 / 60);
  ASSERT_TRUE(s->IsOpen("callbox3"));
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_maintain_1");
  Tap(*s, "callbox3", "btn_guide_ok");
  s->Frame(1.0 / 60);
  EXPECT_TRUE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  // Seeing the first tip does not count as having had the guide; the flag turns true only after
  // the second tip is confirmed.
  EXPECT_FALSE(g.record_racer.m_bGuide_maintain);

  // The repair runs: the second tip, then the guide's end and the text after.
  car->fix = true;
  s->Frame(1.0 / 60);
  ASSERT_TRUE(s->IsOpen("callbox3"));
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_maintain_2");
  Tap(*s, "callbox3", "btn_guide_ok");
  s->Frame(1.0 / 60);
  EXPECT_TRUE(g.record_racer.m_bGuide_maintain);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "anim_hand_maintain"));
  ASSERT_TRUE(s->IsOpen("CheckInfo"));
  EXPECT_EQ(KeyOf(*s, "CheckInfo", "content"), "guide_fix_after");
  s->RunSeconds(3.2);
  EXPECT_FALSE(s->IsOpen("CheckInfo"));
  s->Frame(1.0 / 60);
  EXPECT_FALSE(s->world.IsGraphRunning(kFix));
}

}  // namespace
}  // namespace racecore::guides_test
