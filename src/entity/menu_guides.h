#pragma once
// The menu leads after the first race, as event-graph nodes: the menu
// tutorial (`tutorial_buy_car`: the gift box, the buy pane, the start button,
// class 1 and its first tile, then the first save), the continue guide
// (`guide_continue`: from the garage's start button to the tile after the
// selected level) and its listener. Each input carries out one step on the
// career page "Shenya" and the lobby frame "Racing_model"; the graph decides
// the order.

#include "host/entity_world.h"

namespace racecore {

class Game;
class Widget;

// What both leads do the same way: locking the pages, the pointing hands on
// the start button, class 1 and the focus tile, and the end's unlocking.
class MenuLead : public EntityBehaviour {
 public:
  explicit MenuLead(Game& game) : m_game(game) {}
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  // The career page's root control and the tile the hand points at.
  Widget* m_levelPage = nullptr;
  Widget* m_focusLevelItem = nullptr;

 protected:
  // Greys out and locks "Shenya" and "Racing_model", or gives them back.
  void EnablePages(bool on);
  // Keeps the career page and the tile of a level (null, with the career's
  // line, when it has no such tile).
  void KeepTile(int type, int index);
  // The start button's hand, looping, with the button unlocked.
  void PointAtStart();
  // A class button (1 to 5) unlocked, with the hand beside it.
  void PointAtClass(int type);
  // The level list takes input again (the list only) and the focus tile
  // gets its hand.
  void PointAtTile();
  // The focus tile loses its hand.
  void ReleaseTile();
  // The lobby frame and the garage redraw what the lead locked.
  void RefreshUnlock();

  Game& m_game;
  PlacedEntity* m_object = nullptr;
};

// The menu tutorial: one per running graph; `Over` ends it for good.
class TutorialBuyCar : public MenuLead {
 public:
  // The gift, in cash.
  static constexpr int kRewardGold = 3000;

  explicit TutorialBuyCar(Game& game);

  void Event_Begin(const Value& value);
  void Event_ShowWindow(const Value& value);
  void Event_AddMoney(const Value& value);
  void Event_BuyCarGuide(const Value& value);
  void Event_ContinueGuide(const Value& value);
  void Event_Over(const Value& value);
  void Event_RefreshGarage(const Value& value);
  void Event_Garage_Continue(const Value& value);
  void Event_CareerPage(const Value& value);
  void Event_LevelPage(const Value& value);

  bool m_bOver = false;
  int m_rewardGold = kRewardGold;
};

// The continue guide; its end is recorded in `m_bFlowGuide`.
class GuideContinue : public MenuLead {
 public:
  explicit GuideContinue(Game& game);

  void Event_Begin(const Value& value);
  void Event_Garage_Continue(const Value& value);
  void Event_CareerPage(const Value& value);
  void Event_LevelPage(const Value& value);
  void Event_Over(const Value& value);

 private:
  // The class of the selected level at Begin.
  int m_type = 1;
};

// The continue guide's listener: it holds the race manager's slot of the
// pending guide node while it runs.
class GuideContinueListener : public EntityBehaviour {
 public:
  explicit GuideContinueListener(Game& game);
  ~GuideContinueListener() override;
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  void Event_Begin(const Value& value);
  void Event_Over(const Value& value);

  const char* m_id = "guide_continue_listener";

 private:
  Game& m_game;
  PlacedEntity* m_object = nullptr;
};

}  // namespace racecore
