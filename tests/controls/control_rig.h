#pragma once
// A headless session over the widget test layouts: one page open at a chosen
// scale, a page behaviour that writes down every control message, and the
// touches of a finger.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "host/behaviour.h"

namespace racecore::controls::testing {

// A control message as the page got it.
struct Posted {
  std::string sender;
  std::string name;
  double p0 = 0;
  double p1 = 0;
  bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& m) {
  return out << m.sender << " " << m.name << " (" << m.p0 << ", " << m.p1 << ")";
}

// Takes every control's messages and answers 1.
class PageRecorder : public WidgetBehaviour {
 public:
  PageRecorder(std::vector<Posted>& sink, const std::vector<std::string>& controls) : m_sink(sink) {
    for (const std::string& control : controls) On(control, &PageRecorder::Take);
  }

 private:
  int Take(const Message& m) {
    m_sink.push_back({m.sender != nullptr ? m.sender->WidgetName() : "", std::string(m.name), m.p0, m.p1});
    return 1;
  }
  std::vector<Posted>& m_sink;
};

inline headless::PlatformOptions WidgetLayouts(std::string channel = "", std::string language = "en") {
  headless::PlatformOptions options;
  options.channel = std::move(channel);
  options.language = std::move(language);
  options.layoutDir = headless::DefaultLayoutDir() + "/widgets";
  options.strict = true;
  return options;
}

struct ControlRig {
  // Opens the page at that scale, with the recorder as its behaviour.
  explicit ControlRig(std::string_view pageName, double scale = 1, headless::PlatformOptions options = WidgetLayouts())
      : session(std::move(options)), page(FindPage(pageName)) {
    std::vector<std::string> names;
    page.Walk([&](headless::HeadlessWidget& w) { names.push_back(w.WidgetName()); });
    page.SetBehaviour(std::make_unique<PageRecorder>(posted, names));
    page.SetScale(scale);
    session.pages.OpenAsWindow(page);
    session.journal.Clear();
  }

  headless::HeadlessWidget& W(std::string_view name) {
    headless::HeadlessWidget* widget = page.Find(name);
    if (widget == nullptr) throw std::logic_error("no control " + std::string(name));
    return *widget;
  }
  template <class Behaviour>
  Behaviour& B(std::string_view name) {
    auto* behaviour = dynamic_cast<Behaviour*>(W(name).GetBehaviour());
    if (behaviour == nullptr) throw std::logic_error("control " + std::string(name) + " has another behaviour");
    return *behaviour;
  }

  // Screen centre of a control.
  Point2 Centre(std::string_view name) { return W(name).ScreenPosition(); }
  void Down(int id, Point2 p) { session.ui.TouchBegin(id, p); }
  void Move(int id, Point2 p) { session.ui.TouchMove(id, p); }
  void Up(int id, Point2 p) { session.ui.TouchEnd(id, p); }
  // Down and up at a control's centre, through the hit test.
  void Tap(std::string_view name, int id = 1) { EXPECT_TRUE(session.ui.Tap(page.WidgetName(), name, id)); }
  // Down at the first point, a move and a frame per further point, the end at the last.
  void Drag(int id, const std::vector<Point2>& points, double frame) { session.ui.Drag(id, points, frame); }
  void DropAllCaptures() { session.ui.DropAllCaptures(); }
  void Frames(int count, double frame) {
    for (int i = 0; i < count; ++i) session.Frame(frame);
  }
  std::vector<Posted> Take() {
    std::vector<Posted> out;
    out.swap(posted);
    return out;
  }
  std::vector<std::string> Sounds() const { return session.journal.NamesOf("sound"); }
  std::vector<std::string> Logs() const { return session.journal.NamesOf("log"); }

  headless::HeadlessPage& FindPage(std::string_view name) {
    headless::HeadlessPage* found = session.pages.GetPage(name);
    if (found == nullptr) throw std::logic_error("no page " + std::string(name));
    return *found;
  }

  headless::Session session;
  std::vector<Posted> posted;
  headless::HeadlessPage& page;
};

}  // namespace racecore::controls::testing
