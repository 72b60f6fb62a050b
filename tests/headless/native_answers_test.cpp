// The native layer's later answers to a rewarded-video request and a rename
// request, with their switches for silence, delay and malformed answers.

#include "headless/native_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/platform.h"

namespace racecore::headless {
namespace {

// One answer with its switches and the cash and crystal it must leave. The switches are filled in
// order: silence, delay in frames, malformed.
struct VideoCase {
  std::string label;
  VideoAnswer answer;
  NativeAnswerSwitches switches;
  int framesToAnswer;  // 0: never
  double cash;
  double crystal;
};

class NativeVideoTable : public ::testing::TestWithParam<VideoCase> {};

// Checks the frame before the answer as well as the frame of it, so an early payment fails too.
// With a delay of 4, three frames pass with no cash and the fourth brings 500.
TEST_P(NativeVideoTable, AVideoRequestIsAnsweredOnALaterFrameAsSetUp) {
  const VideoCase& c = GetParam();
  PlatformOptions options;
  options.channel = "wp8";
  Session s(options);
  s.Boot();
  s.bridge.Answers().SetVideoAnswer(c.answer);
  s.bridge.Answers().VideoSwitches() = c.switches;
  s.game.currency.m_bVideo = true;
  s.game.currency.RequestVideo();
  EXPECT_EQ(s.journal.NamesOf("request").back(), "10");
  EXPECT_EQ(s.game.currency.m_cash, 0) << "never inside the request";
  // An answer that never comes has no frame to aim at, so ten are run and must pay nothing.
  const int frames = c.framesToAnswer > 0 ? c.framesToAnswer : 10;
  s.RunFrames(frames - 1);
  EXPECT_EQ(s.game.currency.m_cash, 0);
  s.RunFrames(1);
  EXPECT_EQ(s.game.currency.m_cash, c.cash);
  EXPECT_EQ(s.game.currency.m_crystal, c.crystal);
  // Holds for the silent case too: a request that gets no answer must not stay pending.
  EXPECT_EQ(s.bridge.Answers().PendingCount(), 0u);
}

// Empty braces mean the default switches, which answer on the first frame. The malformed answer
// also arrives on that frame but pays nothing.
INSTANTIATE_TEST_SUITE_P(Headless, NativeVideoTable,
                         ::testing::Values(VideoCase{"Watched", VideoAnswer::Watched, {}, 1, 500, 0},
                                           VideoCase{"Cancelled", VideoAnswer::Other, {}, 1, 0, 0},
                                           VideoCase{"Crystal", VideoAnswer::Crystal, {}, 1, 0, 1},
                                           VideoCase{"Delayed", VideoAnswer::Watched, {false, 4, false}, 4, 500, 0},
                                           VideoCase{"Silent", VideoAnswer::Watched, {true, 1, false}, 0, 0, 0},
                                           VideoCase{"Malformed", VideoAnswer::Watched, {false, 1, true}, 1, 0, 0}),
                         [](const auto& info) { return info.param.label; });

// Each request arms one answer: the answer it brings pays; the same answer
// sent again, or one that nothing asked for, pays nothing and says so once.
TEST(NativeVideoGate, OneRequestPaysOneAnswer) {
  for (const VideoAnswer answer : {VideoAnswer::Watched, VideoAnswer::Crystal}) {
    PlatformOptions options;
    options.channel = "wp8";
    Session s(options);
    s.Boot();
    s.bridge.Answers().SetVideoAnswer(answer);
    const bool crystal = answer == VideoAnswer::Crystal;
    const std::string command = crystal ? "VideoCrystal" : "Video";
    // The two commands differ in form: "Video" carries the text "ok", "VideoCrystal" comes with an
    // empty value.
    const Value param = crystal ? Value{} : Value{std::string("ok")};
    const std::string refusal = command + ": no video was asked for, nothing paid";
    SCOPED_TRACE(command);

    // Sends the answer by hand with nothing armed. It uses the command the native answer would, so
    // the refusal is tested at the receiving end.
    s.Console(command, param);
    EXPECT_EQ(s.game.currency.m_cash + s.game.currency.m_crystal, 0) << "nothing asked, nothing paid";

    s.game.currency.m_bVideo = true;
    s.game.currency.RequestVideo();
    EXPECT_EQ(s.game.currency.ArmedVideoAnswers(), 1);
    s.RunFrames(1);
    // Cash and crystal are added up so that a payment in either currency shows in the later
    // comparison.
    const double paid = s.game.currency.m_cash + s.game.currency.m_crystal;
    EXPECT_EQ(paid, crystal ? 1 : 500);
    EXPECT_EQ(s.game.currency.ArmedVideoAnswers(), 0);

    // Sets the flag again without a new request, so the flag alone cannot bring a payment; what
    // counts is the armed answer, already used up.
    s.game.currency.m_bVideo = true;
    s.Console(command, param);
    EXPECT_EQ(s.game.currency.m_cash + s.game.currency.m_crystal, paid) << "a repeated answer pays nothing";
    const std::vector<std::string> logs = s.journal.NamesOf("log");
    // Two refusals: one for the answer before any request and one for the repeat. The paid answer
    // in between must write none.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), refusal), 2);
  }
}

// With a delay of 2 the first frame changes nothing, and the second brings both the name and the
// message.
TEST(NativeRename, TheNewNameComesWithOnModifyNameOnALaterFrame) {
  Session s;
  s.Boot();
  s.bridge.Answers().SetNewName("新しい名前");
  s.bridge.Answers().RenameSwitches().delayFrames = 2;
  s.bridge.RequestSystem(26);
  s.RunFrames(1);
  EXPECT_EQ(s.bridge.GetPlayerDisplayName(), "Player");
  EXPECT_TRUE(s.journal.NamesOf("root message").empty());
  s.RunFrames(1);
  EXPECT_EQ(s.bridge.GetPlayerDisplayName(), "新しい名前");
  EXPECT_EQ(s.journal.NamesOf("root message"), std::vector<std::string>{"OnModifyName"});
}

TEST(NativeRename, SilenceSendsNothingAndAMalformedAnswerKeepsTheName) {
  Session s;
  s.Boot();
  s.bridge.Answers().SetNewName("Neu");
  s.bridge.Answers().RenameSwitches().silent = true;
  s.bridge.RequestSystem(26);
  s.RunFrames(3);
  EXPECT_TRUE(s.journal.NamesOf("root message").empty());
  // Replaces all the switches at once, which also ends the silence set above. The malformed answer
  // still sends its message but leaves the name alone.
  s.bridge.Answers().RenameSwitches() = {false, 1, true};
  s.bridge.RequestSystem(26);
  s.RunFrames(1);
  EXPECT_EQ(s.bridge.GetPlayerDisplayName(), "Player");
  // Exactly one message in the whole session, so the silenced request did not answer late either.
  EXPECT_EQ(s.journal.NamesOf("root message"), std::vector<std::string>{"OnModifyName"});
}

}  // namespace
}  // namespace racecore::headless
