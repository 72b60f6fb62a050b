// What the vehicle model tells the cars and the volumes of a level: drifts
// by the driver's brake in a curve, flights over jumps, contacts between
// bodies of one class, scenery hits, one close pass per pair and pass, and
// trigger volumes entered and left once per passage; one result per seed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "headless/vehicle_model.h"
#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::WorldRig;

// Writes "<own id> <event> <a> <b>" for every event it hears.
class Recorder : public EntityBehaviour {
 public:
  // The order of the names must match the numbers given to Hear: OnDrift is third in the list and
  // is bound to Hear<2>. A new event has to take the same place in both, or its lines carry
  // another event's name.
  explicit Recorder(std::vector<std::string>& log) : m_log(log) {
    for (const char* event : {"OnCollision", "OnCloseCar", "OnDrift", "OnImpact", "Enter", "Leave"}) {
      m_names.emplace_back(event);
    }
    DeclareEvent("OnCollision", &Recorder::Hear<0>);
    DeclareEvent("OnCloseCar", &Recorder::Hear<1>);
    DeclareEvent("OnDrift", &Recorder::Hear<2>);
    DeclareEvent("OnImpact", &Recorder::Hear<3>);
    DeclareEvent("Enter", &Recorder::Hear<4>);
    DeclareEvent("Leave", &Recorder::Hear<5>);
  }

 private:
  // The event's number is a template argument because a handler is handed just the two values and
  // not the name of the event. Values that are nothing are left out, so a landing reads "<id>
  // OnImpact" with no trailing blanks.
  template <int N>
  int Hear(const Value& a, const Value& b) {
    std::string line = std::to_string(Entity()->EntityId()) + " " + m_names[N];
    if (!IsNothing(a)) line += " " + ValueText(a);
    if (!IsNothing(b)) line += " " + ValueText(b);
    m_log.push_back(line);
    return 1;
  }
  // The log belongs to the rig and is shared by its recorders, so the lines of different cars and
  // volumes stand in the order they were heard.
  std::vector<std::string>& m_log;
  std::vector<std::string> m_names;
};

// A long straight loop of 2140 m; `extras` go on the point at 1000 m, where
// the road turns (a cap there makes a 20-m curve), and `entities` are added.
std::string Oval(const std::string& extras = "", const std::string& entities = "", double mirror = 1) {
  // The lap is 1000 + 20 + 1050 + 20 + 50 = 2140 m, with the curve between 1000 and 1020. A mirror
  // of -1 turns x = -20 into 20, so the road bends to the other side while the lengths stay the
  // same.
  const auto x = [&](double v) { return std::to_string(v * mirror); };
  return R"(<level><path name="Railway_path" closed="true" width="14">
      <point x="0" y="0" z="0"/><point x="0" y="0" z="1000")" +
         extras + R"(/><point x=")" + x(-20) + R"(" y="0" z="1000"/>
      <point x=")" +
         x(-20) + R"(" y="0" z="-50"/><point x="0" y="0" z="-50"/></path>)" + entities + "</level>";
}

