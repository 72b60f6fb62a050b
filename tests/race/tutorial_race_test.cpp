// The beginner tutorial in the first race: its steps, the unlocking by
// progress, the graphics tuning, the checkpoints, the brake listener, the
// hint box, and the two pause holds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entity/tutorial_beginner.h"
#include "screens/race_hud_support.h"
#include "scripts/player/car.h"
#include "ui/script/page_ops.h"

namespace racecore::race_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives a new player's first race through a headless session and reads back pause flags, control
// states, car counters, open windows and journal lines. The fixture stops with the steering choice
// open; apart from the graphics test, its tests answer that with Choose before anything else. A
// step is then entered by a checkpoint script through Pass, or by firing an input at the
// "tutorial" entity, and it is left by a tap, a brake or "CloseStudyBox". The hint box and pause
// hold tests at the end boot plain sessions of their own and need no race.
constexpr std::string_view kGraph = "eventgraph/tutorial_beginner.xml";

// The first race of a new player, begun, with the tutorial's graph started
// and its first step (the steering choice) open.
class TutorialRaceTest : public RaceTest {
 protected:
  // The record flag has to be false first, because checkpoints do nothing once the tutorial counts
  // as done. The single frame after the graph check is what lets the steering window appear. A
  // failed ASSERT here skips the test body when the framework calls SetUp, but only returns to the
  // caller when a test calls it by hand.
  void SetUp() override {
    ASSERT_FALSE(s.game.record_racer.m_tutorial_beginner);
    ASSERT_TRUE(RunToRaceBegin(s, 0, 1));
    ASSERT_TRUE(s.world.IsGraphRunning(kGraph));
    s.RunFrames(1);
    ASSERT_TRUE(s.IsOpen("study_chaozhuo"));
  }

  TutorialBeginner& Node() {
    auto* node = dynamic_cast<TutorialBeginner*>(s.world.Named("tutorial")->Script());
    EXPECT_NE(node, nullptr);
    return *node;
  }
  // ASSERT macros need a void function, so this one uses EXPECT. The control's name is streamed
  // into the message because callers run through long lists of names.
  headless::HeadlessWidget& Hud(std::string_view control) {
    headless::HeadlessWidget* widget = s.GetControl("Racing_body", control);
    EXPECT_NE(widget, nullptr) << control;
    return *widget;
  }
  // The steering choice, answered by a tap, and the frame its closing is heard in.
  void Choose(bool tilt) {
    // A failed tap returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(s.ui.Tap("study_chaozhuo", tilt ? "btn_accl_choose" : "btn_touch_choose"));
    s.RunFrames(1);
  }
  // The checkpoint node's "Enter" for a car's body id.
  void Pass(std::string_view checkpoint, int id) {
    // The script is called directly, so no car has to move. The answer 1 means that the event was
    // taken, not that a step began: traffic and ids without a vehicle get it too.
    EntityBehaviour* script = s.world.Named(checkpoint)->Script();
    EXPECT_EQ(script->EntityEvent("Enter", static_cast<double>(id), Value{}), 1);
  }
  int PlayerId() { return PlayerCar(s)->m_object->Entity().EntityId(); }
  // Gives the first AI car in the level's list, or null if there is none, so the caller has to
  // check it.
  Car* AiCar() {
    for (Car* car : LevelOf(s)->m_carList) {
      if (car->IsAI()) return car;
    }
    return nullptr;
  }
  // Keeps journal order, so back() is the latest notice of that name even when earlier ones are
  // still in the journal.
  std::vector<Value> Notices(std::string_view name) {
    std::vector<Value> params;
    for (const HostCall& call : s.journal.Of("notice")) {
      if (call.name == name) params.push_back(call.param);
    }
    return params;
  }
};

