// The race intro's pages: the city tip (its activation per kind of race, its
// own close, a lost LAN connection) and the start lights (one light at a
// time, their sounds, the green dot's race begin).

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "scripts/system_event.h"
#include "ui/script/cityinfo.h"
#include "ui/script/page_ops.h"
#include "ui/script/prepare.h"

namespace racecore::screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The network tip as far as its openers see it: it keeps the delegate.
class NotedTip : public WidgetBehaviour, public NetworkTipOps {
 public:
  // Stores the plain pointer without taking ownership. The tests compare it with the page that
  // should have set it and call through it to play the player's answer.
  void SetDelegate(LanGameTipDelegate* delegate) override { m_delegate = delegate; }
  void SetReturnCarIndex(int /*index*/) override {}
  LanGameTipDelegate* m_delegate = nullptr;
};

// The fixture swaps the network tip's script for the note-taking one, so a test can see who asked
// for the tip and answer it without running the real page.
class CityTipTest : public ScreenTest {
 protected:
  CityTipTest() {
    auto tip = std::make_unique<NotedTip>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. From
    // then on the page owns the object, and m_tip is usable only as long as the page keeps that
    // script.
    m_tip = tip.get();
    s.GetPage("page_wlanmiss")->SetBehaviour(std::move(tip));
  }
  NotedTip* m_tip = nullptr;
  // Writes the state the page reads when it is activated, so it has to be called before
  // OpenWindow. The city stays the same, which lets the title check use a fixed entry.
  void Race(int mode, bool lan, bool event) {
    info().m_City = "tokyo";
    info().m_Mode = mode;
    info().m_bOnline = lan;
    info().m_bEventGame = event;
  }
};

