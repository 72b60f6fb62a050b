// The widget tree: ids, child order, attaching and detaching, cloning,
// messages between controls and to owners, layout geometry, recorded looks
// and clip seeks.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::PageRig;
using Log = std::vector<std::string>;

// Builds small page trees from layout text and drives them through the widget calls a script would
// use, checking results by name, by id, by position and by what was written down. Most cases start
// from a fresh rig holding the page below, with its "rec" behaviours bound and their record
// emptied, so that what a test takes from the record was caused by the test itself. Refusals are
// judged by the number of log lines added and by the tree or the values staying as they were. Here
// "row" starts hidden and has a child, which the clone and hit tests rely on.
constexpr const char* kShelf = R"(
<page name="shelf">
  <widget name="rack" x="10" y="20" width="300" height="200">
    <widget name="row" behaviour="rec" x="-5" y="40" width="100" height="30" shown="false">
      <prop key="label" value="first"/>
      <widget name="row_icon" behaviour="rec" x="30" width="20" height="20"/>
    </widget>
    <widget name="second"/>
  </widget>
  <widget name="tray"/>
</page>)";

// The layouts come first, then the recorder for "rec", then the binding of behaviours to widgets.
// The closing Take empties the record, since the clone test compares the whole of it. The second
// page supplies a widget outside the shelf, which CloneInto must refuse as a target.
struct ShelfRig : PageRig {
  ShelfRig() {
    Layout(kShelf);
    Layout(R"(<page name="elsewhere"><widget name="far"/></page>)");
    Record("rec");
    Bind();
    Take();
  }
  // Searches the shelf page only. A detached subtree drops out of the page's lookups, so tests
  // that detach a widget take its reference beforehand and go on using that.
  HeadlessWidget& W(std::string_view name) { return Control("shelf", name); }
};

