// Page layouts, as the host reads them from its assets: any bytes as a
// layout. A layout is refused with exactly one log line and no page made, or
// it builds a page; a built page binds a touch-taking behaviour to every
// control that names one, opens, and takes taps, drags, keys, clones,
// detaching and dropped captures without a crash. Whatever a touch-down
// reaches is shown along its chain, has its input on and holds the point.

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "headless/journal.h"
#include "headless/pages.h"
#include "headless/ui_driver.h"

namespace {

using racecore::Point2;
using racecore::WidgetBehaviour;
using racecore::headless::HeadlessPage;
using racecore::headless::HeadlessPageManager;
using racecore::headless::HeadlessWidget;
using racecore::headless::Journal;
using racecore::headless::UiDriver;
using namespace racecore::fuzz;

// Takes every touch and key, captures its touches, and moves, clones and
// detaches nothing itself.
class Grabber : public WidgetBehaviour {
 public:
  Grabber() { DeclareTouchEntries(kAllTouches); }
  int EventTouchBegin(int id, double, double) override {
    GetWidget()->CaptureTouch(id);
    return 1;
  }
  int EventTouchMove(int, double, double) override { return 1; }
  int EventTouchEnd(int id, double, double) override {
    GetWidget()->ReleaseTouch(id);
    return 1;
  }
  int EventKeyUp(int) override { return 1; }
};

void CheckHit(HeadlessPageManager& pages, double x, double y) {
  HeadlessWidget* hit = pages.HitTest(x, y);
  if (hit == nullptr || hit == &hit->Owner().Root()) return;
  Expect(hit->IsVisible() && hit->IsAttached(), "layout: a touch reached a hidden or detached widget");
  Expect(hit->IsInputEnabled(), "layout: a touch reached a widget with its input off");
  Expect(hit->ContainsPoint(x, y), "layout: a touch reached a widget away from its point");
}

void Exercise(HeadlessPageManager& pages, HeadlessPage& page) {
  double clock = 0;
  UiDriver ui(pages, [&](double seconds) {
    clock += seconds;
    pages.Update(seconds);
  });
  pages.OpenAsWindow(page);
  // A grid over the page's extent and the layout resolution.
  const double width = std::max(800.0, std::isfinite(page.Extent().width) ? page.Extent().width : 0.0);
  const double height = std::max(480.0, std::isfinite(page.Extent().height) ? page.Extent().height : 0.0);
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      const Point2 at{width / 4 * i, height / 4 * j};
      CheckHit(pages, at.x, at.y);
      ui.TapAt(1, at);
    }
  }
  // Every widget's centre: a tap, then a drag from there.
  std::vector<HeadlessWidget*> widgets;
  page.Walk([&](HeadlessWidget& w) { widgets.push_back(&w); });
  int id = 2;
  for (HeadlessWidget* w : widgets) {
    const Point2 at = w->ScreenPosition();
    CheckHit(pages, at.x, at.y);
    ui.TapAt(id, at);
    ui.Drag(id + 1, {at, {at.x + 5, at.y - 5}, {at.x + 40, at.y + 40}}, 1.0 / 60);
    id += 2;
  }
  ui.Key(27);
  // Two touches held while the tree changes under them.
  if (!widgets.empty()) {
    const Point2 at = widgets.back()->ScreenPosition();
    ui.TouchBegin(900, at);
    ui.TouchBegin(901, {0, 0});
  }
  for (std::size_t i = 1; i < widgets.size() && i < 8; ++i) widgets[i]->CloneInto(page.Root());
  for (std::size_t i = 1; i < widgets.size() && i < 8; i += 2) widgets[i]->DetachSelf();
  ui.TouchMove(900, {10, 10});
  pages.DropAllCaptures();
  ui.TouchEnd(900, {10, 10});
  ui.TouchEnd(901, {0, 0});
  for (int frame = 0; frame < 3; ++frame) pages.Update(1.0 / 60);
  pages.ClosePage(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double clock = 0;
  Journal journal{clock};
  HeadlessPageManager pages(journal, "", "en");
  if (!pages.LoadLayoutText(text, "fuzz.xml")) {
    Expect(journal.NamesOf("log").size() == 1, "layout: a refusal did not write exactly one line");
    Expect(pages.OpenPages().empty(), "layout: a refused layout left a page open");
    return 0;
  }
  // The one page the layout built: the first widget this manager made.
  auto* page = dynamic_cast<HeadlessPage*>(pages.WidgetById(1));
  Expect(page != nullptr, "layout: a built layout made no page");
  racecore::BehaviourRegistry registry;
  std::set<std::string> names;
  const auto collect = [&](HeadlessPage& p) {
    p.Walk([&](HeadlessWidget& w) {
      if (const auto wanted = w.GetProperty("behaviour")) names.insert(*wanted);
    });
  };
  collect(*page);
  names.insert(page->WidgetName());
  for (const std::string& name : names) registry.Add(name, [] { return std::make_unique<Grabber>(); });
  pages.BindAndInit(registry);
  Exercise(pages, *page);
  return 0;
}
