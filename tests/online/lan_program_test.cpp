// `racecore lan`: three games race a room to the result tables, the same
// output for one seed; bad options are refused with 2; a dropped device's
// table is missing while the others finish.

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::online_test {
namespace {

using scripts_test::ScratchDir;

// std::system returns a wait status, not the exit code itself. A program ended by a signal gives
// -1, which matches neither the 0 nor the 2 that the tests expect.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Runs the program through the shell, waits for it, and returns its standard output line by line
// with the exit code in code. Errors go to a file of their own, so they can't mix into the output
// that is compared.
std::vector<std::string> Lan(const ScratchDir& dir, const std::string& args, int& code) {
  // The paths are quoted against spaces, while args is left bare so that the shell splits it into
  // separate options.
  const std::string command = std::string("'") + RACECORE_APP + "' lan " + args + " > '" +
                              dir.File("out.txt").string() + "' 2> '" + dir.File("err.txt").string() + "'";
  code = ExitCode(std::system(command.c_str()));
  std::ifstream in(dir.File("out.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(LanProgram, ThreePlayersRaceToTheirTablesTheSameWayTwice) {
  ScratchDir dir;
  int code = -1;
  const std::vector<std::string> first = Lan(dir, "--players 3 --seed 1", code);
  EXPECT_EQ(code, 0);
  int again = -1;
  // The whole output is compared, so a line that differs or changes its place between the two runs
  // fails the test.
  EXPECT_EQ(Lan(dir, "--players 3 --seed 1", again), first);
  EXPECT_EQ(again, 0);
  for (std::string_view device : {"[1] page open window tip_endinf", "[2] page open window tip_endinf",
                                  "[3] page open window tip_endinf", "[1] room RaceStart", "device 3"}) {
    EXPECT_TRUE(Has(first, device)) << device;
  }
}

TEST(LanProgram, BadOptionsAreRefused) {
  ScratchDir dir;
  // The other tests run with --players 3, so that value is good by itself; it is refused here for
  // being combined with 1vs1.
  for (const std::string args : {"--players 0", "--players 7", "--players 3 --mode 1vs1", "--mode duel",
                                 "--city atlantis", "--traffic jam", "--loss 2", "--drop 9@1", "--drop x"}) {
    int code = -1;
    Lan(dir, args, code);
    EXPECT_EQ(code, 2) << args;
  }
}

TEST(LanProgram, ADroppedDeviceLeavesAndTheOthersFinish) {
  ScratchDir dir;
  int code = -1;
  // The drop names device 3. Losing it is part of a normal run, so the program still ends with 0.
  const std::vector<std::string> lines = Lan(dir, "--players 3 --seed 2 --drop 3@15", code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Has(lines, "[3] link dropped"));
  // The dropped device goes back to the menu window, while device 2 reaches the result page.
  EXPECT_TRUE(Has(lines, "[3] page open window Racing_model"));
  EXPECT_TRUE(Has(lines, "device 3 (link dropped)"));
  EXPECT_TRUE(Has(lines, "[2] page open window tip_endinf"));
}

}  // namespace
}  // namespace racecore::online_test
