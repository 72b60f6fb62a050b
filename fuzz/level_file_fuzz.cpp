// Level files and event graphs, as the host reads them from its assets: any
// bytes as a level file or as an event graph over a loaded city level, in a
// world of small relaying behaviours or under the game itself (the last byte
// chooses: 0 level, 1 graph, 2 level in the game, 3 graph in the game, by its
// remainder of 4). A file is refused with exactly one log line and the world
// as it was, or it loads; a loaded level binds its entities, runs its links,
// graphs and cars, and unloads without a crash; cars' speeds stay finite and
// never below 0, and the game's state keeps its promises.

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "headless/journal.h"
#include "headless/platform.h"
#include "headless/world.h"
#include "scripts/levelinfo.h"

namespace {

using racecore::EntityBehaviour;
using racecore::Value;
using racecore::headless::HeadlessWorld;
using racecore::headless::Journal;
using namespace racecore::fuzz;

constexpr double kFrame = 1.0 / 60;

// Inputs the level's graph and links name; each fires the outputs the race
// wires (so links and routes run, cycles included) and counts its calls.
class Relay : public EntityBehaviour {
 public:
  Relay() {
    for (const char* input :
         {"Init", "CreateAI", "CreatePlayer", "ShowPlayer", "RACE_BEGIN", "RACE_OVER", "Start_camera_over", "In"}) {
      DeclareInput(input, "any", &Relay::Take);
    }
  }
  int Update(double seconds) override {
    updates += std::isfinite(seconds) ? 1 : 0;
    return 1;
  }
  int updates = 0;

