// A six-car race frame on the headless host: the world's timers, the vehicle
// step and the entity updates, with the heap allocations a frame makes.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "entity/level.h"
#include "headless/platform.h"
#include "scripts/block_car_mgr.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace {

using racecore::VehicleBody;
using racecore::VehicleKind;
using racecore::headless::Session;

constexpr double kFrame = 1.0 / 60;

// London loaded, five rivals and the player's car on the grid and driving.
void StartRace(Session& session) {
  session.bridge.LoadLevelScene("scene/levels/london/london.lv");
  session.RunUntilLoaded();
  for (int slot = 0; slot < 6; ++slot) {
    VehicleBody* body = session.world.CreateVehicle(slot < 5 ? VehicleKind::RivalVehicle : VehicleKind::PlayerVehicle);
    racecore::PlacedEntity* start = session.world.FindEntity(slot + 2);
    body->Entity().SetPosition(start->Position());
    body->FollowTrack("Railway_path");
    body->SetTuning(34, 230 + slot);
    body->SetTuning(27, 2300);
    body->SetTuning(31, 1240);
    body->SetAutoPilot(slot == 5);
    session.world.RegisterRaceVehicle(*body);
    body->StartDriving();
  }
  // Past the start: every buffer has grown to its size.
  session.RunFrames(120, kFrame);
}

void Report(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_RaceWorldFrame(benchmark::State& state) {
  Session session;
  StartRace(session);
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) session.world.Frame(kFrame);
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_RaceWorldFrame);

void BM_RaceFrame(benchmark::State& state) {
  Session session;
  StartRace(session);
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) session.Frame(kFrame);
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_RaceFrame);

// The same race with the grid the game spawns: level 1 of the first class,
// the level entity's Init through the car factory, every car started, so the
// frame runs the level's and the cars' updates too.
void StartSpawnedRace(Session& session) {
  session.Boot();
  racecore::LevelInfo& levelinfo = session.game.levelinfo;
  levelinfo.SelectLevel(1, 1);
  levelinfo.StartLevel();
  session.RunUntilLoaded();
  session.FireInput("ent_level", "Init");
  for (racecore::Car* car : levelinfo.GetLevelManager()->m_carList) car->RaceBegin(true);
  levelinfo.GetPlayer()->m_object->SetAutoPilot(true);
  // Past the splash pages that Boot opened, and past the start.
  session.RunFrames(600, kFrame);
}

void BM_RaceFrameSpawnedGrid(benchmark::State& state) {
  Session session;
  StartSpawnedRace(session);
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) session.Frame(kFrame);
  Report(state, racecore::bench::AllocationCount() - before);
}
BENCHMARK(BM_RaceFrameSpawnedGrid);

// A race while it runs: level 1 of the first class started through the level
// graph as the loading page does, past the intro and RACE_BEGIN (which opens
// the head-up display "Racing_body"), the player at full throttle, the laps
// set so that nobody finishes while it is measured. The frame runs the
// level's race loop (clock, ranking reads, announcer gate, traffic), every
// car's NOS, drift, air, collision and lap logic with the race achievements
// it counts for the scoring (NOS, tips, voices), the zones and volumes along
// the track, the open pages and the world.
void StartRacingFrame(Session& session) {
  session.Boot();
  session.game.record_racer.m_tutorial_beginner = true;
  racecore::LevelInfo& levelinfo = session.game.levelinfo;
  levelinfo.SelectLevel(1, 1);
  session.StartRace();
  levelinfo.m_Round = 100000;
  session.RunUntil([&] { return levelinfo.GetLevelManager() != nullptr && levelinfo.GetLevelManager()->m_bRaceBegin; },
                   60 * 20, kFrame);
  if (racecore::headless::DriverInput* driver = session.PlayerDriver()) *driver = {true, 1, 0, 0};
  // A few laps in: checkpoints, zones and every buffer have been through once.
  session.RunSeconds(120, kFrame);
  // Room for what the measured frames record (item sounds and effects).
  session.journal.Clear();
  session.journal.Reserve(1 << 16, 96);
}

void BM_RacingFrame(benchmark::State& state) {
  Session session;
  StartRacingFrame(session);
  racecore::Level* level = session.game.levelinfo.GetLevelManager();
  const std::size_t before = racecore::bench::AllocationCount();
  for (auto _ : state) {
    session.Frame(kFrame);
    // The head-up display reads the ranking every frame.
    level->ReRanking();
  }
  Report(state, racecore::bench::AllocationCount() - before);
  state.counters["race_over"] = level->m_bRaceOver ? 1 : 0;
  state.counters["hud_open"] = session.IsOpen("Racing_body") ? 1 : 0;
  state.counters["achievements"] = static_cast<double>(session.game.levelinfo.m_achvList.size());
}
BENCHMARK(BM_RacingFrame);

}  // namespace

// The race above with traffic at its busiest: the catalogue's highest block
// level, the player's safe level at 12 (an attempt every 0.8 s or sooner),
// ten cars on the road. Past the first minutes every pool name has its body,
// so a frame spawns, hands back, takes items and logs without allocating.
void StartTrafficFrame(Session& session) {
  session.Boot();
  session.game.record_racer.m_tutorial_beginner = true;
  racecore::LevelInfo& levelinfo = session.game.levelinfo;
  int busiest = 0;
  std::pair<int, int> level{1, 1};
  for (int type = 1; type <= 5; ++type) {
    for (int index = 1; index <= 40; ++index) {
      const racecore::LevelRow* row = session.game.level_data.GetRaceData(type, index);
      if (row == nullptr) break;
      if (row->m_blockLevel > busiest) {
        busiest = row->m_blockLevel;
        level = {type, index};
      }
    }
  }
  levelinfo.SelectLevel(level.first, level.second);
  session.StartRace();
  levelinfo.m_Round = 100000;
  session.RunUntil([&] { return levelinfo.GetLevelManager() != nullptr && levelinfo.GetLevelManager()->m_bRaceBegin; },
                   60 * 20, kFrame);
  levelinfo.GetPlayer()->m_object->SetAutoPilot(true);
  session.RunSeconds(300, kFrame);
  session.journal.Clear();
  // Room for everything the measured frames record.
  session.journal.Reserve(1 << 16, 96);
}

void BM_RacingFrameWithTraffic(benchmark::State& state) {
  Session session;
  StartTrafficFrame(session);
  racecore::Level* level = session.game.levelinfo.GetLevelManager();
  racecore::BlockCarMgr& traffic = session.game.block_car_mgr;
  const racecore::TrafficTally before = traffic.Tally();
  const std::size_t allocations = racecore::bench::AllocationCount();
  for (auto _ : state) {
    traffic.m_safe_level = 12;
    traffic.ResetInterval();
    session.Frame(kFrame);
    level->ReRanking();
  }
  Report(state, racecore::bench::AllocationCount() - allocations);
  state.counters["placed"] = traffic.Tally().placed - before.placed;
  state.counters["handed_back"] = traffic.Tally().handedBack - before.handedBack;
  state.counters["most_on_road"] = traffic.Tally().mostOnRoad;
  state.counters["items_nos"] = session.game.levelinfo.m_itemTally.nos;
}
BENCHMARK(BM_RacingFrameWithTraffic)->Iterations(60 * 120);
