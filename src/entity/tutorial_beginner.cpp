/*
 * Runs the guided first race as steps driven by graph inputs. A step raises the shared counter
 * m_turorial_step, pauses the race and narrows the controls; its closing input resumes the race
 * and calls StopFocus, which reads that counter to decide what stays unlocked. Beside the steps
 * stand a checkpoint that counts passes on the car itself and a listener that passes on one player
 * action each time it is armed. They share state through the game's levelinfo, which is why the
 * counter is reset in Init and the listener removes itself on destruction.
 */
#include "entity/tutorial_beginner.h"

#include <array>
#include <cmath>
#include <memory>

#include "entity/level.h"
#include "entity/race_car.h"
#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

namespace {

constexpr std::string_view kHud = "Racing_body";
constexpr std::string_view kSteeringChoice = "study_chaozhuo";
constexpr std::string_view kHintBox = "studybox";

// Locked when the tutorial begins and again at every unlock by progress.
constexpr std::array<std::string_view, 3> kAlwaysLocked{"btn_camera", "btn_control", "btn_reset"};
constexpr std::array<std::string_view, 2> kSteering{"ctrl_right", "ctrl_left"};
constexpr std::array<std::string_view, 3> kNosButtons{"btn_nitrogen", "btn_nitrogen_right", "btn_nitrogen_left"};
constexpr std::array<std::string_view, 3> kBrakes{"ctrl_break", "ctrl_break_right", "ctrl_break_left"};

// Frame rates of the graphics tuning.
constexpr double kBlurFrameRate = 50;
// Rates between 45 and 50 lose motion blur but keep their visual level.
constexpr double kLowFrameRate = 45;
constexpr int kLowVisualLevel = 3;

}  // namespace

// --- tutorial_beginner ---

TutorialBeginner::TutorialBeginner(Game& game) : m_game(game) {
  DeclareInput("Start", "any", &TutorialBeginner::Event_start);
  DeclareInput("Control", "any", &TutorialBeginner::Event_Control);
  DeclareInput("CloseControl", "any", &TutorialBeginner::Event_CloseControl);
  DeclareInput("Nos", "any", &TutorialBeginner::Event_Nos);
  DeclareInput("Nos_2", "any", &TutorialBeginner::Event_Nos_2);
  DeclareInput("Brake", "any", &TutorialBeginner::Event_Brake);
  DeclareInput("Drift", "any", &TutorialBeginner::Event_Drift);
  DeclareInput("CloseStudyBox", "any", &TutorialBeginner::Event_Close);
  DeclareInput("EnablePage", "any", &TutorialBeginner::Event_enablePage);
  DeclareInput("TutorialOver", "any", &TutorialBeginner::Event_tutorial_over);
  DeclareOutput("IsGrav", "bool");
}

bool TutorialBeginner::Tilt() const { return m_game.config.GetBool(Config::ACCL_CONTROL); }

void TutorialBeginner::Enable(std::string_view control, bool on) { m_game.ui.EnableButton(kHud, control, on); }

int TutorialBeginner::Init(PlacedEntity& /*entity*/) {
  // Reset ahead of the editor check, so the counter starts at 0 there too, while the page and
  // button calls are skipped.
  m_game.levelinfo.m_turorial_step = 0;
  if (m_game.engine.IsEditor()) return 1;
  m_studybox = m_game.ui.GetPage(kHintBox);
  for (std::string_view control :
       {"btn_game_pause", "btn_camera", "btn_control", "btn_reset", "ctrl_touch", "ctrl_acce"}) {
    Enable(control, false);
  }
  return 1;
}

void TutorialBeginner::Event_start(const Value& /*value*/) {
  // Tells the graph which steering is in use: true for tilt, false for touch.
  if (PlacedEntity* entity = Entity()) entity->FireOutput("IsGrav", Tilt());
}

void TutorialBeginner::Event_Control(const Value& /*value*/) {
  // Does not set m_bHintOpen, so CloseStudyBox cannot end this step; CloseControl does.
  ++m_game.levelinfo.m_turorial_step;
  m_game.levelinfo.TutorialPause();
  m_game.ui.OpenDialog(kSteeringChoice);
  m_game.ui.EnablePage(kHud, false);
}

