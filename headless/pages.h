#pragma once
// Headless pages and widgets, built from the layouts in assets/ui/.
// Open pages stack in the order they were opened, and opening one closes no
// other; activation runs inside open;
// messages go to the behaviours that take the sender's input; touches and
// keys are routed through the stack of open pages; clips advance with frames
// and call back when they end.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless/journal.h"
#include "host/behaviour.h"
#include "host/page_manager.h"

namespace racecore::headless {

class HeadlessPage;
class HeadlessPageManager;

// A message a control of the playing widget's subtree posts when a clip
// reaches a time (seconds from its start).
struct ClipEvent {
  double at = 0;
  // The posting control: a descendant of the clip's widget by name, or the
  // widget itself when empty.
  std::string control;
  std::string message;
};

// A clip a widget can play, with its length in seconds, the descendants it
// drives (their end callbacks hear its end too) and its events by time.
struct ClipDecl {
  std::string name;
  double length = 1.0;
  std::vector<std::string> drives;
  std::vector<ClipEvent> events;
};

// A widget of a headless page. The page owns every widget made for it, so a
// detached widget lives on with its page.
class HeadlessWidget : public virtual Widget {
 public:
  HeadlessWidget(HeadlessPage& page, HeadlessWidget* parent, std::string name, std::string kind);
  ~HeadlessWidget() override = default;
  HeadlessWidget(const HeadlessWidget&) = delete;
  HeadlessWidget& operator=(const HeadlessWidget&) = delete;

  int WidgetId() const override { return m_id; }
  const std::string& WidgetName() const override { return m_name; }
  Widget* WidgetParent() override { return m_parent; }
  int ChildCount() const override { return static_cast<int>(m_children.size()); }
  Widget* ChildAt(int index) override;
  Widget* FindChild(std::string_view name) override;
  bool AttachChild(Widget& child) override;
  bool DetachChild(Widget& child) override;
  void DetachAllChildren() override;
  void DetachSelf() override;
  void LowerToBottom() override;
  void RaiseToTop() override;
  Widget* CloneInto(Widget& parent) override;
  WidgetBehaviour* GetBehaviour() override { return m_behaviour.get(); }
  Page& OwnerPage() override;

  bool IsShown() const override { return m_shown; }
  void SetShown(bool shown) override;
  void EnableInput(bool on, bool recursive) override;
  bool IsInputEnabled() const override { return m_inputEnabled; }

  void CaptureTouch(int id) override;
  void ReleaseTouch(int id) override;
  void CapturePointer() override;
  void ReleasePointer() override;
  bool ContainsPoint(double x, double y) const override;
  void InjectEvent(Widget& target, int kind, int code, int id, double x, double y) override;

  void PostMessage(std::string_view message, double p0, double p1) override;
  void SetMessageOwner(Widget* owner) override;
  void Subscribe(std::string_view sender, SubscribedMethod method) override;
  int SendToWidget(Widget& target, std::string_view message, const Value& p0, const Value& p1) override;

  Size2 Extent() const override;
  Size2 LayoutExtent() const override { return m_extent; }
  void SetLayoutExtent(double width, double height) override;
  Point2 ScreenPosition() const override;
  Point2 LayoutPosition() const override { return m_position; }
  void SetLayoutPosition(double x, double y) override;
  void SetPlacement(double x, double depth, double y) override;
  Point2 ScrollOffset() const override { return m_scroll; }
  void SetScrollOffset(double x, double y) override;
  void SetScrollRange(double from, double to) override;
  void RecomputeLayout() override { ++m_recomputes; }

  void SetTint(double r, double g, double b, double a, bool recursive) override;
  void SetSkinMaterial(std::string_view material) override { m_skin = std::string(material); }
  void ShowKey(std::string_view key) override;
  void ShowPlainText(std::string_view text) override;
  void SetTextColor(double r, double g, double b) override { m_textColor = {r, g, b}; }
  void SetTextOutline(double width) override { m_textStyle.outline = width; }
  void SetTextGradient(std::uint32_t top, std::uint32_t bottom) override;
  void SetTextSize(double points) override { m_textStyle.size = points; }
  // 10 layout units a character at the layout width, 20 a line.
  double WrapText() override;

  void PlayClip(std::string_view clip, bool loop, bool restart) override;
  void SeekClip(double relativeTime, bool recursive) override;
  void PlayClipTo(double relativeTime, bool recursive) override;
  void PauseClip(bool paused, bool recursive) override;
  void SetClipEndCallback(ClipEndCallback callback) override { m_clipEnd = std::move(callback); }

