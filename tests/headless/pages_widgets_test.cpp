// Widgets: shown state and its events, clips with their lengths and end
// callbacks, and looking controls up by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::PageRig;
using Log = std::vector<std::string>;

TEST(HeadlessPagesShown, ShowAndHideEventsRunOnlyWhenTheShownStateChanges) {
  PageRig rig;
  rig.Layout(R"(
<page name="panel_page">
  <widget name="on" behaviour="rec"/>
  <widget name="off" behaviour="rec" shown="false"/>
</page>)");
  rig.Record("rec");
  rig.Bind();
  // Empties the record, so whatever binding produced is not counted against the first step.
  rig.Take();
  EXPECT_TRUE(rig.Control("panel_page", "on").IsShown());
  EXPECT_FALSE(rig.Control("panel_page", "off").IsShown());

  // One call to SetShown and the events it must produce. The steps share one rig, so each starts
  // from the state the step before it left, and their order matters.
  struct Step {
    const char* control;
    bool shown;
    Log events;
  };
  // The layout has "on" shown and "off" hidden, so the first step for each repeats its starting
  // state and expects no event. After that a change gives one event and a repeat gives none.
  const std::vector<Step> steps{
      {"on", true, {}},   {"on", false, {"on EventHide"}},  {"on", false, {}}, {"on", true, {"on EventShow"}},
      {"off", false, {}}, {"off", true, {"off EventShow"}}, {"off", true, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.control) + (step.shown ? " shown" : " hidden"));
    HeadlessWidget& widget = rig.Control("panel_page", step.control);
    widget.SetShown(step.shown);
    EXPECT_EQ(widget.IsShown(), step.shown);
    // Compares the whole record, so a second event, or one from the other widget, fails the step
    // as well.
    EXPECT_EQ(rig.Take(), step.events);
  }
}

constexpr double kStep = 0.125;  // exact in binary, so frame counts are exact too

// Clips belong to the element they are nested in: "fade" and "slow" to the page, "burst" to
// "spark". "under_cover" is not hidden itself but sits in the hidden "cover", which the test of
// hidden widgets relies on.
constexpr const char* kEffects = R"(
<page name="fx">
  <clip name="fade" length="0.5"/>
  <clip name="slow" length="2"/>
  <widget name="spark">
    <clip name="burst" length="0.25"/>
  </widget>
  <widget name="cover" shown="false">
    <widget name="under_cover">
      <clip name="glow" length="0.5"/>
    </widget>
  </widget>
</page>)";
// Its "burst" shares a name with the one on "fx" but lasts 0.5 instead of 0.25, so taking the
// length from the wrong page would change the frame it ends on.
constexpr const char* kOther = R"(
<page name="other">
  <widget name="other_spark"><clip name="burst" length="0.5"/></widget>
</page>)";

// Both pages are laid out before the one call to Bind, and then just "fx" is opened. "other" is
// therefore bound but closed until a test opens it.
struct ClipRig : PageRig {
  ClipRig() {
    Layout(kEffects);
    Layout(kOther);
    Bind();
    Window("fx");
  }
  // An empty name picks the page itself. The cast gives both arms of the conditional the type
  // Widget&, so the result refers to the real page or control.
  Widget& Holder(std::string_view page, std::string_view name) {
    return name.empty() ? static_cast<Widget&>(Page(page)) : Control(page, name);
  }
  // Writes "<holder> <clip>" for every end of a clip played on that widget.
  void Watch(std::string_view page, std::string_view name) {
    Widget& widget = Holder(page, name);
    const std::string holder = widget.WidgetName();
    // The holder's name is captured by value because the local is gone when the clip ends. The
    // callback also keeps this rig's address, so the rig must stay where it is while clips run.
    widget.SetClipEndCallback(
        [this, holder](std::string_view clip) { ends.push_back(holder + " " + std::string(clip)); });
  }
  // Hands over the ends and leaves the list empty, so each check sees just what ended since the
  // last one.
  Log TakeEnds() { return std::exchange(ends, {}); }
  Log ends;
};

// Truncates, so it suits whole multiples of kStep: 0.25 gives 2 frames, 0.5 gives 4 and 3 gives
// 24, while 0.3 would be cut to 2.
int FramesFor(double seconds) { return static_cast<int>(seconds / kStep); }

struct LengthCase {
  const char* holder;  // "" for the page itself
  const char* clip;
  double length;
};

