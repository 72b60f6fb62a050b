#pragma once
// The host's page-based UI as the system sees it: pages by name, opened as
// windows or dialogs, and their controls.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace racecore {

class Page;
class WidgetBehaviour;

// A control (or the root of a page) in the host's UI tree.
class Widget {
 public:
  using ClipEndCallback = std::function<void(std::string_view clip)>;

  virtual ~Widget() = default;
  virtual const std::string& Name() const = 0;
  // Searches the whole subtree depth-first; null when nothing has that name.
  virtual Widget* FindChild(std::string_view name) = 0;
  // The behaviour bound to this widget, or null.
  virtual WidgetBehaviour* GetBehaviour() = 0;
  virtual Page& OwnerPage() = 0;

  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;

  // Input on or off, for this widget alone or its whole subtree.
  virtual void EnableInput(bool on, bool recursive) = 0;
  virtual bool IsInputEnabled() const = 0;
  // Colour multiplier, for this widget alone or its whole subtree.
  virtual void SetTint(double r, double g, double b, double a, bool recursive) = 0;

  // Shows a localised resource key ("" clears it).
  virtual void ShowKey(std::string_view key) = 0;
  // Shows a text as it is, not as a key.
  virtual void ShowPlainText(std::string_view text) = 0;
  virtual void SetTextColor(double r, double g, double b) = 0;

  // Plays a clip; with restart false a running clip of that name is left alone.
  virtual void PlayClip(std::string_view clip, bool loop, bool restart) = 0;
  // Called whenever a clip played on this widget ends; replaces an earlier one.
  virtual void SetClipEndCallback(ClipEndCallback callback) = 0;

  // Posts a control message to the behaviours that take this control's input.
  virtual void PostMessage(std::string_view message, double p0, double p1) = 0;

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
  // The callback heard when a clip played on this widget, or on an ancestor
  // whose clip drives it, ends; replaces an earlier one.
  void OnClipEnd(ClipEndCallback callback) { SetClipEndCallback(std::move(callback)); }
  void ClearClipEnd() { SetClipEndCallback({}); }
};

// A page: the root widget of one layout.
class Page : public Widget {
 public:
  virtual bool IsOpen() const = 0;
  // Switches the page's per-frame Update on or off (on when built).
  virtual void EnableFrameUpdates(bool on) = 0;
  virtual bool FrameUpdatesEnabled() const = 0;
};

// The host's page manager.
class PageManager {
 public:
  virtual ~PageManager() = default;
  // The store-channel name and the language of this build.
  virtual std::string CurrentChannel() const = 0;
  virtual std::string CurrentLanguage() const = 0;

  // The page of that name, the same object on every call, open or not.
  virtual Page* FindPage(std::string_view name) = 0;
  virtual void OpenAsWindow(Page& page) = 0;
  virtual void OpenAsDialog(Page& page) = 0;
  virtual void ClosePage(Page& page) = 0;

  // Gives a text key a fixed text for the current language.
  virtual void DefineTextKey(std::string_view key, std::string_view text) = 0;
  // True when the native side has supplied that resource key.
  virtual bool HasResourceKey(std::string_view key) const = 0;

  // The root control "Desktop" posts a message to every open page that listens.
  virtual void PostRootMessage(std::string_view message, double p0, double p1) = 0;
};

}  // namespace racecore
