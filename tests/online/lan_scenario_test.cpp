// Three games on one local network from the room's creation to the results
// on every device, at no delay, at a delay of 5 frames and with 30 % of the
// car states lost; and a member whose link drops in the race.

#include <algorithm>

#include "entity/level.h"
#include "online/lan_support.h"
#include "scripts/player/car.h"

namespace racecore::online_test {
namespace {

// Runs two or three simulated games against each other on one shared hub and checks that they tell
// the same story about a race. Each test builds a LanRig, gathers the devices in the room of
// device 0, and then steps them frame by frame. What happened is read from a Session's open pages,
// its journal, its level or its vehicle bodies. Waits are bounded by frame counts at 60 frames a
// second, so a stalled game fails its test instead of hanging it. The parameter pair holds the
// link delay in frames and the share of messages lost.
class LanScenario : public ::testing::TestWithParam<std::pair<int, double>> {};

// The names of the cars in the order of the result table of a game.
std::vector<std::string> Order(Session& s) {
  // Without a level the list stays empty, and two empty lists compare equal, so the order check
  // needs the car count beside it.
  std::vector<std::string> names;
  Level* level = s.game.levelinfo.GetLevelManager();
  if (level == nullptr) return names;
  for (const Car* car : level->m_carRankList) names.push_back(car->m_playerName + "/" + car->m_name);
  return names;
}

// Gives 0 when no level is there, so a device without one fails the count of 6.
std::size_t Cars(Session& s) {
  Level* level = s.game.levelinfo.GetLevelManager();
  return level != nullptr ? level->m_carList.size() : 0;
}

// Searches the calls the journal holds, so it tells that a message was heard at some time, not
// when. To learn the frame, poll it in each frame.
bool HeardRoot(Session& s, std::string_view message) {
  for (const headless::HostCall& call : s.journal.Calls()) {
    if (call.kind == "root message" && call.name == message) return true;
  }
  return false;
}

TEST_P(LanScenario, ThreeGamesRaceFromTheRoomToTheResults) {
  const auto [delay, loss] = GetParam();
  LanRig lan(3, delay, loss);
  ASSERT_TRUE(lan.Gather());
  lan[0].Click("page_room", "btn_start_room");
  // -1 means that the start has not been heard yet.
  std::vector<int> started(3, -1);
  std::vector<std::vector<std::string>> orders(3);
  const bool over = lan.RunUntil(
      [&] {
        // Repeated in each frame because a player's driver exists only once its car does; Drive
        // skips drivers that are already active.
        lan.Drive();
        for (std::size_t i = 0; i < 3; ++i) {
          // Takes the first frame in which the message is in the journal. The devices step
          // together in one Frame, so equal counts mean the same frame.
          if (started[i] < 0 && HeardRoot(lan[i], "RaceStart")) started[i] = lan.frames;
        }
        return lan[0].IsOpen("tip_endinf") && lan[1].IsOpen("tip_endinf") && lan[2].IsOpen("tip_endinf");
      },
      60 * 60 * 20);
  ASSERT_TRUE(over) << "every device reaches its result table";
  // Every car's finish is seen everywhere before the tables are compared.
  lan.RunUntil([] { return false; }, 60 * 30);
  for (std::size_t i = 0; i < 3; ++i) orders[i] = Order(lan[i]);
  // Rules out that the three devices agree merely because each still holds -1.
  EXPECT_GE(started[0], 0);
  EXPECT_EQ(started[1], started[0]) << "the race starts in one frame everywhere";
  EXPECT_EQ(started[2], started[0]);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Cars(lan[i]), 6u) << "device " << i;
  EXPECT_EQ(orders[1], orders[0]);
  EXPECT_EQ(orders[2], orders[0]);
}

// Delay and loss are tried one at a time, so a failing case names its cause.
INSTANTIATE_TEST_SUITE_P(Links, LanScenario, ::testing::Values(std::pair{0, 0.0}, std::pair{5, 0.0}, std::pair{0, 0.3}),
                         [](const auto& info) {
                           // Test names can't hold a decimal point, so the loss is given in
                           // tenths: 0.3 becomes "delay0_loss3".
                           return "delay" + std::to_string(info.param.first) + "_loss" +
                                  std::to_string(static_cast<int>(info.param.second * 10));
                         });

TEST(LanDrop, ADroppedMemberGetsTheTipAndGoesBackToTheLobbyWhileTheOthersFinish) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  ASSERT_TRUE(lan.StartAndRace(2, 5));
  lan.hub.DropLink(lan[2].bridge.RoomsStandIn().Device());
  ASSERT_TRUE(lan.RunUntil([&] { return lan[2].IsOpen("page_wlanmiss"); }, 60 * 10));
  EXPECT_TRUE(HeardRoot(lan[2], "OnConnectionLost"));
  // No frame is stepped after the click, so the lobby must be open and the world unloaded by the
  // time it returns.
  lan[2].Click("page_wlanmiss", "btn_ok_langametip");
  EXPECT_TRUE(lan[2].IsOpen("Racing_model"));
  EXPECT_FALSE(lan[2].world.IsLoaded());
  // Device 2 is still stepped but has left the race, so the condition waits for the other two.
  const bool finished =
      lan.DriveUntil([&] { return lan[0].IsOpen("tip_endinf") && lan[1].IsOpen("tip_endinf"); }, 60 * 60 * 20);
  EXPECT_TRUE(finished) << "the others finish the race";
  EXPECT_FALSE(lan[0].IsOpen("page_wlanmiss"));
  EXPECT_FALSE(lan[1].IsOpen("page_wlanmiss"));
}

