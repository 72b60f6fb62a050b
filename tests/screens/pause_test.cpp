// The pause menu over a running race (its activation during and after the
// beginner tutorial, the wallet, continue, back key, restart, settings and
// leaving the race) and the steering choice of the tutorial.

#include "ui/script/pause.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "scripts/config.h"
#include "scripts/system_event.h"

namespace racecore::screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the pause menu and the tutorial's steering dialog without a real display, and checks what
// a click or a key does to pages, sounds, host requests and the race clock. Tests of an action
// bring a race to the running state, take a mark in the log of host calls, act once and compare
// what was logged after the mark. The mark must follow the set-up, or the pages opened by the
// set-up would be counted too. Loops reuse one session, so a pass has to stop its level or close
// its pages before the next one starts.
constexpr int kBack = 27;

class PauseMenuTest : public ScreenTest {
 protected:
  // The options go straight to the base fixture, so a derived fixture can start the session with
  // other platform settings, such as another language.
  explicit PauseMenuTest(headless::PlatformOptions options = {}) : ScreenTest(std::move(options)) {}

  // A career race running, paused by the head-up display's pause button.
  void PausedRace(bool tutorialDone = true) {
    // Set before the race starts, so that passing false gives a tutorial race from its first
    // frame.
    TutorialDone(tutorialDone);
    // An ASSERT macro returns from this helper alone, which is why the helper must stay void. The
    // calling test goes on after a failure here.
    ASSERT_TRUE(race_test::RunToRaceBegin(s, 1, 1));
    s.RunSeconds(1);
    ASSERT_TRUE(s.IsOpen("Racing_body"));
    ASSERT_TRUE(s.Click("Racing_body", "btn_game_pause"));
    ASSERT_TRUE(s.IsOpen("page_pause"));
    // The display has to be closed at this point: the resume test expects its opening as a page
    // change after the mark.
    ASSERT_FALSE(s.IsOpen("Racing_body"));
  }
  // Reads the first tint component, which is enough to tell a greyed label (0.3) from a normal one
  // (1.0).
  double Tint(std::string_view control) { return W("page_pause", control).Tint()[0]; }
  bool Input(std::string_view control) { return W("page_pause", control).IsInputEnabled(); }
  PauseMenu& Menu() { return Script<PauseMenu>("page_pause"); }
};

TEST_F(PauseMenuTest, TutorialRaceGreysTheSettingAndRestartLabelsButNotTheirButtons) {
  // The tutorial pass comes first, so the second pass also proves that labels greyed to 0.3 return
  // to 1.0 at the next opening.
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial race");
    TutorialDone(done);
    s.game.ui.OpenWindow("page_pause");
    for (const char* label : {"st_setting_pause", "st_restart_pause"}) {
      SCOPED_TRACE(label);
      EXPECT_EQ(Input(label), done);
      EXPECT_DOUBLE_EQ(Tint(label), done ? 1.0 : 0.3);
    }
    // The buttons keep their input flag in both passes, so that flag does not tell whether
    // settings and restart are on offer; the labels do.
    for (const char* button : {"btn_setting_pause", "btn_restart_pause"}) {
      SCOPED_TRACE(button);
      EXPECT_TRUE(Input(button));
    }
    // Frame updates must run while the menu is open, since the wallet texts follow them. The exit
    // test checks that they are off after the close.
    EXPECT_TRUE(s.GetPage("page_pause")->FrameUpdatesEnabled());
    s.game.ui.Close("page_pause");
  }
}