TEST_F(TutorialRaceTest, TheSteeringStepHoldsTheRaceAndItsChoiceSendsTheModeAndResumes) {
  for (const bool tilt : {true, false}) {
    SCOPED_TRACE(tilt);
    if (!tilt) {
      // A second first race, to choose the other way.
      SetUp();
    }
    // The tutorial's own flag and the world's pause are checked apart, since the world can also be
    // held by the ordinary game pause.
    EXPECT_TRUE(info().m_bTutorialPause);
    EXPECT_TRUE(s.world.IsPaused());
    EXPECT_EQ(info().m_turorial_step, 1);
    EXPECT_FALSE(Hud("btn_game_pause").IsInputEnabled());
    Choose(tilt);
    EXPECT_FALSE(s.IsOpen("study_chaozhuo"));
    EXPECT_FALSE(info().m_bTutorialPause);
    EXPECT_FALSE(s.world.IsPaused());
    EXPECT_TRUE(Hud("btn_game_pause").IsInputEnabled());
    // Tilt is sent as 1 and touch as 2, while the stored setting is a plain bool that is true for
    // tilt.
    EXPECT_EQ(Notices("ctrl_mode_fist").back(), Value(tilt ? 1.0 : 2.0));
    EXPECT_EQ(s.game.config.GetBool(Config::ACCL_CONTROL), tilt);
    // The world is unloaded so the second pass can begin a race afresh. That SetUp asserts again
    // that the tutorial is not done, so the steering choice alone must not mark it as done.
    s.world.Unload();
  }
}

// What is expected when a hint closes with m_turorial_step at the given value. A control in
// neither list is not checked for that case, as with map_hud at 4.
struct ProgressCase {
  int steps;
  std::vector<std::string_view> unlocked;
  std::vector<std::string_view> locked;
};

TEST_F(TutorialRaceTest, ClosingAHintUnlocksByProgress) {
  const std::vector<ProgressCase> cases = {
      {2,
       {"ctrl_left", "ctrl_right", "btn_game_pause", "map_hud", "st_speed1"},
       {"ctrl_touch", "ctrl_acce", "btn_camera", "btn_control", "btn_reset", "btn_nitrogen", "btn_nitrogen_left",
        "btn_nitrogen_right", "ctrl_break", "ctrl_break_left", "ctrl_break_right"}},
      {4,
       {"ctrl_touch", "ctrl_acce", "ctrl_left", "ctrl_right", "btn_nitrogen", "btn_nitrogen_left", "btn_nitrogen_right",
        "ctrl_break", "ctrl_break_left", "ctrl_break_right", "btn_game_pause"},
       {"btn_camera", "btn_control", "btn_reset"}},
  };
  Choose(false);
  // Both cases run in one race with the count rising, so the second starts from the locks the
  // first left behind.
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.steps);
    // "Brake" comes first so that there is a step to close. The count is written after it, so
    // nothing that opening the step does to the count can change the case.
    s.FireInput("tutorial", "Brake");
    info().m_turorial_step = c.steps;
    s.FireInput("tutorial", "CloseStudyBox");
    for (std::string_view name : c.unlocked) {
      EXPECT_TRUE(Hud(name).IsInputEnabled()) << name;
      // The tint shows the lock to the player: 1 is full brightness and 0.3 is dimmed. The dimmed
      // value is compared with a tolerance because 0.3 has no exact binary form.
      EXPECT_EQ(Hud(name).Tint()[0], 1) << name;
    }
    for (std::string_view name : c.locked) {
      EXPECT_FALSE(Hud(name).IsInputEnabled()) << name;
      EXPECT_DOUBLE_EQ(Hud(name).Tint()[0], 0.3) << name;
    }
  }
}

TEST_F(TutorialRaceTest, AControlUnlockedInsideALockedPanelTakesTouchesAndTheHintBoxLeavesTheDisplayUsable) {
  Choose(false);
  Pass("check_a", PlayerId());
  ASSERT_TRUE(s.IsOpen("studybox"));
  ASSERT_TRUE(s.IsOpen("Racing_body"));
  // The surrounding panel is still locked here, so the tap below shows that a child's input state
  // does not depend on its parent's.
  EXPECT_FALSE(Hud("ctrl_touch").IsInputEnabled());
  // The NOS button inside the locked panel takes the tap through the hint
  // box's window, and its click ends the step at the next frame.
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.ui.Tap("Racing_body", "btn_nitrogen_left"));
  EXPECT_EQ(CountSince(s, mark, "message", "Racing_body.btn_nitrogen_left BN_CLICK"), 1u);
  s.RunFrames(1);
  EXPECT_FALSE(s.IsOpen("studybox"));
  EXPECT_FALSE(info().m_bTutorialPause);
}

