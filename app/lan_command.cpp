/*
 * Runs several headless games in one process over one shared LanHub and steers them by page taps
 * into a common race. RunLan checks the options, boots a Session for each device, has device 1
 * create the room and the others join in turn, then steps all the sessions together until each
 * device shows its result table or has lost its link. Journal listeners and the command's own taps
 * report through one lambda, so the trace is a single list in order of happening. Standings are
 * read from the levels after that loop, then printed as text or JSON.
 */
#include "app/lan_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/exit_codes.h"
#include "entity/level.h"
#include "headless/lan_hub.h"
#include "headless/platform.h"
#include "scripts/city_info.h"
#include "scripts/level_data.h"
#include "scripts/player/car.h"
#include "scripts/ui.h"
#include "ui/script/lan_pages.h"

namespace racecore::app {

namespace {

using headless::HostCall;
using headless::Session;

constexpr double kFrame = 1.0 / 60;
// Simulated seconds, 1800 in all: the bound of the race loop and the latest second --drop accepts.
constexpr double kLimit = 30 * 60;

struct Line {
  double time = 0;
  int device = 0;
  std::string text;
};

// Copied out of a ranked Car, so printing needs nothing from the level.
struct Row {
  int position = 0;
  std::string driver;
  std::string car;
  double time = 0;
};

struct Device {
  // Null until RunLan's boot loop fills it, as the vector is sized first.
  std::unique_ptr<Session> session;
  std::vector<Row> results;
  bool dropped = false;
  // Not set once dropped is: a table that opens after the link is cut doesn't count.
  bool done = false;
  bool driving = false;
};

// The city button of the creation dialog for a city key.
std::string CityButton(std::string_view city) {
  // The two tables run in parallel: a city's index in OnlineGameCity picks its button, so their
  // orders must match.
  for (std::size_t i = 0; i < OnlineGameCity.size(); ++i) {
    if (OnlineGameCity[i] == city) return std::string(CreateLan::kCityButtons[i]);
  }
  return {};
}

// An empty result means the call is left out of the trace; the listener skips it. An "open window"
// call named page_room gives "page open window page_room".
std::string TraceText(const HostCall& call) {
  if (call.kind == "open window" || call.kind == "open dialog" || call.kind == "close") {
    return "page " + call.kind + " " + call.name;
  }
  if (call.kind == "root message") return "room " + call.name;
  if (call.kind == "notice")
    return IsNothing(call.param) ? "notice " + call.name : "notice " + call.name + " " + ValueText(call.param);
  if (call.kind == "room hosted" || call.kind == "room join" || call.kind == "room launched" ||
      call.kind == "room left") {
    return call.kind;
  }
  return {};
}

}  // namespace

// CLI11 keeps references to the fields and writes them while parsing, so options must outlive the
// parse. The ranges in the help texts are only words here; RunLan enforces them.
CLI::App* AddLanCommand(CLI::App& app, LanOptions& options) {
  CLI::App* lan = app.add_subcommand("lan", "race a LAN room of several games on one local network");
  lan->add_option("--players", options.players, "games on the network, 1 to 6")->capture_default_str();
  lan->add_option("--mode", options.mode, "classic or 1vs1")->capture_default_str();
  lan->add_option("--city", options.city, "city key of the room")->capture_default_str();
  lan->add_option("--traffic", options.traffic, "clear, normal or busy")->capture_default_str();
  lan->add_option("--seed", options.seed, "seed of the network and of the first game")->capture_default_str();
  lan->add_option("--delay", options.delay, "frames every message waits")->capture_default_str();
  lan->add_option("--loss", options.loss, "share of car states lost, 0 to 1")->capture_default_str();
  lan->add_option("--drop", options.drop, "D@S: device D's link drops S seconds into the race");
  lan->add_flag("--json", options.json, "print the run as one JSON document");
  return lan;
}

int RunLan(const LanOptions& options) {
  const int n = options.players;
  if (n < 1 || n > 6) return Refuse("--players: " + std::to_string(n) + " is not 1 to 6");
  double mode = MODE_NORMAL;
  if (options.mode == "1vs1") {
    mode = MODE_PK;
  } else if (options.mode != "classic") {
    return Refuse("--mode: \"" + options.mode + "\" is not classic or 1vs1");
  }
  if (mode == MODE_PK && n > 2) return Refuse("--mode 1vs1 takes at most 2 players");
  const std::string button = CityButton(options.city);
  if (button.empty()) return Refuse("--city: no city is named \"" + options.city + "\"");
  double trafic = TRAFIC_NORMAL;
  if (options.traffic == "clear") {
    trafic = TRAFIC_CLEAR;
  } else if (options.traffic == "busy") {
    trafic = TRAFIC_BUSY;
  } else if (options.traffic != "normal") {
    return Refuse("--traffic: \"" + options.traffic + "\" is not clear, normal or busy");
  }
  if (options.delay < 0 || options.delay > 600) return Refuse("--delay: frames 0 to 600");
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(options.loss >= 0 && options.loss <= 1)) return Refuse("--loss: a share 0 to 1");
  // Devices count from 1, so 0 matches none and no link is dropped.
  int dropDevice = 0;
  double dropAt = 0;
  if (!options.drop.empty()) {
    const std::size_t at = options.drop.find('@');
    try {
      if (at == std::string::npos) throw std::invalid_argument("no @");
      std::size_t used = 0;
      dropDevice = std::stoi(options.drop.substr(0, at), &used);
      if (used != at) throw std::invalid_argument("device");
      const std::string seconds = options.drop.substr(at + 1);
      dropAt = std::stod(seconds, &used);
      if (used != seconds.size()) throw std::invalid_argument("seconds");
    } catch (const std::exception&) {
      return Refuse("--drop: \"" + options.drop + "\" is not D@S");
    }
    if (dropDevice < 1 || dropDevice > n || !(dropAt >= 0 && dropAt <= kLimit)) {
      return Refuse("--drop: device 1 to " + std::to_string(n) + " at a race second 0 to 1800");
    }
  }

