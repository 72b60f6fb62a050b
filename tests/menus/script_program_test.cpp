// `racecore run --script`: a bad script is refused before any frame, a failed
// step ends the run naming its line, and a script runs the same every time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "scripts/test_support.h"

namespace racecore::menus_test {
namespace {

using scripts_test::ScratchDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the program on scripts kept in a scratch directory and judges it by its wait status and its
// output lines. ExitCode yields the exit code, or -1 when the program did not end by exiting, so a
// crash cannot pass for a result. The tests expect 0 for a script that ran through, 1 for a failed
// step and 2 for a refused script. A test that compares two runs copies the first output before it
// starts the second.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The stream closes as this returns, so the text is on disk before the program is started on it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
}

constexpr const char* kMenuScript =
    "console AddCar audi_tt\n"
    "until-open startgame\n"
    "tap startgame btn_start\n"
    "expect text Racing_model st_career navi_select_car\n"
    "tap Shenya btn_start_car\n"
    "tap Shenya career_1\n"
    "tap Shenya btn_career_start[1]\n"
    "expect open start_page\n";

TEST(ScriptProgram, RunsAScriptTheSameEveryTime) {
  ScratchDir dir;
  Write(dir.File("menus.script"), kMenuScript);
  const std::string args = "--test-mode --script '" + dir.File("menus.script").string() + "'";
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  const std::vector<std::string> first = dir.ProgramOutput();
  EXPECT_THAT(first, Contains(HasSubstr("script 3: tap startgame btn_start")));
  EXPECT_THAT(first, Contains(HasSubstr("notice race_begin 1_1")));
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  // Whole lines are compared, time stamps included, so a stamp taken from the wall clock would
  // fail this.
  EXPECT_EQ(dir.ProgramOutput(), first);
}

TEST(ScriptProgram, AChangedExpectationExitsOneNamingItsLine) {
  ScratchDir dir;
  std::string text = kMenuScript;
  text.replace(text.find("navi_select_car"), 15, "navi_select_mode");
  Write(dir.File("changed.script"), text);
  EXPECT_EQ(ExitCode(dir.RunProgram("--test-mode --script '" + dir.File("changed.script").string() + "'")), 1);
  EXPECT_THAT(dir.ProgramOutput(),
              Contains(HasSubstr("changed.script:4: expected text \"navi_select_mode\" on st_career, found "
                                 "\"navi_select_car\"")));
}

TEST(ScriptProgram, ABadVerbIsRefusedBeforeAnyFrame) {
  ScratchDir dir;
  Write(dir.File("bad.script"), "until-open startgame\nfly away\n");
  EXPECT_EQ(ExitCode(dir.RunProgram("--script '" + dir.File("bad.script").string() + "'")), 2);
  const std::vector<std::string> lines = dir.ProgramOutput();
  EXPECT_THAT(lines, ElementsAre(HasSubstr("bad.script:2: unknown verb fly")));
}

TEST(ScriptProgram, AMissingScriptIsRefused) {
  ScratchDir dir;
  EXPECT_EQ(ExitCode(dir.RunProgram("--script '" + dir.File("none.script").string() + "'")), 2);
}

TEST(ScriptProgram, TheSampleCareerRacePlaysTheSameTwice) {
  ScratchDir dir;
  const std::string args =
      std::string("--test-mode --script '") + RACECORE_SOURCE_DIR + "/examples/career_race.script'";
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  const std::vector<std::string> first = dir.ProgramOutput();
  EXPECT_THAT(first, Contains(HasSubstr("open window Racing_body")));
  EXPECT_THAT(first, Contains(HasSubstr("open window page_pause")));
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  EXPECT_EQ(dir.ProgramOutput(), first);
}

// The line of the output that ends with this text, without its time stamp.
bool HasTraced(const std::vector<std::string>& lines, const std::string& text) {
  // The added space makes the match start at a word, and matching at the end keeps "showroom turn
  // 1" from being found in a line that ends in "turn 12". A line that is nothing but the text does
  // not match.
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(" " + text); });
}

TEST(ScriptProgram, TheSampleGarageBuysUpgradesAndPaintsTheSecondCar) {
  ScratchDir dir;
  const std::string args =
      std::string("--channel ios --test-mode --script '") + RACECORE_SOURCE_DIR + "/examples/garage.script'";
  const int code = ExitCode(dir.RunProgram(args));
  const std::vector<std::string> lines = dir.ProgramOutput();
  // The output is read before this check so that a failed run prints what it did.
  ASSERT_EQ(code, 0) << ::testing::PrintToString(lines);
  // Each text is looked for by itself, so the order of the lines is not tested.
  for (const char* traced : {"notice purchase_car porsche", "notice upgrade porsche_speed_2", "notice color porsche_3",
                             "showroom load obj/porsche_911/porsche_911_zs.zc 0.31", "showroom turn 1",
                             "showroom tilt 1", "effect scene/effects/car_effects/dec_car_buy.zdx",
                             "showroom colour 2 1.3921568627451 0.5921568627451 0.83137254901961 animate"}) {
    EXPECT_TRUE(HasTraced(lines, traced)) << traced;
  }
  // These must equal a whole output line, unlike the traced ones above, which carry a stamp. The
  // bought car has index 2 while its own keys begin with c1.
  for (const char* saved :
       {"saved currency cash = 9994049", "saved currency crystal = 99997", "saved record_car index = 2",
        "saved record_car c1name = porsche", "saved record_car c1speed = 2", "saved record_car c1color = 3",
        "saved record_car c1clr3 = 1"}) {
    EXPECT_THAT(lines, Contains(saved));
  }
}

TEST(ScriptProgram, ARaceToItsEndAndBothContinuesLeaveTheRepairPageOpen) {
  ScratchDir dir;
  Write(dir.File("whole.script"), std::string(kMenuScript) +
                                      "until-shown start_page click_start\n"
                                      "tap start_page click_start\n"
                                      "race\n"
                                      "until-shown tip_endinf btn_continue_end\n"
                                      "tap tip_endinf btn_continue_end\n"
                                      "until-shown page_winlose btn_continue 10\n"
                                      "wait 4\n"
                                      "tap page_winlose btn_continue\n"
                                      "until-open page_weihu 5\n"
                                      "expect closed page_winlose\n");
  const int code = ExitCode(dir.RunProgram("--test-mode --script '" + dir.File("whole.script").string() + "'"));
  // This is not an ASSERT, because the test has to go on to print the output of a failed run.
  EXPECT_EQ(code, 0);
  if (code != 0) {
    for (const std::string& line : dir.ProgramOutput()) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace racecore::menus_test