TEST_F(TutorialRaceTest, TheNosStepTunesTheGraphicsByTheFrameRate) {
  struct Case {
    double fps;
    bool blur;
    bool lowered;
  };
  // The rates pin the limits: 45 still lowers the quality and 50 already turns blur on, while 47
  // does neither. Where lowering stops between 45 and 47 is left open.
  for (const Case c : {Case{44, false, true}, Case{45, false, true}, Case{47, false, false}, Case{50, true, false},
                       Case{60, true, false}}) {
    SCOPED_TRACE(c.fps);
    Config& config = s.game.config;
    // Each setting starts away from its expected end where that can change. At 47 fps blur starts
    // on and must end off, while the level stays at 1; at 44 the level must go from 1 to 3.
    // Resetting both levels also wipes a 3 left by the case before.
    config.SetData(Config::MOTION_BLUR, Value{!c.blur});
    config.SetData(Config::COLOR_FILTER, Value{true});
    config.SetData(Config::VISUAL_LEVEL, Value{1.0});
    s.bridge.SetGraphicsQuality(1);
    s.bridge.SetFrameRate(c.fps);
    s.FireInput("tutorial", "Nos");
    EXPECT_EQ(config.GetBool(Config::MOTION_BLUR), c.blur);
    EXPECT_FALSE(config.GetBool(Config::COLOR_FILTER));
    EXPECT_EQ(config.GetNumber(Config::VISUAL_LEVEL), c.lowered ? 3 : 1);
    // The stored level and the quality in force on the bridge have to move together.
    EXPECT_EQ(s.bridge.GraphicsQuality(), c.lowered ? 3 : 1);
    // Closes the step so the next rate starts without this one still open.
    s.FireInput("tutorial", "CloseStudyBox");
  }
}

TEST_F(TutorialRaceTest, CheckpointsReportThePlayerOnceFinishAnAiAtItsFifthPassAndIgnoreTraffic) {
  Choose(true);
  // Counts are compared with this value, because the steering step has already raised the counter.
  const int before = info().m_turorial_step;
  Pass("check_e", PlayerId());
  // The same checkpoint again: the player's second pass must not add a step, so the count rises by
  // 1 and not by 2.
  Pass("check_e", PlayerId());
  EXPECT_EQ(info().m_turorial_step, before + 1);

  Car* ai = AiCar();
  ASSERT_NE(ai, nullptr);
  const int aiId = ai->m_object->Entity().EntityId();
  // Passes are counted, not distinct checkpoints, as check_a counts twice. With one added per
  // pass, the counter goes from 1 to 5 over these four and the car is still racing. The fifth pass
  // finishes it and takes the counter to 6, the value expected again at the end.
  for (std::string_view checkpoint : {"check_a", "check_b", "check_a", "check_c"}) Pass(checkpoint, aiId);
  EXPECT_FALSE(ai->m_bFinish);
  EXPECT_EQ(ai->m_tutorialPasses, 5);
  Pass("check_d", aiId);
  EXPECT_TRUE(ai->m_bFinish);
  // An AI car never fires a step.
  EXPECT_EQ(info().m_turorial_step, before + 1);
  EXPECT_FALSE(s.IsOpen("studybox"));

  // Traffic and ids that name no vehicle are not counted.
  VehicleBody* traffic = s.world.CreateVehicle(VehicleKind::TrafficVehicle);
  const std::size_t mark = Mark();
  Pass("check_a", traffic->Entity().EntityId());
  Pass("check_a", 9999);
  // Exactly one line for the two calls together, so one of these ids is passed over silently.
  EXPECT_THAT(LogsSince(s, mark), ElementsAre(HasSubstr("tutorial_checkpoint")));
  EXPECT_FALSE(s.IsOpen("studybox"));

  // After the tutorial a checkpoint does nothing.
  s.game.record_racer.m_tutorial_beginner = true;
  Pass("check_f", aiId);
  Pass("check_f", PlayerId());
  EXPECT_EQ(ai->m_tutorialPasses, 6);
  EXPECT_FALSE(info().m_bRaceOver);
}

