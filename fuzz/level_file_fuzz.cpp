// Level files and event graphs, as the host reads them from its assets: any
// bytes as a level file (last byte even) or as an event graph over a loaded
// city level (last byte odd). A file is refused with exactly one log line and
// the world as it was, or it loads; a loaded level binds its entities, runs
// its links and cars, and unloads without a crash; cars' speeds stay finite
// and never below 0.

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "headless/journal.h"
#include "headless/world.h"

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
    for (std::size_t i = 0; i < rig.world.Vehicles().BodyCount(); ++i) {
      const auto& body = rig.world.Vehicles().Body(i);
      Expect(std::isfinite(body.SpeedKmh()) && body.SpeedKmh() >= 0, "level file: a car's speed is not sound");
      const racecore::Vector3 at = body.ReadPosition();
      Expect(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z),
             "level file: a car's position is not finite");
    }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size - 1);
  if (data[size - 1] % 2 == 0) {
    FuzzLevel(text);
  } else {
    FuzzGraph(text);
  }
  return 0;
}
