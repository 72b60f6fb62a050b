// Whole races simulated headless: a three-lap race from start-up to its
// score, and the race that `racecore race --seed 1` runs, with the simulated
// race time they stand for.

#include <benchmark/benchmark.h>

#include "entity/level.h"
#include "headless/platform.h"
#include "scripts/player/car.h"

namespace {

using racecore::headless::Session;

constexpr double kFrame = 1.0 / 60;

// Start-up, level 1 of the first class with `laps` laps, the player at full
// throttle until the race is scored. Answers the scored race time.
double WholeRace(int laps) {
  Session session;
  session.Boot();
  racecore::Game& game = session.game;
  game.record_racer.m_tutorial_beginner = true;
  racecore::LevelInfo& info = game.levelinfo;
  info.SelectLevel(1, 1);
  info.m_Round = laps;
  session.StartRace();
  bool driving = false;
  for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
    session.Frame(kFrame);
    if (!driving) {
      if (racecore::headless::DriverInput* driver = session.PlayerDriver()) {
        *driver = {true, 1, 0, 0};
        driving = true;
      }
    }
    const racecore::Level* level = info.GetLevelManager();
    if (level != nullptr && level->m_bRaceOver) break;
  }
  return info.m_raceTimer;
}

void Report(benchmark::State& state, double raceTime) {
  state.counters["race_s"] = raceTime;
  // Simulated race seconds per second of work.
  state.counters["x_race_time"] =
      benchmark::Counter(raceTime * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WholeRaceThreeLaps(benchmark::State& state) {
  double raceTime = 0;
  for (auto _ : state) raceTime = WholeRace(3);
  Report(state, raceTime);
}
BENCHMARK(BM_WholeRaceThreeLaps)->Unit(benchmark::kMillisecond);

// The race of `racecore race --seed 1`: start-up included, one lap.
void BM_RaceCommandRace(benchmark::State& state) {
  double raceTime = 0;
  for (auto _ : state) raceTime = WholeRace(1);
  Report(state, raceTime);
}
BENCHMARK(BM_RaceCommandRace)->Unit(benchmark::kMillisecond);

}  // namespace