void TutorialBeginner::Event_CloseControl(const Value& /*value*/) {
  // The step counter is at least 1 after Event_Control, so this already unlocks the steering
  // buttons.
  StopFocus();
  // Init locked the pause button and StopFocus does not touch it, so it comes back here.
  Enable("btn_game_pause", true);
  m_game.ui.Close(kSteeringChoice);
  m_game.levelinfo.TutorialResume();
  // The notice carries 1 for tilt and 2 for touch, read after the choice dialog is closed.
  m_game.EventNotice("ctrl_mode_fist", Value{Tilt() ? 1.0 : 2.0});
}

void TutorialBeginner::TuneGraphics() {
  const double fps = m_game.bridge.GetFrameRate();
  // Catches NaN, infinity and negative rates before they reach the comparisons. A rate of 0 passes
  // and is treated as a slow device.
  if (!std::isfinite(fps) || fps < 0) {
    m_game.Log("tutorial_beginner: frame rate " + NumberText(fps) + " is no rate, graphics left as they are");
    return;
  }
  // At 60 blur is on and the level stays; at 47 blur is off and the level stays; at 45 blur is off
  // and the level drops to 3. The colour filter goes off at each of these rates.
  m_game.config.SetData(Config::MOTION_BLUR, Value{fps >= kBlurFrameRate});
  m_game.config.SetData(Config::COLOR_FILTER, Value{false});
  if (fps <= kLowFrameRate) {
    m_game.config.SetData(Config::VISUAL_LEVEL, Value{static_cast<double>(kLowVisualLevel)});
    m_game.bridge.SetGraphicsQuality(kLowVisualLevel);
  }
}

void TutorialBeginner::Event_Nos(const Value& /*value*/) {
  // Tuned only at the first nitrogen hint; Nos_2 opens its hint without measuring again.
  TuneGraphics();
  OpenHint(kHintNos, HandSet::Nos);
}

void TutorialBeginner::Event_Nos_2(const Value& /*value*/) { OpenHint(kHintNos2, HandSet::Nos); }

void TutorialBeginner::Event_Brake(const Value& /*value*/) { OpenHint(kHintBrake, HandSet::Brake); }

void TutorialBeginner::Event_Drift(const Value& /*value*/) { OpenHint(kHintDrift, HandSet::Drift); }

void TutorialBeginner::OpenHint(int hint, HandSet hands) {
  LevelInfo& info = m_game.levelinfo;
  // Counted when the step opens, so the StopFocus call at its end already includes the control
  // being taught.
  ++info.m_turorial_step;
  info.TutorialPause();
  m_game.ui.OpenWindow(kHintBox);
  // The hint number needs the box's TutorialOps. Without them the step still goes on, only no hint
  // is selected.
  if (TutorialOps* box = m_game.ui.GetOps<TutorialOps>(kHintBox, "SetTutorial")) box->SetTutorial(hint, 0);
  // Arms Event_Close, which ignores clicks while this is false.
  m_bHintOpen = true;
  const bool tilt = Tilt();
  switch (hands) {
    case HandSet::Nos:
      if (tilt) {
        FocusButton("btn_nitrogen");
      } else {
        // Touch steering leaves the rest of the page as it was for this hint. The brake and drift
        // cases disable the page first and then enable their buttons, an order that matters
        // because the page call would otherwise come last.
        Enable("btn_nitrogen_left", true);
        Enable("btn_nitrogen_right", true);
      }
      break;
    case HandSet::Brake:
      if (tilt) {
        FocusButton("ctrl_break");
      } else {
        m_game.ui.EnablePage(kHud, false);
        Enable("ctrl_break_left", true);
        Enable("ctrl_break_right", true);
      }
      break;
    case HandSet::Drift:
      m_game.ui.EnablePage(kHud, false);
      if (tilt) {
        FocusButton("ctrl_break");
      } else {
        Enable("ctrl_break_right", true);
        Enable("ctrl_break_left", true);
        // The drift is taught as a left turn with the brake, so the left steering button is
        // unlocked too; ShowHands points at that button and the right brake.
        Enable("ctrl_left", true);
      }
      break;
  }
  // Held steering buttons and pedals let go; the drift shows its hand first.
  if (hands == HandSet::Drift) {
    ShowHands(hands, true);
    m_game.engine.Pages().DropAllCaptures();
  } else {
    m_game.engine.Pages().DropAllCaptures();
    ShowHands(hands, true);
  }
}

