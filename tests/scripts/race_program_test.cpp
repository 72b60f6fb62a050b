// `racecore race`: one whole race by the program, told as it goes, with the
// result table and the payout, the same for one seed, as JSON with the same
// content, a career carried on in a store file, and refusals with exit 2.

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// std::system hands back a wait status, and WEXITSTATUS may be read from it only after a normal
// exit. Any other ending becomes -1, which matches neither the 0 nor the 2 the tests expect.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Runs `racecore race ARGS`; standard output to out.txt, errors to err.txt.
int RunRace(const ScratchDir& dir, const std::string& args) {
  // The program path and both output files are quoted against spaces, but args is pasted in as it
  // is so that the shell splits it into options; a caller that passes a path must quote it. Both
  // redirections truncate their file, so out.txt and err.txt hold just the latest run and must be
  // read before the next one.
  const std::string command = std::string("'") + RACECORE_APP + "' race " + args + " > '" +
                              dir.File("out.txt").string() + "' 2> '" + dir.File("err.txt").string() + "'";
  return ExitCode(std::system(command.c_str()));
}

// A file that can't be opened gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const ScratchDir& dir, std::string_view file) {
  std::ifstream in(dir.File(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

nlohmann::json Document(const ScratchDir& dir) {
  std::ifstream in(dir.File("out.txt"));
  // With exceptions switched off, malformed output comes back as a discarded value instead of
  // throwing, so callers check is_discarded() before they index the document.
  return nlohmann::json::parse(in, nullptr, false);
}

bool Has(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST(RaceProgram, ARaceIsToldLapByLapThenItsResultsAndPayoutTheSameForOneSeed) {
  ScratchDir dir;
  ASSERT_EQ(RunRace(dir, "--seed 1"), 0);
  const std::vector<std::string> first = Lines(dir, "out.txt");
  EXPECT_TRUE(Has(first, " lap 1 rank "));
  EXPECT_TRUE(Has(first, " finish rank "));
  EXPECT_TRUE(Has(first, "results:"));
  EXPECT_TRUE(Has(first, "payout:"));
  EXPECT_TRUE(Has(first, "  1 "));
  EXPECT_TRUE(Has(first, "  6 "));
  EXPECT_TRUE(Has(first, " C "));
  EXPECT_TRUE(Lines(dir, "err.txt").empty());
  ASSERT_EQ(RunRace(dir, "--seed 1"), 0);
  // The whole output is compared line by line, so nothing that differs between runs, such as a
  // clock time, may be printed for a fixed seed.
  EXPECT_EQ(Lines(dir, "out.txt"), first);

  // The same race as one document: the lines as told, six rows, the race time.
  ASSERT_EQ(RunRace(dir, "--seed 1 --json"), 0);
  const nlohmann::json doc = Document(dir);
  ASSERT_FALSE(doc.is_discarded());
  ASSERT_TRUE(doc["lines"].is_array());
  std::size_t told = 0;
  for (const nlohmann::json& line : doc["lines"]) {
    const std::string text = line["text"].get<std::string>();
    // The leading space requires something in front of the text: the plain output puts more on the
    // line than the JSON text holds, so this looks for a part of a line, not a whole one.
    EXPECT_TRUE(Has(first, " " + text)) << text;
    ++told;
  }
  // Keeps the loop above from passing on an empty array.
  EXPECT_GT(told, 2u);
  EXPECT_EQ(doc["results"].size(), 6u);
  EXPECT_GT(doc["race_time"].get<double>(), 30);
  EXPECT_TRUE(Has(first, "rank " + std::to_string(doc["payout"]["rank"].get<int>()) + ", "));
  // The amount goes through NumberText because the program's text has to be matched character by
  // character.
  EXPECT_TRUE(Has(first, "  wallet: cash " + NumberText(doc["wallet"]["cash"].get<double>())));
}

TEST(RaceProgram, ASavedCareerGoesOnFromRaceToRace) {
  ScratchDir dir;
  // Both runs get identical arguments, so the store file is what carries the career from the first
  // run to the second.
  const std::string args = "--test-mode --json --type 1 --level 3 --save '" + dir.File("career.db").string() + "'";
  ASSERT_EQ(RunRace(dir, args), 0);
  const nlohmann::json first = Document(dir);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_EQ(RunRace(dir, args), 0);
  const nlohmann::json second = Document(dir);
  ASSERT_FALSE(second.is_discarded());
  // The payout reports the VIP bonus apart from the cash, while the wallet grows by both: with 100
  // cash and a bonus of 20 it must rise by 120.
  const double paid = second["payout"]["cash"].get<double>() + second["payout"]["vip_bonus"].get<double>();
  EXPECT_EQ(second["wallet"]["cash"].get<double>(), first["wallet"]["cash"].get<double>() + paid);
  // Driving the same level again need not earn new stars, so an equal count passes as well.
  EXPECT_GE(second["wallet"]["stars"].get<double>(), first["wallet"]["stars"].get<double>());
  EXPECT_EQ(second["records"]["level_stars"], first["records"]["level_stars"]);
  // The stored level time may stay or fall from one race to the next, but never rise.
  EXPECT_LE(second["records"]["level_time"].get<double>(), first["records"]["level_time"].get<double>());
}

// Matches the start of a line, unlike Has, so a word in the middle of a told line doesn't count.
// Without a match the result is lines.size(), which is no valid index and has to be ruled out
// before use.
std::size_t IndexOf(const std::vector<std::string>& lines, std::string_view start) {
  const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
  return static_cast<std::size_t>(it - lines.begin());
}

TEST(RaceProgram, TrafficAndItemLinesFollowTheResultTable) {
  ScratchDir dir;
  ASSERT_EQ(RunRace(dir, "--test-mode --seed 1"), 0);
  const std::vector<std::string> lines = Lines(dir, "out.txt");
  const std::size_t results = IndexOf(lines, "results:");
  const std::size_t traffic = IndexOf(lines, "traffic: placed ");
  const std::size_t items = IndexOf(lines, "items: nos ");
  const std::size_t payout = IndexOf(lines, "payout:");
  ASSERT_LT(payout, lines.size());
  // With the heading at index r the six rows take r+1 to r+6, which puts traffic at r+7, items at
  // r+8 and the payout at r+9.
  EXPECT_EQ(traffic, results + 7) << "after the six rows";
  EXPECT_EQ(items, traffic + 1);
  EXPECT_EQ(payout, items + 1);
  // The comma ends the number, so "placed 10," doesn't count as zero.
  EXPECT_EQ(lines[traffic].find("placed 0,"), std::string::npos) << lines[traffic];

  ASSERT_EQ(RunRace(dir, "--test-mode --seed 1 --json"), 0);
  const nlohmann::json doc = Document(dir);
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_GT(doc["traffic"]["placed"].get<int>(), 0);
  EXPECT_TRUE(doc["items"].contains("gold"));

  // A new player's career race (the tutorial not done) has no traffic.
  ASSERT_EQ(RunRace(dir, "--new-player --type 1 --seed 1"), 0);
  const std::vector<std::string> first = Lines(dir, "out.txt");
  const std::size_t none = IndexOf(first, "traffic: placed ");
  ASSERT_LT(none, first.size());
  // Compares the start of the line, so text after the last count is left free.
  EXPECT_TRUE(first[none].starts_with("traffic: placed 0, crashes 0, handed back 0, most on the road 0"))
      << first[none];
}

TEST(RaceProgram, ANewPlayerRacesTheTutorialStepByStepTheSameTwiceAndStoresNothing) {
  for (const std::string steering : {"tilt", "touch"}) {
    SCOPED_TRACE(steering);
    // Each steering mode starts with an emptied folder, so no store file is left over from the
    // pass before.
    ScratchDir dir;
    const std::string args =
        "--new-player --seed 1 --steering " + steering + " --save '" + dir.File("store.db").string() + "'";
    ASSERT_EQ(RunRace(dir, args), 0);
    const std::vector<std::string> first = Lines(dir, "out.txt");
    EXPECT_TRUE(Has(first, "race type 0 level 1: cairo"));
    EXPECT_TRUE(
        Has(first, "tap study_chaozhuo " + std::string(steering == "tilt" ? "btn_accl_choose" : "btn_touch_choose")));
    for (const char* step :
         {"graph tutorial Control", "graph tutorial CloseControl", "graph tutorial Nos", "graph tutorial Nos_2",
          "graph tutorial Brake", "graph tutorial Drift", "graph tutorial EnablePage", "graph tutorial TutorialOver",
          "graph listener OpenListener", "hint tutorial_nos", "hint tutorial_nos_2", "hint tutorial_brake",
          "hint tutorial_drift"}) {
      EXPECT_TRUE(Has(first, step)) << step;
    }
    // Counts lines rather than looking for one, since the study box has to close exactly four
    // times in the tutorial.
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [](const std::string& l) { return l.find("graph tutorial CloseStudyBox") != l.npos; }),
              4);
    EXPECT_TRUE(Has(first, "page open page_winlose"));
    EXPECT_TRUE(Has(first, "nothing stored"));
    EXPECT_TRUE(Lines(dir, "err.txt").empty());
    // Uses the same store path again. Had the first run saved any progress, this one could start
    // from it and tell a different story.
    ASSERT_EQ(RunRace(dir, args), 0);
    EXPECT_EQ(Lines(dir, "out.txt"), first);
  }
  // ScratchDir names its folder after the test and the process and clears it when constructed, so
  // two alive in one test would share a folder. The one in the loop is already gone here.
  ScratchDir dir;
  EXPECT_EQ(RunRace(dir, "--new-player --steering wheel"), 2);
}

TEST(RaceProgram, BadOptionsLevelsAndCarsAreRefusedWithOneMessageAndExit2) {
  ScratchDir dir;
  // A folder at the store's path can't be opened as a store file, which gives the last refused
  // case below.
  std::filesystem::create_directory(dir.File("folder.db"));
  // Each entry is a complete argument string with one thing wrong: an unknown option, a number out
  // of range, text where a number belongs, an unknown name, or a store path that is a folder.
  const std::vector<std::string> refused{
      "--bogus",           "--type 6",
      "--type -1",         "--level 0",
      "--level 99",        "--seed x",
      "--car nothing",     "--car porsche",
      "--channel nowhere", "--save '" + dir.File("folder.db").string() + "'",
  };
  for (const std::string& args : refused) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunRace(dir, args), 2);
    const std::vector<std::string> lines = Lines(dir, "err.txt");
    // Must be fatal, because the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("racecore: ")) << lines[0];
    // The shell creates out.txt anew even for a refused run, so leftovers of an earlier run can't
    // show up here.
    EXPECT_TRUE(Lines(dir, "out.txt").empty());
  }
}

}  // namespace
}  // namespace racecore::scripts_test
