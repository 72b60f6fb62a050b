/*
 * Keeps interface pages and their widgets as trees in memory, with no drawing, and drives the
 * behaviours bound to them with touches, keys, frame time and messages. Layout XML builds the
 * pages, BindAndInit then gives widgets their behaviours, and opening a page puts it on a stack
 * that hit tests, keys, messages and updates read. Pages own the widgets through unique_ptr, while
 * parents, children, ids and captures are raw pointers, so detaching or moving a widget does not
 * free it. Behaviours may open, close or re-attach things from inside a callback, which is why
 * many loops run over copies. Refused input is reported through Diagnose and leaves the former
 * state in place.
 */
#include "headless/pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace racecore::headless {

// --- HeadlessWidget ---

HeadlessWidget::HeadlessWidget(HeadlessPage& page, HeadlessWidget* parent, std::string name, std::string kind)
    : m_page(&page), m_parent(parent), m_name(std::move(name)), m_kind(std::move(kind)) {}

Page& HeadlessWidget::OwnerPage() { return *m_page; }

HeadlessPageManager& HeadlessWidget::Manager() const { return m_page->Manager(); }

Widget* HeadlessWidget::ChildAt(int index) {
  // The sign is tested before the cast, since -1 turned into std::size_t would become a huge
  // index.
  if (index < 0 || index >= ChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

// Searches depth first in child order and does not test the widget itself. With duplicate names
// the first in that order wins: a match deep inside the first child is found before a direct
// second child of the same name.
HeadlessWidget* HeadlessWidget::Find(std::string_view name) {
  for (HeadlessWidget* child : m_children) {
    if (child->m_name == name) return child;
    if (HeadlessWidget* found = child->Find(name)) return found;
  }
  return nullptr;
}

// A failed lookup may change the tree: outside strict mode MissingControl creates the control
// under this widget, and the next lookup of that name finds it. Callers that just want to test for
// a name use Find.
Widget* HeadlessWidget::FindChild(std::string_view name) {
  if (HeadlessWidget* found = Find(name)) return found;
  return Manager().MissingControl(*this, name);
}

// The page creates and owns the child and gives it its id; this widget just links it as the last
// child. Nothing is bound, initialised or activated here, unlike in CloneInto.
HeadlessWidget& HeadlessWidget::AddChild(std::string name, std::string kind) {
  HeadlessWidget& child = m_page->MakeWidget(std::move(name), std::move(kind));
  child.m_parent = this;
  m_children.push_back(&child);
  return child;
}

// A widget counts as within itself. AttachChild relies on that to refuse attaching a widget to
// itself as well as to one of its descendants.
bool HeadlessWidget::IsWithin(const HeadlessWidget& other) const {
  for (const HeadlessWidget* w = this; w != nullptr; w = w->m_parent) {
    if (w == &other) return true;
  }
  return false;
}

// A detached widget keeps its page pointer, so the climb is what tells whether it still stands in
// the page's tree.
bool HeadlessWidget::IsAttached() const {
  // Up to its own page's root: that root may itself stand inside a control
  // of another page.
  for (const HeadlessWidget* w = this; w != nullptr; w = w->m_parent) {
    if (w == static_cast<const HeadlessWidget*>(m_page)) return true;
  }
  return false;
}

// Differs from OwnerPage when a page root stands inside another page: for a button of page B whose
// root is attached in page A, the owner is B and the host is A. The top of a detached subtree of
// plain widgets is no page, and then the widget's own page is the answer.
HeadlessPage& HeadlessWidget::HostPage() {
  HeadlessWidget* top = this;
  while (top->m_parent != nullptr) top = top->m_parent;
  if (auto* page = dynamic_cast<HeadlessPage*>(top)) return *page;
  return *m_page;
}

// A page is its own root widget and its m_page points to itself, so comparing addresses is enough.
bool HeadlessWidget::IsPageRoot() const { return this == static_cast<const HeadlessWidget*>(m_page); }

// The three text setters each keep their own field, while m_lastText and m_lastIsKey remember
// which of them ran last. WrapText measures that last one alone.
void HeadlessWidget::ShowKey(std::string_view key) {
  m_key = std::string(key);
  m_lastText = m_key;
  m_lastIsKey = true;
}

void HeadlessWidget::ShowPlainText(std::string_view text) {
  m_text = std::string(text);
  m_lastText = m_text;
  m_lastIsKey = false;
}

void HeadlessWidget::ShowUtf8Text(std::string_view text) {
  m_utf8Text = std::string(text);
  m_lastText = m_utf8Text;
  m_lastIsKey = false;
}

// Estimates the height of the wrapped text with fixed cells of 10 by 20 layout units, without
// regard to word boundaries. At width 95 a line holds 9 characters, so 20 characters need (20 + 8)
// / 9 = 3 lines, which gives 60.
double HeadlessWidget::WrapText() {
  constexpr double kCharWidth = 10;
  constexpr double kLineHeight = 20;
  std::string_view text = m_lastText;
  if (m_lastIsKey) {
    // A key reads as its text when the table defines one, else as its name.
    const auto& keys = Manager().TextKeys();
    const auto it = keys.find(m_lastText);
    if (it != keys.end() && !it->second.empty()) text = it->second;
  }
  std::size_t characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A two-byte
  // letter therefore counts once.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (characters == 0) return 0;
  // At least one character fits on a line, so a width below 10 does not lead to a division by zero
  // further down.
  const std::size_t perLine =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(std::max(0.0, m_extent.width) / kCharWidth)));
  return static_cast<double>((characters + perLine - 1) / perLine) * kLineHeight;
}

// The refusals come before the first change to the tree, so after a false result the child still
// stands where it was. An accepted child leaves its old parent first, which keeps it from being
// listed under two parents.
bool HeadlessWidget::AttachChild(Widget& child) {
  auto* own = dynamic_cast<HeadlessWidget*>(&child);
  const std::string where = m_page->WidgetName() + "." + m_name;
  if (own == nullptr) {
    Manager().Diagnose("attach: " + child.WidgetName() + " is not a control, not attached to " + where);
    return false;
  }
  // Attaching an ancestor below its own descendant would close a loop, and the climbs through
  // m_parent would then not end.
  if (IsWithin(*own)) {
    Manager().Diagnose("attach: " + own->m_name + " is " + where + " or one of its ancestors, not attached");
    return false;
  }
  if (auto* page = dynamic_cast<HeadlessPage*>(own)) {
    // A page root stands in the control as a child, its widgets still its
    // own page's; an open page is on the screen already and stays where it is.
    if (page->IsOpen()) {
      Manager().Diagnose("attach: page " + page->WidgetName() + " is open, not attached to " + where);
      return false;
    }
    if (own->m_parent != nullptr) std::erase(own->m_parent->m_children, own);
    own->m_parent = this;
    m_children.push_back(own);
    Manager().Attached(*own);
    return true;
  }
  // A control of another page moves over with its subtree: from now on it
  // belongs to this page (its messages, updates, clips and activations).
  if (own->m_page != m_page) m_page->TakeOver(*own);
  // This also covers a child that already stands here: it is taken out and added again at the end,
  // which raises it above its siblings.
  if (own->m_parent != nullptr) std::erase(own->m_parent->m_children, own);
  own->m_parent = this;
  m_children.push_back(own);
  // Comes last because Attached finds the host page and the visibility through the new parent
  // link.
  Manager().Attached(*own);
  return true;
}

// Takes direct children only. Captures are dropped while the parent link still stands, because
// TellReleased may have to climb from a plain holder to a behaviour above this widget. The page
// goes on owning the child, so it can be attached again.
bool HeadlessWidget::DetachChild(Widget& child) {
  auto* own = dynamic_cast<HeadlessWidget*>(&child);
  if (own == nullptr || own->m_parent != this) return false;
  Manager().DropCapturesWithin(*own);
  std::erase(m_children, own);
  own->m_parent = nullptr;
  return true;
}

void HeadlessWidget::DetachAllChildren() {
  // A copy: a released control's handler may change the children.
  const std::vector<HeadlessWidget*> children = m_children;
  // A child that an earlier handler has already moved elsewhere fails the parent test in
  // DetachChild and is left alone.
  for (HeadlessWidget* child : children) DetachChild(*child);
}

