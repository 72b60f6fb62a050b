// A page's root attached as a child control of another page: activated each
// time it is shown there, updated while visible, its messages going up
// through the controls that hold it, handed back by DetachSelf.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::Answers;
using testing::PageRig;
using testing::Recorder;
using Log = std::vector<std::string>;

// The page names no behaviour for itself, so it binds under its own name, "career". The garage
// sits two levels down, so a message from a root attached there has page_shenya still to pass
// before it reaches the page.
constexpr const char* kCareer = R"(
<page name="career">
  <widget name="page_shenya" behaviour="page_shenya">
    <widget name="garage" behaviour="garage"/>
  </widget>
</page>)";
// The button has no behaviour of its own, and row is the nearest holder above it that can take its
// messages.
constexpr const char* kSub = R"(
<page name="sub">
  <widget name="row" behaviour="row">
    <widget name="btn" kind="button"/>
  </widget>
</page>)";
constexpr const char* kOther = R"(<page name="other"/>)";

// Also writes "<holder> Update" for every frame it is handed.
class Ticker : public Recorder {
 public:
  using Recorder::Recorder;
  // Recorder does not write frames, so Update entries come from the holders bound to a Ticker,
  // here sub and row.
  int Update(double) override { return Note("Update"); }
};

struct Rig : PageRig {
  // Each argument gives the answers of one holder, except the first, which sub and row share:
  // {{"btn", 0}} lets both write and pass on, while {{"btn", 1}} stops at row. Behaviours must be
  // registered before Bind, which is handed the registry.
  Rig(Answers sub = {}, Answers garage = {}, Answers shenya = {}, Answers other = {}) {
    Layout(kCareer);
    Layout(kSub);
    Layout(kOther);
    for (const char* holder : {"sub", "row"}) {
      registry.Add(holder, [this, sub] { return std::make_unique<Ticker>(log, sub); });
    }
    Record("garage", garage);
    Record("page_shenya", shenya);
    Record("career");
    Record("other", other);
    Bind();
    Window("career");
    // Drops the entries from initialisation and from opening career, so a test starts with an
    // empty log.
    Take();
  }
  HeadlessWidget& Garage() { return Control("career", "garage"); }
  HeadlessPage& Sub() { return Page("sub"); }
  // Counting empties the whole log, not just the matching entries. A second Count therefore sees
  // only what was written after the first, and a test that needs two different entries from one
  // step has to use Take.
  int Count(const std::string& entry) {
    const Log taken = Take();
    return static_cast<int>(std::count(taken.begin(), taken.end(), entry));
  }
};

TEST(HeadlessPageRoots, AShownRootIsActivatedWhenAttachedAndEachTimeItIsShownAgain) {
  Rig rig;
  ASSERT_TRUE(rig.Garage().AttachChild(rig.Sub()));
  // Attaching a root that is already shown activates it and its control, but sends no EventShow.
  EXPECT_EQ(rig.Take(), (Log{"sub EventActive", "row EventActive"}));
  EXPECT_EQ(rig.Sub().WidgetParent(), &rig.Garage());
  EXPECT_FALSE(rig.Sub().IsOpen()) << "it stands in the control; it is no open page";

  rig.Sub().SetShown(false);
  EXPECT_EQ(rig.Take(), (Log{"sub EventHide"}));
  rig.Sub().SetShown(true);
  // Showing it again activates the whole subtree first and then sends EventShow to the root alone;
  // row hears of neither the hiding nor the showing.
  EXPECT_EQ(rig.Take(), (Log{"sub EventActive", "row EventActive", "sub EventShow"}));
  rig.Sub().SetShown(true);
  EXPECT_TRUE(rig.Take().empty()) << "showing a shown root changes nothing";
}

TEST(HeadlessPageRoots, AHiddenRootWaitsUntilItIsShown) {
  Rig rig;
  rig.Sub().SetShown(false);
  // Empties the log so that the next check covers AttachChild alone, not the hiding before it.
  rig.Take();
  ASSERT_TRUE(rig.Garage().AttachChild(rig.Sub()));
  EXPECT_TRUE(rig.Take().empty());
  rig.Sub().SetShown(true);
  EXPECT_EQ(rig.Count("sub EventActive"), 1);

  // Shown under a hidden control: not visible, not activated.
  rig.Sub().SetShown(false);
  // The root is hidden before its holder, so the later SetShown(true) changes the root's own flag
  // while the garage still keeps it out of sight.
  rig.Garage().SetShown(false);
  rig.Take();
  rig.Sub().SetShown(true);
  EXPECT_EQ(rig.Count("sub EventActive"), 0);
}

TEST(HeadlessPageRoots, TheHostsOpeningActivatesAShownRootAndItsClosingDeactivatesIt) {
  Rig rig;
  rig.Garage().AttachChild(rig.Sub());
  rig.Take();
  rig.Close("career");
  const Log closed = rig.Take();
  // Searched for rather than compared as a whole, because closing career also deactivates the
  // page's own controls.
  EXPECT_NE(std::find(closed.begin(), closed.end(), "sub EventDeactive"), closed.end());
  rig.Window("career");
  EXPECT_EQ(rig.Count("sub EventActive"), 1);

  // The root stays attached through closing and opening, so no second AttachChild is needed here.
  rig.Sub().SetShown(false);
  rig.Close("career");
  rig.Take();
  rig.Window("career");
  EXPECT_EQ(rig.Count("sub EventActive"), 0) << "a hidden root is not activated with its host";
}