// Showing and hiding share this one choice of hands, so a new hand added to a case is also hidden
// when the step closes.
void TutorialBeginner::ShowHands(HandSet hands, bool shown) {
  const bool tilt = Tilt();
  auto show = [&](std::string_view hand) { m_game.ui.ShowButton(kHud, hand, shown); };
  switch (hands) {
    case HandSet::Nos:
      if (tilt) {
        show("hand_nos_accl");
      } else {
        show("hand_nos_touch_l");
        show("hand_nos_touch_r");
      }
      break;
    case HandSet::Brake:
      if (tilt) {
        show("hand_brake_accl");
      } else {
        show("hand_brake_touch_l");
        show("hand_brake_touch_r");
      }
      break;
    case HandSet::Drift:
      if (tilt) {
        // Under tilt the drift uses the same hand as the brake, since there is no steering button
        // to point at.
        show("hand_brake_accl");
      } else {
        show("hand_touch_left");
        show("hand_brake_touch_r");
      }
      break;
  }
}

void TutorialBeginner::FocusButton(std::string_view name) {
  m_game.ui.EnablePage(kHud, false);
  Enable(name, true);
  if (!Tilt()) {
    for (std::string_view steer : kSteering) Enable(steer, true);
  }
}

void TutorialBeginner::StopFocus() {
  const int step = m_game.levelinfo.m_turorial_step;
  // The page is enabled first and then narrowed button by button; enabling it after the locks
  // could undo them.
  m_game.ui.EnablePage(kHud, true);
  for (std::string_view control : kAlwaysLocked) Enable(control, false);
  // What is unlocked grows with the counter: steps 1 and 2 give steering, step 3 adds the nitrogen
  // buttons, and from step 4 the brakes come too and the two panels are no longer locked here.
  if (step < 4) {
    // A panel locked here locks what is inside it; what follows unlocks again.
    Enable("ctrl_touch", false);
    Enable("ctrl_acce", false);
    if (step >= 1) {
      for (std::string_view steer : kSteering) Enable(steer, true);
    }
    if (step >= 3) {
      for (std::string_view nos : kNosButtons) Enable(nos, true);
    }
  } else {
    for (std::string_view steer : kSteering) Enable(steer, true);
    for (std::string_view nos : kNosButtons) Enable(nos, true);
    for (std::string_view brake : kBrakes) Enable(brake, true);
  }
}

void TutorialBeginner::Event_Close(const Value& /*value*/) {
  // Only an open hint step ends: a NOS click between steps changes nothing.
  if (!m_bHintOpen) return;
  // Cleared before the rest, so a second close input finds nothing to do.
  m_bHintOpen = false;
  m_game.levelinfo.TutorialResume();
  m_game.ui.Close(kHintBox);
  StopFocus();
  // The opened hand set is not remembered, so all three are hidden.
  for (HandSet hands : {HandSet::Brake, HandSet::Nos, HandSet::Drift}) ShowHands(hands, false);
}

void TutorialBeginner::Event_enablePage(const Value& /*value*/) {
  // Moves the counter on without a pause or hint, which also widens what the next StopFocus
  // unlocks.
  ++m_game.levelinfo.m_turorial_step;
  m_game.ui.EnablePage(kHud, true);
}

void TutorialBeginner::Event_tutorial_over(const Value& /*value*/) {
  LevelInfo& info = m_game.levelinfo;
  // Set before FinishTime and the level's handlers, so they run with the race marked as over.
  info.m_bRaceOver = true;
  if (Car* player = info.m_player) {
    player->FinishTime();
  } else {
    m_game.Log("tutorial_beginner TutorialOver: no player car to finish");
  }
  // A missing player is only logged and the level still ends; without a level there is nothing
  // left to call.
  Level* level = info.m_levelManager;
  if (level == nullptr) {
    m_game.Log("tutorial_beginner TutorialOver: no level running");
    return;
  }
  level->Event_RaceOver(Value{});
  // The race-over handling may have left the level: look again.
  if (Level* still = m_game.levelinfo.m_levelManager) still->Event_ShowOver(Value{});
}