struct EventRig : WorldRig {
  explicit EventRig(const std::string& level = Oval(), std::uint64_t seed = 1) : WorldRig(seed) {
    // Both scripts must be registered before Load, since the level's zone entities get their
    // behaviour by that name. Clearing the log afterwards makes a test start without lines heard
    // while loading. The load is checked with EXPECT because a fatal assertion can't be used in a
    // constructor.
    registry.Add("car", [this] { return std::make_unique<Recorder>(log); });
    registry.Add("zone", [this] { return std::make_unique<Recorder>(log); });
    EXPECT_TRUE(Load(level));
    log.clear();
  }
  // A player-kind body held by its driver at full throttle in a lane, `z`
  // metres along the first straight, top speed `top` m/s, contacts on in a
  // class.
  HeadlessVehicle& Car(double z, double lane, double top, const std::string& contactClass = "AI") {
    // Puts the car at x = -lane, so lane 3 stands at x = -3, to the -x side of the first straight.
    // The returned reference is to a body the world made, which the test must not use after the
    // world has let it go.
    auto* body = static_cast<HeadlessVehicle*>(world.CreateVehicle(VehicleKind::PlayerVehicle));
    body->ReinitScript("car");
    body->Entity().SetPosition({-lane, 0, z});
    body->FollowTrack("Railway_path");
    world.RegisterRaceVehicle(*body);
    // The tuning takes an angular speed, so the top speed is divided by the wheel radius. The
    // tests rely on the car reaching that speed before the spot they examine, such as 50 m/s
    // within the 300 m from 700 to the curve.
    body->SetTuning(kTuningWheelMaxAngular, top / HeadlessVehicle::kWheelRadius);
    body->SetTuning(kTuningPower, 10000);
    // An empty class leaves the body without a contact class and with contacts off.
    if (!contactClass.empty()) {
      world.AssignContactClass(body->Entity(), world.ContactClassNamed(contactClass));
      world.EnableContacts(body->Entity());
    }
    body->StartDriving();
    body->Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
    return *body;
  }
  std::string Id(const HeadlessVehicle& body) const { return std::to_string(body.Entity().EntityId()); }
};

TEST(RaceEvents, ADriftBeginsWhenTheDriverBrakesInACurveAndEndsWithTheBrakeOrTheCurve) {
  struct Case {
    const char* what;
    double brakeAt;    // metres along the first straight
    double releaseAt;  // 0: hold the brake
    bool drift;
    const char* endedBy;
  };
  // The curve lies between 1000 and 1020 m. Braking at 1000.5 is half a metre inside it, while the
  // last row brakes at 900 and lets go at 990, so its brake is off before the curve begins.
  const std::vector<Case> cases = {
      {"brake released in the curve", 1000.5, 1010, true, "brake"},
      {"brake held past the curve", 1000.5, 0, true, "curve"},
      {"brake on the straight", 900, 990, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventRig rig(Oval(R"( cap="150")"));
    HeadlessVehicle& car = rig.Car(700, 0, 50);
    const std::string id = rig.Id(car);
    double speedAtBegin = 0;
    bool released = false;
    // The frame count stops the loop after 30 s if the car gets stuck. Otherwise it runs to 1040
    // m, 20 m past the curve, which leaves room for a drift ended by the curve to be heard.
    for (int frame = 0; frame < 60 * 30 && car.Progress() < 1040; ++frame) {
      // Speed and place are read before the frame, because the drift event comes during it and the
      // speed afterwards is already reduced.
      const double before = car.SpeedKmh();
      const double at = car.Progress();
      // The brake is set again each frame from brakeAt on. Without the released flag, that would
      // undo the release on the following frame, as the car is still past brakeAt.
      if (at >= c.brakeAt && !released) car.Driver() = {.active = true, .throttle = 0, .brake = 0.4, .steer = -0.5};
      if (c.releaseAt > 0 && at >= c.releaseAt && !released) {
        car.Driver().brake = 0;
        released = true;
      }
      const std::size_t heard = rig.log.size();
      rig.Frames(1);
      // The entry at index heard is the first line this frame added, and rfind with position 0
      // tests for a prefix. If no drift begins, speedAtBegin stays 0 and the check for 180 fails.
      if (rig.log.size() > heard && rig.log[heard].rfind(id + " OnDrift 0", 0) == 0) speedAtBegin = before;
      // While the drift lasts, the slip angle equals the brake of 0.4, and the heading deviation
      // is 0.5 for a steer of -0.5.
      if (car.IsDrifting()) {
        EXPECT_DOUBLE_EQ(car.SlipAngle(), 0.4);
        EXPECT_DOUBLE_EQ(car.HeadingDeviation(), 0.5);
      }
    }
    if (!c.drift) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty log.
      EXPECT_TRUE(rig.log.empty()) << rig.log.front();
      continue;
    }
    ASSERT_EQ(rig.log.size(), 2u);
    // The first value is 0 at the begin and 1 at the end. The last is the side, 1 or -1, so the
    // final two characters are " 1" or "-1" and comparing them compares the sign as well.
    EXPECT_THAT(rig.log[0], HasSubstr(id + " OnDrift 0 "));
    EXPECT_THAT(rig.log[1], HasSubstr(id + " OnDrift 1 "));
    // The same side at both ends; the drift begins at the speed the car
    // carried into the curve, before the curve's cap scrubs it.
    EXPECT_EQ(rig.log[0].substr(rig.log[0].size() - 2), rig.log[1].substr(rig.log[1].size() - 2));
    // 50 m/s is 180 km/h, which lies above the curve's cap of 150, so a speed taken after the cap
    // had acted would be lower.
    EXPECT_DOUBLE_EQ(speedAtBegin, 180);
    EXPECT_FALSE(car.IsDrifting());
    EXPECT_EQ(car.SlipAngle(), 0);
    EXPECT_EQ(car.HeadingDeviation(), 0);
    // The label is turned into a std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(c.endedBy) == "curve") {
      EXPECT_GE(car.Progress(), 1020);
    }
  }
}

