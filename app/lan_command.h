#pragma once
// `racecore lan`: N fresh test-mode games on one local network. Device 1
// hosts a room, the others find and join it, the host starts, every player
// drives; each device's trace and result table is printed (or all of it as
// one JSON document).

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace racecore::app {

struct LanOptions {
  int players = 3;
  std::string mode = "classic";
  std::string city = "london";
  std::string traffic = "normal";
  std::uint64_t seed = 1;
  // Frames every message waits on the network.
  int delay = 0;
  // Share of car states lost (control messages are resent).
  double loss = 0;
  // "D@S": device D's link drops S seconds into the race.
  std::string drop;
  bool json = false;
};

// Adds the `lan` subcommand and its options.
CLI::App* AddLanCommand(CLI::App& app, LanOptions& options);
// Runs it: 0 when every connected device reached its result table, 1 when
// not within 30 simulated minutes, 2 for bad options.
int RunLan(const LanOptions& options);

}  // namespace racecore::app
