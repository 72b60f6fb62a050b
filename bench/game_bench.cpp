// Start-up, menu frames, save and load of a whole game on the headless host.

#include <benchmark/benchmark.h>

#include "headless/platform.h"

namespace {

using racecore::headless::Session;

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    session.Boot();
    benchmark::DoNotOptimize(session.journal.Calls().size());
  }
}
BENCHMARK(BM_StartUp);

void BM_MenuFrame(benchmark::State& state) {
  Session session;
  session.Boot();
  for (auto _ : state) session.Frame(1.0 / 60);
}
BENCHMARK(BM_MenuFrame);

void BM_Save(benchmark::State& state) {
  Session session;
  session.Boot();
  session.game.StartTestMode();
  for (auto _ : state) session.game.Save();
}
BENCHMARK(BM_Save);

void BM_Load(benchmark::State& state) {
  Session session;
  session.Boot();
  session.game.StartTestMode();
  session.game.Save();
  for (auto _ : state) session.game.Load();
}
BENCHMARK(BM_Load);

}  // namespace