TEST(RaceEvents, ADriftTellsTheSideTheCurveTurnsTo) {
  std::vector<std::string> sides;
  for (const double mirror : {1.0, -1.0}) {
    EventRig rig(Oval(R"( cap="150")", "", mirror));
    HeadlessVehicle& car = rig.Car(950, 0, 30);
    // At most 30 m/s, or 108 km/h, the car stays under the cap of 150, so here nothing but the
    // brake slows it in the curve.
    for (int frame = 0; frame < 600 && car.Progress() < 1000.5; ++frame) rig.Frames(1);
    car.Driver() = {.active = true, .throttle = 0, .brake = 1, .steer = 0};
    rig.Frames(60);
    ASSERT_FALSE(rig.log.empty());
    sides.push_back(rig.log.front().substr(rig.log.front().rfind(' ') + 1));
  }
  // The order is left open on purpose of the check: it asks for opposite signs from mirrored
  // curves, not for which bend gives which sign.
  EXPECT_THAT(sides, ::testing::UnorderedElementsAre("1", "-1"));
}

TEST(RaceEvents, TheWheelsLeaveTheGroundFromTakeOffTillTheLandingImpact) {
  EventRig rig(Oval(R"( jump="0.5")"));
  HeadlessVehicle& car = rig.Car(950, 0, 40);
  int airSteps = 0;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    rig.Frames(1);
    if (!car.OnGround()) ++airSteps;
  }
  // A jump of 0.5 s at 60 steps a second is 30 steps in the air. In 5 s at 40 m/s the car covers
  // no more than 200 m, so it meets the jump once.
  EXPECT_EQ(airSteps, 30);
  EXPECT_THAT(rig.log, ElementsAre(rig.Id(car) + " OnImpact"));
}

TEST(RaceEvents, ACarRunningIntoAnotherOfItsClassSwapsSpeedsAndBothHearTheChange) {
  EventRig rig;
  HeadlessVehicle& rear = rig.Car(10, 0, 60);
  HeadlessVehicle& front = rig.Car(400, 0, 15);
  // The gap of 390 m closes at about 45 m/s, so contact comes after some 9 s and well within the
  // 20 s limit. Stopping at the first line heard keeps the state of the contact frame for the
  // checks below.
  for (int frame = 0; frame < 60 * 20 && rig.log.empty(); ++frame) rig.Frames(1);
  // 60 m/s onto 15 m/s: 45 m/s, 162 km/h, for both.
  EXPECT_THAT(rig.log, ElementsAre(rig.Id(rear) + " OnCollision " + rig.Id(front) + " 162",
                                   rig.Id(front) + " OnCollision " + rig.Id(rear) + " 162"));
  EXPECT_NEAR(front.SpeedMs(), 60, 1e-9);
  EXPECT_NEAR(rear.SpeedMs(), 15, 1e-9);
  // After the contact the cars stand exactly one car length apart, so they don't overlap and the
  // slower one now follows.
  EXPECT_NEAR(front.Progress() - rear.Progress(), VehicleModel::kCarLength, 1e-5);
}

