#pragma once
// The items a level places on the track. Each makes a body at its placement
// and hears the cars touching it:
//   nos, nos_heavy, nos_tutorial  NOS bottles (12, 40, 12 NOS) a racer takes;
//                                 back 1.5 s after an AI racer, 30 s after a
//                                 player; nos_tutorial only in type-0 levels
//   accelerator                   speed pad: factor 1.3 for 3 s, one car at a time
//   block                         road block: factor 0.3 for 0.1 s, then gone
//   goldcoin                      a player-kind car collects 1 to 3 gold
// The pad, the block and the coin are trigger volumes of the AICheckInBox
// kind; traffic cars touch them too, and bottles let traffic pass.

#include <string_view>

#include "entity/checkin_box.h"
#include "host/entity_world.h"

namespace racecore {

class Game;
struct EventCar;

// A NOS bottle of one variant.
class NosBottle : public EntityBehaviour {
 public:
  struct Variant {
    std::string_view file;
    double nosAmount;
    // Present only in levels of race type 0.
    bool tutorialOnly;
  };
  static constexpr Variant kNos{"obj/daoju/nos.zc", 12, false};
  static constexpr Variant kNosHeavy{"obj/daoju/nos_heavy.zc", 40, false};
  static constexpr Variant kNosTutorial{"obj/daoju/nos.zc", 12, true};
  static constexpr std::string_view kPickEffect = "scene/effects/car_effects/dec_pick_item.zdx";
  // Squared distance to the player's car beyond which the body sleeps.
  static constexpr double kSleepDist2 = 8000;

  NosBottle(Game& game, const Variant& variant);

  int Init(PlacedEntity& entity) override;
  int Update(double seconds) override;
  // The bottle is there in this level.
  bool CheckSwitch() const;
  void Respawn();
  // "OnItemCollision" (car id): 0 while disabled, else 1.
  int Event_Enter(const Value& id, const Value& value);

  bool bTriggerOnce = false;
  bool bEnable = true;
  std::string_view m_file;
  double m_nosAmount;
  double m_eatenByPlayerDur = 30;
  double m_eatenByAiDur = 1.5;
  bool m_bEatenByPlayer = false;
  bool m_bEatenByAI = false;
  double m_eatenTimer = 0;
  double m_timer = 0;
  double m_dist2 = 0;
  Vector3 m_pos{0, 0, 0};
  PickupBody* m_gameobject = nullptr;

 private:
  // Body placement, group, class, collider and contacts.
  void SetUpBody();

  Game& m_game;
  bool m_tutorialOnly;
  bool m_present = false;
  UnitGroup m_group = kNoHandle;
  ContactClass m_class = kNoHandle;
};

// What the pad, the block and the coin share: a prop body at the placement,
// in the group "Arrange".
class TrackItem : public AICheckInBox {
 public:
  TrackItem(Game& game, std::string_view file, std::string_view contactClass, bool frameUpdates);
  int Init(PlacedEntity& entity) override;
  PropBody* m_gameobject = nullptr;

 protected:
  // The body is gone for the rest of the race.
  void Remove();
  // The car of a contact with a car behaviour; false (one line) for anything else.
  bool ContactCar(const Value& id, EventCar& car);

  std::string_view m_file;
  std::string_view m_contactClass;
  bool m_frameUpdates;
  UnitGroup m_group = kNoHandle;
};

class Accelerator : public TrackItem {
 public:
  static constexpr std::string_view kSound = "audio/item_daodan.ogg";
  explicit Accelerator(Game& game);
  int Init(PlacedEntity& entity) override;
  // The one-time turn of the body to the race's direction.
  int Update(double seconds) override;
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;

  Vector3 m_forward{0, 0, 1};
  Vector3 m_entforward{0, 0, -1};
  int m_direction = 0;
  double m_timer = 1;
  bool m_inited = false;
  bool m_bEntered = false;
};

class RoadBlock : public TrackItem {
 public:
  explicit RoadBlock(Game& game);
  int Event_Enter(const Value& id, const Value& value) override;
};

class GoldCoin : public TrackItem {
 public:
  static constexpr std::string_view kSound = "audio/item_coin.ogg";
  explicit GoldCoin(Game& game);
  int Event_Enter(const Value& id, const Value& value) override;
};

}  // namespace racecore
