// Start points: the output each create input fires with the new car's
// entity id (CreatePlayer from either input in an event race), and the
// player's car laid back on its slot for the repair scene.

#include "entity/startpoint.h"

#include <memory>

#include "entity/register.h"
#include "race/race_support.h"
#include "scripts/game.h"
#include "scripts/player/register.h"

namespace racecore::race_test {
namespace {

// Writes down every create report it hears: "<input> <entity id>".
class Recorder : public EntityBehaviour {
 public:
  // Keeps a reference to the caller's list, so the list must outlive the recorder. The reports go
  // to the fixture and can be read there without finding the entity again.
  explicit Recorder(std::vector<std::string>& heard) : m_heard(heard) {
    DeclareInput("CreateAI", "int", &Recorder::HeardAI);
    DeclareInput("CreatePlayer", "int", &Recorder::HeardPlayer);
  }

 private:
  void HeardAI(const Value& id) { m_heard.push_back("CreateAI " + ValueText(id)); }
  void HeardPlayer(const Value& id) { m_heard.push_back("CreatePlayer " + ValueText(id)); }
  std::vector<std::string>& m_heard;
};

// A small closed track with a six-slot grid whose start points report to a recorder.
std::string GridLevel() {
  // The four points make a rectangle of 200 by 100, a closed lap of 600 units. The grid built
  // below lies just behind its first point.
  std::string text = R"(<level>
  <path name="Railway_path" closed="true" width="14">
    <point x="0" y="0" z="0"/><point x="0" y="0" z="200"/><point x="-100" y="0" z="200"/><point x="-100" y="0" z="0"/>
  </path>
  <entity id="1" type="level" name="ent_level">)";
  // Output k goes to entity k + 2, so outputs 0 to 4 reach start points 2 to 6. Output 5 is linked
  // by hand to entity 7, the only one fired with CreatePlayer.
  for (int k = 0; k < 5; ++k) {
    text += "<link output=\"CAR_NORMAL_MODE_" + std::to_string(k) + "\" target=\"" + std::to_string(k + 2) +
            "\" input=\"CreateAI\"/>";
  }
  text += R"(<link output="CAR_NORMAL_MODE_5" target="7" input="CreatePlayer"/></entity>)";
  // Even ids stand at x -3 and odd ids at 3. The integer division puts two ids in a row: 2 and 3
  // at z -8, 4 and 5 at -16, 6 and 7 at -24. Every start point links both outputs to the recorder,
  // so a report on the wrong output is heard too and not lost.
  for (int id = 2; id <= 7; ++id) {
    text += "<entity id=\"" + std::to_string(id) + "\" type=\"startpoint\"" +
            (id == 7 ? " name=\"startpoint_player\"" : "") + "><position x=\"" + std::to_string(id % 2 == 0 ? -3 : 3) +
            "\" y=\"0\" z=\"" + std::to_string(-8 * (id / 2)) +
            "\"/><link output=\"CreateAI\" target=\"8\" input=\"CreateAI\"/>"
            "<link output=\"CreatePlayer\" target=\"8\" input=\"CreatePlayer\"/></entity>";
  }
  text += R"(<entity id="8" type="recorder"/></level>)";
  return text;
}

class ReportTest : public RaceTest {
 protected:
  // The recorder type exists only in this registry, so the registry has to be complete and handed
  // to the world before Load reads the grid, which names that type.
  ReportTest() {
    RegisterEntityBehaviours(registry, s.game);
    RegisterPlayerBehaviours(registry, s.game);
    registry.Add("recorder", [this] { return std::make_unique<Recorder>(heard); });
    s.world.SetBehaviours(registry);
  }
  // A failed assert here leaves only this helper, not the test that called it.
  void Load() {
    ASSERT_TRUE(s.world.LoadLevelText("grid.lv", GridLevel()));
    ASSERT_TRUE(s.RunUntilLoaded());
  }
  // Must give the same text as the recorder's ValueText, since the tests compare whole report
  // lines.
  static std::string Id(const Car* car) { return std::to_string(car->m_object->Entity().EntityId()); }

  EntityBehaviourRegistry registry;
  std::vector<std::string> heard;
};

TEST_F(ReportTest, EachStartPointReportsTheCarItMadeOnTheOutputOfItsInput) {
  // The level is selected before the grid is loaded, and the cars are made only when Init fires.
  info().SelectLevel(1, 1);
  Load();
  s.FireInput("ent_level", "Init");
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 5u);
  std::vector<std::string> expected;
  for (const Car* car : ai) expected.push_back("CreateAI " + Id(car));
  // The player's report is expected last because its slot hangs on the last output. The comparison
  // also fixes the order of the five AI reports.
  expected.push_back("CreatePlayer " + Id(PlayerCar(s)));
  EXPECT_EQ(heard, expected);
}