TEST_F(CityTipTest, ActivationShowsCityAndModeAndAsksForAnAdOnceTheTutorialIsDone) {
  struct Case {
    const char* label;
    int mode;
    bool tutorialDone;
    bool lan;
    bool event;
    bool googlePlus;
    // The ad requests expected in order; an empty list means that none may be made.
    std::vector<std::string> requests;
  };
  const std::string banner = Code(SystemEvent::SE_SHOW_BANNER);
  const std::string native = Code(SystemEvent::SE_SHOW_NATIVE);
  // The unfinished tutorial suppresses the request in career, LAN and Google Plus rows alike. Once
  // it is done, the build alone chooses between banner and native, and the kind of race makes no
  // difference.
  const std::vector<Case> cases{
      {"career, first race of a new player", MODE_TEST, false, false, false, false, {}},
      {"career normal race", MODE_NORMAL, true, false, false, false, {banner}},
      {"time trial", MODE_TIMING, true, false, false, false, {banner}},
      {"elimination", MODE_TAOTAI, true, false, false, false, {banner}},
      {"head-to-head", MODE_PK, true, false, false, false, {banner}},
      {"specific car", MODE_SPECIFIC, true, false, false, false, {banner}},
      {"LAN race", MODE_NORMAL, true, true, false, false, {banner}},
      {"LAN race, tutorial not done", MODE_PK, false, true, false, false, {}},
      {"event race", MODE_NORMAL, true, false, true, false, {banner}},
      {"Google Plus build", MODE_NORMAL, true, false, false, true, {native}},
      {"Google Plus build, tutorial not done", MODE_NORMAL, false, false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TutorialDone(c.tutorialDone);
    s.game.channel.m_bGooglePlus = c.googlePlus;
    Race(c.mode, c.lan, c.event);
    // The mark is set anew for each case, so the exact lists below hold only what this one opening
    // caused.
    const std::size_t mark = Mark();
    s.game.ui.OpenWindow("tip_city");
    EXPECT_TRUE(Shown("tip_city", "tip_level"));
    EXPECT_EQ(W("tip_city", "anim_city").Key(), s.game.CityInfo.Find("tokyo")->title);
    EXPECT_EQ(W("tip_city", "st_race_type").Key(), ModeInfo(c.mode)->title);
    EXPECT_EQ(Since(mark, "request"), c.requests);
    EXPECT_THAT(Since(mark, "play clip"), ElementsAre("tip_city.tip_level ani_ct"));
    // Closing lets the next case's OpenWindow activate the page afresh with the new settings.
    s.game.ui.Close("tip_city");
  }
}

TEST_F(CityTipTest, CityNamePlayedToItsEndClosesThePageAndTheGraphMayCloseItAgain) {
  Race(MODE_NORMAL, false, false);
  s.game.ui.OpenWindow("tip_city");
  // The clip's end is bracketed: the page is still open at 2 s and must be gone by 2.6 s, so small
  // changes to the frame step do not upset the test.
  s.RunSeconds(2);
  EXPECT_TRUE(s.IsOpen("tip_city"));
  s.RunSeconds(0.6);
  EXPECT_FALSE(s.IsOpen("tip_city"));
  const std::size_t mark = Mark();
  // A second close has to pass without a page change, since the event graph may close the page
  // after it has closed itself.
  s.game.ui.Close("tip_city");
  EXPECT_THAT(PageChanges(mark), IsEmpty());
}

TEST_F(CityTipTest, ConnectionLossOutsideALanRaceIsTakenAndChangesNothing) {
  Race(MODE_NORMAL, false, false);
  s.game.ui.OpenWindow("tip_city");
  const std::size_t mark = Mark();
  for (const char* message : {"LanGameExit", "OnConnectionLost", "RaceStart"}) {
    SCOPED_TRACE(message);
    // A return of 1 means the message was taken. That holds even when nothing is done about it,
    // and for RaceStart too.
    EXPECT_EQ(Script<CityTip>("tip_city").Event_OnDesktop(Message{message}), 1);
  }
  // The same message again, now through the root dispatch instead of a direct call, so the route
  // to the page is covered as well.
  s.pages.PostRootMessage("LanGameExit", 0, 0);
  EXPECT_TRUE(s.IsOpen("tip_city"));
  EXPECT_THAT(PageChanges(mark), IsEmpty());
  EXPECT_THAT(Since(mark, "pause world"), IsEmpty());
  // Still null, so the page did not even prepare the tip, let alone open it.
  EXPECT_EQ(m_tip->m_delegate, nullptr);
}

TEST_F(CityTipTest, ConnectionLossInALanRaceOffersTheNetworkTipWhoseCloseLeavesTheRace) {
  for (const char* message : {"OnConnectionLost", "LanGameExit"}) {
    SCOPED_TRACE(message);
    Race(MODE_NORMAL, true, false);
    // Starts from a different reason, so the check for OGT_DISCONNECT can pass only if the page
    // writes it.
    s.game.ui.m_online_game_tip = OnlineGameTip::OGT_JOIN_ROOM_FAILED;
    s.game.ui.OpenWindow("tip_city");
    std::size_t mark = Mark();
    s.pages.PostRootMessage(message, 0, 0);
    // The order matters here: the city tip closes first, then the dialog opens.
    EXPECT_THAT(PageChanges(mark), ElementsAre("close tip_city", "open dialog page_wlanmiss"));
    EXPECT_EQ(s.game.ui.m_online_game_tip, OnlineGameTip::OGT_DISCONNECT);
    EXPECT_EQ(Since(mark, "pause world").size(), 1u);
    // The page names itself as the delegate before closing, and the answer reaches its script
    // although the page is no longer open. This is an assertion because the pointer is called
    // next.
    ASSERT_EQ(m_tip->m_delegate, &Script<CityTip>("tip_city"));

    // Another tip's answer does nothing; the disconnect's leaves the race.
    mark = Mark();
    m_tip->m_delegate->OnLanGameTip(OnlineGameTip::OGT_DISMATCH_LEVEL);
    EXPECT_THAT(race_test::HostCallsSince(s, mark), IsEmpty());
    // The mark from before the wrong answer can be used again, as that answer was just shown to
    // cause no host calls.
    m_tip->m_delegate->OnLanGameTip(OnlineGameTip::OGT_DISCONNECT);
    EXPECT_THAT(PageChanges(mark), ElementsAre("open window Racing_model", "open window Shenya"));
    EXPECT_THAT(Since(mark, "music"), ElementsAre(s.game.ui_sound.music_main_page));
    EXPECT_EQ(Since(mark, "resume world").size(), 1u);
    // Puts things back for the second message. Clearing the delegate matters most: otherwise the
    // pointer from the first round would satisfy the assertion even if the page no longer set it.
    s.game.ui.Close("page_wlanmiss");
    s.game.ui.Close("Racing_model");
    m_tip->m_delegate = nullptr;
  }
}

class StartLightsTest : public ScreenTest {
 protected:
  // The lights shown now, by number.
  std::vector<int> LightsShown() {
    std::vector<int> shown;
    // Numbers are gathered in rising order, whatever order the lights came on. A result of {3}
    // therefore means that light 3 is shown and the other two are not.
    for (int i = 1; i <= 3; ++i) {
      if (Shown("light_box", "st_countdown" + std::to_string(i))) shown.push_back(i);
    }
    return shown;
  }
  // Keeps only the two light sounds played after the mark, in the order they were played, so other
  // sounds do not disturb the comparison.
  std::vector<std::string> LightSounds(std::size_t mark) {
    std::vector<std::string> sounds;
    for (const std::string& file : Since(mark, "sound")) {
      if (file == s.game.ui_sound.battle_ui_red_light) sounds.push_back("red");
      if (file == s.game.ui_sound.battle_ui_green_light) sounds.push_back("green");
    }
    return sounds;
  }
};

TEST_F(StartLightsTest, OneLightAtATimeFromThreeToOneWithRedRedGreen) {
  const std::size_t mark = Mark();
  s.game.ui.OpenWindow("light_box");
  // Opening the page lights number 3 and plays the first red at once, before any frame has run.
  EXPECT_EQ(LightsShown(), std::vector<int>{3});
  EXPECT_EQ(LightSounds(mark), (std::vector<std::string>{"red"}));

  // Every frame of the sequence shows exactly one light, in the order 3, 2, 1.
  std::vector<int> order{3};
  // 2 * 60 + 30 is 150 frames, or 2.5 s. The next test shows the page still open at that point, so
  // the loop stays within the sequence.
  for (int frame = 0; frame < 2 * 60 + 30; ++frame) {
    s.Frame(1.0 / 60);
    const std::vector<int> shown = LightsShown();
    // Must be an assertion: the next line reads shown[0], which does not exist when no light is
    // on.
    ASSERT_EQ(shown.size(), 1u) << "frame " << frame;
    if (shown[0] != order.back()) order.push_back(shown[0]);
  }
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  // The light steps play red, red, green; the green dot adds its own sound
  // as it lights.
  EXPECT_EQ(LightSounds(mark), (std::vector<std::string>{"red", "red", "green", "green"}));
}

TEST_F(StartLightsTest, GreenDotsRaceBeginClosesThePageAndTheGraphsCloseIsHarmless) {
  s.game.ui.OpenWindow("light_box");
  // The close is bracketed between 2.5 s and 2.95 s. It comes from the green dot's race begin,
  // which falls after the last light has come on.
  s.RunSeconds(2.5);
  EXPECT_TRUE(s.IsOpen("light_box"));
  s.RunSeconds(0.45);
  EXPECT_FALSE(s.IsOpen("light_box"));
  const std::size_t mark = Mark();
  s.game.ui.Close("light_box");
  EXPECT_THAT(PageChanges(mark), IsEmpty());
}

TEST_F(StartLightsTest, LastLightsEndLeavesThePageOpenAndEmptyAndEveryKeyIsTaken) {
  StartLights& lights = Script<StartLights>("light_box");
  s.game.ui.OpenWindow("light_box");
  // The three steps are called directly with no frame between them, so this covers what they do to
  // the lights apart from the clips that normally lead to them.
  lights.Event_Countdown3();
  lights.Event_Countdown2();
  lights.Event_Countdown1();
  EXPECT_TRUE(LightsShown().empty());
  EXPECT_TRUE(s.IsOpen("light_box"));
  // Escape, Enter and the letter A all return 1, meaning taken. None of them may close the page.
  for (int key : {27, 13, 65}) EXPECT_EQ(lights.EventKeyUp(key), 1);
  EXPECT_TRUE(s.IsOpen("light_box"));
}

TEST_F(StartLightsTest, EachOpeningStartsAfreshFromLightThree) {
  s.game.ui.OpenWindow("light_box");
  // At 1.5 s the sequence is on light 2. If a new opening carried on from there, another half
  // second would not show light 3, which is what the last check rules out.
  s.RunSeconds(1.5);
  EXPECT_EQ(LightsShown(), std::vector<int>{2});
  s.game.ui.Close("light_box");
  s.game.ui.OpenWindow("light_box");
  EXPECT_EQ(LightsShown(), std::vector<int>{3});
  s.RunSeconds(0.5);
  EXPECT_EQ(LightsShown(), std::vector<int>{3});
}

}  // namespace
}  // namespace racecore::screens_test
