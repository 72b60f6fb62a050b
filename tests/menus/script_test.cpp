// Play scripts: parsed whole before anything runs, each line traced as it
// runs, and a step that does not find what it expects ends the run naming
// its line.

#include "headless/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using headless::ParseScript;
using headless::Script;
using headless::ScriptOutcome;
using headless::ScriptRunner;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Gives short scripts to the parser and the runner inside the test process and checks the exit
// code and message that come back. Refusal expects the parser to reject a text, while Play,
// further down, parses and then runs it. Parsing takes the session because page names are checked
// at that stage. Each script is named t.script, which is why the messages begin that way. Traced
// steps land among the session's host calls under "script", and a mark taken before the run
// separates them from earlier calls.
ScriptOutcome Refusal(Session& s, const std::string& text) {
  ScriptOutcome refused;
  EXPECT_FALSE(ParseScript(text, "t.script", s, refused).has_value()) << text;
  return refused;
}

TEST(PlayScript, RefusedWholeBeforeAnyFrame) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"fly startgame btn_start", "t.script:1: unknown verb fly"},
      {"wait 1\ntap nowhere btn_start", "t.script:2: unknown page nowhere"},
      {"wait soon", "t.script:1: bad number soon"},
      {"wait -1", "t.script:1: bad number -1"},
      {"wait nan", "t.script:1: bad number nan"},
      {"until-open startgame 86401", "t.script:1: more than 24 h: 86401"},
      {"key 1.5", "t.script:1: bad key code 1.5"},
      {"tap startgame btn_start[0]", "t.script:1: bad control btn_start[0]"},
      {"expect text startgame", "t.script:1: expect text: wrong number of words"},
      {"console \"open", "t.script:1: a quoted text is not closed"},
      {"expect shown startgame", "t.script:1: unknown expectation shown"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    Session s;
    const ScriptOutcome refused = Refusal(s, text);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.message, message);
    // The clock still stands at 0, so the good first lines of some cases did not run either.
    EXPECT_EQ(s.clock, 0);
  }
}

TEST(PlayScript, CommentsQuotesAndIndexedControlsParse) {
  Session s;
  ScriptOutcome refused;
  const std::optional<Script> script =
      ParseScript("# a comment line\n\n  console AddCar \"audi tt\"  # the car\ntap Shenya btn_career_start[3]\nrace\n",
                  "t.script", s, refused);
  ASSERT_TRUE(script.has_value()) << refused.message;
  // The comment and the blank line make no entry, yet they count as lines, so the first step is
  // number 3.
  ASSERT_EQ(script->lines.size(), 3u);
  EXPECT_EQ(script->lines[0].number, 3);
  EXPECT_EQ(script->lines[0].param, "audi tt");
  // The trace keeps the quotes but loses the indent and the trailing comment, while param holds
  // the bare text.
  EXPECT_EQ(script->lines[0].trace, "console AddCar \"audi tt\"");
  EXPECT_EQ(script->lines[1].control, "btn_career_start");
  EXPECT_EQ(script->lines[1].nth, 3);
  // A race step may leave out its time, and this flag records that none was given.
  EXPECT_FALSE(script->lines[2].hasSeconds);
}

// Runs a script on a session at the title, in test mode.
ScriptOutcome Play(Session& s, const std::string& text) {
  ScriptOutcome outcome;
  const std::optional<Script> script = ParseScript(text, "t.script", s, outcome);
  // A refused script returns the parser's own outcome with exit code 2, so a caller can tell it
  // from a failed step, which gives 1.
  if (!script) return outcome;
  return ScriptRunner(s, headless::ScriptRaceDriver()).Run(*script);
}

TEST(PlayScript, LinesAreTracedAndTheirStepsRun) {
  auto s = AtTitle();
  // Taken after the title is reached, so that start-up calls stay out of the comparison.
  const std::size_t mark = Mark(*s);
  const ScriptOutcome outcome = Play(*s,
                                     "console AddCar audi_tt\n"
                                     "tap startgame btn_start\n"
                                     "until-open Racing_model 1\n"
                                     "expect text Racing_model st_career navi_select_car\n"
                                     "tap regbox btn_cancel_dailycheck\n"
                                     "tap Shenya btn_start_car\n"
                                     "tap Shenya career_1\n"
                                     "expect open Shenya\n"
                                     "until-shown Shenya btn_career_start[11] 2\n"
                                     "expect closed startgame\n");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  EXPECT_THAT(
      NamesSince(*s, mark, "script"),
      ElementsAre("1: console AddCar audi_tt", "2: tap startgame btn_start", "3: until-open Racing_model 1",
                  "4: expect text Racing_model st_career navi_select_car", "5: tap regbox btn_cancel_dailycheck",
                  "6: tap Shenya btn_start_car", "7: tap Shenya career_1", "8: expect open Shenya",
                  "9: until-shown Shenya btn_career_start[11] 2", "10: expect closed startgame"));
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_event");
}