TEST(HeadlessPagesClips, ClipEndsAfterItsLayoutLengthOrOneSecondWhenUndeclaredAndCallsBackOnce) {
  const std::vector<LengthCase> cases{
      {"", "fade", 0.5},        {"", "slow", 2},
      {"spark", "burst", 0.25}, {"spark", "fade", 1},  // declared on the page, not on this widget
      {"", "undeclared", 1},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(std::string(c.holder) + " " + c.clip);
    ClipRig rig;
    rig.Watch("fx", c.holder);
    // The second argument loops the clip and the third restarts it if it is already running.
    rig.Holder("fx", c.holder).PlayClip(c.clip, false, false);
    // Stops one frame short of the end. For 0.5 that is 3 frames or 0.375 seconds, and the single
    // frame below reaches 0.5 exactly.
    rig.Frames(FramesFor(c.length) - 1, kStep);
    EXPECT_TRUE(rig.TakeEnds().empty());
    rig.Frames(1, kStep);
    // Asks the widget for its name because the case holds "" for the page, while the callback
    // writes "fx".
    const std::string holder = rig.Holder("fx", c.holder).WidgetName();
    EXPECT_EQ(rig.TakeEnds(), Log{holder + " " + c.clip});
    // Three more seconds outlast the longest length in the table, so a clip that started over by
    // itself would show up here.
    rig.Frames(FramesFor(3), kStep);
    EXPECT_TRUE(rig.TakeEnds().empty());
  }
}

TEST(HeadlessPagesClips, HalfSecondClipAtSixtyFramesASecondEndsOnTheThirtiethFrame) {
  ClipRig rig;
  rig.Watch("fx", "");
  rig.Page("fx").PlayClip("fade", false, false);
  // 1/60 has no exact binary form, so thirty steps added up can miss 0.5 by a rounding error. The
  // clip must still end on frame 30 and not slip to 31.
  rig.Frames(29, 1.0 / 60);
  EXPECT_TRUE(rig.TakeEnds().empty());
  rig.Frames(1, 1.0 / 60);
  EXPECT_EQ(rig.TakeEnds(), Log{"fx fade"});
}

TEST(HeadlessPagesClips, PlayingARunningClipAgainRestartsItOnlyWhenAsked) {
  struct Case {
    bool restart;
    // Seconds from the first PlayClip. "slow" lasts 2 and is played again at 1, so it ends at 2 if
    // left running and at 1 + 2 = 3 if restarted.
    double endsAt;
  };
  for (const Case c : {Case{false, 2}, Case{true, 3}}) {
    SCOPED_TRACE(c.restart ? "restart" : "no restart");
    ClipRig rig;
    rig.Watch("fx", "");
    rig.Page("fx").PlayClip("slow", false, false);
    rig.Frames(FramesFor(1), kStep);
    rig.Page("fx").PlayClip("slow", false, c.restart);
    // One second has already gone by, so this runs 7 frames without a restart and 15 with one,
    // each a frame short of the end.
    rig.Frames(FramesFor(c.endsAt - 1) - 1, kStep);
    EXPECT_TRUE(rig.TakeEnds().empty());
    rig.Frames(1, kStep);
    EXPECT_EQ(rig.TakeEnds(), Log{"fx slow"});
  }
}

TEST(HeadlessPagesClips, LoopedClipNeverEndsWhileAnotherClipOnTheSameWidgetDoes) {
  ClipRig rig;
  rig.Watch("fx", "");
  rig.Page("fx").PlayClip("fade", true, false);
  rig.Page("fx").PlayClip("slow", false, false);
  // 160 frames let the looped half-second clip pass its length forty times without one callback.
  // "slow" would have ended ten times if it repeated, yet it must report once and leave the
  // running clips.
  rig.Frames(FramesFor(20), kStep);
  EXPECT_EQ(rig.TakeEnds(), Log{"fx slow"});
  EXPECT_EQ(rig.Page("fx").Root().RunningClips(), Log{"fade"});
}

TEST(HeadlessPagesClips, ClipsOnHiddenWidgetsDoNotAdvance) {
  ClipRig rig;
  rig.Watch("fx", "under_cover");
  rig.Watch("fx", "spark");
  // Hidden through its parent, and hidden itself.
  rig.Control("fx", "under_cover").PlayClip("glow", false, false);
  rig.Control("fx", "spark").PlayClip("burst", false, false);
  rig.Control("fx", "spark").SetShown(false);
  // Far longer than either clip lasts, so any time counted while hidden would end them here or too
  // early below.
  rig.Frames(FramesFor(3), kStep);
  EXPECT_TRUE(rig.TakeEnds().empty());

  rig.Control("fx", "cover").SetShown(true);
  rig.Control("fx", "spark").SetShown(true);
  // Counting starts from zero now: "burst" needs 2 frames and "glow" 4. The ends on exactly the
  // second and fourth frame show that no hidden time was added.
  rig.Frames(1, kStep);
  EXPECT_TRUE(rig.TakeEnds().empty());
  rig.Frames(1, kStep);
  EXPECT_EQ(rig.TakeEnds(), Log{"spark burst"});
  rig.Frames(1, kStep);
  EXPECT_TRUE(rig.TakeEnds().empty());
  rig.Frames(1, kStep);
  EXPECT_EQ(rig.TakeEnds(), Log{"under_cover glow"});
}

