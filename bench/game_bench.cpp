// Start-up, menu frames, save and load of a whole game on the headless host.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "headless/platform.h"

namespace {

using racecore::headless::PlatformOptions;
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

// A store file in a folder of its own under the system's temporary
// directory, removed with everything in it afterwards.
class StoreFolder {
 public:
  StoreFolder() : m_path(std::filesystem::temp_directory_path() / ("racecore-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~StoreFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  PlatformOptions Options() const {
    PlatformOptions options;
    options.savePath = (m_path / "save.db").string();
    return options;
  }

 private:
  std::filesystem::path m_path;
};

// A durable save of the whole game into a store file: every saved table in
// one transaction, committed to the disk before the save returns.
void BM_SaveToFile(benchmark::State& state) {
  const StoreFolder folder;
  Session session(folder.Options());
  session.Boot();
  session.game.StartTestMode();
  for (auto _ : state) session.game.Save();
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole load from a store file.
void BM_LoadFromFile(benchmark::State& state) {
  const StoreFolder folder;
  Session session(folder.Options());
  session.Boot();
  session.game.StartTestMode();
  session.game.Save();
  for (auto _ : state) session.game.Load();
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