  std::optional<std::string> GetProperty(std::string_view key) const override;
  void ShowUtf8Text(std::string_view text) override;
  void ChangeTextStyleFlags(unsigned clear, unsigned set) override { m_styleFlags = (m_styleFlags & ~clear) | set; }
  void ShowNewKey(std::string_view name) override { m_newKey = std::string(name); }
  void ShowEffect(std::string_view path) override { m_effect = std::string(path); }
  void AppendPlainText(std::string_view text) override { m_text += text; }
  void SetEffectLoopCount(int loops) override { m_effectLoops = loops; }
  void RestartEffect() override { ++m_effectRuns; }

  // --- Headless side ---
  // Text looks as the system last set them; size 0 until one is set.
  struct TextStyle {
    double outline = 0;
    std::uint32_t top = 0xffffffff;
    std::uint32_t bottom = 0xffffffff;
    double size = 0;
  };

  const std::string& Kind() const { return m_kind; }
  HeadlessWidget* Parent() const { return m_parent; }
  HeadlessPage& Owner() { return *m_page; }
  const std::vector<HeadlessWidget*>& Children() const { return m_children; }
  // Makes a widget of this page and appends it to the children.
  HeadlessWidget& AddChild(std::string name, std::string kind);
  // Depth-first search of the subtree below this widget, without creating.
  HeadlessWidget* Find(std::string_view name);
  void SetProperty(std::string key, std::string value) { m_properties[std::move(key)] = std::move(value); }
  void DeclareClip(ClipDecl clip) { m_clips.push_back(std::move(clip)); }
  std::vector<ClipDecl>& DeclaredClips() { return m_clips; }
  void SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour);
  // Names of the clips running now.
  std::vector<std::string> RunningClips() const;
  // Where the running clip of that name is held (SeekClip), and whether it is paused.
  std::optional<double> ClipSeek(std::string_view clip) const;
  bool ClipPaused(std::string_view clip) const;
  // Looks, as the system last set them.
  const std::array<double, 4>& Tint() const { return m_tint; }
  const std::string& Key() const { return m_key; }
  const std::string& PlainText() const { return m_text; }
  // What was shown last: a plain or UTF-8 text, or a key.
  const std::string& LastText() const { return m_lastText; }
  const std::array<double, 3>& TextColor() const { return m_textColor; }
  const TextStyle& GetTextStyle() const { return m_textStyle; }
  const std::string& SkinMaterial() const { return m_skin; }
  std::pair<double, double> ScrollRange() const { return m_scrollRange; }
  int RecomputeCount() const { return m_recomputes; }
  double Depth() const { return m_depth; }
  const std::string& Utf8Text() const { return m_utf8Text; }
  unsigned TextStyleFlags() const { return m_styleFlags; }
  const std::string& NewKey() const { return m_newKey; }
  const std::string& Effect() const { return m_effect; }
  // The effect's repeat count and how often it was started afresh.
  int EffectLoopCount() const { return m_effectLoops; }
  int EffectRuns() const { return m_effectRuns; }
  // Shown, and every ancestor shown too.
  bool IsVisible() const;
  // Attached to its page's root through every ancestor.
  bool IsAttached() const;
  // The page at the top of its chain of parents: its own page, or the page
  // its page root is attached into.
  HeadlessPage& HostPage();
  // The root widget of its page.
  bool IsPageRoot() const;
  // The page's layout-to-screen scale.
  double Scale() const;
  // This widget or one of its ancestors is `other`.
  bool IsWithin(const HeadlessWidget& other) const;

  // Pre-order walk over this widget and its subtree.
  // By index: a call may add children (a control created on first lookup).
  template <class Fn>
  void Walk(Fn&& fn) {
    fn(*this);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->Walk(fn);
  }

 private:
  friend class HeadlessPageManager;
  friend class HeadlessPage;
  struct RunningClip {
    std::string name;
    double elapsed = 0;
    double length = 1;
    bool loop = false;
    bool paused = false;
    std::optional<double> seek;
    // The first of the clip's events not posted yet.
    std::size_t nextEvent = 0;
    // Where PlayClipTo holds it once it gets there.
    std::optional<double> stopAt;
  };
  struct Subscription {
    std::string sender;
    SubscribedMethod method;
  };
  double ClipLength(std::string_view clip) const;
  const ClipDecl* FindClip(std::string_view clip) const;
  HeadlessPageManager& Manager() const;
  // Copies this widget's own data (not children, behaviour or id) into a fresh one.
  void CopyLooksInto(HeadlessWidget& copy) const;