  // Declared before devices because each session is given a pointer to it: locals are destroyed in
  // reverse, so the hub outlasts the sessions.
  headless::LanHub hub(options.seed);
  hub.SetDelay(options.delay);
  hub.SetLoss(options.loss);
  std::vector<Line> lines;
  std::vector<Device> devices(static_cast<std::size_t>(n));
  double clock = 0;
  // Keeps every line for the JSON document but prints only without --json, so that standard output
  // then holds nothing else. Lines said during a frame carry the time before it, as clock moves on
  // after all devices have stepped.
  auto say = [&](int device, std::string text) {
    lines.push_back(Line{clock, device, text});
    if (!options.json) std::printf("%.3f [%d] %s\n", clock, device, text.c_str());
  };
  for (int d = 1; d <= n; ++d) {
    headless::PlatformOptions platform;
    // Each game gets its own seed: with --seed 7 and three players they are 7, 8 and 9, and the
    // hub has 7 as well.
    platform.seed = options.seed + static_cast<std::uint64_t>(d - 1);
    platform.lanHub = &hub;
    Device& device = devices[static_cast<std::size_t>(d - 1)];
    device.session = std::make_unique<Session>(platform);
    Session& s = *device.session;
    s.bridge.SetPlayerDisplayName("Player " + std::to_string(d));
    s.Boot();
    s.game.StartTestMode();
    if (CarRecord* first = s.game.record_car.GetRecord(1)) first->unlock = true;
    s.game.property_car.SetCurCar(1);
    for (const std::string_view first : {"lxlogo", "jk_box", "google_plus", "startgame"}) s.game.ui.Close(first);
    s.game.ui.OpenWindow("Racing_model");
    // Set after the start-up pages are closed, which keeps them out of the trace. The device
    // number is captured by value because d changes with the loop.
    s.journal.SetListener([&say, d](const HostCall& call) {
      const std::string text = TraceText(call);
      if (!text.empty()) say(d, text);
    });
  }
  auto frame = [&] {
    for (Device& device : devices) device.session->Frame(kFrame);
    clock = devices[0].session->clock;
  };
  // Tests before each frame and once more after the last, so a condition that already holds costs
  // no frame.
  auto runUntil = [&](const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      frame();
    }
    return done();
  };

  Session& host = *devices[0].session;
  if (CityRecord* record = host.game.record_level.GetCityRecord(options.city)) record->time = 60;
  say(1, "best lap set in " + options.city + ": the city is open");
  if (auto* create = dynamic_cast<CreateLan*>(host.GetPage("page_lobbly")->GetBehaviour())) {
    create->m_room_info.mode = mode;
    create->m_room_info.trafic = trafic;
  }
  host.game.ui.OpenDialog("page_lobbly");
  say(1, "tap page_lobbly " + button);
  host.Click("page_lobbly", button);
  say(1, "tap page_lobbly btn_create_lan");
  host.Click("page_lobbly", "btn_create_lan");
  // No frame runs between the tap and this check, so the tap itself must have opened the room
  // page.
  bool gathered = host.IsOpen("page_room");
  // One device at a time: the next begins only when the one before has its room page open.
  for (int d = 2; gathered && d <= n; ++d) {
    Session& s = *devices[static_cast<std::size_t>(d - 1)].session;
    s.game.ui.OpenWindow("page_roomlist");
    gathered = runUntil([&] { return s.game.bridge.Rooms().CountListedRooms() >= 1; }, 30);
    // The count came from the bridge, but the row read next belongs to the page; one more frame
    // runs in between.
    frame();
    auto* list = dynamic_cast<RoomList*>(s.GetPage("page_roomlist")->GetBehaviour());
    auto* row = list != nullptr && !list->m_room_items.empty()
                    ? dynamic_cast<RoomInfo*>(list->m_room_items[0]->GetBehaviour())
                    : nullptr;
    // A missing row leaves gathered true, but the seat count after the loop then falls short of n
    // and clears it.
    if (!gathered || row == nullptr) break;
    say(d, "tap page_roomlist btn_lobby_join_room");
    row->Event_JoinRoom(Message{});
    gathered = runUntil([&] { return s.IsOpen("page_room"); }, 30);
  }
  // A joiner's open room page doesn't show that the host has heard of it, since messages may be
  // delayed; the host starts only when it counts all n seats itself.
  gathered = gathered && runUntil([&] { return host.game.bridge.Rooms().CountSeats() == n; }, 30);
  if (gathered) {
    say(1, "tap page_room btn_start_room");
    host.Click("page_room", "btn_start_room");
  }

  // The limit runs from here, so time spent gathering isn't charged to the race.
  const double start = clock;
  auto allDone = [&] {
    // A dropped device counts as settled, or the loop would wait for its table until the limit.
    return std::all_of(devices.begin(), devices.end(), [](const Device& d) { return d.dropped || d.done; });
  };
  while (gathered && !allDone() && clock - start < kLimit) {
    frame();
    for (int d = 1; d <= n; ++d) {
      Device& device = devices[static_cast<std::size_t>(d - 1)];
      Session& s = *device.session;
      if (!device.driving) {
        // No driver yet means another try next frame; once set, the input is left alone.
        if (headless::DriverInput* driver = s.PlayerDriver()) {
          *driver = headless::DriverInput{true, 1, 0, 0};
          device.driving = true;
          say(d, "driving " + s.game.levelinfo.m_City);
        }
      }
      // With S at 0 the link drops as soon as the device is driving and its level is there.
      if (d == dropDevice && !device.dropped && s.game.levelinfo.GetLevelManager() != nullptr &&
          s.game.levelinfo.GetRaceTimer() >= dropAt && device.driving) {
        device.dropped = true;
        say(d, "link dropped");
        hub.DropLink(s.bridge.RoomsStandIn().Device());
      }
      if (device.dropped && s.IsOpen("page_wlanmiss")) {
        say(d, "tap page_wlanmiss btn_ok_langametip");
        s.Click("page_wlanmiss", "btn_ok_langametip");
      }
      if (!device.done && !device.dropped && s.IsOpen("tip_endinf")) device.done = true;
    }
  }
  // The tables once every car still on the road had time to finish.
  auto finished = [&] {
    // An open table doesn't mean that every car is home, so unfinished cars on the finished
    // devices' levels are waited for. Other devices are passed over.
    for (const Device& device : devices) {
      Level* level = device.session->game.levelinfo.GetLevelManager();
      if (!device.done || level == nullptr) continue;
      for (const Car* car : level->m_carList) {
        if (!car->m_bFinish) return false;
      }
    }
    return true;
  };
  // The outcome is ignored: after 60 seconds the standings are taken as they are.
  if (allDone()) runUntil(finished, 60);
  for (Device& device : devices) {
    Level* level = device.session->game.levelinfo.GetLevelManager();
    if (!device.done || level == nullptr) continue;
    // Ranks again before reading, since cars may have finished after the table opened.
    level->ReRanking();
    for (std::size_t i = 0; i < level->m_carRankList.size(); ++i) {
      const Car& car = *level->m_carRankList[i];
      device.results.push_back(Row{static_cast<int>(i) + 1, car.m_playerName, car.m_name, car.m_finishTime});
    }
  }
  // The listeners refer to say, which is destroyed before the sessions; a call journalled during
  // their teardown would reach a dead lambda.
  for (Device& device : devices) device.session->journal.SetListener({});

  if (options.json) {
    nlohmann::json out;
    out["players"] = n;
    out["mode"] = options.mode;
    out["city"] = options.city;
    out["traffic"] = options.traffic;
    for (const Line& line : lines)
      out["lines"].push_back({{"time", line.time}, {"device", line.device}, {"text", line.text}});
    for (std::size_t d = 0; d < devices.size(); ++d) {
      nlohmann::json device = {{"device", d + 1}, {"dropped", devices[d].dropped}, {"finished", devices[d].done}};
      // Set first so that a device with no standings shows an empty array, not a missing key.
      device["results"] = nlohmann::json::array();
      for (const Row& row : devices[d].results) {
        device["results"].push_back(
            {{"position", row.position}, {"driver", row.driver}, {"car", row.car}, {"time", row.time}});
      }
      out["devices"].push_back(device);
    }
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    for (std::size_t d = 0; d < devices.size(); ++d) {
      std::printf("device %zu%s\n", d + 1, devices[d].dropped ? " (link dropped)" : "");
      for (const Row& row : devices[d].results) {
        std::printf("  %d  %-16s %-14s %s\n", row.position, row.driver.c_str(), row.car.c_str(),
                    Ui::TimeToString(row.time).c_str());
      }
    }
  }
  // Checked after printing, so a run that fell short still shows its trace; the message goes to
  // standard error and leaves the JSON parseable.
  if (!gathered || !allDone()) {
    std::fprintf(stderr, "racecore: not every connected device reached its result table within 30 simulated minutes\n");
    return kNoResult;
  }
  return kDone;
}

}  // namespace racecore::app
