#pragma once
// A headless page manager of its own, built from layout text, with behaviours
// that write every call the host makes on them into one shared list.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/journal.h"
#include "headless/pages.h"
#include "headless/ui_driver.h"
#include "host/behaviour.h"

namespace racecore::headless::testing {

// Which controls' input a behaviour takes, and what each handler answers.
using Answers = std::map<std::string, int, std::less<>>;

// Writes "<holder> <event>" for every entry point, and "<holder> takes
// <sender>" for every message it is handed.
class Recorder : public WidgetBehaviour {
 public:
  explicit Recorder(std::vector<std::string>& log, Answers answers = {}) : m_log(log), m_answers(std::move(answers)) {
    for (const auto& [control, answer] : m_answers) On(control, &Recorder::Take);
  }

  int Init() override { return Note("Init"); }
  int EventInit(int, double, double) override { return Note("EventInit"); }
  int EventActive() override { return Note("EventActive"); }
  int EventDeactive() override { return Note("EventDeactive"); }
  int EventShow() override { return Note("EventShow"); }
  int EventHide() override { return Note("EventHide"); }

 protected:
  int Note(std::string_view event) {
    m_log.push_back(Holder() + " " + std::string(event));
    return 0;
  }
  std::string Holder() const { return GetWidget() != nullptr ? GetWidget()->WidgetName() : "unbound"; }
  std::vector<std::string>& Sink() { return m_log; }

 private:
  int Take(const Message& message) {
    const std::string sender = message.sender != nullptr ? message.sender->WidgetName() : "Desktop";
    Note("takes " + sender);
    return m_answers.find(sender)->second;
  }

  std::vector<std::string>& m_log;
  Answers m_answers;
};

// A control that writes "<holder> begin|move|end <id>" for every touch it is
// handed, "<holder> released" for EventReleaseCapture and "<holder> key
// down|up <key>" for keys; answers `answer` to touches and keys, and captures
// the touch on its touch-down when told to.
class TouchProbe : public Recorder {
 public:
  struct Setup {
    int answer = 1;
    bool capture = false;
    bool pointer = false;
    unsigned entries = kAllTouches;
  };
  TouchProbe(std::vector<std::string>& log, Setup setup) : Recorder(log), m_setup(setup) {
    DeclareTouchEntries(setup.entries);
  }
  int Init() override { return 0; }
  int EventInit(int, double, double) override { return 0; }
  int EventActive() override { return 0; }
  int EventDeactive() override { return 0; }
  int EventTouchBegin(int id, double, double) override {
    if (m_setup.capture) GetWidget()->CaptureTouch(id);
    if (m_setup.pointer) GetWidget()->CapturePointer();
    return Touch("begin", id);
  }
  int EventTouchMove(int id, double, double) override { return Touch("move", id); }
  int EventTouchEnd(int id, double, double) override { return Touch("end", id); }
  void EventReleaseCapture() override { Note("released"); }
  int EventKeyDown(int key) override { return Touch("key down", key); }
  int EventKeyUp(int key) override { return Touch("key up", key); }

 private:
  int Touch(std::string_view what, int id) {
    Note(std::string(what) + " " + std::to_string(id));
    return m_setup.answer;
  }
  Setup m_setup;
};

struct PageRig {
  double clock = 0;
  Journal journal{clock};
  HeadlessPageManager pages{journal, "", "en"};
  BehaviourRegistry registry;
  std::vector<std::string> log;
  // Touches and keys; a drag's frames run the pages only.
  UiDriver ui{pages, [this](double seconds) { Frames(1, seconds); }};

  void Layout(std::string_view xml) { ASSERT_TRUE(pages.LoadLayoutText(xml, "test layout")) << xml; }
  // Registers a recording behaviour under a name.
  void Record(const std::string& behaviour, Answers answers = {}) {
    registry.Add(behaviour, [this, answers] { return std::make_unique<Recorder>(log, answers); });
  }
  // Registers a touch probe under a name.
  void Probe(const std::string& behaviour, TouchProbe::Setup setup = {}) {
    registry.Add(behaviour, [this, setup] { return std::make_unique<TouchProbe>(log, setup); });
  }
  void Bind() { pages.BindAndInit(registry); }

  HeadlessPage& Page(std::string_view name) {
    HeadlessPage* page = pages.GetPage(name);
    if (page == nullptr) throw std::logic_error("no page " + std::string(name));
    return *page;
  }
  // A declared control; looking it up this way never creates one.
  HeadlessWidget& Control(std::string_view page, std::string_view name) {
    HeadlessWidget* widget = Page(page).Root().Find(name);
    if (widget == nullptr) throw std::logic_error("no control " + std::string(name) + " on " + std::string(page));
    return *widget;
  }
  void Window(std::string_view page) { pages.OpenAsWindow(Page(page)); }
  void Dialog(std::string_view page) { pages.OpenAsDialog(Page(page)); }
  void Close(std::string_view page) { pages.ClosePage(Page(page)); }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const HeadlessPage* page : pages.OpenPages()) names.push_back(page->WidgetName());
    return names;
  }

  void Frames(int count, double duration) {
    for (int i = 0; i < count; ++i) {
      clock += duration;
      pages.Update(duration);
    }
  }
  // The entries written since the last call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> LogLines() const { return journal.NamesOf("log"); }
};

}  // namespace racecore::headless::testing