void HeadlessWidget::DetachSelf() {
  if (m_parent != nullptr) m_parent->DetachChild(*this);
}

// Child order is stacking order: TopAt tries the list from the back, so the first child lies
// beneath its siblings.
void HeadlessWidget::LowerToBottom() {
  if (m_parent == nullptr) return;
  auto& siblings = m_parent->m_children;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
}

void HeadlessWidget::RaiseToTop() {
  if (m_parent == nullptr) return;
  auto& siblings = m_parent->m_children;
  std::erase(siblings, this);
  siblings.push_back(this);
}

// Copies looks, texts, properties and declared clips. Running clips, subscriptions, the message
// owner, the clip-end callback and the behaviour itself stay with the original. The copy gets a
// fresh behaviour through its copied "behaviour" property when BindSubtree runs. A new field that
// belongs to a widget's looks has to be added here, or clones will lack it.
void HeadlessWidget::CopyLooksInto(HeadlessWidget& copy) const {
  copy.m_shown = m_shown;
  copy.m_inputEnabled = m_inputEnabled;
  copy.m_position = m_position;
  copy.m_extent = m_extent;
  copy.m_scroll = m_scroll;
  copy.m_scrollRange = m_scrollRange;
  copy.m_depth = m_depth;
  copy.m_tint = m_tint;
  copy.m_key = m_key;
  copy.m_text = m_text;
  copy.m_textColor = m_textColor;
  copy.m_utf8Text = m_utf8Text;
  copy.m_styleFlags = m_styleFlags;
  copy.m_newKey = m_newKey;
  copy.m_effect = m_effect;
  copy.m_effectLoops = m_effectLoops;
  copy.m_textStyle = m_textStyle;
  copy.m_skin = m_skin;
  copy.m_properties = m_properties;
  copy.m_clips = m_clips;
}

// The copies are made by this widget's page and belong to it, so the target has to be a widget of
// the same page. Returns null when refused, with nothing created.
Widget* HeadlessWidget::CloneInto(Widget& parent) {
  auto* target = dynamic_cast<HeadlessWidget*>(&parent);
  if (target == nullptr || target->m_page != m_page) {
    Manager().Diagnose("clone: " + m_name + " can only be cloned into a widget of page " + m_page->WidgetName());
    return nullptr;
  }
  if (this == static_cast<HeadlessWidget*>(m_page)) {
    Manager().Diagnose("clone: page " + m_name + " cannot be cloned");
    return nullptr;
  }
  // Copy first, attach after: cloning into the template's own subtree must
  // not copy the copy.
  std::function<HeadlessWidget&(const HeadlessWidget&)> copyTree = [&](const HeadlessWidget& from) -> HeadlessWidget& {
    HeadlessWidget& copy = m_page->MakeWidget(from.m_name, from.m_kind);
    from.CopyLooksInto(copy);
    for (const HeadlessWidget* child : from.m_children) {
      HeadlessWidget& sub = copyTree(*child);
      sub.m_parent = &copy;
      copy.m_children.push_back(&sub);
    }
    return copy;
  };
  HeadlessWidget& copy = copyTree(*this);
  // The top of the copy is shown even when the template is hidden, while its descendants keep the
  // flags they were copied with.
  copy.m_shown = true;
  copy.m_parent = target;
  target->m_children.push_back(&copy);
  // Binding and initialising come before Attached, so a behaviour has had Init and EventInit
  // before it can get EventActive.
  Manager().BindSubtree(copy);
  Manager().Attached(copy);
  return &copy;
}

// A behaviour set earlier is destroyed here, and null just removes it. Bind is called at once,
// while Init is left to InitSubtree, so that a whole tree can be bound before anything in it is
// initialised.
void HeadlessWidget::SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour) {
  m_behaviour = std::move(behaviour);
  if (m_behaviour) m_behaviour->Bind(*this);
}

void HeadlessWidget::SetShown(bool shown) {
  // Setting the same state again sends no event, so EventShow and EventHide mark real changes of
  // this widget's own flag.
  if (m_shown == shown) return;
  // The flag changes before Attached is called, whose visibility test would otherwise turn the
  // newly shown page away.
  m_shown = shown;
  // A page root inside a control of an open page is activated each time it
  // is shown there.
  if (shown && IsPageRoot() && m_parent != nullptr) Manager().Attached(*this);
  if (!m_behaviour) return;
  if (shown) {
    m_behaviour->EventShow();
  } else {
    m_behaviour->EventHide();
  }
}

void HeadlessWidget::EnableInput(bool on, bool recursive) {
  if (!recursive) {
    m_inputEnabled = on;
    return;
  }
  Walk([&](HeadlessWidget& w) { w.m_inputEnabled = on; });
}

void HeadlessWidget::CaptureTouch(int id) { Manager().SetTouchCapture(id, *this); }

void HeadlessWidget::ReleaseTouch(int id) { Manager().ReleaseTouchCapture(id, *this); }

void HeadlessWidget::CapturePointer() { Manager().SetPointerCapture(this); }

// Lets go only if this widget is the holder, so a late release does not take the pointer from a
// widget that captured it in the meantime.
void HeadlessWidget::ReleasePointer() {
  if (Manager().PointerHolder() == this) Manager().SetPointerCapture(nullptr);
}

double HeadlessWidget::Scale() const { return m_page->PageScale(); }

Size2 HeadlessWidget::Extent() const {
  const double scale = Scale();
  return {m_extent.width * scale, m_extent.height * scale};
}

// Gives the widget's centre in pixels. Positions are layout units and get scaled, while an
// ancestor's scroll offset is already in pixels and is added as it is. At scale 2, position (10,
// 5) in a parent at (100, 50) scrolled by (0, -30) gives x = 20 + 200 = 220 and y = 10 + 100 - 30
// = 80. The widget's own scroll moves its content, not itself, so it is left out.
Point2 HeadlessWidget::ScreenPosition() const {
  const double scale = Scale();
  Point2 at{m_position.x * scale, m_position.y * scale};
  for (const HeadlessWidget* up = m_parent; up != nullptr; up = up->m_parent) {
    at.x += up->m_position.x * scale + up->m_scroll.x;
    at.y += up->m_position.y * scale + up->m_scroll.y;
  }
  return at;
}

// The position is the centre, so the test reaches half the extent to each side. A centre of (220,
// 80) with an extent of 40 by 20 covers x from 200 to 240 and y from 70 to 90, both ends included.
bool HeadlessWidget::ContainsPoint(double x, double y) const {
  if (!IsVisible() || !IsAttached()) return false;
  const Point2 centre = ScreenPosition();
  const Size2 extent = Extent();
  // A widget of no extent covers no point; edges belong to the widget.
  return extent.width > 0 && extent.height > 0 && std::abs(x - centre.x) <= extent.width / 2 &&
         std::abs(y - centre.y) <= extent.height / 2;
}

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

// A refused extent leaves the former one in place. Zero is accepted and makes the widget
// untouchable, since ContainsPoint asks for more than zero.
void HeadlessWidget::SetLayoutExtent(double width, double height) {
  if (!Finite(width, height) || width < 0 || height < 0) {
    Manager().Diagnose("widget " + m_name + ": extent " + NumberText(width) + " x " + NumberText(height) + " refused");
    return;
  }
  m_extent = {width, height};
}

void HeadlessWidget::SetLayoutPosition(double x, double y) {
  if (!Finite(x, y)) {
    Manager().Diagnose("widget " + m_name + ": position that is not a number refused");
    return;
  }
  m_position = {x, y};
}

// Position and depth are taken together or not at all, so one bad number does not leave the widget
// half placed.
void HeadlessWidget::SetPlacement(double x, double depth, double y) {
  if (!Finite(x, y) || !std::isfinite(depth)) {
    Manager().Diagnose("widget " + m_name + ": placement that is not a number refused");
    return;
  }
  m_position = {x, y};
  m_depth = depth;
}

void HeadlessWidget::SetScrollOffset(double x, double y) {
  if (!Finite(x, y)) {
    Manager().Diagnose("widget " + m_name + ": scroll offset that is not a number refused");
    return;
  }
  m_scroll = {x, y};
}