  // The page that owns this widget; a control attached into another page moves there.
  HeadlessPage* m_page;
  HeadlessWidget* m_parent;
  int m_id = 0;
  std::string m_name;
  std::string m_kind;
  bool m_shown = true;
  bool m_inputEnabled = true;
  Point2 m_position;
  Size2 m_extent;
  Point2 m_scroll;
  std::pair<double, double> m_scrollRange{0, 0};
  double m_depth = 0;
  int m_recomputes = 0;
  std::array<double, 4> m_tint{1, 1, 1, 1};
  std::string m_key;
  std::string m_text;
  std::string m_lastText;
  bool m_lastIsKey = false;
  std::array<double, 3> m_textColor{1, 1, 1};
  TextStyle m_textStyle;
  std::string m_skin;
  std::string m_utf8Text;
  unsigned m_styleFlags = 0;
  std::string m_newKey;
  std::string m_effect;
  int m_effectLoops = 0;
  int m_effectRuns = 0;
  std::map<std::string, std::string, std::less<>> m_properties;
  std::vector<ClipDecl> m_clips;
  std::vector<RunningClip> m_running;
  ClipEndCallback m_clipEnd;
  HeadlessWidget* m_messageOwner = nullptr;
  std::vector<Subscription> m_subscriptions;
  std::unique_ptr<WidgetBehaviour> m_behaviour;
  std::vector<HeadlessWidget*> m_children;
};

// A page: the root widget of one layout, owning every widget made for it.
class HeadlessPage : public Page, public HeadlessWidget {
 public:
  HeadlessPage(HeadlessPageManager& manager, std::string name);

  bool IsOpen() const override { return m_open; }
  void EnableFrameUpdates(bool on) override { m_frameUpdates = on; }
  bool FrameUpdatesEnabled() const override { return m_frameUpdates; }

  // --- Headless side ---
  HeadlessWidget& Root() { return *this; }
  HeadlessPageManager& Manager() { return m_manager; }
  // The layout-to-screen scale of this page, 1 unless a test sets another.
  double PageScale() const { return m_scale; }
  void SetScale(double scale);
  // A widget made for this page, not yet attached anywhere.
  HeadlessWidget& MakeWidget(std::string name, std::string kind);
  bool IsDialog() const { return m_dialog; }
  // Takes a subtree of another page over: it is this page's from now on.
  void TakeOver(HeadlessWidget& subtree);
  // Attached into a control of an open page and visible there.
  bool IsShownInOpenPage();

 private:
  friend class HeadlessPageManager;
  HeadlessPageManager& m_manager;
  std::vector<std::unique_ptr<HeadlessWidget>> m_widgets;
  double m_scale = 1;
  bool m_open = false;
  bool m_dialog = false;
  bool m_frameUpdates = true;
};

class HeadlessPageManager : public PageManager {
 public:
  HeadlessPageManager(Journal& journal, std::string channel, std::string language);

  std::string CurrentChannel() const override { return m_channel; }
  std::string CurrentLanguage() const override { return m_language; }
  LayoutSize LayoutResolution() const override { return m_resolution; }
  Page* FindPage(std::string_view name) override;
  void OpenAsWindow(Page& page) override;
  void OpenAsDialog(Page& page) override;
  void ClosePage(Page& page) override;
  Widget* WidgetById(double id) override;
  void DropAllCaptures() override;
  // 27 is the cancel key; every other code is just a key.
  GameKey MapGameKey(int key) const override { return key == 27 ? GameKey::Cancel : GameKey::Other; }
  void DefineTextKey(std::string_view key, std::string_view text) override;
  bool HasResourceKey(std::string_view key) const override;
  void PostRootMessage(std::string_view message, double p0, double p1) override;

  // --- Headless side ---
  // Reads every layout file (*.xml) of a folder, in name order, and builds its
  // pages; answers false when the folder can't be read. Bad files are logged.
  bool LoadLayouts(const std::filesystem::path& folder);
  // Widgets nest at most this deep in a layout; a deeper one is refused.
  static constexpr std::size_t kMaxLayoutDepth = 64;
  // Builds one page from layout text; answers false (logged) when it is not a
  // layout, names a page already built or nests too deep.
  bool LoadLayoutText(std::string_view xml, std::string_view origin);
  HeadlessPage& AddPage(std::string name);
  // Binds every page and control to its behaviour and runs Init and
  // EventInit once on each, controls before their page.
  void BindAndInit(const BehaviourRegistry& registry);

  // Each frame: Update of open pages and their shown controls, then clips.
  void Update(double duration);