TEST_F(TutorialRaceTest, TheListenerRelaysOneBrakePerArming) {
  Choose(true);
  Pass("check_c", PlayerId());
  ASSERT_TRUE(s.IsOpen("studybox"));
  auto* listener = dynamic_cast<TutorialControlListener*>(s.world.Named("listener")->Script());
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(info().m_controlListener, listener);
  // Armed by the checkpoint; a second arming changes nothing.
  s.FireInput("listener", "OpenListener");
  EXPECT_TRUE(listener->m_switch);
  // The brake pedal, pressed through the head-up display.
  s.ui.TouchBegin(1, *s.ui.CentreOf("Racing_body", "ctrl_break"));
  s.ui.TouchEnd(1, *s.ui.CentreOf("Racing_body", "ctrl_break"));
  EXPECT_FALSE(listener->m_switch);
  EXPECT_FALSE(s.IsOpen("studybox"));
  // The next hint waits: a press without arming fires nothing.
  s.FireInput("tutorial", "Brake");
  listener->Brake();
  EXPECT_TRUE(s.IsOpen("studybox"));
  // Arming and then disarming must leave the listener off, so the brake that follows keeps the
  // hint open.
  s.FireInput("listener", "OpenListener");
  s.FireInput("listener", "CloseListener");
  listener->Brake();
  EXPECT_TRUE(s.IsOpen("studybox"));
}

TEST_F(TutorialRaceTest, PauseRingingAndBackInAStepOpenNoPauseMenu) {
  Choose(false);
  Pass("check_a", PlayerId());
  ASSERT_TRUE(info().m_bTutorialPause);
  // The pause button stays usable in the touch-mode NOS step.
  EXPECT_TRUE(Hud("btn_game_pause").IsInputEnabled());
  // Three ways to ask for a pause are tried while the step holds the race. The two frames after
  // them give a page that opens late the time to show.
  s.Console("ringing");
  s.Console("android_reset");
  ASSERT_TRUE(s.ui.Tap("Racing_body", "btn_game_pause"));
  s.RunFrames(2);
  EXPECT_FALSE(s.IsOpen("page_pause"));
  EXPECT_TRUE(s.IsOpen("Racing_body"));
  EXPECT_TRUE(s.IsOpen("studybox"));
  EXPECT_TRUE(s.world.IsPaused());
  EXPECT_TRUE(info().m_bTutorialPause);
  // Between steps the pause button pauses the race as ever.
  s.FireInput("tutorial", "CloseStudyBox");
  ASSERT_TRUE(s.ui.Tap("Racing_body", "btn_game_pause"));
  EXPECT_TRUE(s.IsOpen("page_pause"));
}

TEST_F(TutorialRaceTest, TheLastCheckpointEndsTheRaceIntoTheResults) {
  Choose(true);
  // Marked after the steering choice, so the exact counts below cover only what the last
  // checkpoint causes.
  const std::size_t mark = Mark();
  Pass("check_f", PlayerId());
  EXPECT_TRUE(info().m_bRaceOver);
  EXPECT_TRUE(PlayerCar(s)->m_bFinish);
  EXPECT_EQ(CountSince(s, mark, "close", "Racing_body"), 1u);
  EXPECT_EQ(CountSince(s, mark, "open window", "tip_endinf"), 1u);
  EXPECT_EQ(CountSince(s, mark, "notice", "race_over"), 1u);
  // Ending the race this way must leave Stored() with nothing in it.
  EXPECT_TRUE(s.Stored().empty());
}

