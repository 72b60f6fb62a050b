#pragma once
// Helpers of the LAN tests: games on one local network, stepped in lockstep,
// and the steps a player takes from the room pages to the race.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/lan_hub.h"
#include "headless/platform.h"
#include "menus/menus_support.h"
#include "scripts/level_data.h"
#include "ui/script/lan_pages.h"

namespace racecore::online_test {

using headless::LanHub;
using headless::Session;

constexpr double kFrame = 1.0 / 60;

// A booted test-mode game with nothing but the lobby frame open.
inline std::unique_ptr<Session> Device(LanHub* hub, std::uint64_t seed, std::string channel = "") {
  headless::PlatformOptions options;
  options.seed = seed;
  options.lanHub = hub;
  options.channel = std::move(channel);
  auto s = std::make_unique<Session>(options);
  s->Boot();
  s->game.StartTestMode();
  // The player's first car, owned and current.
  if (CarRecord* first = s->game.record_car.GetRecord(1)) first->unlock = true;
  s->game.property_car.SetCurCar(1);
  for (const std::string_view first : {"lxlogo", "jk_box", "google_plus", "startgame"}) s->game.ui.Close(first);
  s->game.ui.OpenWindow("Racing_model");
  return s;
}

template <class Behaviour>
Behaviour* BehaviourOf(Session& s, std::string_view page) {
  headless::HeadlessPage* p = s.GetPage(page);
  return p != nullptr ? dynamic_cast<Behaviour*>(p->GetBehaviour()) : nullptr;
}

// Opens a city by a best lap there.
inline void OpenCity(Session& s, std::string_view city) {
  if (CityRecord* record = s.game.record_level.GetCityRecord(city)) record->time = 60;
}

// N games on one hub; device 0 hosts.
class LanRig {
 public:
  explicit LanRig(int devices, int delay = 0, double loss = 0) {
    hub.SetDelay(delay);
    hub.SetLoss(loss);
    for (int i = 0; i < devices; ++i) games.push_back(Device(&hub, static_cast<std::uint64_t>(i + 1)));
  }
  // One frame of every game, in device order.
  void Frame() {
    for (auto& s : games) s->Frame(kFrame);
    ++frames;
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  Session& operator[](std::size_t i) { return *games[i]; }

  // Device 0 hosts a room in London; the others find it and join.
  bool Gather(double mode = MODE_NORMAL) {
    Session& host = *games[0];
    OpenCity(host, "london");
    if (auto* create = BehaviourOf<CreateLan>(host, "page_lobbly")) create->m_room_info.mode = mode;
    host.game.ui.OpenDialog("page_lobbly");
    host.Click("page_lobbly", "btn_create_lan");
    if (!host.IsOpen("page_room")) return false;
    for (std::size_t i = 1; i < games.size(); ++i) games[i]->game.ui.OpenWindow("page_roomlist");
    for (std::size_t i = 1; i < games.size(); ++i) {
      Session& s = *games[i];
      if (!RunUntil([&] { return s.game.bridge.Rooms().CountListedRooms() >= 1; }, 600)) return false;
      Frame();
      auto* list = BehaviourOf<RoomList>(s, "page_roomlist");
      if (list == nullptr || list->m_room_items.empty()) return false;
      auto* row = dynamic_cast<RoomInfo*>(list->m_room_items[0]->GetBehaviour());
      if (row == nullptr) return false;
      row->Event_JoinRoom(Message{});
      if (!RunUntil([&] { return s.IsOpen("page_room"); }, 600)) return false;
    }
    return RunUntil([&] { return host.game.bridge.Rooms().CountSeats() == static_cast<int>(games.size()); }, 600);
  }

  // Runs with every player driving until `done` holds, at most `maxFrames`.
  bool DriveUntil(const std::function<bool()>& done, int maxFrames) {
    return RunUntil(
        [&] {
          Drive();
          return done();
        },
        maxFrames);
  }
  // The host starts the gathered room's race; every player drives until
  // `device`'s race clock passes `seconds` (within two simulated hours).
  bool StartAndRace(std::size_t device, double seconds) {
    games[0]->Click("page_room", "btn_start_room");
    return DriveUntil([&] { return games[device]->game.levelinfo.GetRaceTimer() > seconds; }, 60 * 60 * 2);
  }

  // Every game's player drives at full throttle once its car is there.
  void Drive() {
    for (auto& s : games) {
      if (headless::DriverInput* driver = s->PlayerDriver(); driver != nullptr && !driver->active) {
        *driver = headless::DriverInput{true, 1, 0, 0};
      }
    }
  }

  LanHub hub;
  std::vector<std::unique_ptr<Session>> games;
  int frames = 0;
};

}  // namespace racecore::online_test