void HeadlessWidget::SetScrollRange(double from, double to) {
  if (!Finite(from, to)) {
    Manager().Diagnose("widget " + m_name + ": scroll range that is not a number refused");
    return;
  }
  m_scrollRange = {from, to};
}

// Hands a touch straight to the target's own behaviour. There is no hit test, no climb to its
// parents and no touch record, and the behaviour's answer is not used, so an injected begin does
// not make the target the taker of later moves.
void HeadlessWidget::InjectEvent(Widget& target, int kind, int code, int id, double x, double y) {
  auto* own = dynamic_cast<HeadlessWidget*>(&target);
  if (own == nullptr || kind != 1 || code < kEventTouchBegin || code > kEventTouchEnd) {
    Manager().Diagnose("inject: event " + std::to_string(kind) + "/" + std::to_string(code) + " to " +
                       target.WidgetName() + " is not a touch event, ignored");
    return;
  }
  WidgetBehaviour* behaviour = own->GetBehaviour();
  if (behaviour == nullptr || !behaviour->DefinesAnyTouch()) {
    Manager().Diagnose("inject: " + own->m_name + " takes no touches, event ignored");
    return;
  }
  if (!Finite(x, y)) {
    Manager().Diagnose("inject: touch " + std::to_string(id) + " at a point that is not a number dropped");
    return;
  }
  switch (code) {
    case kEventTouchBegin:
      if (behaviour->DefinesTouch(WidgetBehaviour::kTouchBegin)) behaviour->EventTouchBegin(id, x, y);
      break;
    case kEventTouchMove:
      if (behaviour->DefinesTouch(WidgetBehaviour::kTouchMove)) behaviour->EventTouchMove(id, x, y);
      break;
    default:
      if (behaviour->DefinesTouch(WidgetBehaviour::kTouchEnd)) behaviour->EventTouchEnd(id, x, y);
      break;
  }
}

void HeadlessWidget::SetTint(double r, double g, double b, double a, bool recursive) {
  if (!recursive) {
    m_tint = {r, g, b, a};
    return;
  }
  Walk([&](HeadlessWidget& w) { w.m_tint = {r, g, b, a}; });
}

void HeadlessWidget::SetTextGradient(std::uint32_t top, std::uint32_t bottom) {
  m_textStyle.top = top;
  m_textStyle.bottom = bottom;
}

// One hidden ancestor is enough to hide a widget, and the climb goes on into a page that hosts
// this one. Whether that page is open is not part of the answer.
bool HeadlessWidget::IsVisible() const {
  for (const HeadlessWidget* w = this; w != nullptr; w = w->m_parent) {
    if (!w->m_shown) return false;
  }
  return true;
}

// With two clips of one name the first declared one is found.
const ClipDecl* HeadlessWidget::FindClip(std::string_view clip) const {
  for (const ClipDecl& declared : m_clips) {
    if (declared.name == clip) return &declared;
  }
  return nullptr;
}

double HeadlessWidget::ClipLength(std::string_view clip) const {
  const ClipDecl* declared = FindClip(clip);
  // A clip that was not declared still plays: it lasts 1 second, posts no events and then ends
  // like any other.
  return declared != nullptr ? declared->length : 1.0;
}

// Clips of different names run side by side on one widget, but a name is in the running list at
// most once. The length is stored when the clip starts, so a running clip does not look it up
// again.
void HeadlessWidget::PlayClip(std::string_view clip, bool loop, bool restart) {
  const auto running =
      std::find_if(m_running.begin(), m_running.end(), [&](const RunningClip& r) { return r.name == clip; });
  Manager().GetJournal().Add("play clip", m_page->WidgetName() + "." + m_name + " " + std::string(clip));
  // No name stops what the widget plays, without an end.
  if (clip.empty()) {
    m_running.clear();
    return;
  }
  if (running != m_running.end()) {
    // Without restart the running clip is left as it is, its loop flag included. That also holds
    // for a clip paused at a stop point, which is still in the list and does not move on.
    if (!restart) return;
    // Time, pause, seek, stop point and event index go back together. A leftover nextEvent would
    // keep the events already passed from being posted in the new run.
    running->elapsed = 0;
    running->loop = loop;
    running->paused = false;
    running->seek.reset();
    running->nextEvent = 0;
    running->stopAt.reset();
    return;
  }
  m_running.push_back({std::string(clip), 0, ClipLength(clip), loop, false, std::nullopt, 0, std::nullopt});
}

// Takes a share of the clip's length, clamped to 0 to 1. With length 2 and 0.25 the clip goes to
// 0.5: an event at 0.2 is passed over, while one at exactly 0.5 is still to come. Pausing is not
// touched, so a paused clip shows the new point and stays there.
void HeadlessWidget::SeekClip(double relativeTime, bool recursive) {
  if (!std::isfinite(relativeTime)) {
    Manager().Diagnose("widget " + m_name + ": clip seek that is not a number refused");
    return;
  }
  const double at = std::clamp(relativeTime, 0.0, 1.0);
  Manager().GetJournal().Add("seek clip", m_page->WidgetName() + "." + m_name, at);
  auto seek = [at](HeadlessWidget& w) {
    for (RunningClip& clip : w.m_running) {
      clip.seek = at;
      clip.elapsed = at * clip.length;
      // Events before the new point are passed over, those after it come.
      clip.nextEvent = 0;
      if (const ClipDecl* decl = w.FindClip(clip.name)) {
        while (clip.nextEvent < decl->events.size() && decl->events[clip.nextEvent].at < clip.elapsed) ++clip.nextEvent;
      }
    }
  };
  if (recursive) {
    Walk(seek);
  } else {
    seek(*this);
  }
}

// The stop point is a share of the length. With length 4 and 0.5 a clip at 1 runs on until
// AdvanceClips holds it at 2, while one at 3 is set back to 2 and paused at once. Paused clips are
// let go so that they can reach the point.
void HeadlessWidget::PlayClipTo(double relativeTime, bool recursive) {
  if (!std::isfinite(relativeTime)) {
    Manager().Diagnose("widget " + m_name + ": clip stop point that is not a number refused");
    return;
  }
  const double at = std::clamp(relativeTime, 0.0, 1.0);
  Manager().GetJournal().Add("clip to", OwnerPage().WidgetName() + "." + m_name, at);
  auto stop = [at](HeadlessWidget& w) {
    for (RunningClip& clip : w.m_running) {
      clip.stopAt = at;
      clip.loop = false;
      clip.paused = false;
      // A clip already past the point goes back to it.
      if (clip.elapsed >= at * clip.length) {
        clip.elapsed = at * clip.length;
        clip.seek = at;
        clip.paused = true;
      }
    }
  };
  if (recursive) {
    Walk(stop);
  } else {
    stop(*this);
  }
}

// Paused clips keep their time and stay in RunningClips. Resuming one that is held at a stop point
// does not carry it past: stopAt is still set, so the next frame holds it there again.
void HeadlessWidget::PauseClip(bool paused, bool recursive) {
  auto pause = [paused](HeadlessWidget& w) {
    for (RunningClip& clip : w.m_running) clip.paused = paused;
  };
  if (recursive) {
    Walk(pause);
  } else {
    pause(*this);
  }
}

std::vector<std::string> HeadlessWidget::RunningClips() const {
  std::vector<std::string> names;
  for (const RunningClip& clip : m_running) names.push_back(clip.name);
  return names;
}

// Empty both for a clip that is not running and for one that runs without having been sought or
// held at a stop point.
std::optional<double> HeadlessWidget::ClipSeek(std::string_view clip) const {
  for (const RunningClip& running : m_running) {
    if (running.name == clip) return running.seek;
  }
  return std::nullopt;
}

bool HeadlessWidget::ClipPaused(std::string_view clip) const {
  for (const RunningClip& running : m_running) {
    if (running.name == clip) return running.paused;
  }
  return false;
}

void HeadlessWidget::PostMessage(std::string_view message, double p0, double p1) {
  Manager().Route(*this, message, p0, p1);
}

