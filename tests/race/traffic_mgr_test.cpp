// The traffic manager: the pace of spawn attempts per block level, safe level
// and LAN traffic setting, the caps, the pool names and their reuse, where a
// car is placed, the tutorial gate, LAN mirrors and hand-backs.

#include <algorithm>
#include <cmath>

#include "race/traffic_support.h"
#include "scripts/block_car_data.h"

namespace racecore::race_test {
namespace {

struct IntervalCase {
  int blockLevel;
  // The number of AddSafeLevel calls; the sign picks the direction, so 6 means six calls of +2.
  int steps;  // +2 (positive) or -2 (negative) safe-level steps
  double interval;
  int safeLevel;
};

// In row 1 six steps take 12 s off, 120 to 108, and bring the safe level to its top of 12. The
// seventh still shortens the interval to 106 although the level stays at 12, and an eighth changes
// nothing. A step down from the start leaves both at their starting values.
TEST_F(TrafficTest, IntervalShrinksBySafeLevelWithinTheRow) {
  const IntervalCase cases[] = {
      {1, 0, 120, 0}, {1, 6, 108, 12}, {1, 7, 106, 12}, {1, -1, 120, 0}, {1, 8, 106, 12},
      {2, 3, 14, 6},  {4, 12, 3, 12},  {8, 6, 0.5, 12}, {5, 2, 4, 4},
  };
  info().SelectLevel(1, 1);
  for (const IntervalCase& c : cases) {
    info().m_levelData->m_blockLevel = c.blockLevel;
    // Init picks the row from the block level just written and puts interval and safe level back
    // to their start. Without it the -1 case would continue from level 12 of the case before.
    mgr().Init();
    for (int i = 0; i < std::abs(c.steps); ++i) mgr().AddSafeLevel(c.steps > 0 ? 2 : -2);
    EXPECT_DOUBLE_EQ(mgr().m_interval, c.interval) << "row " << c.blockLevel << " steps " << c.steps;
    EXPECT_EQ(mgr().m_safe_level, c.safeLevel) << "row " << c.blockLevel << " steps " << c.steps;
  }
}

// Rows run from 1 to 8: 0 and -3 fall back to row 1, 9 and 40 to row 8. The fallback is logged,
// while a level that has its own row, such as 3, logs nothing about it.
TEST_F(TrafficTest, ABlockLevelMissingOrOutsideTheTableUsesRowOneOrTheNearest) {
  struct Case {
    double blockLevel;
    int row;
  };
  info().SelectLevel(1, 1);
  for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{9, 8}, Case{40, 8}, Case{3, 3}}) {
    info().m_levelData->m_blockLevel = static_cast<int>(c.blockLevel);
    // Marked just before Init, so messages of earlier cases aren't counted.
    const std::size_t mark = Mark();
    mgr().Init();
    EXPECT_EQ(mgr().BlockLevel(), c.row) << c.blockLevel;
    const std::vector<std::string> logs = LogsSince(s, mark);
    const bool logged = std::any_of(logs.begin(), logs.end(),
                                    [](const std::string& l) { return l.find("has no row") != std::string::npos; });
    EXPECT_EQ(logged, c.row != c.blockLevel) << c.blockLevel;
  }
  // No level row at all.
  info().m_levelData.reset();
  // The last case left the manager on row 3, so row 1 and 120 s here show that Reset chose the row
  // again without level data.
  mgr().Reset();
  EXPECT_EQ(mgr().BlockLevel(), 1);
  EXPECT_DOUBLE_EQ(mgr().m_interval, 120);
}

// On LAN the interval is kept within one second above a minimum set by the traffic setting,
// whatever the safe level. The steps alternate up and down, so the bounds are checked on both
// sides of a change, fifty times per setting.
TEST_F(TrafficTest, LanIntervalsLieBetweenTheRowsMinAndOneSecondMore) {
  struct Case {
    int trafic;
    double lo;
    double hi;
  };
  info().SelectLevel(1, 1);
  for (const Case c : {Case{TRAFIC_CLEAR, 8, 9}, Case{TRAFIC_NORMAL, 3, 4}, Case{TRAFIC_BUSY, 0.8, 1.8}}) {
    info().m_bOnline = true;
    info().m_Trafic = c.trafic;
    mgr().Init();
    for (int i = 0; i < 50; ++i) {
      mgr().AddSafeLevel(i % 2 == 0 ? 2 : -2);
      EXPECT_GE(mgr().m_interval, c.lo) << c.trafic;
      EXPECT_LE(mgr().m_interval, c.hi) << c.trafic;
    }
  }
}