TEST_F(PauseMenuTest, LogoFollowsTheBuildsFlags) {
  struct Case {
    const char* label;
    bool dian;
    bool rename;
    std::string key;
  };
  // The first flag selects logo_c instead of logo_e. The second leaves the key alone and hides the
  // logo, so the renamed build still expects logo_e.
  const std::vector<Case> cases{
      {"plain build", false, false, "scene\\effects\\ui\\logo_e.zdx"},
      {"results-first build", true, false, "scene\\effects\\ui\\logo_c.zdx"},
      {"renamed build", false, true, "scene\\effects\\ui\\logo_e.zdx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    s.game.channel.m_bdian = c.dian;
    s.game.channel.m_bRename = c.rename;
    // Shown by hand before the opening, so that a hidden logo at the check below is the work of
    // the opening itself.
    W("page_pause", "st_logo_pause").SetShown(true);
    s.game.ui.OpenWindow("page_pause");
    EXPECT_EQ(W("page_pause", "st_logo_pause").NewKey(), c.key);
    EXPECT_EQ(Shown("page_pause", "st_logo_pause"), !c.rename);
    s.game.ui.Close("page_pause");
  }
  // Only a Chinese-language build gets the logo effect at start-up.
  EXPECT_EQ(W("page_pause", "st_logo_pause").Effect(), "");
}

class ChinesePauseMenuTest : public PauseMenuTest {
 protected:
  // Static because it is called in the constructor's initialiser, before the base fixture exists.
  static headless::PlatformOptions Chinese() {
    headless::PlatformOptions options;
    options.language = "chs";
    return options;
  }
  ChinesePauseMenuTest() : PauseMenuTest(Chinese()) {}
};

// The page is not opened here, so the effect must already have been set when the session started.
TEST_F(ChinesePauseMenuTest, ChineseBuildGetsTheLogoEffectOnce) {
  EXPECT_EQ(W("page_pause", "st_logo_pause").Effect(), "scene/effects/ui/logo_c.zdx");
}

TEST_F(PauseMenuTest, WalletFollowsEveryFrame) {
  s.game.currency.AddStar(7);
  s.game.ui.OpenWindow("page_pause");
  // The texts are written by the frame update, so one frame has to pass after the opening before
  // they can be read.
  s.Frame(1.0 / 60);
  const double cash = s.game.currency.GetCash();
  const double crystal = s.game.currency.GetCrystal();
  EXPECT_EQ(W("page_pause", "st_star_pause").PlainText(), NumberText(s.game.currency.GetStar()));
  EXPECT_EQ(W("page_pause", "st_cash_pause").PlainText(), NumberText(cash));
  EXPECT_EQ(W("page_pause", "st_crystal_pause").PlainText(), NumberText(crystal));
  // Added while the menu is open: the next frame has to show the old cash plus 250 without a new
  // opening.
  s.game.currency.AddCash(250);
  s.Frame(1.0 / 60);
  EXPECT_EQ(W("page_pause", "st_cash_pause").PlainText(), NumberText(cash + 250));
}

TEST_F(PauseMenuTest, ContinueAndTheBackKeyResumeTheRaceAndReopenTheDisplay) {
  // Both ways out must leave the same trail of pages, sounds and requests, so they share one set
  // of checks.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "continue button");
    PausedRace();
    const double clock = info().GetRaceTimer();
    const std::size_t mark = Mark();
    if (byKey) {
      EXPECT_EQ(Menu().EventKeyUp(kBack), 1);
    } else {
      ASSERT_TRUE(s.Click("page_pause", "btn_continue_pause"));
    }
    EXPECT_THAT(PageChanges(mark), ElementsAre("close page_pause", "open window Racing_body"));
    EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.ui_button_start));
    EXPECT_EQ(Since(mark, "resume world").size(), 1u);
    // The resume, then the menu's close; the display's own requests follow.
    const std::vector<std::string> requests = Since(mark, "request");
    // A lower bound, because the reopened display adds requests of its own; only the first two
    // belong to the menu and have a fixed order.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], Code(SystemEvent::SE_GAME_RESUME));
    EXPECT_EQ(requests[1], Code(SystemEvent::SE_HIDE_BANNER));
    s.RunSeconds(1);
    EXPECT_GT(info().GetRaceTimer(), clock);
    // Stops the race and closes the reopened display, so that the second pass can start and pause
    // a fresh race.
    info().StopLevel();
    s.game.ui.Close("Racing_body");
  }
}

