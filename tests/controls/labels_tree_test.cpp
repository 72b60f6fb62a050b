// Text labels and the tree control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_rig.h"
#include "ui/controls/labels.h"
#include "ui/controls/tree.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;
using testing::WidgetLayouts;

TEST(Labels, StaticStyles) {
  ControlRig rig("w_labels");
  EXPECT_EQ(rig.W("label_plain").GetTextStyle().outline, 0);
  EXPECT_EQ(rig.W("label_plain").GetTextStyle().top, 0xffffffffu);
  EXPECT_EQ(rig.W("label_plain").GetTextStyle().bottom, 0xffffffffu);
  EXPECT_EQ(rig.W("label_styled").GetTextStyle().outline, 2);
  EXPECT_EQ(rig.W("label_styled").GetTextStyle().top, 0xff0000ffu);
  EXPECT_EQ(rig.W("label_styled").GetTextStyle().bottom, 0x00ff00ffu);
}

TEST(Labels, UnusableSettingsTakeTheDefaults) {
  ControlRig rig("w_labels");
  rig.B<StaticLabel>("label_bad").OnPropertyChange();
  const auto& style = rig.W("label_bad").GetTextStyle();
  EXPECT_EQ(style.outline, 0);
  EXPECT_EQ(style.top, 0xffffffffu);
  EXPECT_EQ(style.bottom, 0xffffffffu);
  EXPECT_EQ(rig.Logs().size(), 3u);  // outline, top and bottom, one line each
}

TEST(Labels, TextKeyByChannel) {
  const struct {
    const char* channel;
    // nullopt stands for a label without a key for the channel. It then leaves the text alone, so
    // android_quandor still shows layout_key after reopening.
    std::optional<std::string> symbol;
    const char* key;
  } cases[] = {
      {"googleplay", "text_googleplay", "text_googleplay"},
      {"ios", "", ""},  // a channel property left empty clears the text
      {"android_quandor", std::nullopt, "layout_key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    ControlRig rig("w_labels", 1, WidgetLayouts(c.channel));
    // What the layout showed stays where the channel has no key of its own.
    rig.W("label_channel").ShowKey("layout_key");
    // The key is applied when the page opens, so layout_key has to be in place before the page is
    // closed and opened again.
    rig.session.pages.ClosePage(rig.page);
    rig.session.pages.OpenAsWindow(rig.page);
    EXPECT_EQ(rig.B<LocalizedString>("label_channel").GetSymbol(), c.symbol);
    EXPECT_EQ(rig.W("label_channel").Key(), c.key);
    EXPECT_EQ(rig.W("label_channel").GetTextStyle().outline, 1);
  }
}

// Language picks the size, 30 for en and 24 for chs, at three of the resolutions. At 640 x 480 the
// label sets no size and the 12 from before the reopening stays, while the outline of 1 is set in
// all five cases.
TEST(Labels, SizeByLanguageAndResolution) {
  const struct {
    const char* language;
    int width, height;
    double size;
  } cases[] = {
      {"en", 800, 480, 30}, {"chs", 800, 480, 24}, {"en", 1280, 720, 30}, {"chs", 480, 320, 24}, {"en", 640, 480, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
    ControlRig rig("w_labels", 1, WidgetLayouts("", c.language));
    rig.session.pages.SetLayoutResolution({c.width, c.height});
    rig.W("label_size").SetTextSize(12);  // as a layout would give it
    rig.session.pages.ClosePage(rig.page);
    rig.session.pages.OpenAsWindow(rig.page);
    EXPECT_EQ(rig.W("label_size").GetTextStyle().size, c.size);
    EXPECT_EQ(rig.W("label_size").GetTextStyle().outline, 1);
  }
}

class ScaledTree : public ::testing::TestWithParam<double> {};

// Top edge of a node relative to the tree's centre, layout units.
double Top(ControlRig& rig, std::string_view node) {
  // Positions are widget centres with y pointing up, so half the height is added: node_a at y 176
  // and 40 high has its top at 196.
  return rig.W(node).LayoutPosition().y + rig.W(node).LayoutExtent().height / 2;
}

// The numbers come from a tree of 300 x 400 centred on 0, gaps of 4, nodes of 200 x 40 and leaves
// of 150 x 30. Node_b has its top at 196 - 44 = 152 and drops to 152 - 68 = 84 while the two
// leaves show.
TEST_P(ScaledTree, LayoutOfCollapsedAndExpandedNodes) {
  ControlRig rig("w_tree", GetParam());
  // EventInit collapsed both nodes; expanding and collapsing again lays the tree out.
  auto& a = rig.B<TreeItem>("node_a");
  a.Expand(true);
  a.Expand(false);
  EXPECT_DOUBLE_EQ(Top(rig, "node_a"), 200 - 4);
  EXPECT_DOUBLE_EQ(rig.W("node_a").LayoutPosition().x, -150 + 4 + 100);
  EXPECT_DOUBLE_EQ(Top(rig, "node_b"), Top(rig, "node_a") - (40 + 4));
  EXPECT_FALSE(rig.W("leaf_a1").IsShown());

  rig.Tap("node_a");
  EXPECT_TRUE(a.IsExpand());
  EXPECT_TRUE(rig.W("leaf_a1").IsShown());
  EXPECT_EQ(rig.W("node_a").Key(), "node_e");
  // Leaves hang 4 below the node's bottom edge, 20 in from its left edge (relative to the node).
  EXPECT_DOUBLE_EQ(rig.W("leaf_a1").LayoutPosition().y, -20 - 4 - 15);
  EXPECT_DOUBLE_EQ(rig.W("leaf_a1").LayoutPosition().x, 20 - 100 + 75);
  EXPECT_DOUBLE_EQ(rig.W("leaf_a2").LayoutPosition().y, -20 - 4 - 30 - 4 - 15);
  EXPECT_DOUBLE_EQ(Top(rig, "node_b"), 200 - 4 - 44 - 2 * (30 + 4));

  rig.Tap("node_a");
  EXPECT_FALSE(a.IsExpand());
  EXPECT_DOUBLE_EQ(Top(rig, "node_b"), 200 - 4 - 44);
  std::vector<std::string> names;
  // Nothing was taken earlier, so this covers the whole test: the two direct Expand calls post the
  // same events as the two taps.
  for (const Posted& p : rig.Take()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"TREE_EXPAND", "TREE_UNEXPAND", "TREE_EXPAND", "TREE_UNEXPAND"}));
}

