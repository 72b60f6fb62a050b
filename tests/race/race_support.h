#pragma once
// Helpers of the race tests: a booted session, the host calls and log lines
// written since a mark, and a beginner tutorial that is done or not.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "entity/level.h"
#include "events/events_support.h"
#include "headless/platform.h"
#include "scripts/levelinfo.h"
#include "scripts/player/car.h"

namespace racecore::race_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

inline std::vector<HostCall> CallsSince(const Session& s, std::size_t mark) {
  const auto& calls = s.journal.Calls();
  if (mark >= calls.size()) return {};
  return {calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.end()};
}

// The names of the calls of one kind since the mark ("request" gives the codes).
inline std::vector<std::string> NamesSince(const Session& s, std::size_t mark, std::string_view kind) {
  std::vector<std::string> names;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind == kind) names.push_back(call.name);
  }
  return names;
}

inline std::vector<std::string> LogsSince(const Session& s, std::size_t mark) { return NamesSince(s, mark, "log"); }

// Every call but the log lines since the mark, as "kind name".
inline std::vector<std::string> HostCallsSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind != "log") lines.push_back(call.kind + " " + call.name);
  }
  return lines;
}

// A running event in London without limits whose rivals are the server's
// robots, over two laps.
inline ServiceRecord LondonRobotEvent() {
  return events_test::With(events_test::With(events_test::GoodEvent(), "lap", 2.0), "bUseRob", true);
}

// The car behaviour of an entity, or null.
inline Car* CarOf(Session& s, int id) {
  headless::HeadlessEntity* entity = s.world.Entity(id);
  return entity == nullptr ? nullptr : dynamic_cast<Car*>(entity->Script());
}

// The cars of a unit group, in the order they joined it.
inline std::vector<Car*> GroupCars(Session& s, std::string_view group) {
  std::vector<Car*> cars;
  for (const int id : s.world.GroupMembers(group)) cars.push_back(CarOf(s, id));
  return cars;
}

// The car registered as "Player", or null.
inline Car* PlayerCar(Session& s) {
  headless::HeadlessEntity* entity = s.world.Named("Player");
  return entity == nullptr ? nullptr : dynamic_cast<Car*>(entity->Script());
}

// The level entity registered as "ent_level", or null.
inline Level* LevelOf(Session& s) {
  headless::HeadlessEntity* entity = s.world.Named("ent_level");
  return entity == nullptr ? nullptr : dynamic_cast<Level*>(entity->Script());
}

// The body of a car.
inline headless::HeadlessVehicle& BodyOf(Session& s, const Car& car) {
  return *s.Body(car.m_object->Entity().EntityId());
}

// Selects a level, starts it and runs until its scene is loaded and bound.
inline bool LoadLevel(Session& s, int type, int index) {
  s.game.levelinfo.SelectLevel(type, index);
  s.game.levelinfo.StartLevel();
  return s.RunUntilLoaded();
}

// Selects a level, starts it through the level graph as the loading page
// does and runs until the race has begun; false when it never began.
inline bool RunToRaceBegin(Session& s, int type, int index) {
  s.game.levelinfo.SelectLevel(type, index);
  if (!s.StartRace()) return false;
  return s.RunUntil([&] { return LevelOf(s) != nullptr && LevelOf(s)->m_bRaceBegin; }, 60 * 20);
}

// A booted game on a fresh headless platform.
class RaceTest : public ::testing::Test {
 protected:
  explicit RaceTest(PlatformOptions options = {}) : s(std::move(options)) { s.Boot(); }

  LevelInfo& info() { return s.game.levelinfo; }
  std::size_t Mark() const { return s.journal.Calls().size(); }
  // A player past the tutorials has had the ranking guide as well.
  void TutorialDone(bool done) {
    s.game.record_racer.m_tutorial_beginner = done;
    s.game.record_racer.m_bGuide_rank = done;
  }

  Session s;
};

}  // namespace racecore::race_test
