#pragma once
// `racecore race`: one whole race on the headless platform, as a player past
// the beginner tutorial plays it (or, with --new-player, the first run's
// tutorial race), printed as it goes, then the result table and the payout
// (or all of it as one JSON document).

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scripts/block_car_mgr.h"
#include "scripts/levelinfo.h"

namespace racecore::app {

struct RaceOptions {
  int type = 1;
  int level = 1;
  std::string car;
  std::uint64_t seed = 1;
  std::string channel;
  std::string save;
  bool testMode = false;
  // The first run's tutorial race as a new player: race type 0, level 1,
  // unless --type or --level were given.
  bool newPlayer = false;
  bool typeGiven = false;
  bool levelGiven = false;
  // The steering the driver picks in the tutorial: "tilt" or "touch".
  std::string steering = "tilt";
  bool json = false;
  // Race time in seconds at which the head-up display's pause button is
  // pressed, and the pause menu's continue after it; below 0: never.
  double pauseAt = -1;
};

// One line of the race as it went: simulated time and text.
struct RaceLine {
  double time = 0;
  std::string text;
};

// One row of the result table.
struct ResultRow {
  int position = 0;
  std::string driver;
  std::string car;
  // Class letter and rating, as the race screens show them ("C 123.4").
  std::string carClass;
  double time = 0;
  bool player = false;
};

// Everything the command reports about one scored race.
struct RaceSummary {
  int type = 0;
  int level = 0;
  int mode = 0;
  std::string city;
  int laps = 0;
  std::string car;
  std::vector<RaceLine> lines;
  std::vector<ResultRow> results;
  // What the traffic did and what the player's car took from the track.
  TrafficTally traffic;
  RaceItemTally items;
  // The race clock in seconds, as scored.
  double raceTime = 0;
  int rank = 0;
  int stars = 0;
  bool star4 = false;
  bool star5 = false;
  bool helmet = false;
  bool newHelmet = false;
  double starPoints = 0;
  double totalPoints = 0;
  double cash = 0;
  double vipBonus = 0;
  int vipLevel = 0;
  // Achievement name and count (seconds for the air time), by name.
  std::vector<std::pair<std::string, double>> achievements;
  // The level's record after the race, the city's best lap and its car.
  double recordStars = 0;
  double recordTime = 0;
  double recordRank = 0;
  double recordDistance = 0;
  double cityLap = 0;
  std::string cityCar;
  // The wallet after the race.
  double walletCash = 0;
  double walletStars = 0;
};

// Adds the `race` subcommand and its options.
CLI::App* AddRaceCommand(CLI::App& app, RaceOptions& options);
// Runs the race: 0 scored, 1 no result within 30 simulated minutes, 2 refused.
int RunRace(const RaceOptions& options);
// The summary after the race: the result table and the payout as text lines.
void PrintSummary(const RaceSummary& summary, std::FILE* out);
// The whole race as one JSON document.
std::string SummaryJson(const RaceSummary& summary);

}  // namespace racecore::app