TEST_F(PauseMenuTest, OtherKeysAreTakenAndChangeNothing) {
  PausedRace();
  const std::size_t mark = Mark();
  // The menu answers 1 to unrelated keys as well, so the return value does not show that it acted;
  // the empty list of page changes shows that it did not.
  for (int key : {13, 32, 65}) EXPECT_EQ(Menu().EventKeyUp(key), 1);
  EXPECT_THAT(PageChanges(mark), IsEmpty());
  EXPECT_TRUE(s.IsOpen("page_pause"));
}

TEST_F(PauseMenuTest, RestartUnloadsTheRaceAndOpensTheLoadingPage) {
  PausedRace();
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("page_pause", "btn_restart_pause"));
  EXPECT_THAT(PageChanges(mark), ElementsAre("close page_pause", "open window start_page"));
  EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.battle_ui_button));
  EXPECT_EQ(Since(mark, "unload level").size(), 1u);
  // Restart has to lift the pause as well as unload the level, and must do it once.
  EXPECT_EQ(Since(mark, "resume world").size(), 1u);
  EXPECT_EQ(info().m_levelManager, nullptr);
}

TEST_F(PauseMenuTest, SettingsOpenOverThePausedMenu) {
  PausedRace();
  const double clock = info().GetRaceTimer();
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("page_pause", "btn_setting_pause"));
  EXPECT_THAT(PageChanges(mark), ElementsAre("open dialog option"));
  // The host is told of a resume although the race stays paused, as the unchanged race clock below
  // proves.
  EXPECT_THAT(Since(mark, "request"), ElementsAre(Code(SystemEvent::SE_GAME_RESUME)));
  EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.battle_ui_button));
  EXPECT_TRUE(s.IsOpen("page_pause"));
  s.RunSeconds(1);
  // Exact equality is meant: a single frame of race time during the second just run would break
  // it.
  EXPECT_DOUBLE_EQ(info().GetRaceTimer(), clock);
}

TEST_F(PauseMenuTest, ExitLeavesTheRaceWithoutAResultSendsTheNoticeAndSaves) {
  for (bool done : {true, false}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial race");
    PausedRace(done);
    // Copied by value, because GetRecord gives a pointer to the live record and the check below
    // would otherwise compare it with itself.
    const LevelRecord before = *s.game.record_level.GetRecord(1, 1);
    const int finished = s.game.record_racer.m_finish_count;
    const std::size_t mark = Mark();
    ASSERT_TRUE(s.Click("page_pause", "btn_exit_pause"));
    EXPECT_THAT(PageChanges(mark), ElementsAre("close page_pause", "open window Racing_model", "open window Shenya"));
    // The lobby frame opens on the garage, which says so.
    EXPECT_EQ(Since(mark, "notice"), (std::vector<std::string>{"enter_garage", "race_over"}));
    // Leaving a tutorial race writes no save; with the tutorial done there is exactly one.
    EXPECT_EQ(Since(mark, "save").size(), done ? 1u : 0u);
    EXPECT_THAT(Since(mark, "music"), ElementsAre(s.game.ui_sound.music_main_page));
    EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.ui_back));
    EXPECT_EQ(Since(mark, "unload level").size(), 1u);
    EXPECT_FALSE(s.GetPage("page_pause")->FrameUpdatesEnabled());
    // Nothing was booked.
    EXPECT_EQ(s.game.record_level.GetRecord(1, 1)->play, before.play);
    EXPECT_EQ(s.game.record_racer.m_finish_count, finished);
    s.game.ui.Close("Racing_model");
  }
}

