// Start-up, menu frames, save and load of a whole game on the headless host.

#include <benchmark/benchmark.h>

#include "headless/platform.h"
#include "tests/headless/temp_folder.h"

namespace {

using racecore::headless::PlatformOptions;
using racecore::headless::Session;
using racecore::headless::testing::TempFolder;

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

// Options of a session on a store file in a folder of its own.
PlatformOptions OnStoreFile(const TempFolder& folder) {
  PlatformOptions options;
  options.savePath = folder.File("save.db");
  return options;
}

// A durable save of the whole game into a store file: every saved table in
// one transaction, committed to the disk before the save returns.
void BM_SaveToFile(benchmark::State& state) {
  const TempFolder folder("racecore-bench");
  Session session(OnStoreFile(folder));
  session.Boot();
  session.game.StartTestMode();
  for (auto _ : state) session.game.Save();
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole load from a store file.
void BM_LoadFromFile(benchmark::State& state) {
  const TempFolder folder("racecore-bench");
  Session session(OnStoreFile(folder));
  session.Boot();
  session.game.StartTestMode();
  session.game.Save();
  for (auto _ : state) session.game.Load();
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