TEST(HeadlessWidgetTree, IdsAreUniqueAndResolveEveryWidgetAttachedOrNot) {
  ShelfRig rig;
  std::set<int> ids;
  for (const char* name : {"rack", "row", "row_icon", "second", "tray"}) {
    HeadlessWidget& w = rig.W(name);
    // The second member of insert's result is false when the id is already in the set, so two
    // widgets sharing an id fail here with the name of the later one.
    EXPECT_TRUE(ids.insert(w.WidgetId()).second) << name;
    EXPECT_EQ(rig.pages.WidgetById(w.WidgetId()), &w) << name;
  }
  EXPECT_EQ(rig.pages.WidgetById(rig.Page("shelf").WidgetId()), &rig.Page("shelf"));
  HeadlessWidget& second = rig.W("second");
  second.DetachSelf();
  EXPECT_EQ(rig.pages.WidgetById(second.WidgetId()), &second) << "detached, still known";
  // Ids arrive as doubles, so the lookup must not round or truncate: 2.5 may not resolve to widget
  // 2. NaN compares false with every number, so a range check alone can let it through.
  for (const double bad : {0.0, -1.0, 2.5, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(rig.pages.WidgetById(bad), nullptr) << bad;
  }
}

TEST(HeadlessWidgetTree, ParentsAndChildOrderFollowAttachDetachRaiseAndLower) {
  ShelfRig rig;
  HeadlessWidget& rack = rig.W("rack");
  HeadlessWidget& tray = rig.W("tray");
  EXPECT_EQ(rack.WidgetParent(), &rig.Page("shelf"));
  EXPECT_EQ(rig.Page("shelf").WidgetParent(), nullptr);
  ASSERT_EQ(rack.ChildCount(), 2);
  EXPECT_EQ(rack.ChildAt(0), &rig.W("row"));
  EXPECT_EQ(rack.ChildAt(2), nullptr);
  EXPECT_EQ(rack.ChildAt(-1), nullptr);

  HeadlessWidget& second = rig.W("second");
  // No detach is needed first: the attach takes "second" out of the rack, whose count drops from 2
  // to 1, so a widget has one parent at a time.
  EXPECT_TRUE(tray.AttachChild(second));  // moves it
  EXPECT_EQ(rack.ChildCount(), 1);
  EXPECT_EQ(second.WidgetParent(), &tray);
  // Index 0 is the bottom and the last index the top. With a single child, lowering changes
  // nothing and must not lose it.
  second.LowerToBottom();
  EXPECT_EQ(tray.ChildAt(0), &second);
  // A newly attached child goes to the end, so the tray now holds second, row.
  EXPECT_TRUE(tray.AttachChild(rig.W("row")));
  EXPECT_EQ(tray.ChildAt(1), &rig.W("row"));
  // Raising moves a child to the last index: second, row becomes row, second, and raising "row"
  // next turns it back to second, row.
  second.RaiseToTop();
  EXPECT_EQ(tray.ChildAt(1), &second);
  rig.W("row").RaiseToTop();
  EXPECT_EQ(tray.ChildAt(0), &second);

  tray.DetachAllChildren();
  EXPECT_EQ(tray.ChildCount(), 0);
  EXPECT_EQ(second.WidgetParent(), nullptr);
  // The return value tells whether anything was detached, so a second detach is harmless and
  // answers false.
  EXPECT_FALSE(tray.DetachChild(second)) << "no longer its child";
  EXPECT_EQ(rig.Page("shelf").Find("row_icon"), nullptr) << "a detached subtree is out of the lookups";
  EXPECT_TRUE(rack.AttachChild(second)) << "a detached widget lives on and comes back";
  EXPECT_EQ(rig.Page("shelf").Find("second"), &second);
}

// Attaching a widget below itself or below one of its descendants would close a loop in the tree,
// and a page has to stay a root. The five cases share one rig, so a refusal that changed anything
// would also upset the cases after it.
TEST(HeadlessWidgetTree, AttachRefusesItselfItsAncestorsAndPagesWithOneLine) {
  ShelfRig rig;
  HeadlessWidget& rack = rig.W("rack");
  HeadlessWidget& icon = rig.W("row_icon");
  struct Case {
    const char* name;
    HeadlessWidget* parent;
    Widget* child;
  };
  const std::vector<Case> cases{
      {"itself", &rack, &rack},
      {"its parent", &icon, &rig.W("row")},
      {"its grandparent", &icon, &rack},
      {"a page", &rack, &rig.Page("shelf")},
      {"its own page", &icon, &rig.Page("shelf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = rig.LogLines().size();
    EXPECT_FALSE(c.parent->AttachChild(*c.child));
    EXPECT_EQ(rig.LogLines().size(), before + 1);
    // Found from the page through rack and row, so this fails if any link on the way to the icon
    // was cut before the attach was refused.
    EXPECT_EQ(rig.Page("shelf").FindChild("row_icon"), &icon) << "the tree is unchanged";
  }
}

TEST(HeadlessWidgetTree, CloneIntoCopiesTheSubtreeWithNewIdsFreshBehavioursAndShowsIt) {
  ShelfRig rig;
  HeadlessWidget& row = rig.W("row");
  // Key and tint are changed after loading, so finding them on the copy shows that the present
  // state is copied and not just the layout's attributes.
  row.ShowKey("row_key");
  row.SetTint(0.5, 0.5, 0.5, 1, false);
  Widget* made = row.CloneInto(rig.W("tray"));
  ASSERT_NE(made, nullptr);
  // The reference form of dynamic_cast throws on a wrong type, which ends the test instead of
  // leaving a null pointer to follow.
  auto& copy = dynamic_cast<HeadlessWidget&>(*made);
  EXPECT_EQ(copy.WidgetName(), "row");
  EXPECT_NE(copy.WidgetId(), row.WidgetId());
  EXPECT_TRUE(copy.IsShown()) << "shown though the template is hidden";
  EXPECT_EQ(copy.WidgetParent(), &rig.W("tray"));
  EXPECT_EQ(copy.GetProperty("label"), "first");
  EXPECT_EQ(copy.Key(), "row_key");
  EXPECT_EQ(copy.Tint()[0], 0.5);
  EXPECT_EQ(copy.LayoutPosition().y, 40);
  EXPECT_EQ(copy.LayoutExtent().width, 100);
  ASSERT_EQ(copy.ChildCount(), 1);
  auto& icon = *copy.Children()[0];
  EXPECT_NE(icon.WidgetId(), rig.W("row_icon").WidgetId());
  EXPECT_EQ(rig.pages.WidgetById(icon.WidgetId()), &icon);
  ASSERT_NE(copy.GetBehaviour(), nullptr);
  // A behaviour belongs to one widget: the copy needs its own, pointing back at the copy, or its
  // events would act on the template.
  EXPECT_NE(copy.GetBehaviour(), row.GetBehaviour());
  EXPECT_EQ(copy.GetBehaviour()->GetWidget(), &copy);
  EXPECT_EQ(rig.Take(), (Log{"row_icon Init", "row_icon EventInit", "row Init", "row EventInit"}))
      << "children first, the copies only";

  // Into its own subtree: the copy is not copied again.
  Widget* inner = row.CloneInto(rig.W("row_icon"));
  ASSERT_NE(inner, nullptr);
  // One child, as the row had before the call. If the copying followed the live tree, it would
  // meet the new copy under row_icon and copy that as well.
  EXPECT_EQ(inner->ChildCount(), 1);
  // Both refusals answer null: a target on another page, and a page as the template.
  EXPECT_EQ(row.CloneInto(rig.Control("elsewhere", "far")), nullptr);
  EXPECT_EQ(rig.Page("shelf").CloneInto(rig.W("tray")), nullptr);
}

TEST(HeadlessWidgetMessages, SubscribedMethodsTakeTheSendersMessagesWithValues) {
  ShelfRig rig;
  HeadlessWidget& rack = rig.W("rack");
  HeadlessWidget& row = rig.W("row");
  Log got;
  // The method is registered under the sender's name, not its id, and what it returns becomes the
  // result of SendToWidget.
  rack.Subscribe("row", [&](std::string_view message, const Value& p0, const Value& p1) {
    got.push_back(std::string(message) + " " + ValueText(p0) + " " + ValueText(p1));
    return 1;
  });
  EXPECT_EQ(row.SendToWidget(rack, "RADIO_SETCHECK", false, 0.0), 1);
  EXPECT_EQ(row.SendToWidget(rack, "RADIO_SETCHECK", true, std::string("x")), 1);
  EXPECT_EQ(got, (Log{"RADIO_SETCHECK false 0", "RADIO_SETCHECK true x"}));
  EXPECT_EQ(rig.W("second").SendToWidget(rack, "RADIO_CHECK", 3.0, 0.0), 0) << "nothing registered for that sender";
  rack.Subscribe("row", [](std::string_view, const Value&, const Value&) { return 0; });
  EXPECT_EQ(row.SendToWidget(rack, "RADIO_CHECK", 3.0, 0.0), 0) << "the later method replaced the first";
  // Still two lines: had the first method been kept beside the new one, the last message would
  // have added a third.
  EXPECT_EQ(got.size(), 2u);
}

TEST(HeadlessWidgetMessages, AMessageOwnerTakesTheControlsMessagesInsteadOfItsAncestors) {
  PageRig rig;
  rig.Layout(R"(
<page name="owned" behaviour="page_rec">
  <widget name="holder" behaviour="holder_rec"><widget name="btn"/></widget>
  <widget name="boss" behaviour="boss_rec"/>
</page>)");
  // The number beside "btn" is the answer given to that sender's messages. 1 ends the way up, so
  // with the holder answering 1 the page hears nothing; the boss answers 0, which lets the message
  // go on to the page.
  rig.Record("page_rec", {{"btn", 1}});
  rig.Record("holder_rec", {{"btn", 1}});
  rig.Record("boss_rec", {{"btn", 0}});
  rig.Bind();
  rig.Take();
  HeadlessWidget& btn = rig.Control("owned", "btn");
  btn.PostMessage("BN_CLICK", 0, 0);
  EXPECT_EQ(rig.Take(), Log{"holder takes btn"});
  // The owner replaces the parent as the starting point, so the holder is passed over although the
  // button still sits inside it.
  btn.SetMessageOwner(&rig.Control("owned", "boss"));
  btn.PostMessage("BN_CLICK", 0, 0);
  EXPECT_EQ(rig.Take(), (Log{"boss takes btn", "owned takes btn"})) << "an answer of 0 goes on up from the owner";
  // A null owner puts the ordinary route through the parent back.
  btn.SetMessageOwner(nullptr);
  btn.PostMessage("BN_CLICK", 0, 0);
  EXPECT_EQ(rig.Take(), Log{"holder takes btn"});
}

// Going by the numbers, places are multiplied by the scale while the rack's scroll is added as it
// is. In the last case x is 35 * 0.5 + 8 = 25.5 and y is 60 * 0.5 - 10 = 20; scaling the scroll
// too would give 21.5 and 25.
TEST(HeadlessWidgetGeometry, ScreenPlacesAddEveryAncestorsPlaceAndScrollTimesThePageScale) {
  struct Case {
    double scale;
    Point2 rackScroll;
    Point2 icon;  // screen centre of row_icon
    Size2 extent;
  };
  // row_icon: rack (10, 20) + row (-5, 40) + icon (30, 0), layout units.
  const std::vector<Case> cases{
      {1, {0, 0}, {35, 60}, {20, 20}},
      {0.5, {0, 0}, {17.5, 30}, {10, 10}},
      {1, {-4, 100}, {31, 160}, {20, 20}},
      {0.5, {8, -10}, {25.5, 20}, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    ShelfRig rig;
    rig.Page("shelf").SetScale(c.scale);
    rig.W("rack").SetScrollOffset(c.rackScroll.x, c.rackScroll.y);
    const Point2 at = rig.W("row_icon").ScreenPosition();
    EXPECT_DOUBLE_EQ(at.x, c.icon.x);
    EXPECT_DOUBLE_EQ(at.y, c.icon.y);
    // Extent is in screen units and follows the scale, 20 * 0.5 = 10, while LayoutExtent below
    // keeps the 20 of the layout.
    EXPECT_DOUBLE_EQ(rig.W("row_icon").Extent().width, c.extent.width);
    EXPECT_DOUBLE_EQ(rig.W("row_icon").Extent().height, c.extent.height);
    EXPECT_DOUBLE_EQ(rig.W("row_icon").LayoutExtent().width, 20);
    // The rack itself is not moved by its own offset.
    EXPECT_DOUBLE_EQ(rig.W("rack").ScreenPosition().y, 20 * c.scale);
  }
}

TEST(HeadlessWidgetGeometry, ContainsPointNeedsTheWidgetShownAlongItsChainAndAttached) {
  ShelfRig rig;
  HeadlessWidget& icon = rig.W("row_icon");  // centre (35, 60), 20 x 20, under the hidden row
  EXPECT_FALSE(icon.ContainsPoint(35, 60));
  rig.W("row").SetShown(true);
  EXPECT_TRUE(icon.ContainsPoint(35, 60));
  // Places are centres and the edges count as inside: half of 20 is 10, so the corner is at 35 +
  // 10 and 60 + 10, and 45.01 is just past it.
  EXPECT_TRUE(icon.ContainsPoint(45, 70)) << "corner";
  EXPECT_FALSE(icon.ContainsPoint(45.01, 60));
  icon.EnableInput(false, false);
  EXPECT_TRUE(icon.ContainsPoint(35, 60)) << "input does not matter";
  // The row is still shown and still holds the icon, but the chain no longer reaches a page, which
  // alone is enough to refuse the point.
  rig.W("row").DetachSelf();
  EXPECT_FALSE(icon.ContainsPoint(35, 60));
}

TEST(HeadlessWidgetGeometry, LayoutGeometryAttributesAreReadAndBadOnesTakeZeroWithOneLine) {
  PageRig rig;
  rig.Layout(R"(
<page name="geo">
  <widget name="good" x="-12.5" y="30" width="64" height="32" scroll_x="3" scroll_y="-7" input="false"/>
  <widget name="bad" x="left" y="nan" width="-4" height="inf"/>
</page>)");
  const HeadlessWidget& good = rig.Control("geo", "good");
  EXPECT_EQ(good.LayoutPosition().x, -12.5);
  EXPECT_EQ(good.LayoutPosition().y, 30);
  EXPECT_EQ(good.LayoutExtent().width, 64);
  EXPECT_EQ(good.LayoutExtent().height, 32);
  EXPECT_EQ(good.ScrollOffset().x, 3);
  EXPECT_EQ(good.ScrollOffset().y, -7);
  EXPECT_FALSE(good.IsInputEnabled());
  const HeadlessWidget& bad = rig.Control("geo", "bad");
  EXPECT_EQ(bad.LayoutPosition().x, 0);
  EXPECT_EQ(bad.LayoutPosition().y, 0);
  EXPECT_EQ(bad.LayoutExtent().width, 0);
  EXPECT_EQ(bad.LayoutExtent().height, 0);
  EXPECT_TRUE(bad.IsInputEnabled());
  // One line for each of the four bad attributes, a negative width among them, and none for the
  // "good" widget. "nan" and "inf" need a check of their own, since common number parsers accept
  // them.
  EXPECT_EQ(rig.LogLines().size(), 4u);
}

TEST(HeadlessWidgetGeometry, NumbersThatAreNotFiniteAreRefusedWithOneLine) {
  ShelfRig rig;
  HeadlessWidget& rack = rig.W("rack");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::size_t before = rig.LogLines().size();
  // A bad number refuses the whole call: y stays 20 and does not become 1. In the same way the
  // height of 5 below is lost with its width of -1, which is finite but out of range, as is the
  // scale of 0.
  rack.SetLayoutPosition(nan, 1);
  rack.SetPlacement(1, 0, nan);
  rack.SetLayoutExtent(-1, 5);
  rack.SetScrollOffset(0, nan);
  rack.SetScrollRange(nan, 0);
  rack.SeekClip(nan, true);
  rig.Page("shelf").SetScale(0);
  EXPECT_EQ(rig.LogLines().size(), before + 7);
  EXPECT_EQ(rack.LayoutPosition().x, 10);
  EXPECT_EQ(rack.LayoutPosition().y, 20);
  EXPECT_EQ(rack.LayoutExtent().width, 300);
  EXPECT_EQ(rack.ScrollOffset().y, 0);
  EXPECT_EQ(rig.Page("shelf").PageScale(), 1);
  // The arguments are x, depth, y in that order, as the three checks below show; swapping the last
  // two would compile without a word.
  rack.SetPlacement(4, 2, -9);
  EXPECT_EQ(rack.LayoutPosition().x, 4);
  EXPECT_EQ(rack.LayoutPosition().y, -9);
  EXPECT_EQ(rack.Depth(), 2);
}

TEST(HeadlessWidgetLooks, TextStylesSkinsAndScrollRangesAreRecorded) {
  ShelfRig rig;
  HeadlessWidget& rack = rig.W("rack");
  rack.SetTextOutline(2);
  rack.SetTextGradient(0xff0000ff, 0x00ff00ff);
  rack.SetTextSize(30);
  rack.SetSkinMaterial("metal");
  rack.SetScrollRange(0, 820);
  rack.RecomputeLayout();
  EXPECT_EQ(rack.GetTextStyle().outline, 2);
  EXPECT_EQ(rack.GetTextStyle().top, 0xff0000ffu);
  EXPECT_EQ(rack.GetTextStyle().bottom, 0x00ff00ffu);
  EXPECT_EQ(rack.GetTextStyle().size, 30);
  EXPECT_EQ(rack.SkinMaterial(), "metal");
  EXPECT_EQ(rack.ScrollRange(), std::make_pair(0.0, 820.0));
  // The headless widget counts the requests for a new layout, so one call must give exactly 1.
  EXPECT_EQ(rack.RecomputeCount(), 1);
  EXPECT_EQ(rig.pages.LayoutResolution().width, 800);
  EXPECT_EQ(rig.pages.LayoutResolution().height, 480);
}

TEST(HeadlessWidgetClips, ASeekHoldsAClipAndAPausedClipDoesNotAdvance) {
  PageRig rig;
  rig.Layout(R"(
<page name="knob">
  <widget name="dial"><clip name="turn" length="1"/><widget name="needle"><clip name="turn" length="1"/></widget></widget>
</page>)");
  rig.Window("knob");
  HeadlessWidget& dial = rig.Control("knob", "dial");
  HeadlessWidget& needle = rig.Control("knob", "needle");
  dial.PlayClip("turn", false, true);
  needle.PlayClip("turn", false, true);
  // Both widgets have a clip called "turn". The last argument carries the seek down to the
  // children, so the needle moves to 0.25 as well.
  dial.SeekClip(0.25, true);
  dial.PauseClip(true, true);
  EXPECT_EQ(dial.ClipSeek("turn"), 0.25);
  EXPECT_EQ(needle.ClipSeek("turn"), 0.25);
  EXPECT_TRUE(needle.ClipPaused("turn"));
  // Ten frames of 0.5 are 5 seconds against a clip of length 1, so a clip that advanced at all
  // would have ended.
  rig.Frames(10, 0.5);
  EXPECT_EQ(dial.RunningClips(), Log{"turn"}) << "paused clips never end";
  dial.SeekClip(2, false);
  EXPECT_EQ(dial.ClipSeek("turn"), 1) << "a seek beyond the end holds it at the end";
  EXPECT_EQ(needle.ClipSeek("turn"), 0.25) << "not recursive";
  // Two calls, two entries: the recursive seek is written once, not once for each widget it
  // reached.
  EXPECT_EQ(rig.journal.Of("seek clip").size(), 2u);
  // Only the dial is released. It stands at the end of its clip, so one frame finishes it, while
  // the needle stays paused and keeps running.
  dial.PauseClip(false, false);
  rig.Frames(1, 0.5);
  EXPECT_TRUE(dial.RunningClips().empty());
  EXPECT_EQ(needle.RunningClips(), Log{"turn"});
}

}  // namespace
}  // namespace racecore::headless