TEST(LanDrop, WithTheHostLostEveryMemberHearsTheGameEnd) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  ASSERT_TRUE(lan.StartAndRace(1, 5));
  lan.hub.DropLink(lan[0].bridge.RoomsStandIn().Device());
  // Both members have the same 600 frames, 10 simulated seconds, to notice the loss.
  ASSERT_TRUE(lan.RunUntil([&] { return lan[1].IsOpen("page_wlanmiss") && lan[2].IsOpen("page_wlanmiss"); }, 60 * 10));
  EXPECT_TRUE(HeardRoot(lan[1], "LanGameExit"));
  EXPECT_TRUE(HeardRoot(lan[2], "LanGameExit"));
}

}  // namespace
}  // namespace racecore::online_test

namespace racecore::online_test {
namespace {

TEST(LanPause, APauseFreezesTheDeviceNotTheRace) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  ASSERT_TRUE(lan.StartAndRace(1, 12));
  lan[0].game.levelinfo.PauseGame();
  EXPECT_FALSE(lan[0].world.IsPaused()) << "the host's world runs on for the member";
  // 120 frames of 1/60 s should move the member's clock by 2 s; the tolerance of 0.05 s is three
  // frames.
  const double before = lan[1].game.levelinfo.GetRaceTimer();
  lan.RunUntil([] { return false; }, 120);
  EXPECT_NEAR(lan[1].game.levelinfo.GetRaceTimer() - before, 2, 0.05);
  EXPECT_FALSE(lan[1].IsOpen("page_wlanmiss"));
}

}  // namespace
}  // namespace racecore::online_test

namespace racecore::online_test {
namespace {

TEST(LanLoading, AMemberThatNeverLoadsIsDroppedAfterThirtySecondsAndTheRestStart) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  lan[0].Click("page_room", "btn_start_room");
  ASSERT_TRUE(lan.RunUntil([&] { return lan[2].IsOpen("start_page"); }, 120));
  // The page that would load the level and report it goes away.
  lan[2].game.ui.Close("start_page");
  // Read once the member's start page has opened, so the frames spent opening it don't count
  // towards the 30 seconds.
  const double launched = lan[0].clock;
  // 2,400 frames are 40 seconds, which leaves room beyond the 30 that the host waits.
  ASSERT_TRUE(lan.RunUntil([&] { return HeardRoot(lan[0], "RaceStart"); }, 60 * 40));
  EXPECT_GE(lan[0].clock - launched, 30);
  EXPECT_TRUE(HeardRoot(lan[1], "RaceStart"));
  EXPECT_TRUE(HeardRoot(lan[2], "OnConnectionLost"));
  EXPECT_FALSE(HeardRoot(lan[2], "RaceStart"));
}

TEST(LanSwitches, AMemberSendingMalformedMessagesIsRefusedAndFinallyLost) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  lan.hub.SetMalformed(lan[2].bridge.RoomsStandIn().Device());
  lan.RunUntil([] { return false; }, 60 * 5);
  EXPECT_GT(lan[0].bridge.RoomsStandIn().RefusedCount(), 0);
  // Gather has made sure of three seats on the host, so 2 means that the sender lost its own.
  EXPECT_EQ(lan[0].game.bridge.Rooms().CountSeats(), 2) << "nothing it sent counts, so it falls silent";
  EXPECT_EQ(lan[1].game.bridge.Rooms().CountSeats(), 2);
  EXPECT_TRUE(lan[1].IsOpen("page_room"));
}

}  // namespace
}  // namespace racecore::online_test

