// The list of 100 rows cloned from a template with a list button each:
// a frame of the list while a finger drags it, while it glides, and the
// layout of all rows, with the heap allocations each makes.

#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "headless/platform.h"
#include "ui/controls/list_items.h"
#include "ui/controls/lists.h"

namespace {

using racecore::Widget;
using racecore::controls::ListBox;
using racecore::controls::ListButton;
using racecore::headless::PlatformOptions;
using racecore::headless::Session;

constexpr double kFrame = 1.0 / 60;

// A session over the widget test layouts with the list page open and 100 rows in its list.
struct HundredRows {
  HundredRows() : session(Options()) {
    page = session.pages.GetPage("w_list_items");
    session.pages.OpenAsWindow(*page);
    Widget* row = page->FindChild("row_template");
    Widget* listWidget = page->FindChild("list");
    for (int i = 0; i < 100; ++i) {
      Widget* copy = row->CloneInto(*listWidget);
      auto* button = dynamic_cast<ListButton*>(copy->FindChild("row_btn")->GetBehaviour());
      button->SetID(i);
      button->SetListBox(listWidget);
    }
    list = dynamic_cast<ListBox*>(listWidget->GetBehaviour());
    list->CalcLayout();
  }
  static PlatformOptions Options() {
    PlatformOptions options;
    options.layoutDir = racecore::headless::DefaultLayoutDir() + "/widgets";
    return options;
  }
  Session session;
  racecore::headless::HeadlessPage* page = nullptr;
  ListBox* list = nullptr;
};

void Report(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// A finger holds the list and moves 10 px every frame, up 200 px and back
// down; each frame is a move and the list's update.
void BM_ListDragFrame(benchmark::State& state) {
  HundredRows rig;
  // A drag through the host gets it running: touch-down on a row's button, handed over to the list.
  const auto at = rig.page->FindChild("list")->ChildAt(1)->ScreenPosition();
  rig.session.ui.TouchBegin(1, at);
  rig.session.ui.TouchMove(1, {at.x, at.y + 40});
  int step = 0;
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) {
    const int phase = step++ % 40;
    const double y = at.y + 40 + 10 * (phase < 20 ? phase : 40 - phase);
    rig.list->EventTouchMove(1, at.x, y);
    rig.list->Update(kFrame);
  }
  Report(state, racecore::bench::AllocationCount() - before);
  benchmark::DoNotOptimize(rig.list->GetScrollPos());
}
BENCHMARK(BM_ListDragFrame);

// The same drag as the device delivers it: a touch move routed by the host
// to the list that holds the touch, then the host's page frame.
void BM_ListDragThroughHost(benchmark::State& state) {
  HundredRows rig;
  const auto at = rig.page->FindChild("list")->ChildAt(1)->ScreenPosition();
  rig.session.ui.TouchBegin(1, at);
  rig.session.ui.TouchMove(1, {at.x, at.y + 40});
  rig.session.pages.Update(kFrame);
  int step = 0;
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) {
    const int phase = step++ % 40;
    rig.session.ui.TouchMove(1, {at.x, at.y + 40 + 10 * (phase < 20 ? phase : 40 - phase)});
    rig.session.pages.Update(kFrame);
  }
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_ListDragThroughHost);

// Released with a fling, then gliding; a new fling whenever it comes to rest.
void BM_ListGlideFrame(benchmark::State& state) {
  HundredRows rig;
  const auto at = rig.page->FindChild("list")->ChildAt(1)->ScreenPosition();
  rig.session.ui.Drag(1, {at, {at.x, at.y + 20}, {at.x, at.y + 40}}, kFrame);
  double target = 6000;
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) {
    rig.list->Update(kFrame);
    if (rig.list->Motion().MotionState() == racecore::controls::TAB_STATE_STOPING &&
        rig.list->Motion().Target() == rig.list->GetScrollPos()) {
      rig.list->ScrollToPos(target, 0.5);
      target = target == 0 ? 6000 : 0;
    }
  }
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_ListGlideFrame);

// The host's whole page frame around the list: every shown control's update.
void BM_ListPageFrame(benchmark::State& state) {
  HundredRows rig;
  rig.list->ScrollToPos(5000, 20);
  rig.session.pages.Update(kFrame);
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) rig.session.pages.Update(kFrame);
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_ListPageFrame);

// Laying out all 100 rows.
void BM_ListLayout(benchmark::State& state) {
  HundredRows rig;
  for (auto _ : state) rig.list->CalcLayout();
  benchmark::DoNotOptimize(rig.list->Limit());
}
BENCHMARK(BM_ListLayout);

}  // namespace