// Null gives routing back to the sender's ancestors. An owner of a foreign type is reported and
// leaves the former owner set.
void HeadlessWidget::SetMessageOwner(Widget* owner) {
  if (owner == nullptr) {
    m_messageOwner = nullptr;
    return;
  }
  auto* own = dynamic_cast<HeadlessWidget*>(owner);
  if (own == nullptr) {
    Manager().Diagnose("widget " + m_name + ": message owner is not a widget of this host, ignored");
    return;
  }
  m_messageOwner = own;
}

// Keeps one method for each sender name: a second subscription to the same name replaces the first
// in its place.
void HeadlessWidget::Subscribe(std::string_view sender, SubscribedMethod method) {
  for (Subscription& subscription : m_subscriptions) {
    if (subscription.sender == sender) {
      subscription.method = std::move(method);
      return;
    }
  }
  m_subscriptions.push_back({std::string(sender), std::move(method)});
}

// The target's subscriptions are matched against this widget's name, not its identity, so any
// sender of that name gets through. The first match with a method gives the result, and 0 comes
// back when nothing matches.
int HeadlessWidget::SendToWidget(Widget& target, std::string_view message, const Value& p0, const Value& p1) {
  auto* own = dynamic_cast<HeadlessWidget*>(&target);
  if (own == nullptr) return 0;
  Manager().GetJournal().Add("send", m_name + " " + std::string(message) + " to " + own->m_name, p0);
  for (std::size_t i = 0; i < own->m_subscriptions.size(); ++i) {
    if (own->m_subscriptions[i].sender != m_name || !own->m_subscriptions[i].method) continue;
    // A copy: the method may subscribe again and replace itself.
    const SubscribedMethod method = own->m_subscriptions[i].method;
    return method(message, p0, p1);
  }
  return 0;
}

std::optional<std::string> HeadlessWidget::GetProperty(std::string_view key) const {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) return std::nullopt;
  return it->second;
}

// --- HeadlessPage ---

HeadlessPage::HeadlessPage(HeadlessPageManager& manager, std::string name)
    : HeadlessWidget(*this, nullptr, std::move(name), "page"), m_manager(manager) {}

// The new widget has no parent yet; the caller links it. Holding it through unique_ptr keeps its
// address fixed while m_widgets grows, which the id table and the parent and child pointers depend
// on.
HeadlessWidget& HeadlessPage::MakeWidget(std::string name, std::string kind) {
  m_widgets.push_back(std::make_unique<HeadlessWidget>(*this, nullptr, std::move(name), std::move(kind)));
  HeadlessWidget& widget = *m_widgets.back();
  widget.m_id = m_manager.Register(widget);
  return widget;
}

// Moves ownership of the subtree to this page without destroying or copying the widgets, so
// pointers and ids to them stay valid. Links to the old parent are left for AttachChild to cut
// afterwards, which lets released holders still climb through them.
void HeadlessPage::TakeOver(HeadlessWidget& subtree) {
  // Kept aside because the walk below overwrites subtree.m_page, which would lose the page to take
  // the widgets from.
  HeadlessPage* from = subtree.m_page;
  m_manager.DropCapturesWithin(subtree);
  subtree.Walk([&](HeadlessWidget& w) {
    const auto it = std::find_if(from->m_widgets.begin(), from->m_widgets.end(),
                                 [&](const std::unique_ptr<HeadlessWidget>& held) { return held.get() == &w; });
    if (it != from->m_widgets.end()) {
      m_widgets.push_back(std::move(*it));
      from->m_widgets.erase(it);
    }
    w.m_page = this;
  });
}

// For a page standing inside another one. A page opened on its own has no parent and gives false
// here, although it is on the screen.
bool HeadlessPage::IsShownInOpenPage() { return WidgetParent() != nullptr && HostPage().IsOpen() && IsVisible(); }

void HeadlessPage::SetScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    m_manager.Diagnose("page " + WidgetName() + ": scale " + NumberText(scale) + " refused");
    return;
  }
  m_scale = scale;
}

// --- HeadlessPageManager ---

HeadlessPageManager::HeadlessPageManager(Journal& journal, std::string channel, std::string language)
    : m_journal(journal), m_channel(std::move(channel)), m_language(std::move(language)) {}

Page* HeadlessPageManager::FindPage(std::string_view name) { return GetPage(name); }

HeadlessPage* HeadlessPageManager::GetPage(std::string_view name) {
  const auto it = m_pages.find(name);
  return it == m_pages.end() ? nullptr : it->second.get();
}

// The name has to be new. A page already stored under it would be destroyed by insert_or_assign
// while the id table still points at its widgets, which is why LoadLayoutText looks the name up
// first.
HeadlessPage& HeadlessPageManager::AddPage(std::string name) {
  auto page = std::make_unique<HeadlessPage>(*this, name);
  HeadlessPage& ref = *page;
  ref.m_id = Register(ref);
  m_pages.insert_or_assign(std::move(name), std::move(page));
  return ref;
}

// The id is the widget's index in m_byId, so entries have to keep their places for ids handed out
// earlier to hold. A widget that moves to another page keeps its id.
int HeadlessPageManager::Register(HeadlessWidget& widget) {
  m_byId.push_back(&widget);
  return static_cast<int>(m_byId.size() - 1);
}

// Ids arrive as doubles and have to be whole, at least 1 and below the table size, so 0, 2.5 and
// NaN give null. The range test stands before the cast, since converting a double that does not
// fit an integer is undefined.
Widget* HeadlessPageManager::WidgetById(double id) {
  if (!std::isfinite(id) || id != std::floor(id) || id < 1 || id >= static_cast<double>(m_byId.size())) {
    return nullptr;
  }
  return m_byId[static_cast<std::size_t>(id)];
}

Widget* HeadlessPageManager::MissingControl(HeadlessWidget& under, std::string_view name) {
  const std::string page = under.OwnerPage().WidgetName();
  // Strict mode records the error as well as reporting it and leaves the tree alone, so callers
  // have to be ready for null.
  if (m_strict) {
    std::string error = "page " + page + " has no control " + std::string(name);
    Diagnose(error);
    m_errors.push_back(std::move(error));
    return nullptr;
  }
  Diagnose("page " + page + ": control " + std::string(name) + " is in no layout, created");
  return &under.AddChild(std::string(name), "static");
}

void HeadlessPageManager::DefineTextKey(std::string_view key, std::string_view text) {
  m_textKeys.insert_or_assign(std::string(key), std::string(text));
  m_journal.Add("define text key", std::string(key), std::string(text));
}

// A key defined with an empty text still counts as present, although WrapText then measures the
// key's name.
bool HeadlessPageManager::HasResourceKey(std::string_view key) const {
  return m_textKeys.find(key) != m_textKeys.end();
}