TEST(RaceEvents, OnlyBodiesWithContactsOnInOneClassTouch) {
  struct Case {
    const char* what;
    std::string rearClass;
    std::string frontClass;
    bool touch;
  };
  const std::vector<Case> cases = {
      {"one class", "AI", "AI", true},
      {"two classes", "AI", "OnlineAI", false},
      {"contacts off behind", "", "AI", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventRig rig;
    rig.Car(10, 0, 60, c.rearClass);
    HeadlessVehicle& front = rig.Car(200, 0, 15, c.frontClass);
    rig.Frames(60 * 10);
    // A pair that may not touch must leave the log quite empty, so it gets no OnCloseCar either,
    // although the cars share a lane.
    EXPECT_EQ(!rig.log.empty(), c.touch);
    if (!c.touch) {
      // Body 0 is the rear car, the first one made. Its being in front proves that it drove
      // through the other, since a silent log alone could mean that they had not met.
      EXPECT_GT(rig.world.Vehicles().Body(0).Progress(), front.Progress());
    }
  }
}

TEST(RaceEvents, ACloseMissIsHeardByThePasserOncePerPairAndPass) {
  struct Case {
    const char* what;
    double laneGap;
    int passes;
  };
  const std::vector<Case> cases = {
      {"alongside 3 m apart", 3, 2},
      {"3.9 m apart", 3.9, 2},
      {"4 m apart is no near miss", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventRig rig;
    HeadlessVehicle& fast = rig.Car(10, 0, 60);
    HeadlessVehicle& slow = rig.Car(300, c.laneGap, 20);
    // Two laps: the fast car passes the slow one twice.
    for (int frame = 0; frame < 60 * 120 && fast.Progress() < slow.Progress() + 2140 + 100; ++frame) rig.Frames(1);
    // Holds the same line once per pass. With 0 passes the list is empty, so the log must be too,
    // and a line from the slow car would fail the comparison in each row.
    std::vector<std::string> expected(static_cast<std::size_t>(c.passes),
                                      rig.Id(fast) + " OnCloseCar " + rig.Id(fast) + " " + rig.Id(slow));
    EXPECT_EQ(rig.log, expected);
  }
}

TEST(RaceEvents, AScriptedSceneryHitCostsItsSpeedAtTheNextStepAndNamesNoBody) {
  EventRig rig;
  HeadlessVehicle& car = rig.Car(10, 0, 30);
  rig.Frames(60 * 5);
  ASSERT_DOUBLE_EQ(car.SpeedKmh(), 108);
  // The hit is stored and takes effect in the next step, which is why the log is still empty on
  // the line after it.
  car.HitScenery(20);
  EXPECT_TRUE(rig.log.empty());
  car.Driver().throttle = 0;
  const double before = car.SpeedMs();
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre(rig.Id(car) + " OnCollision -1 20"));
  // 20 km/h is 5.56 m/s, and rolling without throttle takes 2 m/s² over 1/60 s, or 0.03 m/s. From
  // 30 m/s that leaves about 24.41.
  EXPECT_NEAR(car.SpeedMs(), before - 20 / 3.6 - 2.0 / 60, 1e-9);
  // No more than the car's speed is lost; bad losses are refused.
  car.HitScenery(1000);
  rig.Frames(1);
  EXPECT_THAT(rig.log.back(), HasSubstr("OnCollision -1 "));
  EXPECT_EQ(car.SpeedMs(), 0);
  rig.log.clear();
  // Zero, a negative, NaN and infinity are refused one by one: four messages in the rig's log, no
  // event heard. The cast is needed because INFINITY is a float and the list must hold one type.
  for (const double bad : {0.0, -5.0, std::nan(""), static_cast<double>(INFINITY)}) car.HitScenery(bad);
  rig.Frames(1);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.Logs().size(), 4u);
  EXPECT_THAT(rig.Logs().front(), HasSubstr("a scenery hit needs a speed loss above 0 km/h"));
}

