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

struct PageRig {
  double clock = 0;
  Journal journal{clock};
  HeadlessPageManager pages{journal, "", "en"};
  BehaviourRegistry registry;
  std::vector<std::string> log;

  void Layout(std::string_view xml) { ASSERT_TRUE(pages.LoadLayoutText(xml, "test layout")) << xml; }
  // Registers a recording behaviour under a name.
  void Record(const std::string& behaviour, Answers answers = {}) {
    registry.Add(behaviour, [this, answers] { return std::make_unique<Recorder>(log, answers); });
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
