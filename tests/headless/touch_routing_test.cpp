// Touches through the stack of open pages: hit tests by shown state, own
// input flag, child order, depth, scale and scroll offsets; answers of 0
// passing upwards; captures; windows and dialogs; keys; injected events.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::PageRig;
using testing::TouchProbe;
using Log = std::vector<std::string>;

// "low" and "high" overlap between x -130 and -30 (at scale 1); "high" comes
// later in child order, so it is on top. "plain" has no behaviour, so its
// touches reach the panel's.
constexpr const char* kDesk = R"(
<page name="desk">
  <widget name="panel" behaviour="probe" width="400" height="200">
    <widget name="low" behaviour="probe" x="-100" width="100" height="100"/>
    <widget name="high" behaviour="probe" x="-80" width="100" height="100"/>
    <widget name="plain" x="100" width="100" height="100">
      <widget name="tiny" behaviour="probe" x="40" width="0" height="20"/>
    </widget>
  </widget>
</page>)";

// Opens the desk page with one probe kind on all its behaviours. Positions are centres: the panel
// covers x -200 to 200 and y -100 to 100, "low" x -150 to -50, "high" x -130 to -30 and "plain" x
// 50 to 150, these three with y -50 to 50. The layout and the probe are set up before Bind(), and
// the last Take() empties the log so that a test sees only what it causes itself.
struct DeskRig : PageRig {
  explicit DeskRig(TouchProbe::Setup setup = {}) {
    Layout(kDesk);
    Probe("probe", setup);
    Bind();
    Window("desk");
    Take();
  }
  // Returns only the lines of this touch-down if the log was emptied before. The touch stays open,
  // as no end is sent.
  Log Down(double x, double y, int id = 1) {
    pages.TouchBegin(id, x, y);
    return Take();
  }
};

