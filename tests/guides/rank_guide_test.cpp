// The ranking guide on the results page: the greyed page, the tip, one
// usable group per step, and the page's own greying after the guide.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "scripts/game.h"
#include "ui/script/winlose.h"

namespace racecore::screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives the ranking guide one input at a time over the results page, then reads back which
// controls take touches, how they are tinted and what was logged. The constructor sets up a race
// result with a best lap, OpenCounted brings the page to the end of its count, and Fire sends
// steps to a node that the test owns. Begin has to come first, then the steps up to GuideOver,
// which hands the page back. The last test leaves the node alone and checks when the page starts
// the guide by itself.
class RankGuideTest : public ScreenTest {
 protected:
  RankGuideTest() {
    TutorialDone(true);
    s.game.levelinfo.SelectLevel(1, 2);
    // With a best lap of 41.5 the page has something to upload. A test that needs the opposite
    // writes 0 here before it opens the page.
    s.game.record_level.GetCityRecord(info().m_City)->time = 41.5;
    info().m_racePointTotal = 10;
    info().m_raceGoldTotal = 10;
    info().m_raceRank = 1;
    node = s.game.EntityBehaviours().Make("tutorial_rank_guide");
  }
  WinLose& Page() { return Script<WinLose>("page_winlose"); }
  // Sends the inputs back to back with an empty value. No frame runs between them, so a step must
  // be ready for the next one as soon as Input returns.
  void Fire(std::initializer_list<const char*> inputs) {
    for (const char* input : inputs) node->Input(input, Value{});
  }
  // The controls of the results page that take touches now.
  std::vector<headless::HeadlessWidget*> Touchable() {
    std::vector<headless::HeadlessWidget*> out;
    headless::HeadlessPage* page = s.GetPage("page_winlose");
    page->Root().Walk([&](headless::HeadlessWidget& w) {
      // The root is left out, so an empty result speaks for the controls below it. The page's own
      // input switch is checked apart from this.
      if (&w != &page->Root() && w.IsVisible() && w.IsInputEnabled()) out.push_back(&w);
    });
    return out;
  }
  // The page opened with its count over and every group shown.
  void OpenCounted() {
    // Marks the guide as done, which keeps the page from starting its own guide when the count
    // ends. Only the node made by the fixture then acts on the page.
    s.game.record_racer.m_bGuide_rank = true;
    s.game.ui.OpenWindow("page_winlose");
    ASSERT_TRUE(s.RunUntil([&] { return Page().m_bOver; }, 600));
  }
  std::unique_ptr<EntityBehaviour> node;
};

TEST_F(RankGuideTest, BeginGreysTheWholePageAndTheBackKeyWaits) {
  OpenCounted();
  Fire({"Begin"});
  // Begin alone locks everything; a group becomes usable again only with a later step.
  EXPECT_THAT(Touchable(), IsEmpty());
  EXPECT_DOUBLE_EQ(W("page_winlose", "btn_continue").Tint()[0], 0.3);
  const std::size_t mark = Mark();
  s.pages.KeyDown(27);
  s.pages.KeyUp(27);
  // Runs on for a second so that a close that comes some frames after the key would be seen too.
  s.RunSeconds(1);
  EXPECT_TRUE(s.IsOpen("page_winlose"));
  EXPECT_THAT(PageChanges(mark), IsEmpty());
}

TEST_F(RankGuideTest, TalkBoxShowsTheRankingTipAndOnlyCloses) {
  OpenCounted();
  Fire({"Begin", "OpenTalkBox"});
  ASSERT_TRUE(s.IsOpen("callbox3"));
  EXPECT_EQ(W("callbox3", "st_guide").Key(), "guide_rank");
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("callbox3", "btn_guide_ok"));
  // The exact match means that the results page stays open and no other page opens in its place.
  EXPECT_THAT(PageChanges(mark), ElementsAre("close callbox3"));
}

TEST_F(RankGuideTest, TalkBoxBeforeBeginIsRefusedWithALine) {
  OpenCounted();
  const std::size_t mark = Mark();
  Fire({"OpenTalkBox"});
  EXPECT_FALSE(s.IsOpen("callbox3"));
  EXPECT_THAT(race_test::LogsSince(s, mark), testing::Contains(HasSubstr("before Begin")));
}

