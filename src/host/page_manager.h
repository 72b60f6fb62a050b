#pragma once
// The host's page-based UI as the system sees it: pages by name, opened as
// windows or dialogs, and their controls.
//
// Geometry: every widget has a centre relative to its parent's centre and an
// extent, both in layout units with y growing upwards. A page has one
// layout-to-screen scale; screen lengths are layout lengths times that scale.
// A widget's scroll offset moves its whole content on screen, in pixels: a
// larger x moves the content right, a larger y moves it up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/value.h"

namespace racecore {

class Page;
class WidgetBehaviour;

// A point or a translation: layout units or screen pixels, as the operation says.
struct Point2 {
  double x = 0;
  double y = 0;
};

// A width and a height: layout units or screen pixels, as the operation says.
struct Size2 {
  double width = 0;
  double height = 0;
};

// The resolution a build's layouts were made for, in layout units (800 x 480).
struct LayoutSize {
  int width = 0;
  int height = 0;
};

// The codes of InjectEvent: a touch beginning, moving, ending.
inline constexpr int kEventTouchBegin = 3;
inline constexpr int kEventTouchMove = 4;
inline constexpr int kEventTouchEnd = 5;

// A control (or the root of a page) in the host's UI tree.
class Widget {
 public:
  using ClipEndCallback = std::function<void(std::string_view clip)>;
  // A method a control registers for another widget's messages: it answers 1
  // when it acted on the message, 0 otherwise.
  using SubscribedMethod = std::function<int(std::string_view message, const Value& p0, const Value& p1)>;

  virtual ~Widget() = default;

  // --- Identity and tree ---
  // A number unique among all widgets of the host, clones included.
  virtual int WidgetId() const = 0;
  // The name from the layout; clones share their template's names.
  virtual const std::string& WidgetName() const = 0;
  // The widget this one is attached to (a page for its top controls); null
  // for a page and for a detached widget.
  virtual Widget* WidgetParent() = 0;
  virtual int ChildCount() const = 0;
  // The direct child at that place in child order (0 is drawn first); null
  // out of range.
  virtual Widget* ChildAt(int index) = 0;
  // Searches the whole subtree depth-first; null when nothing has that name.
  virtual Widget* FindChild(std::string_view name) = 0;
  // Appends a widget of the same page to this one's children, taking it from
  // its old parent. Refuses (false, one log line) the widget itself, one of
  // its ancestors, a page and a widget of another page.
  virtual bool AttachChild(Widget& child) = 0;
  // Detaches a direct child; false when it is not one. Detached widgets live
  // on with their page and may be attached again.
  virtual bool DetachChild(Widget& child) = 0;
  virtual void DetachAllChildren() = 0;
  virtual void DetachSelf() = 0;
  // Moves this widget to the first place of its parent's child order.
  virtual void LowerToBottom() = 0;
  // Moves this widget to the last place of its parent's child order (on top).
  virtual void RaiseToTop() = 0;
  // Deep-copies this widget's subtree (names, properties, looks, extents,
  // positions) with new ids and fresh behaviours of the same kinds, appends
  // the copy to the parent's children and initialises its behaviours. The
  // copy is shown even when this widget is hidden. Null (one log line) where
  // AttachChild would refuse.
  virtual Widget* CloneInto(Widget& parent) = 0;

  // The behaviour bound to this widget, or null.
  virtual WidgetBehaviour* GetBehaviour() = 0;
  virtual Page& OwnerPage() = 0;

  // --- Shown and input ---
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;
  // Input on or off, for this widget alone or its whole subtree.
  virtual void EnableInput(bool on, bool recursive) = 0;
  virtual bool IsInputEnabled() const = 0;

  // --- Touches ---
  // Every further event of that touch comes to this widget until released or
  // the touch ends; a new capture of the same id replaces the old one.
  virtual void CaptureTouch(int id) = 0;
  virtual void ReleaseTouch(int id) = 0;
  // Every touch comes to this widget until released.
  virtual void CapturePointer() = 0;
  virtual void ReleasePointer() = 0;
  // Whether a screen point lies inside the widget's on-screen rectangle;
  // false for a widget not shown along its chain.
  virtual bool ContainsPoint(double x, double y) const = 0;
  // Makes the target's behaviour take a touch event (code kEventTouchBegin,
  // kEventTouchMove or kEventTouchEnd) as if the host delivered it, without
  // hit test or capture. `kind` is 1 for touches.
  virtual void InjectEvent(Widget& target, int kind, int code, int id, double x, double y) = 0;

  // --- Messages ---
  // Posts a control message to the behaviours that take this control's input.
  virtual void PostMessage(std::string_view message, double p0, double p1) = 0;
  // Sends this control's posted messages to that widget's behaviour instead
  // (null: back to the page and the ancestors).
  virtual void SetMessageOwner(Widget* owner) = 0;
  // Registers on this widget the method that SendToWidget from the widget of
  // that name calls; replaces an earlier one for the same sender.
  virtual void Subscribe(std::string_view sender, SubscribedMethod method) = 0;
  // Calls the method the target registered under this widget's name; its
  // answer, or 0 when it has none.
  virtual int SendToWidget(Widget& target, std::string_view message, const Value& p0, const Value& p1) = 0;