TEST_P(ScaledTree, LeavesSelectAndNodesCanBecomeLeaves) {
  ControlRig rig("w_tree", GetParam());
  rig.B<TreeItem>("node_a").Expand(false);  // lays the tree out
  rig.Tap("node_a");
  rig.Take();
  rig.Tap("leaf_a1");
  rig.Tap("leaf_a1");
  const double id = rig.W("leaf_a1").WidgetId();
  // The second tap hits a leaf that is already selected and still posts, so listeners get the
  // event per tap, not per change.
  EXPECT_EQ(rig.Take(),
            (std::vector<Posted>{{"leaf_a1", "TREE_SELECT_CHANGE", id, 0}, {"leaf_a1", "TREE_SELECT_CHANGE", id, 0}}));
  EXPECT_EQ(rig.B<TreeItem>("leaf_a1").State(), TREEITEM_SELECTED);
  auto& a = rig.B<TreeItem>("node_a");
  // With expanding off, a tap selects the node like a leaf instead of toggling it, so leaf_a1
  // stays visible.
  a.EnableExpand(false);
  rig.Tap("node_a");
  EXPECT_EQ(a.State(), TREEITEM_SELECTED);
  EXPECT_TRUE(rig.W("leaf_a1").IsShown());
}

TEST_P(ScaledTree, DragScrollsOnTheAllowedAxes) {
  const double scale = GetParam();
  ControlRig rig("w_tree", scale);
  // A point of the tree that no node covers.
  const Point2 at{rig.Centre("tree").x + 120 * scale, rig.Centre("tree").y - 150 * scale};
  // The offset follows the finger pixel for pixel, so 30 and -20 hold at both scales. The second
  // drag adds to it: y reaches -40, while x keeps 30 with HorzScroll off.
  rig.Drag(1, {at, {at.x + 30, at.y - 20}}, 0.025);
  EXPECT_EQ(rig.W("tree").ScrollOffset().x, 30);
  EXPECT_EQ(rig.W("tree").ScrollOffset().y, -20);
  EXPECT_EQ(rig.B<TreeControl>("tree").State(), TREE_NORMAL);
  rig.W("tree").SetProperty("HorzScroll", "false");
  rig.Drag(1, {at, {at.x + 30, at.y - 20}}, 0.025);
  EXPECT_EQ(rig.W("tree").ScrollOffset().x, 30);
  EXPECT_EQ(rig.W("tree").ScrollOffset().y, -40);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledTree, ::testing::Values(1.0, 0.5));

TEST(Tree, NodeWithoutTreeBehaviourLaysOutExpanded) {
  ControlRig rig("w_tree");
  // A plain pane holding a node: its children are laid out as an expanded node's.
  auto& pane = rig.page.MakeWidget("pane", "pane");
  pane.SetLayoutExtent(200, 40);
  ASSERT_TRUE(rig.W("tree").AttachChild(pane));
  ASSERT_TRUE(pane.AttachChild(rig.W("node_b")));
  // Collapsing one node lays out the whole tree, which places node_b below the pane: bottom edge
  // -20, gap 4, half of node_b's height 20, so -44.
  rig.B<TreeItem>("node_a").Expand(false);
  EXPECT_DOUBLE_EQ(rig.W("node_b").LayoutPosition().y, -20 - 4 - 20);
}

TEST(Tree, NodeOutsideATreeKnowsNone) {
  ControlRig rig("w_tree");
  auto& node = rig.B<TreeItem>("loose_node");
  EXPECT_EQ(node.GetTreeControl(), nullptr);
  EXPECT_FALSE(rig.W("loose_leaf").IsShown());
  node.Expand(true);
  EXPECT_TRUE(rig.W("loose_leaf").IsShown());
  EXPECT_EQ(rig.W("loose_leaf").LayoutPosition().y, 0);  // no tree laid it out
  // Showing and hiding children works without a tree. Once linked, the node's Expand lays out the
  // given tree too, which is how node_a gets its place.
  node.SetTreeControl(&rig.W("tree"));
  node.Expand(false);
  EXPECT_DOUBLE_EQ(Top(rig, "node_a"), 200 - 4);
}

}  // namespace
}  // namespace racecore::controls