TEST_F(PauseMenuTest, ExitNoticeNamesTheRaceLeft) {
  PausedRace();
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("page_pause", "btn_exit_pause"));
  // The name lists carry no parameters, so the calls themselves are walked to reach the notice's
  // value. For the race started as 1, 1 it is "1_1". That the notice is sent is required by the
  // exit test above.
  for (const headless::HostCall& call : race_test::CallsSince(s, mark)) {
    if (call.kind == "notice" && call.name == "race_over") {
      EXPECT_EQ(ValueText(call.param), "1_1");
    }
  }
}

class ChooseCtrlTest : public ScreenTest {
 protected:
  void TutorialRace() {
    TutorialDone(false);
    ASSERT_TRUE(race_test::RunToRaceBegin(s, 1, 1));
    s.RunSeconds(0.5);
    // The test opens the dialog itself, half a second into the race, so that there is a car and a
    // display for the choice to act on.
    s.game.ui.OpenDialog("study_chaozhuo");
  }
  ChooseCtrl& Dialog() { return Script<ChooseCtrl>("study_chaozhuo"); }
};

TEST_F(ChooseCtrlTest, EachChoiceSetsTheSettingTheCarAndTheDisplaysPanels) {
  struct Case {
    const char* button;
    bool tilt;
    const char* log;
    const char* key;
  };
  for (const Case& c : {Case{"btn_accl_choose", true, "choosectrl:Event_Accl", "btn_chaozhuo2"},
                        Case{"btn_touch_choose", false, "choosectrl:Event_Touch", "btn_chaozhuo1"}}) {
    SCOPED_TRACE(c.button);
    TutorialRace();
    // Starts from the opposite setting, so the check proves that the click wrote it: for the tilt
    // case the stored value is false before and true after.
    s.game.config.SetData(Config::ACCL_CONTROL, Value{!c.tilt});
    const std::size_t mark = Mark();
    ASSERT_TRUE(s.Click("study_chaozhuo", c.button));
    EXPECT_EQ(s.game.config.GetBool(Config::ACCL_CONTROL), c.tilt);
    // The choice has to reach the car's own screen state as well as the stored setting; the
    // display's panels and symbol are checked next.
    EXPECT_EQ(race_test::BodyOf(s, *info().m_player).Screen().tilt, c.tilt);
    EXPECT_EQ(Shown("Racing_body", "ctrl_acce"), c.tilt);
    EXPECT_EQ(Shown("Racing_body", "ctrl_touch"), !c.tilt);
    EXPECT_EQ(W("Racing_body", "st_ctrl").Key(), c.key);
    EXPECT_THAT(PageChanges(mark), ElementsAre("close study_chaozhuo"));
    EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.battle_ui_button));
    EXPECT_THAT(race_test::LogsSince(s, mark), ::testing::Contains(c.log));
    // The choice is kept in memory only: no save during the tutorial race.
    EXPECT_THAT(Since(mark, "save"), IsEmpty());
    info().StopLevel();
  }
}

TEST_F(ChooseCtrlTest, BackKeyDuringTheTutorialPlaysTheBackSoundAndKeepsTheDialog) {
  TutorialRace();
  std::size_t mark = Mark();
  EXPECT_EQ(Dialog().EventKeyUp(kBack), 1);
  EXPECT_TRUE(s.IsOpen("study_chaozhuo"));
  EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.ui_back));

  // Once the tutorial is done the back key closes it; any other key only sounds.
  TutorialDone(true);
  // A new mark leaves out the sound of the first press. Two presses follow, key 13 and the back
  // key, and both play the back sound, hence two entries below.
  mark = Mark();
  EXPECT_EQ(Dialog().EventKeyUp(13), 1);
  EXPECT_TRUE(s.IsOpen("study_chaozhuo"));
  EXPECT_EQ(Dialog().EventKeyUp(kBack), 1);
  EXPECT_FALSE(s.IsOpen("study_chaozhuo"));
  EXPECT_THAT(Since(mark, "sound"), ElementsAre(s.game.ui_sound.ui_back, s.game.ui_sound.ui_back));
}

}  // namespace
}  // namespace racecore::screens_test