  // --- Geometry ---
  // On-screen width and height, pixels.
  virtual Size2 Extent() const = 0;
  virtual Size2 LayoutExtent() const = 0;
  virtual void SetLayoutExtent(double width, double height) = 0;
  // On-screen centre, pixels, y up, through every ancestor's place and scroll offset.
  virtual Point2 ScreenPosition() const = 0;
  // Centre relative to the parent's centre, layout units, y up.
  virtual Point2 LayoutPosition() const = 0;
  virtual void SetLayoutPosition(double x, double y) = 0;
  // Places the centre at (x, y) relative to the parent's, at a drawing depth.
  virtual void SetPlacement(double x, double depth, double y) = 0;
  // The translation of this widget's content, pixels.
  virtual Point2 ScrollOffset() const = 0;
  virtual void SetScrollOffset(double x, double y) = 0;
  // The range a scrolling control gives its content (from, to), pixels.
  virtual void SetScrollRange(double from, double to) = 0;
  // Asks the host to lay the widget's content out again after changes.
  virtual void RecomputeLayout() = 0;

  // --- Looks ---
  // Colour multiplier, for this widget alone or its whole subtree.
  virtual void SetTint(double r, double g, double b, double a, bool recursive) = 0;
  // A named material look.
  virtual void SetSkinMaterial(std::string_view material) = 0;
  // Shows a localised resource key ("" clears it).
  virtual void ShowKey(std::string_view key) = 0;
  // Shows a text as it is, not as a key.
  virtual void ShowPlainText(std::string_view text) = 0;
  virtual void SetTextColor(double r, double g, double b) = 0;
  // Text outline width.
  virtual void SetTextOutline(double width) = 0;
  // Text colours at top and bottom, each 0xRRGGBBAA as its 8 hex digits read.
  virtual void SetTextGradient(std::uint32_t top, std::uint32_t bottom) = 0;
  // Font size in points.
  virtual void SetTextSize(double points) = 0;
  // Lays the shown text (plain, UTF-8 or the key's) out at the layout width
  // and answers its height in layout units.
  virtual double WrapText() = 0;

  // --- Clips ---
  // Plays a clip; with restart false a running clip of that name is left alone.
  virtual void PlayClip(std::string_view clip, bool loop, bool restart) = 0;
  // Holds the running clips at a point (0 start, 1 end), here or in the whole subtree.
  virtual void SeekClip(double relativeTime, bool recursive) = 0;
  // Lets the running clips play on to a point (0 start, 1 end) and holds
  // them there, here or in the whole subtree.
  virtual void PlayClipTo(double relativeTime, bool recursive) = 0;
  // Pauses or resumes the running clips, here or in the whole subtree.
  virtual void PauseClip(bool paused, bool recursive) = 0;
  // Called whenever a clip played on this widget ends; replaces an earlier one.
  virtual void SetClipEndCallback(ClipEndCallback callback) = 0;

  // A layout property of this widget; absent is kept apart from "".
  virtual std::optional<std::string> GetProperty(std::string_view key) const = 0;

  // --- Screen operations of the race and menu pages ---
  // Shows a text as UTF-8 as it stands (a name a player typed, a title a
  // service sent), never as a key.
  virtual void ShowUtf8Text(std::string_view text) = 0;
  // Clears the bits of `clear`, then sets those of `set`, in the text style flags.
  virtual void ChangeTextStyleFlags(unsigned clear, unsigned set) = 0;
  // Shows a key or an effect path that is only known at run time.
  virtual void ShowNewKey(std::string_view name) = 0;
  // Plays an effect file on the control.
  virtual void ShowEffect(std::string_view path) = 0;
  // Adds a text as it is after what the control shows.
  virtual void AppendPlainText(std::string_view text) = 0;
  // The times the control's effect repeats after its first run (0: once),
  // and a fresh run of it from its start.
  virtual void SetEffectLoopCount(int loops) = 0;
  virtual void RestartEffect() = 0;
  // The callback heard when a clip played on this widget, or on an ancestor
  // whose clip drives it, ends; replaces an earlier one.
  void OnClipEnd(ClipEndCallback callback) { SetClipEndCallback(std::move(callback)); }
  void ClearClipEnd() { SetClipEndCallback({}); }
};

// A page: the root widget of one layout.
class Page : public virtual Widget {
 public:
  virtual bool IsOpen() const = 0;
  // Switches the page's per-frame Update on or off (on when built).
  virtual void EnableFrameUpdates(bool on) = 0;
  virtual bool FrameUpdatesEnabled() const = 0;
};

// The host's page manager.
// What a device key means to the game.
enum class GameKey {
  Other,
  // Back, escape: the key that closes a dialog.
  Cancel,
};

class PageManager {
 public:
  virtual ~PageManager() = default;
  // The store-channel name and the language of this build.
  virtual std::string CurrentChannel() const = 0;
  virtual std::string CurrentLanguage() const = 0;
  // The resolution the layouts were made for.
  virtual LayoutSize LayoutResolution() const = 0;

  // The page of that name, the same object on every call, open or not.
  virtual Page* FindPage(std::string_view name) = 0;
  virtual void OpenAsWindow(Page& page) = 0;
  virtual void OpenAsDialog(Page& page) = 0;
  virtual void ClosePage(Page& page) = 0;

  // The widget of that id, attached or not; null for an unknown id or a
  // number that is not whole.
  virtual Widget* WidgetById(double id) = 0;
  // Ends every touch and pointer capture; each holder gets EventReleaseCapture.
  virtual void DropAllCaptures() = 0;
  // The game's meaning of a device key code.
  virtual GameKey MapGameKey(int key) const = 0;

  // Gives a text key a fixed text for the current language.
  virtual void DefineTextKey(std::string_view key, std::string_view text) = 0;
  // True when the native side has supplied that resource key.
  virtual bool HasResourceKey(std::string_view key) const = 0;

  // The root control "Desktop" posts a message to every open page that listens.
  virtual void PostRootMessage(std::string_view message, double p0, double p1) = 0;
};

}  // namespace racecore