TEST(HeadlessPageRoots, UpdatedEveryFrameOnlyWhileVisibleInAnOpenPage) {
  Rig rig;
  rig.Garage().AttachChild(rig.Sub());
  rig.Take();
  rig.Frames(3, 0.1);
  EXPECT_EQ(rig.Count("sub Update"), 3);
  rig.Sub().SetShown(false);
  rig.Take();
  rig.Frames(2, 0.1);
  EXPECT_EQ(rig.Count("sub Update"), 0);
  // Shown again before the page closes, so that the last zero comes from the closed host and not
  // from a hidden root.
  rig.Sub().SetShown(true);
  rig.Close("career");
  rig.Take();
  rig.Frames(2, 0.1);
  EXPECT_EQ(rig.Count("sub Update"), 0);
}

struct RouteCase {
  const char* label;
  // In the order of Rig's parameters. An empty map means the holder never registers for the
  // button, so it is passed over and writes nothing; an answer of 0 writes an entry and lets the
  // message go on.
  Answers sub, garage, shenya, other;
  Log asked;
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.label; }
};

class HeadlessPageRootRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(HeadlessPageRootRoutes, MessagesGoUpThroughTheControlsThatHoldTheRoot) {
  const RouteCase& c = GetParam();
  Rig rig(c.sub, c.garage, c.shenya, c.other);
  // Opened over career as the page that may be asked once no holder above the root has answered.
  rig.Dialog("other");
  rig.Garage().AttachChild(rig.Sub());
  rig.Take();
  rig.Control("sub", "btn").PostMessage("BN_CLICK", 0, 0);
  EXPECT_EQ(rig.Take(), c.asked);
}

// In the last case row and sub have no entry, garage answers 0 and page_shenya has none, so the
// message leaves the career page and "other" answers 1. The garage appears once, although its page
// is itself among the open ones.
INSTANTIATE_TEST_SUITE_P(
    Headless, HeadlessPageRootRoutes,
    ::testing::Values(RouteCase{"RowTakesIt", {{"btn", 1}}, {}, {}, {}, {"row takes btn"}},
                      RouteCase{"UpThroughGarageToTheCareer",
                                {{"btn", 0}},
                                {{"btn", 0}},
                                {{"btn", 1}},
                                {{"btn", 1}},
                                {"row takes btn", "sub takes btn", "garage takes btn", "page_shenya takes btn"}},
                      RouteCase{"TheGarageStopsIt", {}, {{"btn", 1}}, {{"btn", 1}}, {}, {"garage takes btn"}},
                      RouteCase{"NobodyHoldingItTakesIt: then other open pages, the host once",
                                {},
                                {{"btn", 0}},
                                {},
                                {{"btn", 1}},
                                {"garage takes btn", "other takes btn"}}),
    [](const auto& info) {
      std::string name = info.param.label;
      // gtest does not accept spaces or colons in a test name, so the label is cut at its colon.
      // Without one, find gives npos and substr keeps the whole label.
      name = name.substr(0, name.find(':'));
      return name;
    });

TEST(HeadlessPageRoots, DetachSelfHandsTheRootBack) {
  Rig rig;
  rig.Garage().AttachChild(rig.Sub());
  rig.Sub().DetachSelf();
  rig.Take();
  EXPECT_EQ(rig.Sub().WidgetParent(), nullptr);
  EXPECT_EQ(rig.Garage().ChildCount(), 0);
  rig.Frames(1, 0.1);
  EXPECT_EQ(rig.Count("sub Update"), 0);
  rig.Window("sub");
  EXPECT_EQ(rig.Count("sub EventActive"), 1) << "a page of its own again";
  EXPECT_TRUE(rig.Sub().IsOpen());
}

TEST(HeadlessPageRoots, AnOpenPageOrAnAncestorIsNotAttached) {
  Rig rig;
  rig.Window("sub");
  rig.Take();
  EXPECT_FALSE(rig.Garage().AttachChild(rig.Sub()));
  EXPECT_EQ(rig.Sub().WidgetParent(), nullptr);
  // career is open and also holds the garage, so attaching it would put a page inside itself.
  EXPECT_FALSE(rig.Garage().AttachChild(rig.Page("career")));
  // One line for each refused attach.
  EXPECT_EQ(rig.LogLines().size(), 2u);
}

TEST(HeadlessPageRoots, AnAttachedPageIsNotOpenedAsAPageOfItsOwn) {
  Rig rig;
  rig.Garage().AttachChild(rig.Sub());
  rig.Take();
  rig.Window("sub");
  EXPECT_FALSE(rig.Sub().IsOpen());
  EXPECT_EQ(rig.OpenNames(), (Log{"career"}));
  EXPECT_EQ(rig.Count("sub EventActive"), 0);
  // The refusal is reported in the journal instead of thrown, and names both the page and the
  // control it stands in.
  EXPECT_EQ(rig.LogLines(), (Log{"open: page sub stands in garage, not opened"}));
}

}  // namespace
}  // namespace racecore::headless

namespace racecore::headless {
namespace {

TEST(HeadlessClips, PlayingNoClipStopsWhatTheWidgetPlaysWithoutAnEnd) {
  PageRig rig;
  rig.Layout(R"(<page name="p"><widget name="box"><clip name="spin" length="1"/></widget></page>)");
  rig.Bind();
  rig.Window("p");
  HeadlessWidget& box = rig.Control("p", "box");
  int ends = 0;
  box.SetClipEndCallback([&](std::string_view) { ++ends; });
  box.PlayClip("spin", true, true);
  // Half of the clip's length of 1, so it is still running when the empty name is played.
  rig.Frames(1, 0.5);
  box.PlayClip("", false, false);
  EXPECT_TRUE(box.RunningClips().empty());
  // Another 1.5 seconds, well past the 0.5 that was left, so an end still pending would have been
  // counted by now.
  rig.Frames(3, 0.5);
  EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace racecore::headless