namespace racecore::online_test {
namespace {

// Keeps the order of the body indices, on which the test relies to pair a host's car with its
// mirror. The pointers refer to the model's own bodies, so use them before stepping further.
std::vector<headless::HeadlessVehicle*> TrafficBodies(Session& s) {
  std::vector<headless::HeadlessVehicle*> out;
  headless::VehicleModel& model = s.world.Vehicles();
  for (std::size_t i = 0; i < model.BodyCount(); ++i) {
    headless::HeadlessVehicle& body = model.Body(i);
    if (body.Looks().seat < 0 && body.DriverKind() == 1) out.push_back(&body);
  }
  return out;
}

TEST(LanTraffic, TheHostsTrafficIsMirroredOnTheMembersAndMovesWithIt) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  lan[0].Click("page_room", "btn_start_room");
  ASSERT_TRUE(
      lan.DriveUntil([&] { return lan[0].bridge.RoomsStandIn().SharedTrafficCars().size() >= 2; }, 60 * 60 * 3));
  // Half a second more, so that the car shared last can reach the member too.
  lan.DriveUntil([&] { return false; }, 30);
  const std::vector<headless::HeadlessVehicle*> host = TrafficBodies(lan[0]);
  const std::vector<headless::HeadlessVehicle*> member = TrafficBodies(lan[1]);
  ASSERT_GE(host.size(), 2u);
  // Must stop the test on a difference, since the loop indexes both lists by the host's size.
  ASSERT_EQ(member.size(), host.size()) << "one mirror per car the host shared";
  for (std::size_t i = 0; i < host.size(); ++i) {
    EXPECT_EQ(member[i]->IsShownInWorld(), host[i]->IsShownInWorld());
    // The position of a car that is hidden on the host is not compared.
    if (host[i]->IsShownInWorld()) {
      EXPECT_NEAR(member[i]->Progress(), host[i]->Progress(), 2.0) << i;
    }
  }
}

}  // namespace
}  // namespace racecore::online_test

namespace racecore::online_test {
namespace {

// Gives null when no body has the seat or when the body's script is not a Car, so callers check
// before use.
const Car* CarOfSeat(Session& s, int seat) {
  headless::VehicleModel& model = s.world.Vehicles();
  for (std::size_t i = 0; i < model.BodyCount(); ++i) {
    headless::HeadlessVehicle& body = model.Body(i);
    if (body.Looks().seat == seat) return dynamic_cast<const Car*>(body.Entity().Script());
  }
  return nullptr;
}

TEST(LanNos, AMembersNosGoesToTheHostAndItsStateComesBack) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  lan[0].Click("page_room", "btn_start_room");
  ASSERT_TRUE(lan.RunUntil(
      [&] {
        lan.Drive();
        const Car* car = CarOfSeat(lan[1], 1);
        // The car needs some NOS in store, or the press below would have nothing to spend.
        return lan[1].game.levelinfo.GetRaceTimer() > 3 && car != nullptr && car->m_NosValue > 10;
      },
      60 * 60 * 3));
  ASSERT_TRUE(lan[1].PressNos());
  // Ten frames cover the way to the host and back. The cars are looked up afresh afterwards rather
  // than kept across frames.
  lan.DriveUntil([&] { return false; }, 10);
  const Car* onHost = CarOfSeat(lan[0], 1);
  const Car* onMember = CarOfSeat(lan[1], 1);
  ASSERT_NE(onHost, nullptr);
  ASSERT_NE(onMember, nullptr);
  EXPECT_EQ(onHost->m_NosState, 1) << "the host runs the member's NOS";
  EXPECT_EQ(onMember->m_NosState, 1) << "and the member hears its state back";
}

}  // namespace
}  // namespace racecore::online_test

namespace racecore::online_test {
namespace {

TEST(LanLeave, LeavingARaceLeavesItsRoomAndTheHostDrivesTheCarOn) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  ASSERT_TRUE(lan.StartAndRace(1, 2));
  lan[1].game.levelinfo.StopLevel();
  // A negative seat means none; it must be given up at once, before another frame runs.
  EXPECT_LT(lan[1].game.bridge.Rooms().LocalSeat(), 0);
  lan.RunUntil([] { return false; }, 5);
  headless::VehicleModel& model = lan[0].world.Vehicles();
  // Starts as false, so a car that has vanished from the host fails the test as well.
  bool driven = false;
  for (std::size_t i = 0; i < model.BodyCount(); ++i) {
    if (model.Body(i).Looks().seat == 1) driven = model.Body(i).IsAutoPilot();
  }
  EXPECT_TRUE(driven) << "the member's car goes on, driven by the computer";
  EXPECT_FALSE(lan[0].IsOpen("page_wlanmiss"));
}

}  // namespace
}  // namespace racecore::online_test
