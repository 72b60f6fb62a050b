// `racecore race` through the race's screens: the pages open and close in a
// player's order, from the loading page through the repair page to the lobby frame, the
// same for one seed; a pause at a race time opens the pause menu and the race
// goes on; a test drive of a car not owned ends on the car offer.

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The lines `racecore race ARGS` printed; the exit code in `code`.
std::vector<std::string> Race(const ScratchDir& dir, const std::string& args, int& code) {
  const std::string command = std::string("'") + RACECORE_APP + "' race " + args + " > '" +
                              dir.File("out.txt").string() + "' 2> '" + dir.File("err.txt").string() + "'";
  code = ExitCode(std::system(command.c_str()));
  std::ifstream in(dir.File("out.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The trace's page and tap lines without their times: "page open X", "tap X Y".
std::vector<std::string> Pages(const std::vector<std::string>& lines) {
  std::vector<std::string> pages;
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string text = line.substr(space + 1);
    if (text.starts_with("page ") || text.starts_with("tap ") || text.starts_with("key ")) pages.push_back(text);
  }
  return pages;
}

TEST(RaceProgramScreens, PagesComeInAPlayersOrderFromTheLoadingPageToTheLobbyFrame) {
  ScratchDir dir;
  int code = -1;
  const std::vector<std::string> first = Race(dir, "--seed 1", code);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> pages = Pages(first);
  const std::vector<std::string> expected{
      "page open start_page",
      "tap start_page",
      "page open tip_city",
      "page close start_page",
      "page open blackscreen",
      "page close tip_city",
      "page close blackscreen",
      "page open light_box",
      "page close light_box",
      "page open Racing_body",
      "page close Racing_body",
      "page open tip_endinf",
      "tap tip_endinf btn_continue_end",
      "page close tip_endinf",
      "page open page_winlose",
      "tap page_winlose btn_continue",
      "page close page_winlose",
      "page open page_weihu",
      "tap page_weihu btn_continue_fix",
      "page close page_weihu",
      "page open Racing_model",
      "page open Shenya",
  };
  EXPECT_EQ(pages, expected);
  // Tips of the race's achievements, the race-over one among them.
  EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                          [](const std::string& l) { return l.find(" tip AR_RACEOVER_") != std::string::npos; }));
  EXPECT_EQ(Race(dir, "--seed 1", code), first);
}

TEST(RaceProgramScreens, PauseAtARaceTimeOpensThePauseMenuAndTheRaceGoesOn) {
  ScratchDir dir;
  int code = -1;
  const std::vector<std::string> pages = Pages(Race(dir, "--seed 1 --pause-at 10", code));
  ASSERT_EQ(code, 0);
  const std::vector<std::string> pause{"tap Racing_body btn_game_pause", "page close Racing_body",
                                       "page open page_pause",           "tap page_pause btn_continue_pause",
                                       "page close page_pause",          "page open Racing_body"};
  const auto at = std::search(pages.begin(), pages.end(), pause.begin(), pause.end());
  ASSERT_NE(at, pages.end());
  // The race then ends as any race does.
  EXPECT_EQ(std::count(at, pages.end(), "page open tip_endinf"), 1);
  EXPECT_EQ(std::count(at, pages.end(), "tap page_weihu btn_continue_fix"), 1);
  EXPECT_EQ(pages.back(), "page open Shenya");
}

TEST(RaceProgramScreens, TestDriveOfACarNotOwnedEndsOnTheCarOffer) {
  ScratchDir dir;
  int code = -1;
  const std::vector<std::string> pages = Pages(Race(dir, "--type 0 --level 2 --seed 3", code));
  ASSERT_EQ(code, 0);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), "page open buycar");
}

}  // namespace
}  // namespace racecore::scripts_test