void HeadlessPageManager::Activate(HeadlessPage& page) {
  if (page.GetBehaviour() != nullptr) page.GetBehaviour()->EventActive();
  // Pre-order, reading children only after their parent's activation, so a
  // control attached during activation under a widget whose children are
  // still to be read is activated in the same pass, once.
  HeadlessPage* outer = m_activating;
  // An EventActive handler may open another page, which runs Activate inside this one. The outer
  // pass's page and its list are put aside here and restored at the end.
  std::vector<HeadlessWidget*> outerRead = std::move(m_childrenRead);
  m_activating = &page;
  m_childrenRead.clear();
  m_childrenRead.push_back(&page);
  std::vector<HeadlessWidget*> pending;
  // Pushed in reverse, so that the first child is the first one popped and siblings are activated
  // in their order.
  for (auto it = page.Children().rbegin(); it != page.Children().rend(); ++it) pending.push_back(*it);
  while (!pending.empty()) {
    HeadlessWidget* widget = pending.back();
    pending.pop_back();
    // A page root standing hidden in a control waits until it is shown.
    if (widget->IsPageRoot() && !widget->IsShown()) continue;
    if (WidgetBehaviour* behaviour = widget->GetBehaviour()) behaviour->EventActive();
    // Noted after the widget's own activation and right before its children are read. Children
    // added by that activation are picked up by the loop below, while those added later have to be
    // activated by Attached.
    m_childrenRead.push_back(widget);
    const auto& children = widget->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  m_activating = outer;
  m_childrenRead = std::move(outerRead);
}

// Activates a subtree that has just been linked, unless the running activation will still get to
// it. If A's handler attaches X under A, A's children are not read yet and the pass reaches X
// itself. If a later handler attaches X under A, A is in m_childrenRead, so X is activated here.
void HeadlessPageManager::Attached(HeadlessWidget& subtree) {
  HeadlessPage& page = subtree.HostPage();
  // Nothing is sent on a closed page, since Open activates its widgets when the time comes.
  if (!page.m_open || !subtree.IsWithin(page)) return;
  // A page root is activated only while it is visible where it stands.
  if (subtree.IsPageRoot() && !subtree.IsVisible()) return;
  // Inside this page's activation the pass reaches it, unless its new parent
  // has been read already.
  if (m_activating == &page &&
      std::find(m_childrenRead.begin(), m_childrenRead.end(), subtree.Parent()) == m_childrenRead.end()) {
    return;
  }
  std::vector<HeadlessWidget*> pending{&subtree};
  while (!pending.empty()) {
    HeadlessWidget* widget = pending.back();
    pending.pop_back();
    if (widget != &subtree && widget->IsPageRoot() && !widget->IsShown()) continue;
    if (WidgetBehaviour* behaviour = widget->GetBehaviour()) behaviour->EventActive();
    // These widgets were read here and not by the outer pass, so they go on the same list.
    // Otherwise a control attached below them later would be left to a pass that does not come
    // back.
    if (m_activating == &page) m_childrenRead.push_back(widget);
    const auto& children = widget->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

void HeadlessPageManager::Deactivate(HeadlessPage& page) {
  if (page.GetBehaviour() != nullptr) page.GetBehaviour()->EventDeactive();
  page.Walk([&](HeadlessWidget& widget) {
    // The page's own behaviour has been told above; without this test the root would hear it
    // twice.
    if (&widget == &page.Root()) return;
    if (WidgetBehaviour* behaviour = widget.GetBehaviour()) behaviour->EventDeactive();
  });
}

void HeadlessPageManager::Open(HeadlessPage& page, bool asWindow) {
  if (page.Parent() != nullptr) {
    Diagnose("open: page " + page.WidgetName() + " stands in " + page.Parent()->WidgetName() + ", not opened");
    return;
  }
  // Opening closes no other page: pages stack in the order they were opened,
  // and the system closes what it leaves itself. Re-opening an open page
  // raises it to the top and runs its activation again.
  std::erase(m_stack, &page);
  m_stack.push_back(&page);
  // The page is on the stack and marked open before its activation runs, because Attached ignores
  // closed pages and handlers may attach controls from EventActive.
  page.m_open = true;
  page.m_dialog = !asWindow;
  m_journal.Add(asWindow ? "open window" : "open dialog", page.WidgetName());
  Activate(page);
  // The observer hears after the activation, so a page opened by one of this page's EventActive
  // handlers is reported before this page.
  if (m_observer) m_observer(PageEventKind::Opened, page.WidgetName(), {}, {});
}

void HeadlessPageManager::OpenAsWindow(racecore::Page& page) {
  if (HeadlessPage* own = GetPage(page.WidgetName())) Open(*own, true);
}

void HeadlessPageManager::OpenAsDialog(racecore::Page& page) {
  if (HeadlessPage* own = GetPage(page.WidgetName())) Open(*own, false);
}

// The page leaves the stack and is marked closed before any handler runs. A handler that closes
// the same page again then returns at the m_open test and does not start a second round.
void HeadlessPageManager::ClosePage(racecore::Page& page) {
  HeadlessPage* own = GetPage(page.WidgetName());
  if (own == nullptr || !own->m_open) return;
  std::erase(m_stack, own);
  own->m_open = false;
  m_journal.Add("close", own->WidgetName());
  // A closed page holds no touch: its holders let go first.
  DropCapturesWithin(*own);
  Deactivate(*own);
  if (m_observer) m_observer(PageEventKind::Closed, own->WidgetName(), {}, {});
}

// Any answer other than 1 lets the message go on, so several behaviours may see the same one. For
// a button of page B standing inside page A, the climb passes B's controls, B, the control of A
// that holds it, and A. After that come the open pages other than A and B.
void HeadlessPageManager::Route(HeadlessWidget& sender, std::string_view message, double p0, double p1) {
  HeadlessPage& page = sender.Owner();
  m_journal.Add("message", page.WidgetName() + "." + sender.WidgetName() + " " + std::string(message), p0);
  if (m_observer) m_observer(PageEventKind::Message, page.WidgetName(), sender.WidgetName(), message);
  const Message msg{message, &sender, p0, p1};
  // The message owner if one is set, else the sender's ancestors; from there
  // up to the page behaviour, each that takes the sender's input gets it
  // until one answers 1.
  HeadlessWidget* first = sender.m_messageOwner != nullptr ? sender.m_messageOwner : sender.Parent();
  for (HeadlessWidget* w = first; w != nullptr; w = w->Parent()) {
    WidgetBehaviour* behaviour = w->GetBehaviour();
    if (behaviour != nullptr && behaviour->Listens(sender.WidgetName()) &&
        behaviour->Dispatch(sender.WidgetName(), msg) == 1) {
      return;
    }
  }
  // Nothing on its own page took it: each other open page, topmost first,
  // gives it to its first behaviour in tree order (page, then controls in
  // pre-order) that takes that control's input, until one answers 1. A frame
  // page passes its buttons on to the sub-page shown inside it this way, and
  // a sub-page's own behaviour comes before the controls inside it.
  // The page the sender stands in, its own or the one its page root is attached into, had its turn.
  const HeadlessPage* host = &sender.HostPage();
  // A handler may open or close pages while this runs. The copy keeps the iteration valid, and the
  // m_open test skips pages closed in the meantime.
  const std::vector<HeadlessPage*> open = m_stack;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    HeadlessPage* other = *it;
    if (other == &page || other == host || !other->m_open) continue;
    WidgetBehaviour* taker = nullptr;
    other->Walk([&](HeadlessWidget& w) {
      if (taker == nullptr && w.GetBehaviour() != nullptr && w.GetBehaviour()->Listens(sender.WidgetName())) {
        taker = w.GetBehaviour();
      }
    });
    // Dispatched after the walk has ended, because a handler may add or move widgets while the
    // walk would still be reading the child lists.
    if (taker != nullptr && taker->Dispatch(sender.WidgetName(), msg) == 1) return;
  }
}

// A message from no widget: it goes under the sender name "Desktop" with a null sender, to the
// behaviours of open pages themselves and not to their controls. The topmost page comes first, and
// an answer of 1 ends it.
void HeadlessPageManager::PostRootMessage(std::string_view message, double p0, double p1) {
  m_journal.Add("root message", std::string(message));
  const Message msg{message, nullptr, p0, p1};
  const std::vector<HeadlessPage*> open = m_stack;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    WidgetBehaviour* behaviour = (*it)->GetBehaviour();
    if ((*it)->m_open && behaviour != nullptr && behaviour->Listens("Desktop") &&
        behaviour->Dispatch("Desktop", msg) == 1) {
      return;
    }
  }
}

// Goes from the bottom page to the top one, each page behaviour before its controls. The two lists
// are members so that their storage is kept from frame to frame. For the same reason a behaviour
// must not call this from its own Update, which would refill the lists being read.
void HeadlessPageManager::Update(double duration) {
  // Snapshots: handlers open and close pages and attach controls meanwhile.
  m_frameStack.assign(m_stack.begin(), m_stack.end());
  for (HeadlessPage* page : m_frameStack) {
    if (!page->m_open) continue;
    if (page->GetBehaviour() != nullptr && page->m_frameUpdates) page->GetBehaviour()->Update(duration);
    // Gathered after the page behaviour's update, so what it has just shown or hidden already
    // counts in this frame.
    m_frameControls.clear();
    page->Walk([&](HeadlessWidget& w) {
      if (&w != &page->Root() && w.GetBehaviour() != nullptr && w.IsVisible()) m_frameControls.push_back(&w);
    });
    for (HeadlessWidget* control : m_frameControls) control->GetBehaviour()->Update(duration);
  }
  // Clips move after the updates, so a clip started by an update in this frame already advances by
  // this frame's time.
  AdvanceClips(duration);
}

// First moves the clips on and notes what happened, then posts the clip events, then reports the
// ends. Clips on hidden widgets stand still, since their widget is skipped before the time is
// added.
void HeadlessPageManager::AdvanceClips(double duration) {
  // Collect events and ends first: handlers open and close pages while we go.
  std::vector<std::pair<HeadlessWidget*, std::string>>& ended = m_endedClips;
  std::vector<std::pair<HeadlessWidget*, std::string>>& posted = m_clipEvents;
  ended.clear();
  posted.clear();
  for (HeadlessPage* page : m_stack) {
    page->Walk([&](HeadlessWidget& w) {
      if (!w.IsVisible()) return;
      for (auto it = w.m_running.begin(); it != w.m_running.end();) {
        if (it->paused) {
          ++it;
          continue;
        }
        it->elapsed += duration;
        // A clip played to a point holds there and never ends.
        const bool held = it->stopAt && it->elapsed >= *it->stopAt * it->length;
        // With length 4 and stop point 0.5, a frame that takes the clip from 1.9 to 2.1 is set
        // back to 2 here. Events up to 2 are still posted, and one at 2.05 is not.
        if (held) it->elapsed = *it->stopAt * it->length;
        if (const ClipDecl* decl = w.FindClip(it->name)) {
          while (it->nextEvent < decl->events.size() && decl->events[it->nextEvent].at <= it->elapsed + 1e-9) {
            const ClipEvent& event = decl->events[it->nextEvent++];
            // An event without a control is posted from the playing widget itself, and one whose
            // control is no longer found is dropped.
            HeadlessWidget* from = event.control.empty() ? &w : w.Find(event.control);
            if (from != nullptr) posted.emplace_back(from, event.message);
          }
        }
        if (held) {
          it->seek = it->stopAt;
          it->paused = true;
          ++it;
          continue;
        }
        // The margin absorbs rounding: ten frames of 0.1 add up to 0.9999999999999999, and a clip
        // of length 1 still ends on the tenth and not the eleventh. The event test above has the
        // same margin.
        if (!it->loop && it->elapsed >= it->length - 1e-9) {
          ended.emplace_back(&w, it->name);
          // The clip leaves the list before its end is reported, so a callback that plays the same
          // name again starts a new run.
          it = w.m_running.erase(it);
        } else {
          ++it;
        }
      }
    });
  }
  // Events go out before ends, so a message placed at the very end of a clip arrives before that
  // clip's end callback.
  for (std::size_t i = 0; i < posted.size(); ++i) {
    // A copy: a handler may post again and reuse the list on a later frame.
    const std::string message = posted[i].second;
    posted[i].first->PostMessage(message, 0, 0);
  }
  for (std::size_t i = 0; i < ended.size(); ++i) {
    HeadlessWidget* widget = ended[i].first;
    const std::string clip = ended[i].second;
    m_journal.Add("clip end", widget->OwnerPage().WidgetName() + "." + widget->WidgetName() + " " + clip);
    // The playing widget hears the end first, then the descendants the clip
    // drives, gathered before any callback runs (a callback may change clips).
    m_endHearers.clear();
    m_endHearers.push_back(widget);
    if (const ClipDecl* decl = widget->FindClip(clip)) {
      for (const std::string& driven : decl->drives) {
        if (HeadlessWidget* hearer = widget->Find(driven)) m_endHearers.push_back(hearer);
      }
    }
    for (std::size_t h = 0; h < m_endHearers.size(); ++h) {
      HeadlessWidget* hearer = m_endHearers[h];
      if (!hearer->m_clipEnd) continue;
      // A copy: the callback may replace itself.
      const Widget::ClipEndCallback callback = hearer->m_clipEnd;
      callback(clip);
    }
  }
}

// Works in two passes: behaviours are bound on the pages and their controls before the first Init
// runs, so an Init that looks into another page finds its behaviours in place. The registry is
// kept by address for later clones and has to outlive that use.
void HeadlessPageManager::BindAndInit(const BehaviourRegistry& registry) {
  m_registry = &registry;
  for (auto& entry : m_pages) {
    const std::string& pageName = entry.first;
    HeadlessPage& page = *entry.second;
    // A page without the property looks for a behaviour of its own name, and finding none there is
    // normal and not reported. A control has to name its behaviour, so an unknown name is
    // reported.
    const std::string behaviourName = page.GetProperty("behaviour").value_or(pageName);
    if (registry.Has(behaviourName)) page.SetBehaviour(registry.Make(behaviourName));
    page.Walk([&](HeadlessWidget& w) {
      if (&w == &page.Root()) return;
      const std::optional<std::string> wanted = w.GetProperty("behaviour");
      if (!wanted) return;
      if (!registry.Has(*wanted)) {
        Diagnose("page " + pageName + ": control " + w.WidgetName() + " names unknown behaviour " + *wanted);
        return;
      }
      w.SetBehaviour(registry.Make(*wanted));
    });
  }
  // Controls before the page that links them, children before parents,
  // siblings in their order.
  for (auto& entry : m_pages) {
    HeadlessPage& page = *entry.second;
    const auto& children = page.Children();
    // Runs by index and reads the size anew, because an Init may add children, for instance
    // through FindChild, and iterators would not survive that.
    for (std::size_t i = 0; i < children.size(); ++i) InitSubtree(*children[i]);
    if (page.GetBehaviour() != nullptr) {
      page.GetBehaviour()->Init();
      page.GetBehaviour()->EventInit(page.WidgetId(), 0, 0);
    }
  }
}

// Before BindAndInit has run there is no registry, so a cloned subtree then gets no behaviours
// here.
void HeadlessPageManager::BindSubtree(HeadlessWidget& subtree) {
  if (m_registry != nullptr) {
    subtree.Walk([&](HeadlessWidget& w) {
      const std::optional<std::string> wanted = w.GetProperty("behaviour");
      if (wanted && m_registry->Has(*wanted)) w.SetBehaviour(m_registry->Make(*wanted));
    });
  }
  InitSubtree(subtree);
}

void HeadlessPageManager::InitSubtree(HeadlessWidget& widget) {
  const auto& children = widget.Children();
  for (std::size_t i = 0; i < children.size(); ++i) InitSubtree(*children[i]);
  if (WidgetBehaviour* behaviour = widget.GetBehaviour()) {
    behaviour->Init();
    behaviour->EventInit(widget.WidgetId(), 0, 0);
  }
}

// --- Touches and keys ---

HeadlessPageManager::TouchRecord* HeadlessPageManager::Record(int id) {
  for (TouchRecord& record : m_touches) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

// The reference holds until m_touches next grows or shrinks, so callers use it at once.
HeadlessPageManager::TouchRecord& HeadlessPageManager::RecordFor(int id) {
  if (TouchRecord* record = Record(id)) return *record;
  // The two pointers are the holder, which asked for the touch through CaptureTouch, and the
  // taker, whose behaviour answered the touch's begin with 1. The holder goes first when later
  // moves are delivered.
  m_touches.push_back({id, nullptr, nullptr});
  return m_touches.back();
}

HeadlessWidget* HeadlessPageManager::TouchHolder(int id) const {
  for (const TouchRecord& record : m_touches) {
    if (record.id == id) return record.holder;
  }
  return nullptr;
}

// The last caller wins, and a holder replaced this way gets no EventReleaseCapture.
void HeadlessPageManager::SetTouchCapture(int id, HeadlessWidget& holder) { RecordFor(id).holder = &holder; }

void HeadlessPageManager::ReleaseTouchCapture(int id, HeadlessWidget& holder) {
  TouchRecord* record = Record(id);
  if (record != nullptr && record->holder == &holder) record->holder = nullptr;
}

void HeadlessPageManager::SetPointerCapture(HeadlessWidget* holder) { m_pointerHolder = holder; }

// The list carries the behaviours already told, so one that held two touches, or a touch and the
// pointer, hears of the release once.
void HeadlessPageManager::TellReleased(HeadlessWidget& holder, std::vector<WidgetBehaviour*>& told) {
  // The holder's behaviour, or the nearest one above a plain holder (a
  // scroll bar's thumb captures for its bar).
  for (HeadlessWidget* w = &holder; w != nullptr; w = w->Parent()) {
    WidgetBehaviour* behaviour = w->GetBehaviour();
    if (behaviour == nullptr) continue;
    if (std::find(told.begin(), told.end(), behaviour) == told.end()) {
      told.push_back(behaviour);
      behaviour->EventReleaseCapture();
    }
    return;
  }
}

// The captures are cleared before any holder is told, so a handler sees them gone and a capture it
// makes then is not wiped. Takers are left in place, so running touches still go to them.
void HeadlessPageManager::DropAllCaptures() {
  std::vector<HeadlessWidget*> holders;
  for (TouchRecord& record : m_touches) {
    if (record.holder != nullptr) holders.push_back(record.holder);
    record.holder = nullptr;
  }
  if (m_pointerHolder != nullptr) holders.push_back(m_pointerHolder);
  m_pointerHolder = nullptr;
  std::vector<WidgetBehaviour*> told;
  for (HeadlessWidget* holder : holders) TellReleased(*holder, told);
}

// Like DropAllCaptures but limited to one subtree, the subtree's own top included. Takers inside
// it are forgotten without notice, and the rest of such a touch then goes nowhere unless something
// captures it.
void HeadlessPageManager::DropCapturesWithin(HeadlessWidget& subtree) {
  std::vector<HeadlessWidget*> holders;
  for (TouchRecord& record : m_touches) {
    if (record.holder != nullptr && record.holder->IsWithin(subtree)) {
      holders.push_back(record.holder);
      record.holder = nullptr;
    }
    if (record.taker != nullptr && record.taker->IsWithin(subtree)) record.taker = nullptr;
  }
  if (m_pointerHolder != nullptr && m_pointerHolder->IsWithin(subtree)) {
    holders.push_back(m_pointerHolder);
    m_pointerHolder = nullptr;
  }
  std::vector<WidgetBehaviour*> told;
  for (HeadlessWidget* holder : holders) TellReleased(*holder, told);
}

namespace {

WidgetBehaviour::TouchEntry EntryOf(int code) {
  switch (code) {
    case kEventTouchBegin:
      return WidgetBehaviour::kTouchBegin;
    case kEventTouchMove:
      return WidgetBehaviour::kTouchMove;
    default:
      return WidgetBehaviour::kTouchEnd;
  }
}

int Call(WidgetBehaviour& behaviour, int code, int id, double x, double y) {
  switch (code) {
    case kEventTouchBegin:
      return behaviour.EventTouchBegin(id, x, y);
    case kEventTouchMove:
      return behaviour.EventTouchMove(id, x, y);
    default:
      return behaviour.EventTouchEnd(id, x, y);
  }
}

// The topmost widget of a subtree at a screen point: children after their
// parent and later siblings above earlier ones, so the last match of a
// pre-order walk. `inputOnly` asks for the widget's own input flag on.
HeadlessWidget* TopAt(HeadlessWidget& widget, double x, double y, bool inputOnly) {
  // A hidden widget takes its whole subtree out of the search.
  if (!widget.IsShown()) return nullptr;
  const auto& children = widget.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Children are tried before their parent and are not clipped to its bounds, so a child that
    // sticks out can still be hit there.
    if (HeadlessWidget* hit = TopAt(**it, x, y, inputOnly)) return hit;
  }
  // Tested after the children, so switching a panel's input off does not shut out the buttons
  // inside it.
  if (inputOnly && !widget.IsInputEnabled()) return nullptr;
  return widget.ContainsPoint(x, y) ? &widget : nullptr;
}

}  // namespace

// Climbs from the widget to the first behaviour that answers 1 and returns the widget it sits on.
// Behaviours that do not define this kind of touch are passed over, and those that answer
// otherwise let it climb on. Null means that nobody took it.
HeadlessWidget* HeadlessPageManager::DeliverTouch(HeadlessWidget& from, int code, int id, double x, double y) {
  const WidgetBehaviour::TouchEntry entry = EntryOf(code);
  for (HeadlessWidget* w = &from; w != nullptr; w = w->Parent()) {
    WidgetBehaviour* behaviour = w->GetBehaviour();
    if (behaviour == nullptr || !behaviour->DefinesTouch(entry)) continue;
    if (Call(*behaviour, code, id, x, y) == 1) return w;
  }
  return nullptr;
}

// Goes down from the topmost page. A dialog that is hit on none of its controls is returned
// itself, so its page behaviour can take the touch. Null means either that no page was hit or that
// a window stopped the touch.
HeadlessWidget* HeadlessPageManager::HitTest(double x, double y) {
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    HeadlessPage& page = **it;
    if (HeadlessWidget* hit = TopAt(page, x, y, true)) return hit;
    // A dialog takes every touch; a window stops one that lands on any of
    // its shown widgets, its input on or off.
    if (page.IsDialog()) return &page;
    if (TopAt(page, x, y, false) != nullptr) return nullptr;
  }
  return nullptr;
}