TEST(RaceEvents, AVolumeHearsEachRaceCarEnterAndLeaveOncePerPassage) {
  // Volume 1 gives no lanes and catches both cars. Volume 2 spans lanes 1 to 7, so just one of the
  // cars at 3 m to either side passes through it.
  const std::string zones = R"(<entity id="1" type="zone"><volume from="100" to="120"/></entity>
      <entity id="2" type="zone"><volume from="500" to="510" laneFrom="1" laneTo="7"/></entity>)";
  EventRig rig(Oval("", zones));
  HeadlessVehicle& car = rig.Car(10, -3, 40);
  HeadlessVehicle& other = rig.Car(20, 3, 40);
  // A body that is not racing triggers nothing.
  auto* stray = static_cast<HeadlessVehicle*>(rig.world.CreateVehicle(VehicleKind::RivalVehicle));
  stray->Entity().SetPosition({0, 0, 50});
  stray->FollowTrack("Railway_path");
  stray->StartDriving();
  EXPECT_TRUE(rig.world.Vehicles().Inside(1).empty());
  // Stops when the car starts its third lap, with the other one 10 m ahead and both short of
  // volume 1 at 100 m, so two passages are heard from each.
  for (int frame = 0; frame < 60 * 120 && car.Lap() < 3; ++frame) rig.Frames(1);
  const std::string a = rig.Id(car);
  const std::string b = rig.Id(other);
  // Lanes: which one lies at 1 to 7 is the track's side; one of the two cars
  // only passes through volume 2.
  std::vector<std::string> first;
  // The blank after the 1 keeps out ids such as 12. The second car leads by 10 m and the volume is
  // 20 m long, so both are inside together and the order is enter, enter, leave, leave.
  for (const std::string& line : rig.log) {
    if (line.rfind("1 ", 0) == 0) first.push_back(line);
  }
  EXPECT_THAT(first, ElementsAre("1 Enter " + b, "1 Enter " + a, "1 Leave " + b, "1 Leave " + a, "1 Enter " + b,
                                 "1 Enter " + a, "1 Leave " + b, "1 Leave " + a));
  std::vector<std::string> second;
  for (const std::string& line : rig.log) {
    if (line.rfind("2 ", 0) == 0) second.push_back(line);
  }
  ASSERT_EQ(second.size(), 4u);
  const std::string who = second[0].substr(second[0].rfind(' ') + 1);
  EXPECT_THAT(second, ElementsAre("2 Enter " + who, "2 Leave " + who, "2 Enter " + who, "2 Leave " + who));
  (void)stray;
}

TEST(RaceEvents, OneSeedGivesOneRunOfEvents) {
  const std::string zones = R"(<entity id="1" type="zone"><volume from="100" to="120"/></entity>)";
  // Builds a whole new rig on every call, so the two runs share nothing but the seed 7 and the
  // inputs.
  const auto run = [&] {
    EventRig rig(Oval(R"( cap="150" jump="0.3")", zones), 7);
    HeadlessVehicle& player = rig.Car(10, 0, 60);
    rig.Car(300, 3, 20);
    rig.Car(600, 0, 25);
    std::vector<std::string> heard;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      // Progress counts on over the laps, so the remainder by 2140 gives the place on the lap. The
      // brake is on from 995 to 1010, into the curve at 1000, and can start a drift on each lap.
      const double at = std::fmod(player.Progress(), 2140);
      player.Driver().brake = at > 995 && at < 1010 ? 1 : 0;
      rig.Frames(1);
    }
    return rig.log;
  };
  const std::vector<std::string> first = run();
  // Two empty logs would also be equal, so the run must first be shown to have produced events.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace racecore::headless

