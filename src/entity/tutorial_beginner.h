#pragma once
// The beginner tutorial's nodes, made by its event graph in the first race:
//   tutorial_beginner    the steps: each pauses the race, opens a hint (or the
//                        steering choice), focuses the head-up display on the
//                        control to learn and shows a pointing hand; closing
//                        a step resumes and unlocks what was learnt so far
//   tutorial_checkpoint  a volume on the track that reports the player once
//                        and finishes an AI car at its fifth pass
//   control_listener     a one-shot relay of the player's next brake press

#include <string_view>

#include "host/entity_world.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Game;
class Page;

class TutorialBeginner : public EntityBehaviour {
 public:
  explicit TutorialBeginner(Game& game);

  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  // --- Inputs ---
  void Event_start(const Value& value);
  void Event_Control(const Value& value);
  void Event_CloseControl(const Value& value);
  void Event_Nos(const Value& value);
  void Event_Nos_2(const Value& value);
  void Event_Brake(const Value& value);
  void Event_Drift(const Value& value);
  void Event_Close(const Value& value);
  void Event_enablePage(const Value& value);
  void Event_tutorial_over(const Value& value);

  // Hint numbers of the hint box.
  static constexpr int kHintBrake = 2;
  static constexpr int kHintNos = 3;
  static constexpr int kHintDrift = 5;
  static constexpr int kHintNos2 = 6;

  // Locks the whole display, then unlocks one control (and, for touch
  // steering, the steering buttons).
  void FocusButton(std::string_view name);
  // Unlocks what the steps so far have taught, locks the rest.
  void StopFocus();
  // Motion blur, colour grade and visual level by the device's frame rate.
  void TuneGraphics();

  Page* m_studybox = nullptr;
  // A hint step is open: its end closes it.
  bool m_bHintOpen = false;

 private:
  enum class HandSet { Nos, Brake, Drift };
  // Steps Nos, Nos_2, Brake and Drift: pause, hint, focus, captures, hand.
  void OpenHint(int hint, HandSet hands);
  void ShowHands(HandSet hands, bool shown);
  bool Tilt() const;
  void Enable(std::string_view control, bool on);

  Game& m_game;
};

class TutorialCheckpoint : public EntityBehaviour {
 public:
  explicit TutorialCheckpoint(Game& game);

  bool IsGraphNode() const override { return true; }
  // "Enter" (a car's id): answers 1.
  int Event_Enter(const Value& id, const Value& value);

  // The player's car has passed here.
  bool m_bTriggered = false;
  // A car's pass number from which a car not the player's finishes.
  static constexpr int kFinishPass = 5;

 private:
  Game& m_game;
};

class TutorialControlListener : public EntityBehaviour, public ControlListener {
 public:
  explicit TutorialControlListener(Game& game);
  ~TutorialControlListener() override;
  TutorialControlListener(const TutorialControlListener&) = delete;
  TutorialControlListener& operator=(const TutorialControlListener&) = delete;

  // Registers itself as the race's listener.
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  void OnOpenListener(const Value& value);
  void OnCloseListener(const Value& value);

  // Each fires the output of its name with true when armed, and disarms.
  void Brake() override;
  void OpenNos();
  void BeginDrift();

  bool m_switch = false;

 private:
  void Relay(std::string_view output);

  Game& m_game;
};

// Registers the three node behaviours by their type names.
void RegisterRaceTutorialNodes(EntityBehaviourRegistry& registry, Game& game);

}  // namespace racecore
