// The prize-claim form: the QQ number and the address come back from the
// platform's text input, go out only together, and stay out of everything
// the game records or keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/events_support.h"
#include "headless/script.h"
#include "headless/tournament.h"
#include "menus/menus_support.h"
#include "scripts/game.h"
#include "ui/script/event_pages.h"

namespace racecore::events_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The tests open the claim form for an ended event, feed it the two texts and press its buttons.
// The texts come from the platform's prepared answers, from console commands or from a script, and
// all of these end in the form's two labels. A claim reaches the headless tournament service when
// both are present, and the checks read it there. The last test then searches the journal, the
// saves and the form's other controls for traces of them.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kQQ = "8765432101";
// The address holds a two-byte UTF-8 letter, so a step that cuts or re-encodes bytes shows up when
// the label or the claim is compared.
constexpr const char* kAddress =
    "12 Lantern Street, Fl\xC3\xB6"
    "te 5";

class PrizeForm : public ::testing::Test {
 protected:
  PrizeForm() : s(menus_test::AtLobby()) {}

  headless::HeadlessTournament& server() { return s->bridge.TournamentStandIn(); }
  DuiHuan& Form() { return *dynamic_cast<DuiHuan*>(s->GetPage("duihuan")->GetBehaviour()); }
  std::size_t Mark() const { return s->journal.Calls().size(); }
  void Press(std::string_view button) {
    Widget* control = s->GetPage("duihuan")->FindChild(button);
    ASSERT_NE(control, nullptr) << button;
    control->PostMessage("BN_CLICK", 0, 0);
  }
  // The form opened for the Chicago event's paid prize.
  void OpenForChicago() {
    s->game.ui.OpenWindow("duoren_main");
    // The event has no index until the list has arrived, so these frames have to come before the
    // lookup below.
    s->RunFrames(3, kFrame);
    const int index = s->game.events_manager.GetEventIndexByID("ev_chicago_ended").value_or(0);
    // The form has to know its event before it opens; the claim's title is taken from there.
    Form().SetIndex(index);
    s->game.ui.OpenDialog("duihuan");
  }
  std::string QQLabel() { return menus_test::TextOf(*s, "duihuan", "text_qq"); }
  std::string AddressLabel() {
    auto* label = menus_test::Control(*s, "duihuan", "text_address");
    return label == nullptr ? std::string() : label->Utf8Text();
  }

  std::unique_ptr<headless::Session> s;
};

TEST_F(PrizeForm, TheTypedTextsComeBackAFrameAfterTheRequest) {
  // The answers are prepared before the buttons are pressed, because without one the form keeps
  // waiting.
  s->bridge.Answers().SetTypedQQ(std::string(kQQ));
  s->bridge.Answers().SetTypedAddress(std::string(kAddress));
  OpenForChicago();
  const std::size_t mark = Mark();
  Press("btn_qq");
  Press("btn_address");
  EXPECT_THAT(menus_test::RequestsSince(*s, mark), ::testing::ElementsAre(34, 35));
  // The request returns at once and the label is still empty. The text comes with the next frame,
  // so code after the request can't count on it.
  EXPECT_EQ(QQLabel(), "");
  s->Frame(kFrame);
  EXPECT_EQ(QQLabel(), kQQ);
  EXPECT_EQ(AddressLabel(), kAddress);
}

TEST_F(PrizeForm, WithoutAnAnswerTheFormWaitsAndSendsNothing) {
  OpenForChicago();
  Press("btn_qq");
  s->RunSeconds(5, kFrame);
  EXPECT_EQ(QQLabel(), "");
  Press("btn_duihuan");
  EXPECT_TRUE(server().Claims().empty());
  // The button closes the form even when nothing can be sent, so a closed form is no sign of a
  // claim.
  EXPECT_FALSE(s->IsOpen("duihuan"));
}

TEST_F(PrizeForm, OnlyBothTextsTogetherMakeAClaimAndTheyAreKeptForTheNext) {
  OpenForChicago();
  s->Console("QQ", std::string(kQQ));
  Press("btn_duihuan");
  EXPECT_TRUE(server().Claims().empty());
  EXPECT_FALSE(s->IsOpen("duihuan"));

  // The form is opened again without SetIndex. It still knows both the first text and the event,
  // as the title of the claim below shows.
  s->game.ui.OpenDialog("duihuan");
  EXPECT_EQ(QQLabel(), kQQ);
  s->Console("Address", std::string(kAddress));
  Press("btn_duihuan");
  ASSERT_EQ(server().Claims().size(), 1u);
  EXPECT_EQ(server().Claims()[0].qq, kQQ);
  EXPECT_EQ(server().Claims()[0].address, kAddress);
  EXPECT_EQ(server().Claims()[0].title, "Chicago Night");
}