// The pointer holder comes before everything else. Without one, a begin goes by hit test, while
// moves and ends follow the touch's holder, or its taker if it has none, wherever the finger is.
// The code has to lie between begin and end, since it serves as an index into the names.
void HeadlessPageManager::Touch(int code, int id, double x, double y) {
  static constexpr std::array<const char*, 3> kNames{"touch begin", "touch move", "touch end"};
  const char* name = kNames[static_cast<std::size_t>(code - kEventTouchBegin)];
  if (!Finite(x, y)) {
    Diagnose(std::string(name) + " " + std::to_string(id) + " at a point that is not a number dropped");
    return;
  }
  // Touches are not journalled: a drag's frames allocate nothing once running.
  HeadlessWidget* to = m_pointerHolder;
  if (to == nullptr && code != kEventTouchBegin) {
    if (TouchRecord* record = Record(id)) to = record->holder != nullptr ? record->holder : record->taker;
  }
  if (code == kEventTouchBegin) {
    // A new touch of an id still recorded starts afresh.
    if (TouchRecord* record = Record(id)) record->taker = nullptr;
    HeadlessWidget* start = to != nullptr ? to : HitTest(x, y);
    HeadlessWidget* taker = start != nullptr ? DeliverTouch(*start, code, id, x, y) : nullptr;
    // Looked up again after delivery, because the handler may have captured the touch and so moved
    // the records in memory.
    if (taker != nullptr) RecordFor(id).taker = taker;
  } else if (to != nullptr) {
    DeliverTouch(*to, code, id, x, y);
  }
  // The record goes after the end has been delivered, so the end handler still finds its capture.
  // This ordinary end sends no EventReleaseCapture.
  if (code == kEventTouchEnd) {
    // The touch's capture ends with it.
    std::erase_if(m_touches, [id](const TouchRecord& record) { return record.id == id; });
  }
}

