// Peer messages of the local network: any bytes, and messages of our format
// with any fields, as if another device sent them to one game while its room
// list, its room, the loading page and a LAN race are open. The game keeps
// its promises after every step: members 0 to 6, its own seat among them, no
// peer text shown as a key, the wallet untouched; and a link lost at the end
// still leads back to the lobby frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "headless/lan_hub.h"
#include "scripts/level_data.h"

namespace {

using racecore::headless::HeadlessRooms;
using racecore::headless::HeadlessWidget;
using racecore::headless::LanHub;
using racecore::headless::Session;
using namespace racecore::fuzz;
namespace lan_wire = racecore::headless::lan_wire;

// Peer texts carry this mark, so a key that shows one is easy to find.
constexpr std::string_view kMark = "~peer~";
// The device that sends: not on the network, so nothing goes back to it.
constexpr int kPeer = 2;

constexpr std::array<std::string_view, 8> kCars{"audi_tt", "audi", "gtr", "m6", "none", "", "audi_tt ", "AUDI_TT"};
constexpr std::array<std::string_view, 6> kTraffic{"golf", "bus", "truck", "taxi", "", "golf_1"};

std::string Field(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return racecore::NumberText(AnyNumber(input));
    case 1:
      return std::to_string(input.ConsumeIntegralInRange<int>(-2, 8));
    case 2:
      return std::string(kMark) + AnyText(input, 40);
    case 3:
      return std::string(input.PickValueInArray(kCars));
    default:
      return AnyText(input, 12);
  }
}

void Seat(FuzzedDataProvider& input, int seat, bool spoil, bool computer, std::vector<std::string>& f) {
  const std::string name = std::string(kMark) + (spoil ? AnyText(input, 40) : "p" + std::to_string(seat));
  f.insert(f.end(), {std::to_string(seat), name, spoil ? std::string(input.PickValueInArray(kCars)) : "audi_tt", "0",
                     "1", "1", "1", "1", "1", computer ? "1" : "0"});
}

// A member list ("members") or the race's seats ("load": members first,
// then computer-driven seats), this device at seat 1 when there is one.
std::vector<std::string> Members(FuzzedDataProvider& input, std::string_view kind) {
  const int count = input.ConsumeIntegralInRange<int>(1, 6);
  const int you = std::min(1, count - 1);
  std::vector<std::string> f = {std::string(kind), "1", std::to_string(you), std::to_string(count)};
  for (int i = 0; i < count; ++i) {
    Seat(input, i, input.ConsumeIntegralInRange<int>(0, 7) == 0, kind == "load" && i > you, f);
  }
  return f;
}

// A message of a kind with fields that are mostly right.
std::string Message(FuzzedDataProvider& input, Session& session) {
  HeadlessRooms& rooms = session.bridge.RoomsStandIn();
  std::vector<std::string> f;
  switch (input.ConsumeIntegralInRange<int>(0, 11)) {
    case 0:
      f = {"room", std::to_string(rooms.ScanNumber()), "1", std::string(kMark) + "r", "1", "1", "1", "1", "1", "6"};
      break;
    case 1:
      f = {"prejoin", "1"};
      break;
    case 2:
      f = Members(input, "members");
      break;
    case 3:
      f = Members(input, "load");
      break;
    case 4:
      f = {"start", "1", std::to_string(input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<int>(0, 100000))};
      break;
    case 5: {
      const int cars = input.ConsumeIntegralInRange<int>(0, 6);
      f = {"cars", "1", racecore::NumberText(session.clock), std::to_string(cars)};
      for (int i = 0; i < cars * 5; ++i) f.push_back(input.ConsumeBool() ? Field(input) : "1");
      const int traffic = input.ConsumeIntegralInRange<int>(0, 3);
      f.push_back(std::to_string(traffic));
      for (int i = 0; i < traffic * 4; ++i) f.push_back(input.ConsumeBool() ? Field(input) : "1");
      break;
    }
    case 6:
      f = {"traffic", "1", std::string(input.PickValueInArray(kTraffic))};
      break;
    case 7:
      f = {input.ConsumeBool() ? "close" : "drop", "1"};
      break;
    case 8:
      f = {"join", "1", std::string(kMark) + AnyText(input, 40), Field(input), "1", "1", "1", "1", "1", "0"};
      break;
    case 9:
      f = {"input", "1", "1", Field(input), Field(input), Field(input), "0", Field(input), Field(input)};
      break;
    case 10:
      f = {input.ConsumeBool() ? "ping" : (input.ConsumeBool() ? "loaded" : "leave"), "1"};
      break;
    default:
      return input.ConsumeRandomLengthString(5000);
  }
  // Now and then one field of it is anything.
  if (input.ConsumeIntegralInRange<int>(0, 3) == 0 && !f.empty()) {
    f[input.ConsumeIntegralInRange<std::size_t>(0, f.size() - 1)] = Field(input);
  }
  return lan_wire::Encode(f);
}

