// `racecore race --repeat N`: N races in one run, race k on seed S + (k mod
// 10), one line each with its table, the live heap after race 100 and the last.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <map>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// The tests run the race command through the shell, with its output and errors sent to two files
// in the scratch directory, and read those back with Lines. The result is the exit code, or -1
// when the process did not exit normally. Each run overwrites both files, so a run's lines must be
// read before the next one starts.
int RunRace(const ScratchDir& dir, const std::string& args) {
  const std::string command = std::string("'") + RACECORE_APP + "' race " + args + " > '" +
                              dir.File("out.txt").string() + "' 2> '" + dir.File("err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives no lines, just like an empty one.
std::vector<std::string> Lines(const ScratchDir& dir, std::string_view file) {
  std::ifstream in(dir.File(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RepeatProgram, RacesOfOneSeedGiveOneTableAndTheHeapIsToldAfterTheLast) {
  ScratchDir dir;
  ASSERT_EQ(RunRace(dir, "--seed 3 --repeat 12"), 0);
  const std::vector<std::string> out = Lines(dir, "out.txt");
  // Twelve race lines and the closing heap line.
  ASSERT_EQ(out.size(), 13u);
  std::map<std::string, std::string> tables;
  for (int k = 1; k <= 12; ++k) {
    const std::string& line = out[static_cast<std::size_t>(k - 1)];
    // Race 1 runs on seed 4, race 9 on 12, race 10 on 3, and race 11 on 4 again.
    const std::string head = "race " + std::to_string(k) + " seed " + std::to_string(3 + k % 10) + ": ";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_NE(line.find(" player audi_tt "), std::string::npos) << line;
    const std::string table = line.substr(head.size());
    // emplace keeps the first table of a seed, so race 11 is compared with race 1 and race 12 with
    // race 2.
    const auto [it, first] = tables.emplace(std::to_string(3 + k % 10), table);
    if (!first) {
      EXPECT_EQ(table, it->second) << "race " << k;
    }
  }
  EXPECT_EQ(tables.size(), 10u);
  EXPECT_EQ(out.back().rfind("live heap after race 12: ", 0), 0u) << out.back();
  EXPECT_TRUE(Lines(dir, "err.txt").empty());
  // The run is the same every time.
  ASSERT_EQ(RunRace(dir, "--seed 3 --repeat 12"), 0);
  std::vector<std::string> again = Lines(dir, "out.txt");
  // The heap line is left out on both sides: only the race lines have to repeat.
  again.pop_back();
  EXPECT_EQ(again, std::vector<std::string>(out.begin(), out.end() - 1));
}

TEST(RepeatProgram, RefusesNoRacesAndJson) {
  ScratchDir dir;
  EXPECT_EQ(RunRace(dir, "--repeat 0"), 2);
  EXPECT_EQ(RunRace(dir, "--repeat 2 --json"), 2);
}

}  // namespace
}  // namespace racecore::scripts_test