TEST_F(RankGuideTest, EachStepLeavesOnlyItsGroupUsable) {
  // With no best lap the page greys its upload button; the step unlocks it.
  s.game.record_level.GetCityRecord(info().m_City)->time = 0;
  OpenCounted();
  // Makes sure the button starts out greyed; otherwise finding it usable after the step would
  // prove nothing.
  ASSERT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
  Fire({"Begin", "Upload"});
  headless::HeadlessWidget& upload = W("page_winlose", "st_upload");
  auto touchable = Touchable();
  // An empty list would pass the loop below without checking a single control.
  EXPECT_THAT(touchable, Not(IsEmpty()));
  for (headless::HeadlessWidget* w : touchable) EXPECT_TRUE(w->IsWithin(upload)) << w->WidgetName();
  EXPECT_TRUE(W("page_winlose", "btn_upload").IsInputEnabled());
  EXPECT_DOUBLE_EQ(W("page_winlose", "btn_upload").Tint()[0], 1);
  EXPECT_TRUE(Shown("page_winlose", "anim_upload_hand"));

  // The step must lock the former group as well as free its own: a control left usable outside
  // st_rank fails the loop.
  Fire({"CheckRanking"});
  headless::HeadlessWidget& rank = W("page_winlose", "st_rank");
  touchable = Touchable();
  EXPECT_THAT(touchable, Not(IsEmpty()));
  for (headless::HeadlessWidget* w : touchable) EXPECT_TRUE(w->IsWithin(rank)) << w->WidgetName();
  EXPECT_FALSE(Shown("page_winlose", "anim_upload_hand"));
  EXPECT_TRUE(Shown("page_winlose", "anim_rank_hand"));

  Fire({"GuideOver"});
  EXPECT_FALSE(Shown("page_winlose", "anim_rank_hand"));
  EXPECT_TRUE(W("page_winlose", "btn_continue").IsInputEnabled());
  EXPECT_DOUBLE_EQ(W("page_winlose", "btn_continue").Tint()[0], 1);
  EXPECT_TRUE(s.GetPage("page_winlose")->IsInputEnabled());
  // The page's own rule: nothing to upload, so the button is greyed again.
  EXPECT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
}

TEST_F(RankGuideTest, AnUploadDuringTheGuideStaysGreyedAfterIt) {
  OpenCounted();
  Fire({"Begin", "Upload"});
  ASSERT_TRUE(s.Click("page_winlose", "btn_upload"));
  EXPECT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
  // GuideOver must not simply enable everything. The click above used up the upload, so btn_upload
  // stays greyed while btn_restart comes back.
  Fire({"CheckRanking", "GuideOver"});
  EXPECT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
  EXPECT_TRUE(W("page_winlose", "btn_restart").IsInputEnabled());
  const std::size_t mark = Mark();
  // The result of the click is not asserted; what counts is that no score reaches the board.
  s.Click("page_winlose", "btn_upload");
  for (const headless::HostCall& call : race_test::CallsSince(s, mark)) EXPECT_NE(call.kind, "board score");
}

TEST_F(RankGuideTest, ThePageStartsTheGuideTheFirstTimeItOffersAnUploadOnly) {
  struct Case {
    const char* label;
    double best;
    bool guideDone;
    bool starts;
  };
  // The rows share one session, so each sets both the best lap and the flag again and closes its
  // pages at the end.
  for (const Case& c : {Case{"first upload offered", 41.5, false, true}, Case{"nothing to upload", 0, false, false},
                        Case{"guide done", 41.5, true, false}}) {
    SCOPED_TRACE(c.label);
    s.game.record_level.GetCityRecord(info().m_City)->time = c.best;
    s.game.record_racer.m_bGuide_rank = c.guideDone;
    const std::size_t mark = Mark();
    s.game.ui.OpenWindow("page_winlose");
    ASSERT_TRUE(s.RunUntil([&] { return Page().m_bOver; }, 600));
    std::vector<std::string> starts;
    for (const std::string& line : race_test::LogsSince(s, mark)) {
      if (line.find("tutorial_rank_guide") != std::string::npos) starts.push_back(line);
    }
    // Either sign counts as a start: the graph is running now, or a line logged since the mark
    // names it.
    const bool started = s.world.IsGraphRunning(WinLose::kRankGuideGraph) || !starts.empty();
    EXPECT_EQ(started, c.starts);
    // Starting the guide sets the flag. With nothing to upload it stays false, so a later visit
    // with a lap can still start the guide.
    EXPECT_EQ(s.game.record_racer.m_bGuide_rank, c.starts || c.guideDone);
    s.game.ui.Close("page_winlose");
    s.game.ui.Close("callbox3");
  }
}

}  // namespace
}  // namespace racecore::screens_test
