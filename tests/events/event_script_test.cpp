// examples/event.script through `racecore run`: an event joined and raced,
// an ended event's prize claimed with the form filled by console lines, and
// the typed texts nowhere in the program's output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "scripts/test_support.h"

namespace racecore::events_test {
namespace {

using scripts_test::ScratchDir;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(EventScript, JoinsRacesAndClaimsWithoutShowingTheTypedTexts) {
  ScratchDir dir;
  const std::string args = std::string("--test-mode --script '") + RACECORE_SOURCE_DIR + "/examples/event.script'";
  const int status = dir.RunProgram(args);
  const std::vector<std::string> out = dir.ProgramOutput();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (out.empty() ? "" : out.front());
  EXPECT_THAT(out, Contains(HasSubstr("open window duoren_list")));
  EXPECT_THAT(out, Contains(HasSubstr("open window start_page")));
  EXPECT_THAT(out, Contains(HasSubstr("prize claim Chicago Night")));
  EXPECT_THAT(out, Contains(HasSubstr("script 34: console QQ")));
  for (const std::string& line : out) {
    EXPECT_THAT(line, Not(HasSubstr("12345678")));
    EXPECT_THAT(line, Not(HasSubstr("Long Road")));
  }
}

}  // namespace
}  // namespace racecore::events_test