// The totals follow the LAN setting and the per-type cap also depends on the city: with ten active
// cars offline, cairo allows six of a type and london three. A city without types keeps its totals
// of 20 and 10 but has a per-type cap of 0.
TEST_F(TrafficTest, CapsPerCityAndLanTrafficSetting) {
  struct Case {
    const char* city;
    bool online;
    int trafic;
    int maxNew;
    int maxActive;
    int perType;  // cars a type may have on the road at once
  };
  const Case cases[] = {
      {"cairo", false, TRAFIC_NORMAL, 20, 10, 6},   {"london", false, TRAFIC_NORMAL, 20, 10, 3},
      {"london", true, TRAFIC_NORMAL, 6, 3, 1},     {"london", true, TRAFIC_BUSY, 10, 6, 2},
      {"cairo", true, TRAFIC_BUSY, 10, 6, 3},       {"cairo", true, TRAFIC_CLEAR, 0, 0, 0},
      {"nowhere", false, TRAFIC_NORMAL, 20, 10, 0},
  };
  for (const Case& c : cases) {
    info().m_City = c.city;
    info().m_bOnline = c.online;
    info().m_Trafic = c.trafic;
    mgr().Init();
    EXPECT_EQ(mgr().MAX_NEW_CAR, c.maxNew) << c.city;
    EXPECT_EQ(mgr().MAX_ACTIVE_CAR, c.maxActive) << c.city;
    EXPECT_EQ(mgr().TypeCapacity(), c.perType) << c.city;
  }
}

// A new name adds a suffix to the newest name of the chain, hence golf_1_2 rather than golf_2.
// Once golf is parked, the next golf takes over its name and its body, so the pool stays at three
// names.
TEST_F(TrafficTest, PoolNamesChainWhileOnTheRoadAndAParkedCarComesBackUnderItsName) {
  Begin(1, 1);
  PlaceAhead("golf", 220, 4);
  PlaceAhead("golf", 250, 4);
  PlaceAhead("golf", 280, 4);
  EXPECT_EQ(mgr().PoolNames(), (std::vector<std::string>{"golf", "golf_1", "golf_1_2"}));
  EXPECT_EQ(mgr().CountOf("golf"), 3);
  // Kept to prove by address that the same body returns, not a new one under the old name.
  VehicleBody* first = mgr().CarOf("golf");
  mgr().HideCar("golf", "golf");
  EXPECT_EQ(mgr().StateOf("golf"), STATE_OUTOF_STAGE);
  EXPECT_FALSE(Traffic("golf").IsShownInWorld());
  PlaceAhead("golf", 230, -4);
  EXPECT_EQ(mgr().StateOf("golf"), STATE_IN_STAGE);
  EXPECT_EQ(mgr().CarOf("golf"), first);
  EXPECT_EQ(mgr().PoolNames().size(), 3u);
  // Asking for an unknown name is allowed and gives a state of its own.
  EXPECT_EQ(mgr().StateOf("golf_9"), STATE_NOT_EXIST);
  // The traffic body: not of the player kind, in the group "Bus", class "AI", tuned as its row.
  headless::HeadlessVehicle& golf = Traffic("golf");
  EXPECT_FALSE(golf.IsPlayerKind());
  EXPECT_EQ(golf.LiveRank(), 0);
  EXPECT_EQ(s.world.ContactClassName(s.world.Entity(golf.Entity().EntityId())->AssignedContactClass()), "AI");
  const std::vector<int> bus = s.world.GroupMembers("Bus");
  // The reused golf is in the group once, so parking and returning adds no second membership.
  EXPECT_EQ(bus.size(), 3u);
  EXPECT_EQ(golf.TuningByKey("WHEEL_MAX_ANGULAR"), 55);
  EXPECT_EQ(golf.Looks().bodyFile, FindBlockCarRow("golf")->file);
}