void HeadlessPageManager::TouchBegin(int id, double x, double y) { Touch(kEventTouchBegin, id, x, y); }
void HeadlessPageManager::TouchMove(int id, double x, double y) { Touch(kEventTouchMove, id, x, y); }
void HeadlessPageManager::TouchEnd(int id, double x, double y) { Touch(kEventTouchEnd, id, x, y); }

// A dialog keeps keys from the pages below it whether or not it takes them, while a window lets a
// key it did not take go further down.
void HeadlessPageManager::Key(bool down, int key) {
  m_journal.Add(down ? "key down" : "key up", std::to_string(key));
  const std::vector<HeadlessPage*> open = m_stack;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    HeadlessPage& page = **it;
    if (!page.m_open) continue;
    bool taken = false;
    // The page behaviour first, then its controls in tree order.
    page.Walk([&](HeadlessWidget& w) {
      // The walk goes on after a hit, so the remaining widgets are passed over here.
      if (taken) return;
      WidgetBehaviour* behaviour = w.GetBehaviour();
      if (behaviour == nullptr) return;
      taken = (down ? behaviour->EventKeyDown(key) : behaviour->EventKeyUp(key)) == 1;
    });
    if (taken || page.IsDialog()) return;
  }
}

// Reaches the pages that exist now; a page loaded later keeps its own starting scale.
void HeadlessPageManager::SetAllScales(double scale) {
  for (auto& entry : m_pages) entry.second->SetScale(scale);
}