namespace racecore::headless {
namespace {

TEST(RaceRecords, SlotEffectsKeepEachFileLoadedWithItsLoopsRunsAndPauses) {
  EventRig rig;
  HeadlessVehicle& car = rig.Car(10, 0, 30);
  EXPECT_EQ(car.EffectsAt("nos_open_1"), nullptr);
  // SlotEffects makes the slot on first use and returns the same one afterwards, while EffectsAt
  // just looks and gives null for an unknown slot.
  SlotEffectSet& slot = car.SlotEffects("nos_open_1");
  EXPECT_EQ(&slot, &car.SlotEffects("nos_open_1"));
  slot.LoadSlotEffect("open.zdx");
  slot.SetEffectLoops(0);
  slot.RunEffect();
  slot.LoadSlotEffect("close.zdx");
  slot.SetEffectLoops(-3);
  slot.RunEffect();
  slot.PauseEffect();
  // Loading a file again makes it current without resetting its record: open.zdx keeps its first
  // run, so the next one makes 2. The pause before went to close.zdx alone, the file current at
  // that time, and its -3 loops are kept as 0.
  slot.LoadSlotEffect("open.zdx");
  slot.RunEffect();
  const HeadlessSlotEffects* effects = car.EffectsAt("nos_open_1");
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->Effects().size(), 2u);
  EXPECT_EQ(effects->Current()->file, "open.zdx");
  EXPECT_EQ(effects->Find("open.zdx")->runs, 2);
  EXPECT_TRUE(effects->Find("open.zdx")->running);
  EXPECT_EQ(effects->Find("close.zdx")->loops, 0);
  EXPECT_EQ(effects->Find("close.zdx")->pauses, 1);
  EXPECT_FALSE(effects->Find("close.zdx")->running);
  slot.PauseAllEffects();
  EXPECT_EQ(effects->PauseAllCount(), 1);
  EXPECT_FALSE(effects->Find("open.zdx")->running);
  // A slot with nothing loaded takes the calls without a record.
  SlotEffectSet& empty = car.SlotEffects("nos_open_2");
  empty.SetEffectLoops(2);
  empty.RunEffect();
  empty.PauseEffect();
  EXPECT_EQ(car.EffectsAt("nos_open_2")->Current(), nullptr);
}

TEST(RaceRecords, CarLoopsTakeFreshIdsAndAFadeEndsOnlyALoopThatPlays) {
  EventRig rig;
  HeadlessVehicle& a = rig.Car(10, 0, 30);
  HeadlessVehicle& b = rig.Car(30, 0, 30);
  const int nos = a.PlayCarLoop("battle_nos_acc.ogg");
  const int skid = b.PlayCarLoop("battle_brake.ogg");
  EXPECT_GT(nos, 0);
  EXPECT_NE(nos, skid);
  EXPECT_EQ(a.PlayCarLoop(""), -1);
  // Fades that match no playing loop of this car change nothing: another car's id, -1, and the
  // second fade of nos. The journal therefore shows a single fade, and the one log message comes
  // from the empty file name.
  a.FadeCarLoop(skid);  // not this car's
  a.FadeCarLoop(-1);
  a.FadeCarLoop(nos);
  a.FadeCarLoop(nos);
  EXPECT_TRUE(a.CarLoops().empty());
  EXPECT_EQ(b.CarLoops().size(), 1u);
  EXPECT_THAT(rig.journal.NamesOf("car loop"), ElementsAre("battle_nos_acc.ogg", "battle_brake.ogg"));
  EXPECT_THAT(rig.journal.NamesOf("car loop fade"), ElementsAre("battle_nos_acc.ogg"));
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("no sound file given for a car loop")));
}