// The first call parks the car; the other three are refused, yet each still writes exactly one log
// line. A refused call must leave the count at 0 and the tally at 1, or the per-type cap would be
// worked out from a wrong count.
TEST_F(TrafficTest, HandBackActsOnceOnlyForACarOnTheRoad) {
  Begin(1, 1);
  PlaceAhead("car", 240, 3);
  struct Case {
    const char* name;
    const char* type;
    int count;
  };
  // The real hand-back, then a repeated one, an unknown name and a name of the wrong type.
  const Case cases[] = {{"car", "car", 0}, {"car", "car", 0}, {"car_7", "car", 0}, {"car", "golf", 0}};
  for (const Case& c : cases) {
    const std::size_t mark = Mark();
    mgr().HideCar(c.name, c.type);
    EXPECT_EQ(mgr().CountOf("car"), c.count);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u) << c.name;
  }
  EXPECT_EQ(mgr().Tally().handedBack, 1);
}

struct SideCase {
  const char* city;
  bool withRace;
  // The expected sign of the lane offset, 1 or -1.
  double offsetSign;
};

// In chicago a car with the race gets a positive offset and an oncoming one a negative; london and
// tokyo drive on the left, which swaps the two.
TEST_F(TrafficTest, OffsetSideAndHeadingFollowDirectionAndDrivingSide) {
  const SideCase cases[] = {
      {"chicago", true, 1}, {"chicago", false, -1}, {"london", true, -1},
      {"london", false, 1}, {"tokyo", false, 1},    {"tokyo", true, -1},
  };
  Begin(1, 1);
  for (const SideCase& c : cases) {
    info().m_City = c.city;
    mgr().Init();
    // Set by hand after Init, because the spawn attempt is called directly and measures its
    // distance from this car.
    mgr().m_fistCar = LevelOf(s)->GetFistPlacePlayer();
    // A last spawn point far off the track keeps the 20 m rule from refusing the attempt.
    mgr().m_lastCarPos = {1e5, 0, 1e5};
    // Type, direction, distance, offset.
    s.engine.ScriptDraws({0.1, c.withRace ? 0.2 : 0.8, 0.5, 0.5});
    // The scripted draws decide the outcome: a direction draw of 0.2 gives a car with the race and
    // 0.8 an oncoming one, while the two draws of 0.5 give 250 m and an offset of 4.5 m.
    mgr().CreateBlockVehicle();
    EXPECT_EQ(mgr().m_bPositive, c.withRace) << c.city;
    EXPECT_EQ(mgr().m_offset > 0 ? 1 : -1, c.offsetSign) << c.city << " " << c.withRace;
    EXPECT_DOUBLE_EQ(std::fabs(mgr().m_offset), 4.5);
    EXPECT_DOUBLE_EQ(mgr().m_dist, 250);
    const Vector3 track = Leader().TrackHeadingAhead(250);
    const double dot = mgr().m_carDir.x * track.x + mgr().m_carDir.z * track.z;
    // The heading may climb or fall with the road; level it is the track's.
    EXPECT_NEAR(dot, c.withRace ? 1 : -1, 1e-3) << c.city;
    // Still one car after several cases, since Init takes the earlier ones off the road.
    ASSERT_EQ(mgr().TotalOnRoad(), 1);
    const std::string name = mgr().PoolNames().back();
    EXPECT_DOUBLE_EQ(Traffic(name).LaneOffset(), mgr().m_offset);
    EXPECT_EQ(Traffic(name).WithRace(), c.withRace);
  }
}

// The limit itself is accepted: a gap of 20 m passes and 19.9 m is refused.
TEST_F(TrafficTest, ASpawnPointWithinTwentyMetresOfTheLastIsRefused) {
  Begin(1, 1);
  mgr().m_fistCar = LevelOf(s)->GetFistPlacePlayer();
  struct Case {
    double gap;
    bool accepted;
  };
  for (const Case c : {Case{19.9, false}, Case{20, true}, Case{0, false}, Case{35, true}}) {
    mgr().m_bPositive = true;
    mgr().m_bLeftGo = false;
    // These draws put the candidate at 250 m and 4.5 m to the side, the point computed on the next
    // line. The last spawn point is then moved along x alone, so the gap is the full distance
    // between the two.
    s.engine.ScriptDraws({0.5, 0.5});
    const Vector3 at = Leader().TrackPointAhead(250, 4.5);
    mgr().m_lastCarPos = {at.x + c.gap, at.y, at.z};
    EXPECT_EQ(mgr().ResetBlockCarPos(), c.accepted) << c.gap;
  }
}