  // --- Touches and keys, as the device delivers them ---
  // A touch going down, moving, lifting at a screen point (y up). Touches
  // with coordinates that are not finite are dropped with one log line.
  void TouchBegin(int id, double x, double y);
  void TouchMove(int id, double x, double y);
  void TouchEnd(int id, double x, double y);
  // A key pressed and released: the topmost open page first (a dialog
  // answers every key), within a page its behaviour, then its controls in
  // tree order, until one answers 1.
  void KeyDown(int key);
  void KeyUp(int key);
  // Every page takes this layout-to-screen scale.
  void SetAllScales(double scale);
  // The screen changed size: EventSizeChanged to each open page, bottom to
  // top, its page behaviour, then its controls in tree order.
  void SizeChanged();
  // The widget a touch-down at that point reaches, or null.
  HeadlessWidget* HitTest(double x, double y);
  // Who holds the capture of a touch id, and the pointer capture; null when none.
  HeadlessWidget* TouchHolder(int id) const;
  HeadlessWidget* PointerHolder() const { return m_pointerHolder; }

  void SetLayoutResolution(LayoutSize size) { m_resolution = size; }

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

  // Hears every page opened (re-opened too) and closed, and every control's
  // message as it is routed: the event graphs' page triggers.
  enum class PageEventKind { Opened, Closed, Message };
  using PageObserver = std::function<void(PageEventKind kind, std::string_view page, std::string_view control,
                                          std::string_view message)>;
  void SetObserver(PageObserver observer) { m_observer = std::move(observer); }

  // Called by widgets.
  void Route(HeadlessWidget& sender, std::string_view message, double p0, double p1);
  Widget* MissingControl(HeadlessWidget& under, std::string_view name);
  void Diagnose(std::string line) { m_journal.Add("log", std::move(line)); }
  Journal& GetJournal() { return m_journal; }
  int Register(HeadlessWidget& widget);
  void SetTouchCapture(int id, HeadlessWidget& holder);
  void ReleaseTouchCapture(int id, HeadlessWidget& holder);
  void SetPointerCapture(HeadlessWidget* holder);
  // Drops the captures held inside a subtree, each holder told once.
  void DropCapturesWithin(HeadlessWidget& subtree);
  // Delivers a touch event (code kEventTouchBegin..End) to the first
  // behaviour from `from` upwards that defines it and answers 1; that widget,
  // or null.
  HeadlessWidget* DeliverTouch(HeadlessWidget& from, int code, int id, double x, double y);
  // A subtree was attached: activated at once when its page is open, unless
  // that page's activation pass still reaches it.
  void Attached(HeadlessWidget& subtree);
  // Binds and initialises the behaviours of a fresh subtree (a clone).
  void BindSubtree(HeadlessWidget& subtree);

 private:
  struct TouchRecord {
    int id = 0;
    HeadlessWidget* taker = nullptr;
    HeadlessWidget* holder = nullptr;
  };
  void InitSubtree(HeadlessWidget& widget);
  void Activate(HeadlessPage& page);
  void Deactivate(HeadlessPage& page);
  void Open(HeadlessPage& page, bool asWindow);
  void AdvanceClips(double duration);
  TouchRecord* Record(int id);
  TouchRecord& RecordFor(int id);
  void Touch(int code, int id, double x, double y);
  void Key(bool down, int key);
  void TellReleased(HeadlessWidget& holder, std::vector<WidgetBehaviour*>& told);

  Journal& m_journal;
  PageObserver m_observer;
  // Reused every frame, so a frame allocates nothing once they have grown.
  std::vector<HeadlessPage*> m_frameStack;
  std::vector<HeadlessWidget*> m_frameControls;
  std::vector<std::pair<HeadlessWidget*, std::string>> m_endedClips;
  std::vector<std::pair<HeadlessWidget*, std::string>> m_clipEvents;
  std::vector<HeadlessWidget*> m_endHearers;
  std::string m_channel;
  std::string m_language;
  LayoutSize m_resolution{800, 480};
  std::map<std::string, std::unique_ptr<HeadlessPage>, std::less<>> m_pages;
  std::vector<HeadlessPage*> m_stack;
  std::map<std::string, std::string, std::less<>> m_textKeys;
  std::vector<std::string> m_errors;
  std::vector<HeadlessWidget*> m_byId{nullptr};
  std::vector<TouchRecord> m_touches;
  HeadlessWidget* m_pointerHolder = nullptr;
  // The page whose activation pass runs, and the widgets whose children it has read.
  HeadlessPage* m_activating = nullptr;
  std::vector<HeadlessWidget*> m_childrenRead;
  const BehaviourRegistry* m_registry = nullptr;
  bool m_strict = false;
};

}  // namespace racecore::headless