TEST(PlayScript, AFailedStepEndsTheRunNamingItsLine) {
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  // The first case fails on the text and not on the page: expect text also reads a page that is
  // closed, and at the title st_career is still empty. A tap does need its page open, as the
  // second case shows. The time-out differs from a plain expectation by naming its limit in the
  // message.
  const std::vector<Case> cases{
      {"a changed expectation", "wait 0.1\nexpect text Racing_model st_career navi_select_mode",
       "t.script:2: expected text \"navi_select_mode\" on st_career, found \"\""},
      {"a closed page", "tap Racing_model btn_career", "t.script:1: expected open Racing_model, found closed"},
      {"a hidden control", "tap startgame btn_leaderboard",
       "t.script:1: expected 1 shown btn_leaderboard on startgame, found 0"},
      {"a missing control", "tap startgame btn_nowhere",
       "t.script:1: expected control btn_nowhere on startgame, found none"},
      {"a time-out", "until-open Racing_model 0.5",
       "t.script:1: expected open Racing_model within 0.5 s, found closed"},
      {"an expectation of a page", "expect open option", "t.script:1: expected open option, found closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new session for each case keeps the steps that ran before a failure from affecting the
    // next one.
    auto s = AtTitle();
    const ScriptOutcome outcome = Play(*s, c.text);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(s->GetPage("startgame")->Root().Find("btn_nowhere"), nullptr) << "lookups create no control";
  }
}

TEST(PlayScript, ACoveredOrGreyedControlIsNotTapped) {
  auto s = AtTitle();
  s->game.ui.OpenDialog("option");
  ScriptOutcome outcome = Play(*s, "tap startgame btn_start");
  EXPECT_EQ(outcome.exitCode, 1);
  // The tap looks at what lies on top at the control's centre, and the dialog is there. Only the
  // start of the message is compared.
  EXPECT_THAT(outcome.message, StartsWith("t.script:1: expected btn_start at its centre, found option"));
  // The dialog has to go first, or the second tap would again fail for being covered and never get
  // to the input check.
  s->game.ui.Close("option");
  Control(*s, "startgame", "btn_start")->EnableInput(false, true);
  outcome = Play(*s, "tap startgame btn_start");
  EXPECT_EQ(outcome.message, "t.script:1: expected input on btn_start, found it off");
}

TEST(PlayScript, TypedTextStaysOutOfTheTrace) {
  auto s = AtTitle();
  const std::size_t mark = Mark(*s);
  // Whether typed text is traced depends on the command: QQ and Address lose theirs, while AddCar
  // keeps its word in the test above.
  Play(*s, "console QQ 12345678\nconsole Address \"1 Long Road\"\nexpect text duihuan text_qq 12345678\n");
  const std::vector<std::string> traced = NamesSince(*s, mark, "script");
  // The outcome of the run is not checked, so this guards the indexes below and proves that the
  // third step was reached.
  ASSERT_GE(traced.size(), 3u);
  EXPECT_EQ(traced[0], "1: console QQ");
  EXPECT_EQ(traced[1], "2: console Address");
  EXPECT_EQ(traced[2], "3: expect text duihuan text_qq");
  // The number must be absent from the session's ordinary log lines too, not just from the script
  // trace.
  for (const HostCall& call : CallsSince(*s, mark, "log")) EXPECT_THAT(call.name, Not(HasSubstr("12345678")));
}

TEST(PlayScript, KeysReachThePages) {
  // With a promoted game listed the title's back key opens the quit dialog.
  auto s = AtTitle({"", "en", true, 1});
  s->game.ui.OpenDialog("users");
  // The first key 27 closes the users dialog, so the separate press and release that follow reach
  // the title, which answers with the quit dialog.
  const ScriptOutcome outcome = Play(*s, "key 27\nexpect closed users\nkey down 27\nkey up 27\nexpect open quitgame");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
}

}  // namespace
}  // namespace racecore::menus_test