TEST(RaceRecords, BoostLevelAndViewModeAreKept) {
  EventRig rig;
  HeadlessVehicle& car = rig.Car(10, 0, 30);
  car.SetBoost(40, 1);
  EXPECT_EQ(car.BoostLevel(), 1);
  car.SetBoost(80, 2);
  EXPECT_EQ(car.BoostLevel(), 2);
  // An amount of 0 switches the boost off whatever level is passed along with it.
  car.SetBoost(0, 2);
  EXPECT_EQ(car.BoostLevel(), 0);
  car.SetViewMode(1);
  EXPECT_EQ(car.ViewMode(), 1);
}

TEST(RaceRecords, TheCameraKeepsTheLastViewWithItsCarOffsetsAndBlend) {
  using View = HeadlessCamera::View;
  EventRig rig;
  HeadlessVehicle& car = rig.Car(10, 0, 30);
  const int id = car.Entity().EntityId();
  HeadlessCamera& camera = rig.world.CameraStandIn();
  RaceCamera& race = rig.world.Camera();
  // The named camera has to be chosen before the flight, which then carries its name.
  race.UseNamedCamera("camera", false);
  race.FlyAlongTracks("camera1_pos", "camera1_target", 20);
  EXPECT_EQ(camera.Current().view, View::Flight);
  EXPECT_EQ(camera.Current().name, "camera");
  EXPECT_EQ(camera.Current().positionTrack, "camera1_pos");
  EXPECT_EQ(camera.Current().targetTrack, "camera1_target");
  EXPECT_EQ(camera.Current().speed, 20);
  struct Case {
    std::function<void()> set;
    View view;
    std::string name;
    Vector3 offset;
    double bias;
    bool interpolate;
  };
  // The rows hold calls, not results. They run in order on one camera, so each also shows that the
  // values of the view before it, such as the flight's tracks or the name cam_2, are gone.
  const std::vector<Case> cases = {
      {[&] { race.FollowAtOffset(3, 1, -5, car, true); }, View::FollowOffset, "", {3, 1, -5}, 0, true},
      {[&] { race.WatchFromPoint("cam_2", car, false); }, View::WatchFromPoint, "cam_2", {}, 0, false},
      {[&] { race.CockpitView(car, 0, 0.5, 1, true); }, View::Cockpit, "", {0, 0.5, 1}, 0, true},
      {[&] { race.ChaseView(car, 3, 1, -5, 0.009, false); }, View::Chase, "", {3, 1, -5}, 0.009, false},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(camera.Current().view, c.view);
    EXPECT_EQ(camera.Current().car, id);
    EXPECT_EQ(camera.Current().name, c.name);
    EXPECT_EQ(camera.Current().offset.x, c.offset.x);
    EXPECT_EQ(camera.Current().offset.y, c.offset.y);
    EXPECT_EQ(camera.Current().offset.z, c.offset.z);
    EXPECT_EQ(camera.Current().heightBias, c.bias);
    EXPECT_EQ(camera.Current().interpolate, c.interpolate);
    EXPECT_TRUE(camera.Current().positionTrack.empty());
  }
  race.SetBlendRate(0.3, 0.5);
  EXPECT_EQ(camera.BlendRatio(), 0.3);
  EXPECT_EQ(camera.BlendAcceleration(), 0.5);
  EXPECT_EQ(camera.ViewChanges(), 6);
  // A flight without a placed camera in use has none.
  race.ChaseView(car, 0, 0, 0, 0, false);
  race.FlyAlongTracks("camera_over_pos", "camera_over_target", 20);
  EXPECT_EQ(camera.Current().name, "");
  rig.world.Unload();
  // The camera is fetched from the world again, so the check doesn't depend on the earlier
  // reference outliving Unload.
  EXPECT_EQ(rig.world.CameraStandIn().Current().view, View::None);
}

}  // namespace
}  // namespace racecore::headless
