/*
 * Lays out a tree of widgets, scrolls it by dragging and opens or closes its nodes. A touch on an
 * expandable item flips its state, shows or hides its children and asks the tree control to lay
 * everything out again; a leaf only posts its selection. The two classes meet through TreeNode:
 * the layout asks each node whether it is expanded, and an item asks its parent for the tree's
 * widget.
 */
#include "ui/controls/tree.h"

#include "host/page_manager.h"

namespace racecore::controls {

namespace {

TreeNode* NodeOf(Widget* widget) {
  return widget != nullptr ? dynamic_cast<TreeNode*>(widget->GetBehaviour()) : nullptr;
}

}  // namespace

// --- treecontrol ---

int TreeControl::Init() {
  m_object = GetWidget();
  return 0;
}

void TreeControl::CalcLayout() {
  Widget* tree = GetWidget();
  if (tree == nullptr) return;
  const Properties props = Props();
  m_vertInterval = props.Number("VertInterval", 4);
  m_horzInterval = props.Number("HorzInterval", 20);
  const double margin = props.Number("Margin", 4);
  const auto [w, h] = tree->LayoutExtent();
  // Starts at the top left corner inside the margin; positions are relative to the widget's
  // centre, with up as positive.
  CalcChildLayout(*tree, -w / 2 + margin, h / 2 - margin);
}

// Recurses depth first. Each child adds its height and one interval to the total, and an open
// child adds its branch, so the next sibling lands below it all; a collapsed node answers 0.
double TreeControl::CalcChildLayout(Widget& node, double left, double top) {
  // A node with children but no tree behaviour lays out as expanded.
  if (const TreeNode* behaviour = NodeOf(&node); behaviour != nullptr && !behaviour->IsExpand()) return 0;
  double height = 0;
  for (int i = 0; i < node.ChildCount(); ++i) {
    Widget* child = node.ChildAt(i);
    if (child == nullptr) continue;
    const auto [cw, ch] = child->LayoutExtent();
    child->SetLayoutPosition(left + cw / 2, top - height - ch / 2);
    height += ch + m_vertInterval;
    // The start is relative to this child's centre. For a child 100 by 20 with intervals 20 and 4
    // it is (-30, -14): 20 in from its left edge and 4 below its bottom.
    if (child->ChildCount() > 0) height += CalcChildLayout(*child, m_horzInterval - cw / 2, -m_vertInterval - ch / 2);
  }
  return height;
}

int TreeControl::EventTouchBegin(int, double x, double y) {
  Widget* tree = GetWidget();
  m_state = TREE_MOVING;
  tree->CapturePointer();
  m_DownX = x;
  m_DownY = y;
  const auto [sx, sy] = tree->ScrollOffset();
  m_OldScrollX = sx;
  m_OldScrollY = sy;
  return 1;
}

int TreeControl::EventTouchMove(int, double x, double y) {
  if (m_state != TREE_MOVING) return 1;
  const Properties props = Props();
  const auto [sx, sy] = GetWidget()->ScrollOffset();
  // Works from the offset and point saved at touch-down, so small moves don't add up errors. An
  // axis switched off keeps its current offset.
  const double nx = props.Flag("HorzScroll", true) ? m_OldScrollX + (x - m_DownX) : sx;
  const double ny = props.Flag("VertScroll", true) ? m_OldScrollY + (y - m_DownY) : sy;
  GetWidget()->SetScrollOffset(nx, ny);
  return 1;
}

int TreeControl::EventTouchEnd(int, double, double) {
  GetWidget()->ReleasePointer();
  m_state = TREE_NORMAL;
  return 1;
}

// --- treeitem ---

int TreeItem::Init() {
  m_object = GetWidget();
  return 0;
}

int TreeItem::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_expand = props.Text("expand");
  Show(m_normal);
  m_state = TREEITEM_NORMAL;
  m_bEnableExp = props.Flag("isnode", true);
  // Runs before the tree is looked up, so unless SetTreeControl was called earlier, this first
  // collapse asks for no layout.
  Expand(false);
  if (m_object != nullptr) {
    // A tree control answers its own widget, an item the one it has stored, so a nested item finds
    // the tree only if its parent already knows it.
    if (const TreeNode* parent = NodeOf(m_object->WidgetParent())) m_tree = parent->GetTreeControl();
  }
  return 1;
}

void TreeItem::Expand(bool expand) {
  if (m_object == nullptr) return;
  // Has to be set before CalcLayout below, which reads it through IsExpand to decide whether this
  // branch takes up space.
  m_state = expand ? TREEITEM_EXPAND : TREEITEM_NORMAL;
  for (int i = 0; i < m_object->ChildCount(); ++i) {
    // Only direct children are switched; deeper items keep their own expanded state.
    if (Widget* child = m_object->ChildAt(i)) child->SetShown(expand);
  }
  Show(expand ? m_expand : m_normal);
  Post(expand ? msg::TREE_EXPAND : msg::TREE_UNEXPAND, 0);
  if (m_tree != nullptr) {
    if (auto* tree = dynamic_cast<TreeControl*>(m_tree->GetBehaviour())) tree->CalcLayout();
  }
}

int TreeItem::EventTouchBegin(int, double, double) {
  if (m_bEnableExp) {
    Expand(m_state == TREEITEM_NORMAL);
  } else {
    m_state = TREEITEM_SELECTED;
    if (m_object != nullptr) Post(msg::TREE_SELECT_CHANGE, m_object->WidgetId());
  }
  return 1;
}

}  // namespace racecore::controls
