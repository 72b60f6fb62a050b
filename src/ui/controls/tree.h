#pragma once
// A tree view: `treecontrol`, the scrolling frame that lays its nodes out,
// and `treeitem`, a node that expands and collapses its children or a leaf
// that reports its selection.

#include <string>

#include "ui/controls/control.h"

namespace racecore::controls {

inline constexpr int TREE_NORMAL = 0;
inline constexpr int TREE_MOVING = 1;
inline constexpr int TREEITEM_NORMAL = 0;
inline constexpr int TREEITEM_EXPAND = 1;
inline constexpr int TREEITEM_SELECTED = 2;

// What the tree asks of a node's behaviour, and a node of its parent's.
class TreeNode {
 public:
  virtual ~TreeNode() = default;
  virtual bool IsExpand() const = 0;
  // The tree control's widget, or null when the node knows none.
  virtual Widget* GetTreeControl() const = 0;
};

class TreeControl : public Control, public TreeNode {
 public:
  explicit TreeControl(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  int Init() override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the pointer away: the drag ends.
  void EventReleaseCapture() override { m_state = TREE_NORMAL; }

  // Lays out the nodes of every expanded branch.
  void CalcLayout();
  // Lays out the children of one node from (left, top), relative to its
  // centre; answers the height they take.
  double CalcChildLayout(Widget& node, double left, double top);
  bool IsExpand() const override { return true; }
  Widget* GetTreeControl() const override { return GetWidget(); }
  int State() const { return m_state; }

 private:
  int m_state = TREE_NORMAL;
  double m_DownX = 0;
  double m_DownY = 0;
  double m_OldScrollX = 0;
  double m_OldScrollY = 0;
  double m_vertInterval = 4;
  double m_horzInterval = 20;
};

class TreeItem : public Control, public TreeNode {
 public:
  explicit TreeItem(Game& game) : Control(game) { DeclareTouchEntries(kTouchBegin); }

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;

  void Expand(bool expand);
  bool IsExpand() const override { return m_state == TREEITEM_EXPAND; }
  void EnableExpand(bool enable) { m_bEnableExp = enable; }
  bool IsCanExpand() const { return m_bEnableExp; }
  void SetTreeControl(Widget* tree) { m_tree = tree; }
  Widget* GetTreeControl() const override { return m_tree; }
  int State() const { return m_state; }

 private:
  std::string m_normal;
  std::string m_expand;
  Widget* m_tree = nullptr;
  int m_state = TREEITEM_NORMAL;
  bool m_bEnableExp = true;
};

}  // namespace racecore::controls
