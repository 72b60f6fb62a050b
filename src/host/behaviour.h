#pragma once
// Behaviours: the system's logic bound by name to the host's pages and
// controls. The host makes a fresh instance for every holder from the
// registry, so each page or control owns its own state.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace racecore {

class Widget;

// A control message as a behaviour's handler sees it: the message name
// ("BN_CLICK"), the sending control and its two numbers.
struct Message {
  std::string_view name;
  Widget* sender = nullptr;
  double p0 = 0;
  double p1 = 0;
};

// Base of every page and control behaviour. Entry points answer 1 when they
// handled the event; the defaults answer 0 ("not handled").
class WidgetBehaviour {
 public:
  using Handler = std::function<int(const Message&)>;
  struct InputEntry {
    std::string control;  // sender name; "Desktop" for root-control messages
    Handler handler;
  };

  WidgetBehaviour() = default;
  WidgetBehaviour(const WidgetBehaviour&) = delete;
  WidgetBehaviour& operator=(const WidgetBehaviour&) = delete;
  virtual ~WidgetBehaviour() = default;

  // Called by the host once, when it binds the behaviour to its widget.
  void Bind(Widget& widget) { m_widget = &widget; }
  Widget* GetWidget() const { return m_widget; }

  virtual int Init() { return 0; }
  // Once, after the layout is built: the widget's own id and two numbers
  // that controls ignore.
  virtual int EventInit(int /*id*/, double /*p0*/, double /*p1*/) { return 0; }
  virtual int EventActive() { return 0; }
  virtual int EventDeactive() { return 0; }
  virtual int EventShow() { return 0; }
  virtual int EventHide() { return 0; }
  virtual int Update(double /*duration*/) { return 0; }
  virtual int EventKeyDown(int /*key*/) { return 0; }
  virtual int EventKeyUp(int /*key*/) { return 0; }
  // The screen size changed; the host tells the open pages only.
  virtual int EventSizeChanged() { return 0; }

  // Touches: the touch id and its screen point, y up. The host calls only the
  // entry points a kind declares with DeclareTouchEntries; 1 = taken.
  virtual int EventTouchBegin(int /*id*/, double /*x*/, double /*y*/) { return 0; }
  virtual int EventTouchMove(int /*id*/, double /*x*/, double /*y*/) { return 0; }
  virtual int EventTouchEnd(int /*id*/, double /*x*/, double /*y*/) { return 0; }
  // The touch this behaviour's widget had captured was taken away.
  virtual void EventReleaseCapture() {}
  // The widget's properties were changed in the layout editor.
  virtual void OnPropertyChange() {}

  // Which touch entry points this kind defines, as TouchEntry bits.
  enum TouchEntry : unsigned { kTouchBegin = 1, kTouchMove = 2, kTouchEnd = 4, kAllTouches = 7 };
  bool DefinesTouch(TouchEntry entry) const { return (m_touchEntries & entry) != 0; }
  bool DefinesAnyTouch() const { return m_touchEntries != 0; }

  // The input table: which controls' messages this behaviour takes.
  const std::vector<InputEntry>& InputTable() const { return m_inputs; }
  bool Listens(std::string_view control) const;
  // Runs the handler for the sender's entry; 0 when there is none.
  int Dispatch(std::string_view control, const Message& message);

 protected:
  // Declares an input handler, normally from the derived constructor:
  // On("btn_start", &Self::Event_Start).
  // Declares the touch entry points this kind defines, normally from the
  // derived constructor: DeclareTouchEntries(kAllTouches).
  void DeclareTouchEntries(unsigned entries) { m_touchEntries = entries & kAllTouches; }

  template <class Self>
  void On(std::string control, int (Self::*handler)(const Message&)) {
    Self* self = static_cast<Self*>(this);
    m_inputs.push_back({std::move(control), [self, handler](const Message& m) { return (self->*handler)(m); }});
  }

 private:
  Widget* m_widget = nullptr;
  std::vector<InputEntry> m_inputs;
  unsigned m_touchEntries = 0;
};

// Maps each behaviour name to a factory that makes a fresh instance. One
// registry kind serves page and control behaviours, another entity behaviours.
template <class Behaviour>
class Registry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  // Registers a factory; answers false (and keeps the first) on a repeated name.
  bool Add(std::string name, Factory factory) {
    return m_factories.emplace(std::move(name), std::move(factory)).second;
  }
  bool Has(std::string_view name) const { return m_factories.find(name) != m_factories.end(); }
  // A fresh instance, or null when no behaviour has that name.
  std::unique_ptr<Behaviour> Make(std::string_view name) const {
    const auto it = m_factories.find(name);
    if (it == m_factories.end()) return nullptr;
    return it->second();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(m_factories.size());
    for (const auto& [name, factory] : m_factories) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, Factory, std::less<>> m_factories;
};

using BehaviourRegistry = Registry<WidgetBehaviour>;

}  // namespace racecore