// --- tutorial_checkpoint ---

TutorialCheckpoint::TutorialCheckpoint(Game& game) : m_game(game) {
  DeclareEvent("Enter", &TutorialCheckpoint::Event_Enter);
  DeclareOutput("Enter", "int");
}

int TutorialCheckpoint::Event_Enter(const Value& id, const Value& /*value*/) {
  // With this flag set in the player's record the checkpoint neither counts passes nor fires.
  if (m_game.record_racer.m_tutorial_beginner) return 1;
  // Only racing cars count: traffic passes by, an unknown id is noted once.
  const std::optional<EventCar> found = FindEventCar(m_game, World(), id, "tutorial_checkpoint");
  if (!found || found->car == nullptr) return 1;
  Car& car = *found->car;
  // Makes the value tested below the number of the current pass. Starting from 0, the first entry
  // reads 1 and leaves 2, and the fifth reads 5, which reaches kFinishPass. The count belongs to
  // the car, so several checkpoints would add to the same one.
  if (car.m_tutorialPasses == 0) car.m_tutorialPasses = 1;
  if (car.IsPlayer()) {
    if (!m_bTriggered) {
      // Latched for the life of the node: later laps of the player add to the count but fire
      // nothing.
      m_bTriggered = true;
      if (PlacedEntity* entity = Entity()) entity->FireOutput("Enter", id);
    }
  } else if (car.m_tutorialPasses >= kFinishPass) {
    car.FinishTime();
  }
  ++car.m_tutorialPasses;
  return 1;
}

// --- control_listener ---

TutorialControlListener::TutorialControlListener(Game& game) : m_game(game) {
  DeclareInput("OpenListener", "any", &TutorialControlListener::OnOpenListener);
  DeclareInput("CloseListener", "any", &TutorialControlListener::OnCloseListener);
  DeclareOutput("OpenNos", "bool");
  DeclareOutput("BeginDrift", "bool");
  DeclareOutput("Brake", "bool");
}

TutorialControlListener::~TutorialControlListener() {
  // The race must not call a listener that is gone.
  if (m_game.levelinfo.m_controlListener == this) m_game.levelinfo.m_controlListener = nullptr;
}

int TutorialControlListener::Init(PlacedEntity& /*entity*/) {
  // A later listener replaces an earlier one here, which is why the destructor clears the pointer
  // only if it still names this object.
  m_game.levelinfo.m_controlListener = this;
  return 1;
}

void TutorialControlListener::OnOpenListener(const Value& /*value*/) { m_switch = true; }

void TutorialControlListener::OnCloseListener(const Value& /*value*/) { m_switch = false; }

void TutorialControlListener::Relay(std::string_view output) {
  if (!m_switch) return;
  // Disarmed before firing, so if the output leads straight back to OpenListener, the new arming
  // is kept. The three actions share this switch, so whichever comes first uses it up.
  m_switch = false;
  if (PlacedEntity* entity = Entity()) entity->FireOutput(output, true);
}

void TutorialControlListener::Brake() { Relay("Brake"); }
void TutorialControlListener::OpenNos() { Relay("OpenNos"); }
void TutorialControlListener::BeginDrift() { Relay("BeginDrift"); }

void RegisterRaceTutorialNodes(EntityBehaviourRegistry& registry, Game& game) {
  // The factories hold the game by reference, so it must outlive the registry's use of them.
  registry.Add("tutorial_beginner", [&game] { return std::make_unique<TutorialBeginner>(game); });
  registry.Add("tutorial_checkpoint", [&game] { return std::make_unique<TutorialCheckpoint>(game); });
  registry.Add("control_listener", [&game] { return std::make_unique<TutorialControlListener>(game); });
}

}  // namespace racecore