TEST(HeadlessTouchHitTest, ATouchDownReachesTheTopmostShownWidgetWithItsInputOn) {
  // The prepare step is a plain function pointer, so its lambdas can't capture anything and must
  // reach the widgets through the rig they are given.
  struct Case {
    const char* name;
    void (*prepare)(DeskRig&);
    double scale;
    double x, y;
    Log expected;
  };
  const auto none = [](DeskRig&) {};
  // Points are not scaled with the page. At scale 0.5 "low" covers x -75 to -25 and "high" -65 to
  // -15, so -70 meets "low" alone and -60 meets both; the panel ends at y 50, so 60 misses it. A
  // scroll offset of 50 moves the children to y 0 to 100: 90 now hits "low", while -40 hits only
  // the panel, which has not moved.
  const std::vector<Case> cases{
      {"low alone", none, 1, -140, 0, {"low begin 1"}},
      {"overlap: the later sibling", none, 1, -100, 0, {"high begin 1"}},
      {"edge belongs to the widget", none, 1, -150, 50, {"low begin 1"}},
      {"plain child: up to the panel", none, 1, 100, 0, {"panel begin 1"}},
      {"no extent covers nothing", none, 1, 140, 0, {"panel begin 1"}},
      {"the panel itself", none, 1, 0, 90, {"panel begin 1"}},
      {"outside everything", none, 1, 300, 0, {}},
      {"high's own input off",
       [](DeskRig& r) { r.Control("desk", "high").EnableInput(false, false); },
       1,
       -100,
       0,
       {"low begin 1"}},
      {"high hidden", [](DeskRig& r) { r.Control("desk", "high").SetShown(false); }, 1, -100, 0, {"low begin 1"}},
      {"panel hidden hides its children",
       [](DeskRig& r) { r.Control("desk", "panel").SetShown(false); },
       1,
       -140,
       0,
       {}},
      {"all off, one back on: that one",
       [](DeskRig& r) {
         // The second argument carries the change down the tree, so the panel and both siblings go
         // off with the page. Turning "high" back on is then enough for it to take touches: unlike
         // a hidden ancestor, one with its input off does not shut out its children.
         r.Page("desk").EnableInput(false, true);
         r.Control("desk", "high").EnableInput(true, false);
       },
       1,
       -100,
       0,
       {"high begin 1"}},
      {"all off, one back on: not the others",
       [](DeskRig& r) {
         // The same state as in the case before, touched at x -140, where only "low" and the panel
         // lie. Both are still off, so nobody answers.
         r.Page("desk").EnableInput(false, true);
         r.Control("desk", "high").EnableInput(true, false);
       },
       1,
       -140,
       0,
       {}},
      {"scale 0.5: low", none, 0.5, -70, 0, {"low begin 1"}},
      {"scale 0.5: high", none, 0.5, -60, 0, {"high begin 1"}},
      {"scale 0.5: beyond the shrunk panel", none, 0.5, 0, 60, {}},
      {"scroll moves the children",
       [](DeskRig& r) { r.Control("desk", "panel").SetScrollOffset(0, 50); },
       1,
       -140,
       90,
       {"low begin 1"}},
      {"scroll leaves the holder in place",
       [](DeskRig& r) { r.Control("desk", "panel").SetScrollOffset(0, 50); },
       1,
       -140,
       -40,
       {"panel begin 1"}},
      {"lowered to the bottom: high under low",
       [](DeskRig& r) { r.Control("desk", "high").LowerToBottom(); },
       1,
       -100,
       0,
       {"low begin 1"}},
      {"detached: gone from the hit test",
       [](DeskRig& r) { r.Control("desk", "high").DetachSelf(); },
       1,
       -100,
       0,
       {"low begin 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own rig, because the prepare steps hide, detach or reorder widgets for
    // good.
    DeskRig rig;
    rig.Page("desk").SetScale(c.scale);
    c.prepare(rig);
    // Drops whatever the preparation itself caused to be logged, leaving the touch-down alone to
    // be compared.
    rig.Take();
    EXPECT_EQ(rig.Down(c.x, c.y), c.expected);
  }
}

// Two ways of not taking a touch are chained: "inner" is asked and answers 0, and "middle" has no
// touch-down entry and is skipped without a line. "outer" takes it and becomes the receiver of the
// rest of the touch.
TEST(HeadlessTouchHitTest, AnAnswerOfZeroGoesOnToTheNextAncestorWithTheEntryPoint) {
  PageRig rig;
  rig.Layout(R"(
<page name="chain">
  <widget name="outer" behaviour="taker" width="300" height="300">
    <widget name="middle" behaviour="no_begin" width="200" height="200">
      <widget name="inner" behaviour="refuser" width="100" height="100"/>
    </widget>
  </widget>
</page>)");
  rig.Probe("taker");
  rig.Probe("refuser", {.answer = 0});
  // The entry mask leaves out the touch-down but keeps move and end, so "middle" would show up in
  // the log if later events were routed by position.
  rig.Probe("no_begin", {.entries = WidgetBehaviour::kTouchMove | WidgetBehaviour::kTouchEnd});
  rig.Bind();
  rig.Window("chain");
  rig.Take();
  rig.pages.TouchBegin(4, 0, 0);
  EXPECT_EQ(rig.Take(), (Log{"inner begin 4", "outer begin 4"})) << "middle defines no touch-down";
  // Moves and the end go to the widget that took the touch-down.
  rig.pages.TouchMove(4, 10, 10);
  // The point (10, 10) still lies inside "inner" and "middle", yet neither hears of the move or
  // the end: no new hit test is made after the touch-down.
  rig.pages.TouchEnd(4, 10, 10);
  EXPECT_EQ(rig.Take(), (Log{"outer move 4", "outer end 4"}));
  // A touch that nothing took reaches nobody later.
  rig.Control("chain", "outer").SetShown(false);
  rig.Take();
  rig.pages.TouchBegin(5, 0, 0);
  rig.pages.TouchMove(5, 0, 0);
  rig.pages.TouchEnd(5, 0, 0);
  EXPECT_EQ(rig.Take(), Log{});
}

// The probes here capture a touch in their own touch-down, so "high" is the holder as soon as
// Down() returns. The move and end at (1000, 1000) lie far outside the panel and must reach it all
// the same.
TEST(HeadlessTouchCapture, ACapturedTouchComesToItsHolderWhereverTheFingerGoesAndEndsWithTheTouch) {
  DeskRig rig({.capture = true});
  EXPECT_EQ(rig.Down(-100, 0), Log{"high begin 1"});
  EXPECT_EQ(rig.pages.TouchHolder(1), &rig.Control("desk", "high"));
  rig.Control("desk", "high").EnableInput(false, false);  // captures hold with the input off
  rig.pages.TouchMove(1, 1000, 1000);
  rig.pages.TouchEnd(1, 1000, 1000);
  EXPECT_EQ(rig.Take(), (Log{"high move 1", "high end 1"}));
  EXPECT_EQ(rig.pages.TouchHolder(1), nullptr);
  rig.pages.TouchMove(1, 0, 0);
  EXPECT_EQ(rig.Take(), Log{}) << "the capture ended with the touch";
}

// A touch has both a widget that took its touch-down and, at times, a capture holder that comes
// before it. "low" takes touch 7 at x -140, loses the capture to "high", and gets the touch back
// once "high" lets go. No "released" line appears in either log: neither being replaced nor
// releasing one's own capture is reported to a widget.
TEST(HeadlessTouchCapture, ANewCaptureReplacesTheOldAndOnlyItsHolderReleasesIt) {
  DeskRig rig;
  HeadlessWidget& low = rig.Control("desk", "low");
  HeadlessWidget& high = rig.Control("desk", "high");
  rig.Down(-140, 0, 7);
  low.CaptureTouch(7);
  high.CaptureTouch(7);
  low.ReleaseTouch(7);  // not low's any more: no effect
  rig.pages.TouchMove(7, 0, 0);
  EXPECT_EQ(rig.Take(), Log{"high move 7"});
  high.ReleaseTouch(7);
  rig.pages.TouchMove(7, 0, 0);
  EXPECT_EQ(rig.Take(), Log{"low move 7"}) << "back to the widget that took the touch-down";
}

// A pointer capture is not tied to a touch id. Touches 2 and 3 go down at the same point over
// "plain", which normally leads to the panel, but while "low" holds the pointer it receives the
// touch instead.
TEST(HeadlessTouchCapture, APointerCaptureTakesEveryTouchUntilReleased) {
  DeskRig rig;
  HeadlessWidget& low = rig.Control("desk", "low");
  low.CapturePointer();
  EXPECT_EQ(rig.Down(100, 0, 2), Log{"low begin 2"});
  rig.pages.TouchMove(2, 300, 0);
  EXPECT_EQ(rig.Take(), Log{"low move 2"});
  rig.Control("desk", "high").ReleasePointer();  // not the holder
  EXPECT_EQ(rig.pages.PointerHolder(), &low);
  low.ReleasePointer();
  EXPECT_EQ(rig.Down(100, 0, 3), Log{"panel begin 3"});
}

TEST(HeadlessTouchCapture, DroppingCapturesTellsEachHolderOnce) {
  struct Case {
    const char* name;
    void (*drop)(DeskRig&);
    // Compared as a whole, so both the order of the holders and the number of lines count.
    Log told;
  };
  const std::vector<Case> cases{
      {"all captures", [](DeskRig& r) { r.pages.DropAllCaptures(); }, {"high released", "low released"}},
      {"detaching a subtree",
       [](DeskRig& r) { r.Control("desk", "panel").DetachSelf(); },
       {"high released", "low released"}},
      {"detaching one child",
       [](DeskRig& r) { r.Control("desk", "panel").DetachChild(r.Control("desk", "high")); },
       {"high released"}},
      {"closing the page", [](DeskRig& r) { r.Close("desk"); }, {"high released", "low released"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeskRig rig;
    HeadlessWidget& low = rig.Control("desk", "low");
    HeadlessWidget& high = rig.Control("desk", "high");
    // "high" holds two touches but must be told only once, so the notice goes by widget and not by
    // capture. "low" holds the pointer, which lets the cases cover both kinds of capture.
    high.CaptureTouch(1);
    high.CaptureTouch(2);
    low.CapturePointer();
    c.drop(rig);
    EXPECT_EQ(rig.Take(), c.told);
    // Moves sent after the drop, even with the page closed, must neither fail nor bring a capture
    // back.
    rig.pages.TouchMove(1, 0, 0);
    rig.pages.TouchMove(2, 0, 0);
    EXPECT_EQ(rig.pages.TouchHolder(1), nullptr);
  }
}

// "plain" has no behaviour of its own, so both the events of its captured touch and the notice of
// the release go up to the panel, the nearest ancestor that has one.
TEST(HeadlessTouchCapture, APlainHolderIsReleasedThroughTheBehaviourAboveIt) {
  DeskRig rig;
  rig.Control("desk", "plain").CaptureTouch(1);
  rig.pages.TouchMove(1, 0, 0);
  EXPECT_EQ(rig.Take(), Log{"panel move 1"});
  rig.pages.DropAllCaptures();
  EXPECT_EQ(rig.Take(), Log{"panel released"});
}

TEST(HeadlessTouchPages, WindowsStopTouchesOnTheirShownWidgetsAndDialogsTakeEveryTouch) {
  PageRig rig;
  rig.Layout(R"(
<page name="under">
  <widget name="floor" behaviour="probe" width="800" height="480"/>
</page>)");
  rig.Layout(R"(
<page name="over" behaviour="probe">
  <widget name="banner" behaviour="probe" y="200" width="800" height="80" input="false"/>
  <widget name="hidden_cover" behaviour="probe" width="800" height="480" shown="false"/>
</page>)");
  rig.Probe("probe");
  rig.Bind();
  rig.Window("under");
  rig.Window("over");
  rig.Take();
  struct Case {
    double y;
    Log windowed;
    Log dialog;
  };
  // At y 200 the point lies on the banner, which spans y 160 to 240. As a window the page keeps
  // that touch from the floor below, though the banner's input is off and nobody answers it. At y
  // 0 only the hidden cover lies there, which does not count, so the floor gets the touch. As a
  // dialog the page takes both touches with its own behaviour.
  const std::vector<Case> cases{
      {200, {}, {"over begin 1"}},
      {0, {"floor begin 1"}, {"over begin 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    // Opened as a window again in each round, because the round before left the page as a dialog.
    rig.Window("over");
    rig.Take();
    rig.pages.TouchBegin(1, 0, c.y);
    rig.pages.TouchEnd(1, 0, c.y);
    Log begins = rig.Take();
    // The end is sent before the log is read, so its line is removed here to compare only who took
    // the touch-down.
    std::erase_if(begins, [](const std::string& line) { return line.find("end") != std::string::npos; });
    EXPECT_EQ(begins, c.windowed);
    rig.Dialog("over");
    rig.Take();
    rig.pages.TouchBegin(1, 0, c.y);
    EXPECT_EQ(rig.Take(), c.dialog);
    // Ends the touch so that the next round can use id 1 afresh.
    rig.pages.TouchEnd(1, 0, c.y);
    rig.Take();
  }
}

TEST(HeadlessTouchInput, TouchesAtPointsThatAreNotNumbersAreDroppedWithOneLine) {
  DeskRig rig;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  rig.pages.TouchBegin(1, -100, 0);
  rig.Take();
  const std::size_t before = rig.LogLines().size();
  rig.pages.TouchMove(1, nan, 0);
  // A dropped end does not finish the touch: "high" still holds its place as receiver, and the
  // valid end further down reaches it.
  rig.pages.TouchEnd(1, 0, inf);
  rig.pages.TouchBegin(2, -inf, 0);
  EXPECT_EQ(rig.Take(), Log{});
  EXPECT_EQ(rig.LogLines().size(), before + 3);
  rig.pages.TouchEnd(1, -100, 0);
  EXPECT_EQ(rig.Take(), Log{"high end 1"}) << "the touch goes on after a dropped event";
}

// An injected event is sent to the named target and not to the widget that injects it, and there
// is no hit test: (500, 500) lies outside the panel.
TEST(HeadlessTouchInject, InjectedTouchesReachTheTargetsOwnEntryPointsOnly) {
  DeskRig rig({.entries = WidgetBehaviour::kTouchBegin | WidgetBehaviour::kTouchMove});
  HeadlessWidget& low = rig.Control("desk", "low");
  HeadlessWidget& panel = rig.Control("desk", "panel");
  struct Case {
    const char* name;
    HeadlessWidget* target;
    int kind, code;
    Log expected;
    bool logged;
  };
  // An entry that the target's behaviour lacks is passed over in silence, while a refused kind or
  // code, or a target without behaviour, costs one log line. "plain" shows the difference from a
  // real touch, which would have gone up to the panel.
  const std::vector<Case> cases{
      {"begin", &panel, 1, kEventTouchBegin, {"panel begin 9"}, false},
      {"move", &panel, 1, kEventTouchMove, {"panel move 9"}, false},
      {"end the kind does not define", &panel, 1, kEventTouchEnd, {}, false},
      {"code 2", &panel, 1, 2, {}, true},
      {"code 6", &panel, 1, 6, {}, true},
      {"kind 0", &panel, 0, kEventTouchBegin, {}, true},
      {"a target without behaviour", &rig.Control("desk", "plain"), 1, kEventTouchBegin, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = rig.LogLines().size();
    low.InjectEvent(*c.target, c.kind, c.code, 9, 500, 500);
    EXPECT_EQ(rig.Take(), c.expected);
    EXPECT_EQ(rig.LogLines().size(), before + (c.logged ? 1 : 0));
  }
  EXPECT_EQ(rig.pages.TouchHolder(9), nullptr) << "injection bypasses capture";
}

TEST(HeadlessKeys, KeysGoToThePageThenItsControlsInTreeOrderThenThePagesBelow) {
  PageRig rig;
  rig.Layout(R"(
<page name="bottom" behaviour="taker"><widget name="b_ctrl" behaviour="taker"/></page>)");
  rig.Layout(R"(
<page name="top" behaviour="refuser">
  <widget name="t_a" behaviour="refuser"><widget name="t_a_1" behaviour="refuser"/></widget>
  <widget name="t_b" behaviour="refuser"/>
</page>)");
  rig.Probe("taker");
  rig.Probe("refuser", {.answer = 0});
  rig.Bind();
  rig.Window("bottom");
  rig.Window("top");
  rig.Take();
  // One call sends the key down and then up, and each half starts again from the top page. The
  // "refuser" widgets answer 0, so the key travels through a page, then its controls with children
  // before the next sibling. The bottom page takes it, so its control "b_ctrl" is never asked.
  rig.ui.Key(27);
  EXPECT_EQ(rig.Take(),
            (Log{"top key down 27", "t_a key down 27", "t_a_1 key down 27", "t_b key down 27", "bottom key down 27",
                 "top key up 27", "t_a key up 27", "t_a_1 key up 27", "t_b key up 27", "bottom key up 27"}));
  rig.Dialog("top");
  rig.Take();
  rig.ui.Key(13);
  const Log log = rig.Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "bottom key down 13"), 0) << "a dialog answers every key";
  // Four widgets on the top page, each asked for the key down and the key up, make 8 lines. All of
  // them refuse, and still nothing reaches the page below the dialog.
  EXPECT_EQ(log.size(), 8u);
}

TEST(HeadlessDriver, DragIsADownThenAMoveAndAFramePerPointThenTheEndAtTheLast) {
  PageRig rig;
  rig.Layout(R"(<page name="pad"><widget name="surface" behaviour="probe" width="400" height="400"/></page>)");
  rig.Probe("probe", {.capture = true});
  rig.Bind();
  rig.Window("pad");
  rig.Take();
  // The frame callback writes into the same log as the probes, which makes the order of touches
  // and frames visible to the test.
  UiDriver ui(rig.pages, [&](double seconds) {
    rig.log.push_back("frame " + NumberText(seconds));
    rig.Frames(1, seconds);
  });
  // The first point is the touch-down, and each of the other two gives a move followed by a frame.
  // The end comes right after the last frame, with no frame of its own.
  ui.Drag(3, {{0, 0}, {0, 10}, {0, 20}}, 0.25);
  EXPECT_EQ(rig.Take(),
            (Log{"surface begin 3", "surface move 3", "frame 0.25", "surface move 3", "frame 0.25", "surface end 3"}));
  // A single point leaves no moves and so no frames, only a down and an end. An empty path, tried
  // next, sends nothing at all.
  ui.Drag(6, {{0, 0}}, 0.25);
  EXPECT_EQ(rig.Take(), (Log{"surface begin 6", "surface end 6"}));
  ui.Drag(6, {}, 0.25);
  EXPECT_EQ(rig.Take(), Log{});

  // Four steps must give four moves and four frames. Only the counts are checked, not where the
  // points lie.
  ui.Fling(4, {0, 0}, {0, 100}, 4, 0.125);
  const Log fling = rig.Take();
  EXPECT_EQ(std::count(fling.begin(), fling.end(), "surface move 4"), 4);
  EXPECT_EQ(std::count(fling.begin(), fling.end(), "frame 0.125"), 4);

  EXPECT_TRUE(ui.Tap("pad", "surface", 5));
  EXPECT_EQ(rig.Take(), (Log{"surface begin 5", "surface end 5"}));
  // A control that can't be found makes Tap() return false with one log line. The count is taken
  // over the whole test, so the drags, the empty one included, must not have logged anything.
  EXPECT_FALSE(ui.Tap("pad", "nowhere"));
  EXPECT_EQ(rig.LogLines().size(), 1u);
}

}  // namespace
}  // namespace racecore::headless
