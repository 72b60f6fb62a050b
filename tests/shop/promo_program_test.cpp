// `racecore run` with promoted games and video answers: the carousel on the
// ios title page, the video answers in the trace, refused option values.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// The tests run the racecore program as a child process and judge it by its exit code and the
// lines it printed. RunProgram gives a raw wait status, which this turns into the exit code, or -1
// when the process did not exit normally, so a crash never passes for 0 or 2. Output is read right
// after the run it belongs to, and searched by Has and Count.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool Has(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

// Counts lines, not occurrences: a line holding the part twice adds one.
std::size_t Count(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
}

TEST(PromoProgram, TheIosTitleShowsTheCarouselOnlyWithPromotedGames) {
  ScratchDir dir;
  ASSERT_EQ(ExitCode(dir.RunProgram("--channel ios --promo-games 3 --seconds 4")), 0);
  EXPECT_TRUE(Has(dir.ProgramOutput(), " open dialog pop_pic"));
  // The same channel and length without games, so the missing carousel is due to the games alone.
  ASSERT_EQ(ExitCode(dir.RunProgram("--channel ios --seconds 4")), 0);
  EXPECT_FALSE(Has(dir.ProgramOutput(), " open dialog pop_pic"));
}

// Answers and payment are kept apart because they can differ: "twice" expects two answer lines but
// one pop_get dialog.
struct VideoRun {
  const char* option;
  std::size_t answers;
  const char* answer;
  bool paid;
};

class PromoProgramVideo : public ::testing::TestWithParam<VideoRun> {};

TEST_P(PromoProgramVideo, TheVideoAnswerIsTracedAndPaidOnce) {
  const VideoRun& c = GetParam();
  ScratchDir dir;
  const std::filesystem::path script = dir.File("video.script");
  // The stream is a temporary that closes at the end of the statement, so the whole script is on
  // disk before the program starts.
  std::ofstream(script) << "until-open startgame\n"
                           "tap startgame btn_start\n"
                           "until-open Racing_model\n"
                           "tap regbox btn_cancel_dailycheck\n"
                           "tap Shenya btn_sns_page\n"
                           "until-open pop_main\n"
                           "wait 3.5\n"
                           "tap pop_main btn_pop_watch_video2\n"
                           "wait 1\n";
  ASSERT_EQ(ExitCode(dir.RunProgram(std::string("--test-mode --channel ios --video ") + c.option + " --script '" +
                                    script.string() + "'")),
            0);
  const std::vector<std::string> out = dir.ProgramOutput();
  EXPECT_EQ(Count(out, " answer "), c.answers);
  // With no answer expected the text is empty, and an empty part is found in any line, so the
  // check would tell nothing.
  if (c.answers > 0) {
    EXPECT_TRUE(Has(out, c.answer));
  }
  EXPECT_EQ(Count(out, " open dialog pop_get"), c.paid ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Shop, PromoProgramVideo,
                         ::testing::Values(VideoRun{"ok", 1, " answer Video ok", true},
                                           VideoRun{"cancel", 1, " answer Video cancel", false},
                                           VideoRun{"fail", 1, " answer Video error", false},
                                           VideoRun{"none", 0, "", false},
                                           VideoRun{"twice", 2, " answer Video ok", true}),
                         [](const auto& info) { return std::string(info.param.option); });

TEST(PromoProgram, RefusesVideoAnswersAndGameCountsItDoesNotKnow) {
  ScratchDir dir;
  for (const char* args : {"--video maybe", "--promo-games -1", "--promo-games 101", "--promo-games x"}) {
    SCOPED_TRACE(args);
    // Refusal must end with 2, which differs both from a normal end (0) and from a crash (-1).
    EXPECT_EQ(ExitCode(dir.RunProgram(args)), 2);
  }
}

}  // namespace
}  // namespace racecore::scripts_test
