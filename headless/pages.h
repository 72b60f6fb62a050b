#pragma once
// Headless pages and widgets, built from the layouts in assets/ui/.
// Open pages stack in the order they were opened, and opening one closes no
// other; activation runs inside open;
// messages go to the behaviours that take the sender's input; clips advance
// with frames and call back when they end.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/journal.h"
#include "host/behaviour.h"
#include "host/page_manager.h"

namespace racecore::headless {

class HeadlessPage;
class HeadlessPageManager;

// A clip a widget can play, with its length in seconds.
struct ClipSpec {
  std::string name;
  double length = 1.0;
};

class HeadlessWidget : public Widget {
 public:
  HeadlessWidget(HeadlessPage& page, HeadlessWidget* parent, std::string name, std::string kind);

  const std::string& Name() const override { return m_name; }
  Widget* FindChild(std::string_view name) override;
  WidgetBehaviour* GetBehaviour() override { return m_behaviour.get(); }
  Page& OwnerPage() override;
  bool IsShown() const override { return m_shown; }
  void SetShown(bool shown) override;
  void EnableInput(bool on, bool recursive) override;
  bool IsInputEnabled() const override { return m_inputEnabled; }
  void SetTint(double r, double g, double b, double a, bool recursive) override;
  void ShowKey(std::string_view key) override { m_key = std::string(key); }
  void ShowPlainText(std::string_view text) override { m_text = std::string(text); }
  void SetTextColor(double r, double g, double b) override { m_textColor = {r, g, b}; }
  void PlayClip(std::string_view clip, bool loop, bool restart) override;
  void SetClipEndCallback(ClipEndCallback callback) override { m_clipEnd = std::move(callback); }
  void PostMessage(std::string_view message, double p0, double p1) override;
  std::optional<std::string> GetProperty(std::string_view key) const override;
  void ShowUtf8Text(std::string_view text) override { m_utf8Text = std::string(text); }
  void ChangeTextStyleFlags(unsigned clear, unsigned set) override { m_styleFlags = (m_styleFlags & ~clear) | set; }
  void ShowNewKey(std::string_view name) override { m_newKey = std::string(name); }
  void ShowEffect(std::string_view path) override { m_effect = std::string(path); }

  // --- Headless side ---
  const std::string& Kind() const { return m_kind; }
  HeadlessWidget* Parent() const { return m_parent; }
  const std::vector<std::unique_ptr<HeadlessWidget>>& Children() const { return m_children; }
  HeadlessWidget& AddChild(std::string name, std::string kind);
  // Depth-first search of the subtree below this widget, without creating.
  HeadlessWidget* Find(std::string_view name);
  void SetProperty(std::string key, std::string value) { m_properties[std::move(key)] = std::move(value); }
  void DeclareClip(ClipSpec clip) { m_clips.push_back(std::move(clip)); }
  void SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour);
  // Names of the clips running now.
  std::vector<std::string> RunningClips() const;
  // Looks, as the system last set them.
  const std::array<double, 4>& Tint() const { return m_tint; }
  const std::string& Key() const { return m_key; }
  const std::string& PlainText() const { return m_text; }
  const std::array<double, 3>& TextColor() const { return m_textColor; }
  const std::string& Utf8Text() const { return m_utf8Text; }
  unsigned TextStyleFlags() const { return m_styleFlags; }
  const std::string& NewKey() const { return m_newKey; }
  const std::string& Effect() const { return m_effect; }
  // Shown, and every ancestor shown too.
  bool IsVisible() const;

  // Pre-order walk over this widget and its subtree.
  // By index: a call may add children (a control created on first lookup).
  template <class Fn>
  void Walk(Fn&& fn) {
    fn(*this);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->Walk(fn);
  }

 private:
  friend class HeadlessPageManager;
  struct RunningClip {
    std::string name;
    double elapsed = 0;
    double length = 1;
    bool loop = false;
  };
  double ClipLength(std::string_view clip) const;

  HeadlessPage& m_page;
  HeadlessWidget* m_parent;
  std::string m_name;
  std::string m_kind;
  bool m_shown = true;
  bool m_inputEnabled = true;
  std::array<double, 4> m_tint{1, 1, 1, 1};
  std::string m_key;
  std::string m_text;
  std::array<double, 3> m_textColor{1, 1, 1};
  std::string m_utf8Text;
  unsigned m_styleFlags = 0;
  std::string m_newKey;
  std::string m_effect;
  std::map<std::string, std::string, std::less<>> m_properties;
  std::vector<ClipSpec> m_clips;
  std::vector<RunningClip> m_running;
  ClipEndCallback m_clipEnd;
  std::unique_ptr<WidgetBehaviour> m_behaviour;
  std::vector<std::unique_ptr<HeadlessWidget>> m_children;
};

class HeadlessPage : public Page {
 public:
  HeadlessPage(HeadlessPageManager& manager, std::string name);

