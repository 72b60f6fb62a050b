#pragma once
// The guides of a broken car, as event-graph nodes: the text steps before
// and after the repair (`tutorial_fix_before`, `tutorial_fix_after`: a text
// in "CheckInfo" over the greyed career page), the maintenance guide
// (`tutorial_maintain_guide`: two tips in "callbox3" and a hand on the
// maintenance page's repair controls, once per player) and the listener.

#include <string>

#include "host/entity_world.h"

namespace racecore {

class Game;
class Page;

// A text over the greyed career page; the "after" twin also redraws the
// career's class buttons when it ends.
class TutorialFixText : public EntityBehaviour {
 public:
  TutorialFixText(Game& game, bool after);
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  // A text key: greys "Shenya" and shows the key in "CheckInfo".
  void Event_OpenWindow(const Value& value);
  void Event_Over(const Value& value);

  // The text key last shown.
  std::string m_content;

 private:
  Game& m_game;
  bool m_after = false;
  PlacedEntity* m_object = nullptr;
};

// The maintenance guide. It runs once: a node whose Begin finds the guide
// done already ignores its inputs, so a later broken-car visit is not locked
// into a guided repair. Its steps go in their order (Begin, Maintain,
// GuideFixNow, GuideOver); an input out of its turn is ignored with one line,
// so a graph may wire two steps to the same trigger (the tips dialog closing).
class TutorialMaintainGuide : public EntityBehaviour {
 public:
  explicit TutorialMaintainGuide(Game& game);
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  void Event_Begin(const Value& value);
  void Event_Maintain(const Value& value);
  void Event_GuideFixNow(const Value& value);
  void Event_Over(const Value& value);

  // The tips dialog, taken at Begin.
  Page* m_guidePage = nullptr;
  // Begin found the guide done: every input is ignored.
  bool m_bDone = false;

 private:
  // Gives "callbox3" a tip and opens it.
  void OpenTip(int guide);
  // False (with one line) when the guide is done or the input is not the
  // next step; else moves on to it.
  bool Take(const char* input, int step);

  Game& m_game;
  bool m_bBegun = false;
  // The last step taken: 0 none, 1 Begin ... 4 GuideOver.
  int m_step = 0;
  PlacedEntity* m_object = nullptr;
};

// A listener with one input: it holds the race manager's slot of the
// pending guide node.
class TutorialFixListener : public EntityBehaviour {
 public:
  explicit TutorialFixListener(Game& game);
  ~TutorialFixListener() override;
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  void EventBegin(const Value& value);

 private:
  Game& m_game;
  PlacedEntity* m_object = nullptr;
};

}  // namespace racecore
