// The sample first run for `racecore run --script`: a new player from the
// title through the tutorial race and the menu tutorial to the first save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include "scripts/test_support.h"

namespace racecore::guides_test {
namespace {

using scripts_test::ScratchDir;
using ::testing::Contains;
using ::testing::HasSubstr;

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(FirstRunScript, PlaysToTheFirstSaveAndEndsWithTheSavedLines) {
  ScratchDir dir;
  const std::string args = std::string("--script '") + RACECORE_SOURCE_DIR + "/examples/first_run.script'";
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  const std::vector<std::string> lines = dir.ProgramOutput();
  EXPECT_THAT(lines, Contains(HasSubstr("open dialog giftbox")));
  EXPECT_THAT(lines, Contains(HasSubstr("saved record_racer tutorial_beginner = true")));
  EXPECT_THAT(lines, Contains(HasSubstr("saved record_car")));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("saved ")) << lines.back();
  // The same every time.
  ASSERT_EQ(ExitCode(dir.RunProgram(args)), 0);
  EXPECT_EQ(dir.ProgramOutput(), lines);
}

}  // namespace
}  // namespace racecore::guides_test