void HeadlessPageManager::SizeChanged() {
  const std::vector<HeadlessPage*> open = m_stack;
  for (HeadlessPage* page : open) {
    if (!page->m_open) continue;
    // Gathered first and told afterwards, since a handler may rearrange the widgets. Hidden
    // widgets hear of it too.
    std::vector<WidgetBehaviour*> behaviours;
    page->Walk([&](HeadlessWidget& w) {
      if (w.GetBehaviour() != nullptr) behaviours.push_back(w.GetBehaviour());
    });
    for (WidgetBehaviour* behaviour : behaviours) behaviour->EventSizeChanged();
  }
}

void HeadlessPageManager::KeyDown(int key) { Key(true, key); }
void HeadlessPageManager::KeyUp(int key) { Key(false, key); }

namespace {

// A clip's drives (descendant names, blank-separated) and its events in time
// order; an event without a usable time or message is dropped with one line.
ClipDecl ReadClip(const pugi::xml_node& node, std::string name, double length,
                  const std::function<void(std::string)>& diagnose) {
  ClipDecl clip{std::move(name), length, {}, {}};
  std::istringstream drives(node.attribute("drives").value());
  // Reading with >> skips any run of blanks, so "a  b" gives a and b, and a missing attribute
  // gives no names.
  for (std::string driven; drives >> driven;) clip.drives.push_back(driven);
  for (const pugi::xml_node& event : node.children("event")) {
    // The NaN default makes a missing time fail the check below instead of counting as 0. The
    // clip's end is still a valid time: with length 2 an event at 2 is kept and one at 2.1 is
    // dropped.
    const double at = event.attribute("at").as_double(std::numeric_limits<double>::quiet_NaN());
    const std::string message = event.attribute("message").value();
    if (!std::isfinite(at) || at < 0 || at > length || message.empty()) {
      diagnose("clip " + clip.name + ": event " + message + " without a time within the clip or a message, dropped");
      continue;
    }
    clip.events.push_back({at, event.attribute("control").value(), message});
  }
  // AdvanceClips and SeekClip step through the events with one index and stop at the first later
  // one, so the order is required. The stable sort keeps events of equal time in the order of the
  // layout.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.at < b.at; });
  return clip;
}

// Every name a clip drives or posts from is below its widget; others are dropped with one line.
void CheckClipNames(HeadlessWidget& widget, const std::function<void(std::string)>& diagnose) {
  for (ClipDecl& clip : widget.DeclaredClips()) {
    std::erase_if(clip.drives, [&](const std::string& driven) {
      // Uses Find because FindChild would create the missing control and so hide the wrong name.
      if (widget.Find(driven) != nullptr) return false;
      diagnose("clip " + clip.name + " of " + widget.WidgetName() + " drives " + driven + ", which is not below it");
      return true;
    });
    std::erase_if(clip.events, [&](const ClipEvent& event) {
      if (event.control.empty() || widget.Find(event.control) != nullptr) return false;
      diagnose("clip " + clip.name + " of " + widget.WidgetName() + ": event " + event.message + " has no control " +
               event.control + " below it, dropped");
      return true;
    });
  }
}

void ReadWidget(const pugi::xml_node& node, HeadlessWidget& widget, const std::function<void(std::string)>& diagnose) {
  if (const pugi::xml_attribute behaviour = node.attribute("behaviour")) {
    widget.SetProperty("behaviour", behaviour.value());
  }
  // No behaviour is bound yet while a layout is read, so setting the flag sends no EventShow or
  // EventHide.
  if (const pugi::xml_attribute shown = node.attribute("shown")) widget.SetShown(shown.as_bool(true));
  if (const pugi::xml_attribute input = node.attribute("input")) widget.EnableInput(input.as_bool(true), false);
  // Geometry in layout units: centre relative to the parent's centre, y up;
  // extent; the content's scroll offset in pixels. A value that is not a
  // finite number (or a negative extent) is refused with one line and left 0.
  const auto number = [&](const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // A missing attribute is quietly 0; only one that is present and unusable gets a line.
    if (!attribute) return 0.0;
    const std::optional<double> value = ParseNumber(attribute.value());
    // The first letter tells the extents from the other numbers: of the names passed below just
    // width and height begin with w or h. A new name with one of these letters would have its
    // negative values refused too.
    const bool extent = name[0] == 'w' || name[0] == 'h';
    if (!value || (extent && *value < 0)) {
      diagnose("widget " + widget.WidgetName() + ": " + name + " \"" + attribute.value() +
               "\" is not a usable number, 0 taken");
      return 0.0;
    }
    return *value;
  };
  widget.SetLayoutPosition(number("x"), number("y"));
  widget.SetLayoutExtent(number("width"), number("height"));
  widget.SetScrollOffset(number("scroll_x"), number("scroll_y"));
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view tag = child.name();
    if (tag == "prop") {
      widget.SetProperty(child.attribute("key").value(), child.attribute("value").value());
    } else if (tag == "clip") {
      double length = child.attribute("length").as_double(1.0);
      if (!std::isfinite(length) || length < 0) {
        diagnose("clip " + std::string(child.attribute("name").value()) + " has no usable length, 1 s taken");
        length = 1.0;
      }
      widget.DeclareClip(ReadClip(child, child.attribute("name").value(), length, diagnose));
    } else if (tag == "widget") {
      HeadlessWidget& sub =
          widget.AddChild(child.attribute("name").value(), child.attribute("kind").as_string("static"));
      ReadWidget(child, sub, diagnose);
    }
  }
  // Done last, because a clip may be written before the widgets it names, and Find sees only the
  // children already built.
  CheckClipNames(widget, diagnose);
}

// How deep widgets nest below a node, without recursing.
std::size_t WidgetDepth(const pugi::xml_node& root) {
  std::size_t deepest = 0;
  // The page node counts as depth 0 and the widgets directly in it as 1.
  std::vector<std::pair<pugi::xml_node, std::size_t>> pending{{root, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const pugi::xml_node& child : node.children("widget")) pending.emplace_back(child, depth + 1);
  }
  return deepest;
}

}  // namespace

// False means that no page was built. Bad values inside a well-formed page are reported line by
// line and do not make the load fail.
bool HeadlessPageManager::LoadLayoutText(std::string_view xml, std::string_view origin) {
  pugi::xml_document doc;
  // pugixml's load_buffer parses a copy of its own, so the caller's text is not changed and is not
  // needed afterwards.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = doc.child("page");
  if (!parsed || !root || std::string_view(root.attribute("name").value()).empty()) {
    Diagnose("layout " + std::string(origin) + ": not a page layout (" + parsed.description() + ")");
    return false;
  }
  const std::string name = root.attribute("name").value();
  // A page is one object for the whole session: a second layout of the same
  // name must not replace the one already built (and perhaps bound or open).
  if (GetPage(name) != nullptr) {
    Diagnose("layout " + std::string(origin) + ": page " + name + " is already built, layout ignored");
    return false;
  }
  // Checked before the page is added, so a refused layout leaves no half-built page. The limit
  // matters because ReadWidget, Find, TopAt and InitSubtree call themselves once for each level.
  if (const std::size_t depth = WidgetDepth(root); depth > kMaxLayoutDepth) {
    Diagnose("layout " + std::string(origin) + ": widgets nested " + std::to_string(depth) + " deep, more than " +
             std::to_string(kMaxLayoutDepth) + ", layout ignored");
    return false;
  }
  HeadlessPage& page = AddPage(name);
  ReadWidget(root, page.Root(), [&](std::string line) { Diagnose("layout " + std::string(origin) + ": " + line); });
  return true;
}

// False is returned when the folder cannot be read. A single layout that fails is reported by
// LoadLayoutText, and the other files are still loaded.
bool HeadlessPageManager::LoadLayouts(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  if (error) {
    Diagnose("layouts: cannot read " + folder.string() + ": " + error.message());
    return false;
  }
  // The order of a directory listing is unspecified. Sorting gives widgets the same ids on every
  // run and settles which of two layouts with the same page name is kept: the one whose path sorts
  // first.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LoadLayoutText(text.str(), file.filename().string());
  }
  return true;
}

}  // namespace racecore::headless