TEST_F(PrizeForm, TextsThatAreNoUtf8OrTooLongAreRefusedAndTheLastGoodOneStays) {
  OpenForChicago();
  // Good texts go in first, so that the end of the test can tell a refused text from one that
  // cleared the label.
  s->Console("QQ", std::string("12345"));
  s->Console("Address", std::string("1 Road"));
  struct Case {
    const char* command;
    std::string text;
  };
  // The lengths stand one above the limits, 32 for the number and 256 for the address. The other
  // cases are short enough and fail for their encoding alone.
  const Case cases[] = {
      {"QQ", std::string(33, '1')},
      {"QQ", std::string("12\xFF")},
      {"QQ", std::string("\xC0\xAF")},  // an overlong "/"
      {"Address", std::string(257, 'a')},
      {"Address", std::string("\xED\xA0\x80")},   // a surrogate
      {"Address", std::string("Road \xE4\xB8")},  // cut short
  };
  for (const Case& c : cases) {
    const std::size_t mark = Mark();
    s->Console(c.command, c.text);
    const std::vector<std::string> logs = LogsSince(*s, mark);
    // An ASSERT, because the next lines read logs[1] and would run past the end if the refusal
    // were missing.
    ASSERT_EQ(logs.size(), 2u) << c.command;  // the console line and the refusal
    EXPECT_THAT(logs[1], HasSubstr("refused"));
    // The refusal may say that a text was turned down, but must not quote it.
    EXPECT_THAT(logs[1], Not(HasSubstr(c.text)));
  }
  EXPECT_EQ(QQLabel(), "12345");
  EXPECT_EQ(AddressLabel(), "1 Road");
  // Exactly 32 and 256 bytes are accepted, which fixes both limits together with the 33 and 257
  // above.
  s->Console("QQ", std::string(32, '9'));
  s->Console("Address", std::string(256, 'b'));
  EXPECT_EQ(QQLabel(), std::string(32, '9'));
  EXPECT_EQ(AddressLabel(), std::string(256, 'b'));
}

TEST_F(PrizeForm, AfterAClaimTheTextsStandOnlyInTheTwoLabelsAndTheClaim) {
  // Taken before the form opens, so the search below covers opening, typing, claiming and saving.
  const std::size_t mark = Mark();
  OpenForChicago();
  s->bridge.Answers().SetTypedQQ(std::string(kQQ));
  // The number takes the platform's text input and the address takes a script, so one claim covers
  // both ways in.
  Press("btn_qq");
  s->Frame(kFrame);
  // The address as a script types it.
  headless::ScriptOutcome refused;
  const std::optional<headless::Script> script = headless::ParseScript(
      std::string("console Address \"") + kAddress + "\"\nexpect text duihuan text_qq " + kQQ + "\n", "claim.script",
      *s, refused);
  ASSERT_TRUE(script.has_value()) << refused.message;
  EXPECT_EQ(headless::ScriptRunner(*s).Run(*script).exitCode, 0);
  Press("btn_duihuan");
  // Saving after the claim gives a kept text the chance to reach the stored sections before they
  // are searched.
  s->game.Save();
  s->RunFrames(2, kFrame);

  ASSERT_EQ(server().Claims().size(), 1u);
  EXPECT_EQ(server().Claims()[0].qq, kQQ);
  EXPECT_EQ(server().Claims()[0].address, kAddress);
  EXPECT_EQ(QQLabel(), kQQ);
  EXPECT_EQ(AddressLabel(), kAddress);

  // Journal, log and trace.
  bool traced = false;
  for (const HostCall& call : CallsSince(*s, mark)) {
    const std::string text = call.kind + " " + call.name + " " + ValueText(call.param);
    EXPECT_THAT(text, Not(HasSubstr(kQQ)));
    // One word of the address is searched for, so a shortened or partly re-encoded copy is found
    // as well.
    EXPECT_THAT(text, Not(HasSubstr("Lantern")));
    traced = traced || call.kind == "script";
  }
  // Proves that the script's steps were in the journal. Without them the search would pass with
  // nothing to find.
  EXPECT_TRUE(traced);
  // Saves.
  const headless::StoredSections stored = s->Stored();
  // An empty store would let the loop below pass without checking anything.
  ASSERT_FALSE(stored.empty());
  for (const auto& [section, entries] : stored) {
    for (const auto& [key, value] : entries.Entries()) {
      EXPECT_THAT(key + "=" + ValueText(value), Not(HasSubstr(kQQ))) << section;
      EXPECT_THAT(key + "=" + ValueText(value), Not(HasSubstr("Lantern"))) << section;
    }
  }
  // No other control of the form shows them.
  std::vector<headless::HeadlessWidget*> open{&s->GetPage("duihuan")->Root()};
  while (!open.empty()) {
    headless::HeadlessWidget* widget = open.back();
    open.pop_back();
    // Children are pushed before the two labels are skipped, so anything nested inside those
    // labels is still searched.
    for (headless::HeadlessWidget* child : widget->Children()) open.push_back(child);
    if (widget->WidgetName() == "text_qq" || widget->WidgetName() == "text_address") continue;
    EXPECT_THAT(widget->LastText(), Not(HasSubstr(kQQ))) << widget->WidgetName();
    EXPECT_THAT(widget->LastText(), Not(HasSubstr("Lantern"))) << widget->WidgetName();
  }
}

}  // namespace
}  // namespace racecore::events_test