  const std::string& Name() const override { return m_root.Name(); }
  Widget* FindChild(std::string_view name) override;
  WidgetBehaviour* GetBehaviour() override { return m_behaviour.get(); }
  Page& OwnerPage() override { return *this; }
  bool IsShown() const override { return m_root.IsShown(); }
  void SetShown(bool shown) override { m_root.SetShown(shown); }
  void EnableInput(bool on, bool recursive) override { m_root.EnableInput(on, recursive); }
  bool IsInputEnabled() const override { return m_root.IsInputEnabled(); }
  void SetTint(double r, double g, double b, double a, bool recursive) override {
    m_root.SetTint(r, g, b, a, recursive);
  }
  void ShowKey(std::string_view key) override { m_root.ShowKey(key); }
  void ShowPlainText(std::string_view text) override { m_root.ShowPlainText(text); }
  void SetTextColor(double r, double g, double b) override { m_root.SetTextColor(r, g, b); }
  void PlayClip(std::string_view clip, bool loop, bool restart) override { m_root.PlayClip(clip, loop, restart); }
  void SetClipEndCallback(ClipEndCallback callback) override { m_root.SetClipEndCallback(std::move(callback)); }
  void PostMessage(std::string_view message, double p0, double p1) override { m_root.PostMessage(message, p0, p1); }
  std::optional<std::string> GetProperty(std::string_view key) const override { return m_root.GetProperty(key); }
  void ShowUtf8Text(std::string_view text) override { m_root.ShowUtf8Text(text); }
  void ChangeTextStyleFlags(unsigned clear, unsigned set) override { m_root.ChangeTextStyleFlags(clear, set); }
  void ShowNewKey(std::string_view name) override { m_root.ShowNewKey(name); }
  void ShowEffect(std::string_view path) override { m_root.ShowEffect(path); }
  bool IsOpen() const override { return m_open; }
  void EnableFrameUpdates(bool on) override { m_frameUpdates = on; }
  bool FrameUpdatesEnabled() const override { return m_frameUpdates; }

  // --- Headless side ---
  HeadlessWidget& Root() { return m_root; }
  HeadlessPageManager& Manager() { return m_manager; }
  void SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour);

 private:
  friend class HeadlessPageManager;
  HeadlessPageManager& m_manager;
  HeadlessWidget m_root;
  std::unique_ptr<WidgetBehaviour> m_behaviour;
  bool m_open = false;
  bool m_frameUpdates = true;
};

class HeadlessPageManager : public PageManager {
 public:
  HeadlessPageManager(Journal& journal, std::string channel, std::string language);

  std::string CurrentChannel() const override { return m_channel; }
  std::string CurrentLanguage() const override { return m_language; }
  Page* FindPage(std::string_view name) override;
  void OpenAsWindow(Page& page) override;
  void OpenAsDialog(Page& page) override;
  void ClosePage(Page& page) override;
  void DefineTextKey(std::string_view key, std::string_view text) override;
  bool HasResourceKey(std::string_view key) const override;
  void PostRootMessage(std::string_view message, double p0, double p1) override;

  // --- Headless side ---
  // Reads every layout file (*.xml) of a folder, in name order, and builds its
  // pages; answers false when the folder can't be read. Bad files are logged.
  bool LoadLayouts(const std::filesystem::path& folder);
  // Builds one page from layout text; answers false (logged) when it is not a layout.
  bool LoadLayoutText(std::string_view xml, std::string_view origin);
  HeadlessPage& AddPage(std::string name);
  // Binds every page and control to its behaviour and runs Init and
  // EventInit once on each, controls before their page.
  void BindAndInit(const BehaviourRegistry& registry);

  // Each frame: Update of open pages and their shown controls, then clips.
  void Update(double duration);

  // Open pages, bottom to top: in the order they were opened, a re-opened
  // page moved to the top. Windows and dialogs share the one stack.
  std::vector<HeadlessPage*> OpenPages() const { return m_stack; }
  HeadlessPage* GetPage(std::string_view name);
  const std::map<std::string, std::string, std::less<>>& TextKeys() const { return m_textKeys; }
  // A resource key that the native side supplies (as a defined text key does).
  void SupplyResourceKey(std::string key) { m_textKeys.emplace(std::move(key), std::string()); }

  // Strict mode: a control name that no layout declares is an error, not a
  // control created on first lookup.
  void SetStrict(bool strict) { m_strict = strict; }
  const std::vector<std::string>& Errors() const { return m_errors; }

  // Called by widgets.
  void Route(HeadlessWidget& sender, std::string_view message, double p0, double p1);
  Widget* MissingControl(HeadlessWidget& under, std::string_view name);
  void Diagnose(std::string line) { m_journal.Add("log", std::move(line)); }
  Journal& GetJournal() { return m_journal; }

 private:
  void InitSubtree(HeadlessWidget& widget);
  void Activate(HeadlessPage& page);
  void Deactivate(HeadlessPage& page);
  void Open(HeadlessPage& page, bool asWindow);
  void AdvanceClips(double duration);

  Journal& m_journal;
  // Reused every frame, so a frame allocates nothing once they have grown.
  std::vector<HeadlessPage*> m_frameStack;
  std::vector<HeadlessWidget*> m_frameControls;
  std::vector<std::pair<HeadlessWidget*, std::string>> m_endedClips;
  std::string m_channel;
  std::string m_language;
  std::map<std::string, std::unique_ptr<HeadlessPage>, std::less<>> m_pages;
  std::vector<HeadlessPage*> m_stack;
  std::map<std::string, std::string, std::less<>> m_textKeys;
  std::vector<std::string> m_errors;
  bool m_strict = false;
};

}  // namespace racecore::headless