 private:
  void Take(const Value& value) {
    for (const char* output :
         {"CAR_NORMAL_MODE_0", "CAR_NORMAL_MODE_5", "CAR_PK_MODE_1", "RaceOver", "StartFixCamera", "CreateAI", "Out"}) {
      Entity()->FireOutput(output, value);
    }
  }
};

struct FuzzWorld {
  FuzzWorld() {
    for (const char* type : {"level", "startpoint", "round", "relay"}) {
      registry.Add(type, [] { return std::make_unique<Relay>(); });
    }
    world.SetBehaviours(registry);
  }
  std::size_t Lines() const { return journal.NamesOf("log").size(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }

  double clock = 0;
  Journal journal{clock};
  racecore::EntityBehaviourRegistry registry;
  HeadlessWorld world{journal, 1};
};

void CheckCars(HeadlessWorld& world) {
  for (std::size_t i = 0; i < world.Vehicles().BodyCount(); ++i) {
    const auto& body = world.Vehicles().Body(i);
    Expect(std::isfinite(body.SpeedKmh()) && body.SpeedKmh() >= 0, "level file: a car's speed is not sound");
    const racecore::Vector3 at = body.ReadPosition();
    Expect(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z),
           "level file: a car's position is not finite");
  }
}

// Cars on the loaded track, driven for a while: readings stay sound.
void Race(FuzzWorld& rig) {
  for (int k = 0; k < 3; ++k) {
    racecore::VehicleBody* body =
        rig.world.CreateVehicle(k == 0 ? racecore::VehicleKind::PlayerVehicle : racecore::VehicleKind::RivalVehicle);
    body->FollowTrack("Railway_path");
    body->SetAutoPilot(true);
    rig.world.RegisterRaceVehicle(*body);
    body->StartDriving();
  }
  for (int frame = 0; frame < 90; ++frame) {
    rig.Frames(1);
    CheckCars(rig.world);
  }
}

void FuzzLevel(std::string_view text) {
  FuzzWorld rig;
  const std::size_t before = rig.Lines();
  if (!rig.world.LoadLevelText("fuzz.lv", text)) {
    Expect(rig.Lines() == before + 1, "level file: a refusal did not write exactly one line");
    Expect(!rig.world.IsLoading() && !rig.world.IsLoaded(), "level file: a refused file left something loading");
    return;
  }
  if (Verbose()) std::fprintf(stderr, "level file loads\n");
  rig.Frames(HeadlessWorld::kLoadFrames);
  Expect(rig.world.IsLoaded() && !rig.world.IsLoading(), "level file: a load did not complete in its frames");
  const racecore::headless::TrackPath* track = rig.world.Path("Railway_path");
  Expect(track != nullptr && track->Closed() && track->Length() >= 10, "level file: a loaded level has no track");
  // Every output of every link fires once.
  for (racecore::headless::HeadlessEntity* entity : rig.world.Entities()) {
    for (const auto& link : std::vector(entity->Links())) {
      if (rig.world.Entity(entity->EntityId()) != entity) break;
      entity->FireOutput(link.output, 1.0);
    }
  }
  Race(rig);
  rig.world.Unload();
  rig.Frames(1);
  Expect(rig.world.Entities().empty(), "level file: an unload left entities");
}

std::string ReadCityLevel() {
  std::ifstream in(racecore::headless::DefaultAssetDir() + "/scene/levels/london/london.lv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void FuzzGraph(std::string_view text) {
  static const std::string kLevel = ReadCityLevel();
  FuzzWorld rig;
  Expect(rig.world.LoadLevelText("london.lv", kLevel), "event graph: the city level did not load");
  rig.Frames(HeadlessWorld::kLoadFrames);
  const std::size_t before = rig.Lines();
  if (!rig.world.RunEventGraphText("eventgraph/fuzz.xml", text)) {
    Expect(rig.Lines() == before + 1, "event graph: a refusal did not write exactly one line");
    Expect(rig.world.RunningGraphs() == 0, "event graph: a refused graph runs");
    return;
  }
  if (Verbose()) std::fprintf(stderr, "event graph runs\n");
  const bool again = rig.world.RunEventGraphText("eventgraph/fuzz.xml", text);
  Expect(!again, "event graph: a running graph was started twice");
  Race(rig);
  rig.world.Unload();
  rig.Frames(1);
}

// The game on the level: a career race selected, the level graph run
// through the intro into the race.
void RaceInGame(racecore::headless::Session& session) {
  for (int second = 0; second < 12; ++second) {
    session.RunFrames(60);
    CheckCars(session.world);
    CheckState(session);
  }
  if (Verbose()) std::fprintf(stderr, "%zu cars raced\n", session.world.Vehicles().BodyCount());
  session.game.levelinfo.StopLevel();
  session.RunFrames(2);
  Expect(session.world.Entities().empty(), "level file: leaving the race left entities");
}

void FuzzLevelInGame(std::string_view text) {
  racecore::headless::Session session(OptionsOn());
  session.Boot();
  session.game.levelinfo.SelectLevel(1, 1);
  const std::size_t before = session.LogLines().size();
  if (!session.world.LoadLevelText("fuzz.lv", text)) {
    Expect(session.LogLines().size() == before + 1, "level file: a refusal did not write exactly one line");
    return;
  }
  Expect(session.RunUntilLoaded(HeadlessWorld::kLoadFrames + 1), "level file: a load did not complete in the game");
  session.world.RunEventGraph("eventgraph/level.xml");
  RaceInGame(session);
}

void FuzzGraphInGame(std::string_view text) {
  racecore::headless::Session session(OptionsOn());
  session.Boot();
  session.game.levelinfo.SelectLevel(1, 1);
  session.game.levelinfo.StartLevel();
  Expect(session.RunUntilLoaded(), "event graph: the city level did not load in the game");
  const std::size_t before = session.LogLines().size();
  if (!session.world.RunEventGraphText("eventgraph/fuzz.xml", text)) {
    Expect(session.LogLines().size() == before + 1, "event graph: a refusal did not write exactly one line");
    return;
  }
  RaceInGame(session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size - 1);
  switch (data[size - 1] % 4) {
    case 0:
      FuzzLevel(text);
      break;
    case 1:
      FuzzGraph(text);
      break;
    case 2:
      FuzzLevelInGame(text);
      break;
    default:
      FuzzGraphInGame(text);
      break;
  }
  return 0;
}