void CheckRoom(Session& session) {
  const HeadlessRooms& rooms = session.bridge.RoomsStandIn();
  const int seats = rooms.CountSeats();
  Expect(seats >= 0 && seats <= 6, "members within 0 to 6");
  Expect(rooms.CountRaceSeats() >= 0 && rooms.CountRaceSeats() <= 6, "race seats within 0 to 6");
  const int own = rooms.LocalSeat();
  Expect(own < std::max(std::max(seats, rooms.CountRaceSeats()), 1), "the own seat among the members");
  for (racecore::headless::HeadlessPage* page : session.pages.OpenPages()) {
    page->Root().Walk(
        [](HeadlessWidget& w) { Expect(w.Key().find(kMark) == std::string::npos, "a peer text shown as a key"); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  LanHub hub(1);
  Session session([&] {
    racecore::headless::PlatformOptions options = OptionsOn();
    options.lanHub = &hub;
    return options;
  }());
  session.Boot();
  session.game.StartTestMode();
  HeadlessRooms& rooms = session.bridge.RoomsStandIn();
  racecore::Game& game = session.game;
  if (racecore::CityRecord* london = game.record_level.GetCityRecord("london")) london->time = 60;
  const double cash = game.currency.m_cash;
  const double crystals = game.currency.m_crystal;
  const double stars = game.currency.m_star;
  const bool hosting = input.ConsumeBool();
  if (hosting) {
    game.ui.OpenDialog("page_lobbly");
    session.Click("page_lobbly", "btn_create_lan");
  } else {
    game.ui.OpenWindow("page_roomlist");
    session.Frame(1.0 / 60);
    rooms.InjectPeerBytes(kPeer, lan_wire::Encode({"room", std::to_string(rooms.ScanNumber()), "1", "host", "1", "1",
                                                   "1", "1", "1", "6"}));
    session.RunFrames(4);
    rooms.EnterRoom(0, racecore::RacerRecord{"audi_tt", 1, 1, 1, 1, 1, 0});
  }
  for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
        session.RunFrames(input.ConsumeIntegralInRange<int>(1, 240));
        break;
      case 1:
        session.pages.KeyDown(27);
        session.pages.KeyUp(27);
        break;
      default:
        rooms.InjectPeerBytes(kPeer, Message(input, session));
        break;
    }
    CheckState(session);
    CheckRoom(session);
    // Keep the peer alive so the room stays while the input goes on.
    rooms.InjectPeerBytes(kPeer, lan_wire::Encode({"ping", "1"}));
  }
  // The peer falls silent: the game hears the loss, and the tip's answer of
  // a race leads back to the lobby frame.
  const bool racing = game.levelinfo.m_bOnline && game.levelinfo.GetLevelManager() != nullptr;
  session.RunSeconds(racecore::headless::HeadlessRooms::kSilence + 1);
  if (racing && session.IsOpen("page_wlanmiss")) {
    session.Click("page_wlanmiss", "btn_ok_langametip");
    Expect(session.IsOpen("Racing_model"), "a lost race leads back to the lobby frame");
  }
  CheckRoom(session);
  CheckState(session);
  Expect(game.currency.m_cash == cash && game.currency.m_crystal == crystals && game.currency.m_star == stars,
         "peer messages leave the wallet alone");
  return 0;
}