TEST(TutorialHintBox, AHintWithALifeClosesInTheFirstFrameAfterItAndAStepsHintStays) {
  Session s;
  s.Boot();
  s.game.ui.OpenWindow("studybox");
  TutorialOps* box = s.game.ui.GetOps<TutorialOps>("studybox", "SetTutorial");
  ASSERT_NE(box, nullptr);
  box->SetTutorial(3, 3);
  EXPECT_EQ(s.GetControl("studybox", "st_desc_tutorial")->Key(), "tutorial_nos");
  // Hint 3 shows its text alone, with each of the five numbered parts hidden.
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(s.GetControl("studybox", "st_tutorial" + std::to_string(i))->IsShown());
  // Twelve frames of 0.25 s make exactly 3 s, the hint's life, and the box is still open; the
  // thirteenth, at 3.25 s, closes it. A quarter is exact in binary, so rounding cannot shift the
  // frame.
  s.RunFrames(12, 0.25);
  EXPECT_TRUE(s.IsOpen("studybox"));
  s.RunFrames(1, 0.25);
  EXPECT_FALSE(s.IsOpen("studybox"));

  s.game.ui.OpenWindow("studybox");
  // A life of 0 means no timeout: 60 frames, or 15 s, leave it open. The pointer from the first
  // opening is used again, so the ops object has to outlive the window's closing.
  box->SetTutorial(6, 0);
  EXPECT_EQ(s.GetControl("studybox", "st_desc_tutorial")->Key(), "tutorial_nos_2");
  s.RunFrames(60, 0.25);
  EXPECT_TRUE(s.IsOpen("studybox"));
  // A hint the box lacks is refused with one line and changes nothing.
  const std::size_t mark = s.journal.Calls().size();
  box->SetTutorial(7, 1);
  EXPECT_THAT(LogsSince(s, mark), ElementsAre(HasSubstr("no hint 7")));
  EXPECT_EQ(s.GetControl("studybox", "st_desc_tutorial")->Key(), "tutorial_nos_2");
}

TEST(PauseHolds, InAnyOrderTheWorldRunsOnlyWhenNeitherHolds) {
  enum Call { kPause, kResume, kTutorialPause, kTutorialResume };
  // The first four orders interleave the two holds. The others repeat a resume or resume the hold
  // that is not set, which a plain counter would get wrong: after pause, resume, resume, a
  // tutorial pause must still stop the world.
  const std::vector<std::vector<Call>> orders = {
      {kPause, kTutorialPause, kResume, kTutorialResume},  {kPause, kTutorialPause, kTutorialResume, kResume},
      {kTutorialPause, kPause, kResume, kTutorialResume},  {kTutorialPause, kPause, kTutorialResume, kResume},
      {kPause, kResume, kResume, kTutorialPause},          {kTutorialPause, kTutorialResume, kTutorialResume, kPause},
      {kTutorialPause, kResume, kResume, kTutorialResume},
  };
  for (const std::vector<Call>& order : orders) {
    Session s;
    s.Boot();
    LevelInfo& info = s.game.levelinfo;
    // These two flags model the expected state. The world must be paused when either is set, and
    // this is checked after each call, so a wrong state halfway cannot be hidden by a right one at
    // the end.
    bool game = false;
    bool tutorial = false;
    for (const Call call : order) {
      switch (call) {
        case kPause:
          info.PauseGame();
          game = true;
          break;
        case kResume:
          info.ResumeGame();
          game = false;
          break;
        case kTutorialPause:
          info.TutorialPause();
          tutorial = true;
          break;
        case kTutorialResume:
          info.TutorialResume();
          tutorial = false;
          break;
      }
      EXPECT_EQ(s.world.IsPaused(), game || tutorial) << "after call " << call;
      // The tutorial flag follows its own calls alone, whatever the game pause is doing.
      EXPECT_EQ(info.m_bTutorialPause, tutorial);
    }
  }
}

}  // namespace
}  // namespace racecore::race_test