// With the tutorial unfinished, steps 0 and 3 hold traffic back and step 4 lets it through; a
// finished tutorial ignores the step.
TEST_F(TrafficTest, TheTutorialGateHoldsTrafficUntilStepFour) {
  struct Case {
    bool tutorialDone;
    int step;
    bool spawns;
  };
  for (const Case c : {Case{false, 0, false}, Case{false, 3, false}, Case{false, 4, true}, Case{true, 0, true}}) {
    Session fresh;
    fresh.Boot();
    // Marked done while the race loads and begins; the state of the case is written once the race
    // is running.
    fresh.game.record_racer.m_tutorial_beginner = true;
    ASSERT_TRUE(RunToRaceBegin(fresh, 1, 1));
    fresh.game.record_racer.m_tutorial_beginner = c.tutorialDone;
    fresh.game.levelinfo.m_turorial_step = c.step;
    BlockCarMgr& traffic = fresh.game.block_car_mgr;
    // A 0.5 s interval leaves room for an attempt within the 0.6 s run below.
    traffic.m_interval = 0.5;
    traffic.m_lastCarPos = {1e5, 0, 1e5};
    fresh.RunSeconds(0.6);
    EXPECT_EQ(traffic.Tally().placed > 0, c.spawns) << c.tutorialDone << " " << c.step;
  }
}

TEST_F(TrafficTest, NoLeaderNoClockAndASwitchedOffManagerStandsStill) {
  info().SelectLevel(1, 1);
  mgr().Init();
  // There is no race and so no leader: the 50 s passed in must not be stored up, or the first
  // attempt would come early once a race begins.
  mgr().Update(50);
  EXPECT_DOUBLE_EQ(mgr().m_autoTimer, 0);
  Begin(1, 1);
  mgr().Switch(false);
  // Read after the switch, because the clock may already have advanced while the race was
  // starting.
  const double before = mgr().m_autoTimer;
  s.RunSeconds(2);
  EXPECT_DOUBLE_EQ(mgr().m_autoTimer, before);
  EXPECT_EQ(mgr().Tally().placed, 0);
}

TEST_F(TrafficTest, ACityWithoutTypesSpawnsNothing) {
  Begin(1, 1);
  info().m_City = "nowhere";
  mgr().Init();
  // With a leader set, the lack of types is what stops the attempts. CreateCarName then returns an
  // empty name and nothing is placed.
  mgr().m_fistCar = LevelOf(s)->GetFistPlacePlayer();
  for (int i = 0; i < 5; ++i) mgr().CreateBlockVehicle();
  EXPECT_EQ(mgr().Tally().placed, 0);
  EXPECT_TRUE(mgr().CreateCarName().empty());
}

// --- LAN ---

class LanTrafficTest : public TrafficTest {
 protected:
  // A LAN race in london as the room's host or a client, the race begun.
  void BeginLan(bool host, int trafic) {
    // The seats, the local seat and the host role are set before the level is selected. An ASSERT
    // in here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    headless::HeadlessRooms& rooms = s.bridge.RoomsStandIn();
    SeatRecord me;
    me.carname = "gtr";
    me.name = "me";
    SeatRecord other = me;
    other.name = "other";
    rooms.SetSeats({me, other});
    rooms.SetLocalSeat(0);
    rooms.SetRoomHost(host);
    TutorialDone(true);
    ASSERT_TRUE(info().SelectOnlineLevel({1, 1, static_cast<double>(trafic)}));
    info().StartLevel();
    ASSERT_TRUE(s.RunUntilLoaded());
    // The room page reads the seats before the level's graph runs.
    s.game.carinfo.InitOnlinePlayer();
    ASSERT_TRUE(s.world.RunEventGraph(Session::kLevelGraph));
    ASSERT_TRUE(s.RunUntil([&] { return LevelOf(s) != nullptr && LevelOf(s)->m_bRaceBegin; }, 60 * 20));
    // PlaceAhead dereferences the leader, so a race without one must fail here.
    ASSERT_NE(LevelOf(s)->GetFistPlacePlayer(), nullptr);
  }
};