TEST(HeadlessPagesClips, ClipsOnClosedPagesDoNotAdvance) {
  ClipRig rig;
  rig.Watch("other", "other_spark");
  rig.Watch("fx", "");
  // Played on a page that was never opened.
  rig.Control("other", "other_spark").PlayClip("burst", false, false);
  // Played on an open page that then closes halfway.
  rig.Page("fx").PlayClip("fade", false, false);
  // Two frames use up half of "fade", leaving 0.25 seconds for when the page opens again.
  rig.Frames(FramesFor(0.25), kStep);
  rig.Close("fx");
  rig.Frames(FramesFor(3), kStep);
  EXPECT_TRUE(rig.TakeEnds().empty());

  rig.Window("fx");
  rig.Dialog("other");
  // "fade" goes on from the middle and needs 2 frames, while "burst" on the other page starts from
  // nothing and needs 4. The dialog opened over "fx" must not hold up the clip beneath it.
  rig.Frames(FramesFor(0.25) - 1, kStep);
  EXPECT_TRUE(rig.TakeEnds().empty());
  rig.Frames(1, kStep);
  EXPECT_EQ(rig.TakeEnds(), Log{"fx fade"});
  rig.Frames(FramesFor(0.25), kStep);
  EXPECT_EQ(rig.TakeEnds(), Log{"other_spark burst"});
}

TEST(HeadlessPagesClips, EndCallbackMayCloseItsPage) {
  ClipRig rig;
  int calls = 0;
  // The page is closed from inside its own clip update, so advancing the clips has to cope with
  // the page closing under it.
  rig.Page("fx").SetClipEndCallback([&](std::string_view) {
    ++calls;
    rig.Close("fx");
  });
  rig.Page("fx").PlayClip("fade", false, false);
  // Four times the clip's length, enough to expose a second call after the page closed.
  rig.Frames(FramesFor(2), kStep);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rig.Page("fx").IsOpen());
}

// "twin" occurs twice, three levels down in the first branch and two levels down in the second, so
// a breadth-first search would return the other one.
constexpr const char* kTree = R"(
<page name="tree">
  <widget name="branch_a">
    <widget name="leaf_a">
      <widget name="deep"/>
      <widget name="twin"/>
    </widget>
  </widget>
  <widget name="branch_b">
    <widget name="twin"/>
  </widget>
</page>)";

TEST(HeadlessPagesLookup, FindChildSearchesTheWholeSubtreeDepthFirst) {
  PageRig rig;
  rig.Layout(kTree);
  // In strict mode a failed lookup leaves an error instead of a new control, so the empty error
  // list at the end shows that each name was really found.
  rig.pages.SetStrict(true);
  HeadlessPage& page = rig.Page("tree");
  HeadlessWidget& deep = *rig.Control("tree", "leaf_a").Find("deep");

  EXPECT_EQ(page.FindChild("deep"), &deep);
  EXPECT_EQ(rig.Control("tree", "branch_a").FindChild("deep"), &deep);
  EXPECT_EQ(page.FindChild("deep")->OwnerPage().WidgetName(), "tree");
  // Depth-first: the twin deep under the first branch comes before the
  // shallow one under the second.
  EXPECT_EQ(page.FindChild("twin"), rig.Control("tree", "leaf_a").Find("twin"));
  EXPECT_EQ(rig.Control("tree", "branch_b").FindChild("twin"), rig.Control("tree", "branch_b").Children()[0]);
  EXPECT_TRUE(rig.pages.Errors().empty());
}

TEST(HeadlessPagesLookup, LenientModeCreatesAnUndeclaredControlOnceWithOneDiagnostic) {
  PageRig rig;
  rig.Layout(kTree);
  HeadlessPage& page = rig.Page("tree");

  Widget* created = page.FindChild("later_btn");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->WidgetName(), "later_btn");
  EXPECT_EQ(&created->OwnerPage(), &page);
  const Log lines = rig.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("tree"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("later_btn"), std::string::npos) << lines[0];

  // The same control from then on, without a word.
  EXPECT_EQ(page.FindChild("later_btn"), created);
  // Finding it from the root shows that the new control joined the page's tree and was not just
  // handed to the caller.
  EXPECT_EQ(page.Root().Find("later_btn"), created);
  EXPECT_EQ(rig.LogLines().size(), 1u);
  // A lenient miss is a log line, not an error; errors belong to strict mode.
  EXPECT_TRUE(rig.pages.Errors().empty());
}

TEST(HeadlessPagesLookup, StrictModeAnswersNullAndRecordsAnErrorNamingPageAndControl) {
  PageRig rig;
  rig.Layout(kTree);
  rig.pages.SetStrict(true);
  HeadlessPage& page = rig.Page("tree");

  EXPECT_EQ(page.FindChild("missing_btn"), nullptr);
  ASSERT_EQ(rig.pages.Errors().size(), 1u);
  const std::string& error = rig.pages.Errors()[0];
  EXPECT_NE(error.find("tree"), std::string::npos) << error;
  EXPECT_NE(error.find("missing_btn"), std::string::npos) << error;
  // Nothing was made up in its place.
  EXPECT_EQ(page.Root().Find("missing_btn"), nullptr);
  // A miss does not spoil later lookups: a declared control is still found and adds no error.
  EXPECT_NE(page.FindChild("deep"), nullptr);
  EXPECT_EQ(rig.pages.Errors().size(), 1u);
}

}  // namespace
}  // namespace racecore::headless
