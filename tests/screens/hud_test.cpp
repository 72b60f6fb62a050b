// The head-up display of a running race: what each activation shows by mode,
// tutorial and kind of race, the read-outs of a frame, the rival marker, the
// NOS gauge, the steering, tips and splits, the buttons and keys, and a lost
// connection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_support.h"
#include "screens/race_hud_support.h"
#include "scripts/system_event.h"

namespace racecore::race_test {
namespace {

// One step of a 60 Hz clock. RunSeconds(1.5, kFrame) below therefore comes to about 90 frames.
constexpr double kFrame = 1.0 / 60;

// The fixture leaves every test with a running race whose world is paused, so the tests can set
// state by hand and step the page alone. Tests that need the world to move, or that check for a
// pause, call s.world.Resume() first.
class HudTest : public RunningRaceTest {
 protected:
  void SetUp() override {
    // The race must be started first: the display page and the player's car, which the helpers
    // below look up, belong to it. If the page is not open, the assertion ends SetUp before the
    // pause.
    Start(1, 1);
    ASSERT_TRUE(s.IsOpen("Racing_body"));
    // Held still: the world is frozen, the pages still run.
    s.world.Pause();
  }
  // Gives the page's script, for calling its handlers and reading its fields directly. The lookup
  // result is dereferenced unchecked, and the last test still uses it after the page has closed.
  Hud& Page() { return *PageScript<Hud>(s, "Racing_body"); }
  headless::HeadlessWidget& C(std::string_view name) { return HudControl(s, name); }
  // Looks the player's body up by name on each call and dereferences it unchecked, so it needs a
  // race in which that body exists.
  headless::HeadlessVehicle& Own() { return *s.Body("Player"); }
  // Re-runs the activation, as the pause menu's continue does.
  void Reopen() { s.pages.OpenAsWindow(*s.GetPage("Racing_body")); }
  void Frame() { s.Frame(kFrame); }
};

// The cases pin floor, not rounding, and the wrap at a thousand: 199.99 reads 1-9-9, 1000.5 reads
// 0-0-0, and 1234.5 floors to 1234, drops the thousand and reads 2-3-4.
TEST_F(HudTest, SpeedDigitsAreTheFloorOfKmhLessWholeThousandsWithLeadingZeros) {
  struct Case {
    double kmh;
    std::vector<std::string> digits;  // hundreds, tens, ones
  };
  for (const Case& c : {Case{0, {"num0", "num0", "num0"}}, Case{7.5, {"num0", "num0", "num7"}},
                        Case{42.9, {"num0", "num4", "num2"}}, Case{199.99, {"num1", "num9", "num9"}},
                        Case{1000.5, {"num0", "num0", "num0"}}, Case{1234.5, {"num2", "num3", "num4"}}}) {
    SCOPED_TRACE(c.kmh);
    // Progress and lane are handed back unchanged, so only the speed differs between cases.
    // Dividing by 3.6 turns km/h into m/s, for example 42.9 km/h into about 11.92.
    Own().PlaceAt(Own().Progress(), Own().Lane(), c.kmh / 3.6);
    Frame();
    // Digit 3 is the hundreds and digit 1 the ones, so the controls are read in descending number
    // to match the order of the expected list.
    EXPECT_EQ((std::vector<std::string>{C("st_speed3").Key(), C("st_speed2").Key(), C("st_speed1").Key()}), c.digits);
    EXPECT_TRUE(C("st_speed3").IsShown());
  }
}

TEST_F(HudTest, ClockLapRankAndLapTimesRead) {
  Frame();
  EXPECT_EQ(C("st_time").PlainText(), Ui::TimeToString(info().GetRaceTimer()));
  EXPECT_EQ(C("st_lap").PlainText(), std::to_string(info().GetCurRound()) + "/" + std::to_string(info().m_Round));
  EXPECT_EQ(C("st_rank_hud").PlainText(),
            std::to_string(Own().LiveRank()) + "/" + std::to_string(LevelOf(s)->GetCarNum()));
  EXPECT_EQ(C("st_laptimer_fastest").PlainText(), "--:--:--") << "no record for the city yet";

  // The record is edited in place through the returned pointer, and the next frame shows it
  // without the page being reopened.
  CityRecord* record = s.game.record_level.GetCityRecord(info().m_City);
  ASSERT_NE(record, nullptr);
  record->time = 83.25;
  // The lap time is the race clock minus the total of the laps already done. Setting that total
  // 1.5 s behind the clock gives 0:01:50, the last field being hundredths. The paused world keeps
  // the clock from moving between this line and the check.
  info().m_timeLapTotal = Set_protection(info().GetRaceTimer() - 1.5);
  Frame();
  EXPECT_EQ(C("st_laptimer_fastest").PlainText(), "1:23:25");
  EXPECT_EQ(C("st_laptimer").PlainText(), "0:01:50");
}

// What activation shows by mode, tutorial and kind of race.
struct ActivationCase {
  const char* label;
  int mode;
  bool tutorialDone;
  // Goes into m_bOnline. In the table below each LAN row expects the same as its offline twin, so
  // being online must not change these read-outs.
  bool lan;
  bool lapShown;
  bool rankShown;
  bool distanceShown;
  // One flag for two panes, jsd_2 and jilu_2, which the test expects to appear and vanish
  // together.
  bool lapPanesShown;
};

class HudActivation : public HudTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(HudActivation, ShowsTheReadOutsOfTheMode) {
  const ActivationCase& c = GetParam();
  TutorialDone(c.tutorialDone);
  info().m_Mode = c.mode;
  info().m_bOnline = c.lan;
  // Three controls are shown and one button is disabled beforehand, all opposite to what
  // activation should leave. Without this the later checks could pass on the state that the
  // fixture's first activation left behind.
  C("tip_ctrl").SetShown(true);
  C("Fly_dur").SetShown(true);
  C("pane_record_timer").SetShown(true);
  s.game.ui.EnableButton("Racing_body", "btn_reset", false);
  // Activation reads the mode, tutorial and LAN fields, so it has to run again after they were
  // changed.
  Reopen();
  EXPECT_EQ(C("st_lap").IsShown(), c.lapShown);
  EXPECT_EQ(C("st_rank_hud").IsShown(), c.rankShown);
  EXPECT_EQ(C("tip_distance").IsShown(), c.distanceShown);
  EXPECT_EQ(C("jsd_2").IsShown(), c.lapPanesShown);
  EXPECT_EQ(C("jilu_2").IsShown(), c.lapPanesShown);
  // Stays hidden in the elimination rows too: the mode alone is not enough, the phase must also
  // have begun, which the next test sets.
  EXPECT_FALSE(C("tip_eliminate").IsShown());
  EXPECT_FALSE(C("tip_ctrl").IsShown());
  EXPECT_FALSE(C("Fly_dur").IsShown());
  EXPECT_FALSE(C("pane_record_timer").IsShown());
  EXPECT_EQ(C("btn_control").IsShown(), c.tutorialDone);
  // Once the tutorial is done the race buttons are enabled; before, the tutorial keeps them.
  EXPECT_EQ(C("btn_reset").IsInputEnabled(), c.tutorialDone);
}

// Time trial drops the rank, elimination drops the lap count, and the distance appears in
// head-to-head and in test mode once the tutorial is done. The labels become part of the test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, HudActivation,
    ::testing::Values(ActivationCase{"normal", MODE_NORMAL, true, false, true, true, false, true},
                      ActivationCase{"normal_lan", MODE_NORMAL, true, true, true, true, false, true},
                      ActivationCase{"normal_tutorial", MODE_NORMAL, false, false, true, true, false, true},
                      ActivationCase{"timing", MODE_TIMING, true, false, true, false, false, true},
                      ActivationCase{"taotai", MODE_TAOTAI, true, false, false, true, false, true},
                      ActivationCase{"taotai_lan", MODE_TAOTAI, true, true, false, true, false, true},
                      ActivationCase{"pk", MODE_PK, true, false, true, true, true, true},
                      ActivationCase{"pk_lan", MODE_PK, true, true, true, true, true, true},
                      ActivationCase{"test", MODE_TEST, true, false, true, true, true, false},
                      ActivationCase{"test_tutorial", MODE_TEST, false, false, true, true, false, false},
                      ActivationCase{"specific", MODE_SPECIFIC, true, false, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HudTest, TheEliminationTipShowsOnceThePhaseBegan) {
  // The flag is set before Reopen because the tip's visibility is decided on activation; the
  // number in it is written by the frame that follows.
  LevelOf(s)->m_bTaotaiBegin = true;
  info().m_Mode = MODE_TAOTAI;
  info().m_taoTaiTimer = 12;
  Reopen();
  EXPECT_TRUE(C("tip_eliminate").IsShown());
  Frame();
  EXPECT_EQ(C("st_eliminate").PlainText(), "12");
}

TEST_F(HudTest, TheHeadToHeadDistanceIsRedWhileBehind) {
  info().m_Mode = MODE_PK;
  Reopen();
  // The value -12.7 tells the roundings apart: rounding to nearest or flooring gives -13, while
  // cutting the fraction off would give -12.
  info().m_pkDist = -12.7;
  Frame();
  EXPECT_EQ(C("st_distance").PlainText(), "-13");
  // The test does not place the cars, so the player's rank is not known in advance. The expected
  // colour is taken from the live rank: red from second place down, white when leading.
  const int rank = Own().LiveRank();
  const std::array<double, 3> expected = rank > 1 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{1, 1, 1};
  EXPECT_EQ(C("st_distance").TextColor(), expected);
}

TEST_F(HudTest, TheLeaderSeesNoMarkerAndARivalFarAheadIsRed) {
  std::vector<Car*> cars = LevelOf(s)->m_carList;
  Car* player = PlayerCar(s);
  // Everyone behind the player: the player leads.
  s.world.Resume();
  double back = 0;
  for (Car* car : cars) {
    // Each other car is put 10 m behind the one before it, at -10, -20 and so on, so no two share
    // a position and the ranking has no ties.
    if (car != player) BodyOf(s, *car).PlaceAt(back -= 10, 0, 0);
  }
  // With the others below zero, 100 puts the player clearly first. One frame with the world
  // running takes the positions in; the frame after the pause then draws from a state that no
  // longer moves.
  Own().PlaceAt(100, 0, 0);
  Frame();
  s.world.Pause();
  ASSERT_EQ(Own().LiveRank(), 1);
  Frame();
  EXPECT_FALSE(C("pane_racer").IsShown());

  // One rival 250.5 m ahead, in second place the player.
  Car* rival = cars.front() == player ? cars.back() : cars.front();
  s.world.Resume();
  // The player stands at 100, so the gap is 350.5 - 100 = 250.5 m, shown as 250 with the fraction
  // cut off.
  BodyOf(s, *rival).PlaceAt(350.5, 0, 0);
  Frame();
  s.world.Pause();
  ASSERT_EQ(Own().LiveRank(), 2);
  Frame();
  EXPECT_TRUE(C("pane_racer").IsShown());
  EXPECT_EQ(C("st_dis_racer").PlainText(), "250");
  EXPECT_EQ(C("st_dis_racer").TextColor(), (std::array<double, 3>{1, 0, 0}));
  // In this offline race the name is shown as a text key. The online test below expects literal
  // text instead.
  EXPECT_EQ(C("st_name_racer").Key(), rival->m_playerName);
  // Far away: the marker stands at its highest.
  EXPECT_EQ(C("pane_racer").LayoutPosition().y, 120);

  s.world.Resume();
  // Placed relative to the player's present progress, so the gap is 50.5 m even if the car has
  // moved during the running frames. At 50 the text is yellow; the exact limit between yellow and
  // red is not tested.
  BodyOf(s, *rival).PlaceAt(Own().Progress() + 50.5, 0, 0);
  Frame();
  s.world.Pause();
  Frame();
  EXPECT_EQ(C("st_dis_racer").PlainText(), "50");
  EXPECT_EQ(C("st_dis_racer").TextColor(), (std::array<double, 3>{1, 1, 0}));

  // Simplified builds keep the marker hidden.
  s.game.channel.m_bdian = true;
  Frame();
  EXPECT_FALSE(C("pane_racer").IsShown());
}

TEST_F(HudTest, AnOnlineRivalsNameIsTypedTextWithTheNameStyle) {
  Car* player = PlayerCar(s);
  Car* rival = nullptr;
  for (Car* car : LevelOf(s)->m_carList) {
    // The loop has no break, so the last car that is not the player's is chosen.
    if (car != player) rival = car;
  }
  ASSERT_NE(rival, nullptr);
  // The name holds a character outside ASCII, so it comes out right only if the text is treated as
  // UTF-8 all the way.
  rival->m_playerName = "Zoë";
  info().m_bEventGame = true;
  s.world.Resume();
  for (Car* car : LevelOf(s)->m_carList) {
    // The remaining cars go far behind, leaving the chosen rival as the one car ahead whose name
    // the marker can show.
    if (car != player && car != rival) BodyOf(s, *car).PlaceAt(-50, 0, 0);
  }
  BodyOf(s, *rival).PlaceAt(Own().Progress() + 30, 0, 0);
  Frame();
  s.world.Pause();
  Frame();
  EXPECT_EQ(C("st_name_racer").Utf8Text(), "Zoë");
  // 65536 is bit 16. Masking with it checks that one flag and lets other style flags be set or
  // not.
  EXPECT_EQ(C("st_name_racer").TextStyleFlags() & 65536u, 65536u);
}

TEST_F(HudTest, TheNosGaugeFollowsTheTankAndTheDotsBlinkWhenNosIsReady) {
  Car* car = PlayerCar(s);
  // State 0 means NOS is not burning. Together with a full tank this makes it ready: the gauge
  // shows full, m_nos_state goes to 1 and the dots' clip starts.
  car->m_NosState = 0;
  car->m_NosValue = 100;
  Frame();
  EXPECT_TRUE(C("st_nos_full").IsShown());
  EXPECT_EQ(Page().m_nos_state, 1);
  EXPECT_EQ(C("dot_nos_accl").RunningClips(), std::vector<std::string>{"ani_danqi"});

  car->m_NosValue = 5;
  Frame();
  EXPECT_FALSE(C("st_nos_full").IsShown());
  EXPECT_EQ(Page().m_nos_state, 0);
  // The mark is taken after the fall to 0 has been drawn, so a clip played on that change is not
  // counted below.
  const std::size_t mark = Mark();
  car->m_NosValue = 40;
  car->m_NosState = 1;
  Frame();
  EXPECT_EQ(Page().m_nos_state, 0) << "burning NOS is not ready";
  EXPECT_TRUE(NamesSince(s, mark, "play clip").empty()) << "no change, no new clip";
}

TEST_F(HudTest, TouchSteeringSendsStraightLeftOrRightEveryFrame) {
  s.game.config.SetData(Config::ACCL_CONTROL, false);
  Reopen();
  EXPECT_TRUE(C("ctrl_touch").IsShown());
  EXPECT_FALSE(C("ctrl_acce").IsShown());
  // The count is compared as well as the direction, since a repeated input of the same value would
  // not show in the direction. Two frames must add exactly two inputs.
  const int before = Own().Screen().steerInputs;
  Frame();
  Frame();
  // The steering codes are -1 for straight, 0 for left and 1 for right, so straight is not the
  // zero value.
  EXPECT_EQ(Own().Screen().steer, -1);
  EXPECT_EQ(Own().Screen().steerInputs, before + 2);

  // Touches 1 and 2 are separate fingers, which lets both buttons be held at the same time.
  s.ui.TouchBegin(1, *s.ui.CentreOf("Racing_body", "ctrl_left"));
  Frame();
  EXPECT_EQ(Own().Screen().steer, 0);
  s.ui.TouchBegin(2, *s.ui.CentreOf("Racing_body", "ctrl_right"));
  Frame();
  EXPECT_EQ(Own().Screen().steer, 1) << "with both held, right comes last";
  s.ui.TouchEnd(2, *s.ui.CentreOf("Racing_body", "ctrl_right"));
  s.ui.TouchEnd(1, *s.ui.CentreOf("Racing_body", "ctrl_left"));
  Frame();
  EXPECT_EQ(Own().Screen().steer, -1);

  // Tilt steering: the display gives no steering input.
  s.game.config.SetData(Config::ACCL_CONTROL, true);
  const int tilted = Own().Screen().steerInputs;
  Frame();
  EXPECT_EQ(Own().Screen().steerInputs, tilted);
}

TEST_F(HudTest, TheControlButtonSwitchesSteeringAndTheCameraButtonTheView) {
  // The starting setting is read instead of assumed, and every expectation below is written
  // against it, so the test holds for either default.
  const bool tilt = s.game.config.GetBool(Config::ACCL_CONTROL);
  s.Click("Racing_body", "btn_control");
  EXPECT_EQ(s.game.config.GetBool(Config::ACCL_CONTROL), !tilt);
  EXPECT_EQ(Own().Screen().tilt, !tilt);
  EXPECT_EQ(C("st_ctrl").Key(), tilt ? "btn_chaozhuo1" : "btn_chaozhuo2");
  EXPECT_EQ(C("ctrl_acce").IsShown(), !tilt);

  // The camera button swaps 0 and 1, saves the choice and passes it to the car. The 3 further down
  // shows that it is a swap of these two values, not a count upwards.
  s.game.config.SetData(Config::CAMERA_MODE, 0.0);
  s.Click("Racing_body", "btn_camera");
  EXPECT_EQ(s.game.config.GetNumber(Config::CAMERA_MODE), 1);
  EXPECT_EQ(Own().ViewMode(), 1);
  s.Click("Racing_body", "btn_camera");
  EXPECT_EQ(s.game.config.GetNumber(Config::CAMERA_MODE), 0);
  s.game.config.SetData(Config::CAMERA_MODE, 3.0);
  s.Click("Racing_body", "btn_camera");
  EXPECT_EQ(s.game.config.GetNumber(Config::CAMERA_MODE), 3) << "another value stays";
}

TEST_F(HudTest, ResetPutsTheCarBackReleasesBrakeAndSteeringAndEndsNos) {
  s.game.config.SetData(Config::ACCL_CONTROL, false);
  Reopen();
  // This finger is not lifted in the test, so when IsPress turns false at the end, the reset
  // itself has released the button.
  s.ui.TouchBegin(1, *s.ui.CentreOf("Racing_body", "ctrl_left"));
  ASSERT_TRUE(ControlScript<controls::SteerButton>(s, "Racing_body", "ctrl_left")->IsPress());
  PlayerCar(s)->m_NosValue = 80;
  // The tank is filled first so that NOS can start. The assertion after it makes sure that NOS is
  // burning, or the later check for 0 would say nothing.
  PlayerCar(s)->OnNos();
  ASSERT_NE(PlayerCar(s)->m_NosState, 0);
  const int resets = Own().Screen().resets;
  s.Click("Racing_body", "btn_reset");
  EXPECT_EQ(Own().Screen().resets, resets + 1);
  EXPECT_FALSE(Own().Screen().brake);
  EXPECT_EQ(PlayerCar(s)->m_NosState, 0);
  EXPECT_FALSE(ControlScript<controls::SteerButton>(s, "Racing_body", "ctrl_left")->IsPress());
}

TEST_F(HudTest, PauseClosesTheDisplayPausesTheWorldAndOpensThePauseMenu) {
  // The fixture has already paused the world, so without this line the IsPaused check would hold
  // before the button was pressed.
  s.world.Resume();
  const std::size_t mark = Mark();
  s.Click("Racing_body", "btn_game_pause");
  EXPECT_FALSE(s.IsOpen("Racing_body"));
  EXPECT_TRUE(s.world.IsPaused());
  EXPECT_EQ(CountSince(s, mark, "sound", s.game.ui_sound.battle_ui_button), 1u);
  EXPECT_EQ(CountSince(s, mark, "log", "page_pause"), 1u);
}

TEST_F(HudTest, TheBackKeyPausesUnlessTheTutorialHoldsTheRace) {
  s.world.Resume();
  info().m_bTutorialPause = true;
  std::size_t mark = Mark();
  // 27 is the Escape key code, here standing for the back key. The same key is sent twice and only
  // the tutorial flag differs, so the flag decides the outcome.
  s.ui.Key(27);
  EXPECT_TRUE(s.IsOpen("Racing_body"));
  EXPECT_EQ(CountSince(s, mark, "log", "page_pause"), 0u);

  info().m_bTutorialPause = false;
  mark = Mark();
  s.ui.Key(27);
  EXPECT_FALSE(s.IsOpen("Racing_body"));
  EXPECT_EQ(CountSince(s, mark, "log", "page_pause"), 1u);
}

TEST_F(HudTest, TheDebugWinKeyWorksInTestModeOnly) {
  s.world.Resume();
  // 84 is the code of the letter T. The first press, outside test mode, shows that the key alone
  // does not end the race.
  s.ui.Key(84);
  EXPECT_FALSE(LevelOf(s)->m_bRaceOver);
  s.game.StartTestMode();
  s.ui.Key(84);
  EXPECT_TRUE(LevelOf(s)->m_bRaceOver);
}

TEST_F(HudTest, SpaceHoldsTheBrakeAndWTogglesNos) {
  // Key down and key up are sent separately so that the brake can be checked while the key is
  // held.
  s.pages.KeyDown(32);
  EXPECT_TRUE(Own().Screen().brake);
  s.pages.KeyUp(32);
  EXPECT_FALSE(Own().Screen().brake);
  PlayerCar(s)->m_NosValue = 80;
  s.ui.Key(87);
  EXPECT_EQ(PlayerCar(s)->m_NosState, 1);
  // 119 is the lower-case w, 87 the upper-case one; both must work. The second press takes the
  // state from 1 to 2, not back to 0.
  s.ui.Key(119);
  EXPECT_EQ(PlayerCar(s)->m_NosState, 2);
}

TEST_F(HudTest, TipsShowUntilTheirClipEndsAndASecondTipRestartsIt) {
  s.world.Resume();
  Page().ShowTip("AR_FLY");
  EXPECT_TRUE(C("tip_ctrl").IsShown());
  EXPECT_EQ(C("st_tip").Key(), "AR_FLY");
  // At 3 s in all, a first clip left running would already have ended, as 2.1 s after the second
  // tip is enough to hide it. That the tip still shows is therefore due to the restart.
  s.RunSeconds(1.5, kFrame);
  Page().ShowTip("AR_PERFECT_ROUND");
  s.RunSeconds(1.5, kFrame);
  EXPECT_TRUE(C("tip_ctrl").IsShown()) << "the second tip restarted the clip";
  EXPECT_EQ(C("st_tip").Key(), "AR_PERFECT_ROUND");
  s.RunSeconds(0.6, kFrame);
  EXPECT_FALSE(C("tip_ctrl").IsShown());
}

TEST_F(HudTest, SplitsAreGreenAtOrUnderTheRecordRedOtherwiseAndHideAfterTheirClip) {
  struct Case {
    double split;
    double record;
    std::string recordText;
    std::array<double, 3> colour;
  };
  // A split equal to the record counts as green. A record of zero or less means there is none: it
  // reads as dashes and the split is red, even though 30 is a valid time.
  for (const Case& c : {Case{30, 31.5, "0:31:50", {0, 1, 0}}, Case{31.5, 31.5, "0:31:50", {0, 1, 0}},
                        Case{32, 31.5, "0:31:50", {1, 0, 0}}, Case{30, 0, "--:--:--", {1, 0, 0}},
                        Case{30, -2, "--:--:--", {1, 0, 0}}}) {
    SCOPED_TRACE(c.split);
    Page().OpenCheckPointTime(c.split, c.record);
    EXPECT_EQ(C("st_timer").PlainText(), Ui::TimeToString(c.split));
    EXPECT_EQ(C("st_timer_record").PlainText(), c.recordText);
    EXPECT_EQ(C("st_timer").TextColor(), c.colour);
    EXPECT_TRUE(C("pane_record_timer").IsShown());
  }
  // The world stays paused throughout this test, yet the pane hides, so its clip runs on the
  // page's time and not on the world's.
  s.RunSeconds(2.1, kFrame);
  EXPECT_FALSE(C("pane_record_timer").IsShown());
}

TEST_F(HudTest, ALanRaceThatLosesItsConnectionOffersTheNetworkTip) {
  s.world.Resume();
  s.pages.PostRootMessage("LanGameExit", 0, 0);
  EXPECT_TRUE(s.IsOpen("Racing_body")) << "an offline race changes nothing";
  EXPECT_FALSE(s.world.IsPaused());

  info().m_bOnline = true;
  s.pages.PostRootMessage("OnConnectionLost", 0, 0);
  EXPECT_FALSE(s.IsOpen("Racing_body"));
  EXPECT_TRUE(s.world.IsPaused());
  EXPECT_EQ(s.game.ui.m_online_game_tip, OnlineGameTip::OGT_DISCONNECT);
  // The answer is given to the script directly, although its page has just closed. A code other
  // than the disconnect must leave the world loaded; the disconnect unloads it.
  Page().OnLanGameTip(OnlineGameTip::OGT_JOIN_ROOM_FAILED);
  EXPECT_TRUE(s.world.IsLoaded()) << "other answers do nothing";
  Page().OnLanGameTip(OnlineGameTip::OGT_DISCONNECT);
  EXPECT_FALSE(s.world.IsLoaded());
}

}  // namespace
}  // namespace racecore::race_test