// The golf is placed, parked and placed again, yet the shared list holds one entry: bringing back
// a parked car isn't announced, since its name was shared when it was first built. The host's body
// is a net vehicle that holds authority.
TEST_F(LanTrafficTest, TheHostAnnouncesNewCarsOnlyAndAClientNeverSpawns) {
  ASSERT_NO_FATAL_FAILURE(BeginLan(true, TRAFIC_BUSY));
  PlaceAhead("golf", 450, 3);
  mgr().HideCar("golf", "golf");
  PlaceAhead("golf", 500, 3);
  EXPECT_EQ(s.bridge.RoomsStandIn().SharedTrafficCars(), (std::vector<std::string>{"golf"}));
  EXPECT_EQ(Traffic("golf").Kind(), VehicleKind::NetVehicle);
  EXPECT_FALSE(Traffic("golf").IsPlayerKind());
  EXPECT_TRUE(Traffic("golf").Looks().authority);
}

TEST_F(LanTrafficTest, AClientSpawnsNothingByItself) {
  ASSERT_NO_FATAL_FAILURE(BeginLan(false, TRAFIC_BUSY));
  // Short enough for about ten attempts in 5 s if a client were allowed to make them.
  mgr().m_interval = 0.5;
  s.RunSeconds(5);
  EXPECT_EQ(mgr().Tally().placed, 0);
}

// The order of the cases matters: the first golf fills london's cap of one per type, so the second
// is refused. Only two mirrors are built, so the total cap of three doesn't decide any case.
TEST_F(LanTrafficTest, AClientBuildsAMirrorOnlyFromAnAnnouncementThatPassesItsChecks) {
  ASSERT_NO_FATAL_FAILURE(BeginLan(false, TRAFIC_NORMAL));  // london: one car a type, three in all
  struct Case {
    const char* type;
    bool built;
  };
  const Case cases[] = {
      {"golf", true},   {"golf", false},  // the host can't have two golfs
      {"bus_1", false},                   // not a london type
      {"smart", false},                   // a row, but no city lists it
      {"", false},      {"taxi_1", true},
  };
  for (const Case& c : cases) {
    const int before = mgr().TotalOnRoad();
    const std::size_t mark = Mark();
    mgr().OnCreateCar(c.type);
    EXPECT_EQ(mgr().TotalOnRoad(), before + (c.built ? 1 : 0)) << c.type;
    const std::vector<std::string> logs = LogsSince(s, mark);
    ASSERT_FALSE(logs.empty()) << c.type;
    // A refusal must log as well, but with another last line, so this message tells a built mirror
    // from a refused one.
    EXPECT_EQ(logs.back() == "client create bus " + std::string(c.type), c.built) << c.type;
  }
  headless::HeadlessVehicle& mirror = Traffic("golf");
  EXPECT_FALSE(mirror.Looks().authority);
  // A mirror has no contacts of its own, holds no authority and isn't announced back to the room.
  EXPECT_FALSE(s.world.Entity(mirror.Entity().EntityId())->ContactsOn());
  EXPECT_TRUE(s.bridge.RoomsStandIn().SharedTrafficCars().empty());
  // A mirror's behaviour never starts it nor hands it back.
  s.RunSeconds(10);
  // A car driven by its own behaviour starts just after 0.1 s, so still standing after 10 s shows
  // that the mirror's behaviour leaves it alone.
  EXPECT_FALSE(mirror.IsDriving());
  EXPECT_EQ(mgr().StateOf("golf"), STATE_IN_STAGE);
}

// The same announcement is dropped for two reasons in turn: first there is no LAN race, then the
// machine is the host, which builds its own cars.
TEST_F(LanTrafficTest, OnCreateCarIsIgnoredOffTheClientOrWithoutARace) {
  info().SelectLevel(1, 1);
  mgr().Init();
  mgr().OnCreateCar("golf");
  EXPECT_EQ(mgr().TotalOnRoad(), 0);
  ASSERT_NO_FATAL_FAILURE(BeginLan(true, TRAFIC_BUSY));
  mgr().OnCreateCar("golf");
  EXPECT_EQ(mgr().TotalOnRoad(), 0);
}

TEST_F(LanTrafficTest, ClearTrafficSpawnsNone) {
  ASSERT_NO_FATAL_FAILURE(BeginLan(true, TRAFIC_CLEAR));
  // Allows some two hundred attempts in 20 s, so it is the caps of zero for clear traffic that
  // keep the road empty, not a long wait.
  mgr().m_interval = 0.1;
  s.RunSeconds(20);
  EXPECT_EQ(mgr().Tally().placed, 0);
}

}  // namespace
}  // namespace racecore::race_test