// The grid still fires CreateAI at five of its slots, but in an event race the input no longer
// tells which slot gets the player's car.
TEST_F(ReportTest, InAnEventRaceBothInputsReportOnCreatePlayer) {
  s.game.events_manager.AddEvent("cup_7", LondonRobotEvent());
  s.game.events_manager.GetRivals("cup_7");
  info().SelectLevel(-1, 1);
  Load();
  s.FireInput("ent_level", "Init");
  ASSERT_EQ(heard.size(), 6u);
  // rfind with position 0 matches only at the start of the line, so this is a "begins with" test.
  for (const std::string& line : heard) EXPECT_EQ(line.rfind("CreatePlayer ", 0), 0u) << line;
  const Level& level = *LevelOf(s);
  // Report k belongs to slot k, because the slots fire in order. That lets the start position
  // table pick out the one report that must carry the player's car.
  for (std::size_t k = 0; k < 6; ++k) {
    if (level.m_playerStartPos[k] != 0) continue;
    // The slot that got value 0 made the player's car.
    EXPECT_EQ(heard[k], "CreatePlayer " + Id(PlayerCar(s)));
  }
}

TEST_F(ReportTest, InALanRaceEachInputReportsOnItsOwnOutput) {
  // One seat for each of the six slots, each with a car name, set before the room is selected.
  std::vector<SeatRecord> seats(6);
  for (SeatRecord& seat : seats) seat.carname = "gtr";
  s.bridge.RoomsStandIn().SetSeats(seats);
  ASSERT_TRUE(info().SelectOnlineLevel({MODE_NORMAL, 1, TRAFIC_NORMAL}));
  Load();
  // The online players are set up after the load and before Init, which makes the cars.
  s.game.carinfo.InitOnlinePlayer();
  s.FireInput("ent_level", "Init");
  ASSERT_EQ(heard.size(), 6u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(heard[k].rfind("CreateAI ", 0), 0u) << heard[k];
  EXPECT_EQ(heard[5].rfind("CreatePlayer ", 0), 0u) << heard[5];
}

TEST_F(ReportTest, ASlotThatBuiltNoCarReportsNothing) {
  info().SelectLevel(1, 1);
  Load();
  // Fires the input directly at start point 2 with the value 9, without the level's Init. No car
  // comes of it, so neither output may fire.
  s.FireInput(2, "CreateAI", 9.0);
  EXPECT_TRUE(heard.empty());
}

using ShowPlayerTest = RaceTest;

TEST_F(ShowPlayerTest, TheRepairSceneStopsThePlayersCarOnItsSlotAtTheSameHeightEveryTime) {
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  s.FireInput("ent_level", "Init");
  Car& player = *PlayerCar(s);
  for (Car* car : LevelOf(s)->m_carList) car->RaceBegin(true);
  // Three seconds of racing take the car off its slot, so the later position check cannot pass by
  // the car simply having stayed there.
  s.RunSeconds(3);
  // Autopilot is switched on in both the car and its body, as each keeps its own state and both
  // must be cleared.
  player.m_bAutoDrive = true;
  player.m_object->SetAutoPilot(true);

  const auto* slot = dynamic_cast<const StartPoint*>(s.world.Named("startpoint_player")->Script());
  ASSERT_NE(slot, nullptr);
  // A copy, not a reference: the last check compares the slot with it to show that ShowPlayer did
  // not move the slot itself.
  const Vector3 slotPos = slot->m_pos;
  s.FireInput("startpoint_player", "ShowPlayer");
  EXPECT_FALSE(player.m_bRaceBegin);
  EXPECT_FALSE(player.m_object->IsDriving());
  EXPECT_FALSE(player.m_object->IsAutoPilot());
  EXPECT_FALSE(player.m_bAutoDrive);
  EXPECT_EQ(LevelOf(s)->GetCarNum(), 0);
  const headless::HeadlessEntity& entity = *s.world.Named("Player");
  // The car is placed 0.2 below the slot's own height, with x and z unchanged.
  EXPECT_EQ(entity.PlacedPosition(), (Vector3{slotPos.x, slotPos.y - 0.2, slotPos.z}));
  EXPECT_EQ(entity.PlacedForward(), slot->m_forward);
  const Vector3 first = player.GetPos();

  s.RunSeconds(1);
  s.FireInput("startpoint_player", "ShowPlayer");
  // The same height again. If the 0.2 were taken from the car's last place or written back to the
  // slot, the second call would put it 0.4 below.
  EXPECT_EQ(entity.PlacedPosition(), (Vector3{slotPos.x, slotPos.y - 0.2, slotPos.z}));
  EXPECT_EQ(player.GetPos(), first);
  EXPECT_EQ(slot->m_pos, slotPos);
}

TEST_F(ShowPlayerTest, WithoutAPlayerCarNothingHappensButOneLine) {
  // Init is not fired after the load, so no cars have been made yet.
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  const std::size_t mark = Mark();
  s.FireInput("startpoint_player", "ShowPlayer");
  EXPECT_EQ(LogsSince(s, mark), std::vector<std::string>{"startpoint ShowPlayer: no player car"});
}

}  // namespace
}  // namespace racecore::race_test
