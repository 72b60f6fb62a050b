/*
 * Puts pick-ups and hazards on a track and turns a car's contact with one into NOS, a speed change
 * or gold. Init makes the body and routes its contacts to the placed entity; a contact then
 * reaches Event_Enter, which resolves the id to a car through FindContactCar before it acts. A
 * taken NOS bottle comes back through a timer in Update, while a hit block or a collected coin
 * stays out of play. Pad, block and coin share TrackItem and pass the contact on as "Enter". The
 * tallies in levelinfo count only what the local player's car touched.
 */
#include "entity/items.h"

#include <cmath>

#include "entity/race_car.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

namespace {

// Speed factor messages to a car's body.
constexpr int kSlowCode = 1005;
// Either code is posted twice for one hit: the factor at once, then "1.0" with a delay to end the
// effect.
constexpr int kBoostCode = 1006;

}  // namespace

// --- NOS bottle ---

NosBottle::NosBottle(Game& game, const Variant& variant)
    : m_file(variant.file), m_nosAmount(variant.nosAmount), m_game(game), m_tutorialOnly(variant.tutorialOnly) {
  DeclareEvent("OnItemCollision", &NosBottle::Event_Enter);
}

// An ordinary variant passes in any level; a tutorialOnly one needs m_type 0, so in a level of
// type 2 it gets no body.
bool NosBottle::CheckSwitch() const { return !m_tutorialOnly || m_game.levelinfo.m_type == 0; }

int NosBottle::Init(PlacedEntity& entity) {
  bTriggerOnce = BoolProperty(entity, "bTriggerOnce", false);
  bEnable = BoolProperty(entity, "bEnable", true);
  // Stays false on every early return below, and Update and Event_Enter leave the bottle alone
  // until it is true.
  m_present = false;
  if (m_game.engine.IsEditor() || !CheckSwitch()) return 1;
  EntityWorld* world = World();
  if (world == nullptr) return 1;
  m_gameobject = world->CreatePickupBody();
  if (m_gameobject == nullptr) {
    m_game.Log("nos: the world made no body for the bottle");
    return 1;
  }
  m_group = world->UnitGroupNamed("Item");
  m_class = world->ContactClassNamed("Item");
  m_present = true;
  // A model that fails to load is only logged; the bottle keeps its body and still gets its
  // contacts.
  if (!m_gameobject->LoadBodyFile(m_file)) m_game.Log("nos: no model " + std::string(m_file));
  SetUpBody();
  m_pos = entity.Position();
  m_bEatenByPlayer = false;
  m_bEatenByAI = false;
  m_eatenTimer = 0;
  m_timer = 0;
  m_dist2 = 0;
  return 1;
}

// Init and Respawn both come through here, so whatever a pick-up switches off (group membership,
// contacts) has to be switched on again in this method. m_group and m_class must be looked up
// before the first call.
void NosBottle::SetUpBody() {
  PlacedEntity* entity = Entity();
  EntityWorld* world = World();
  if (entity == nullptr || world == nullptr || m_gameobject == nullptr) return;
  m_gameobject->Place(entity->Position(), entity->Forward(), 1);
  world->AddToGroup(m_group, m_gameobject->Entity());
  m_gameobject->EnableSteering(false);
  world->AssignContactClass(m_gameobject->Entity(), m_class);
  m_gameobject->UseNamedCollider("col");
  m_gameobject->EnableContacts(true);
  m_gameobject->ReceiveContactsFor(*entity);
}

void NosBottle::Respawn() {
  if (m_gameobject == nullptr) return;
  m_gameobject->LoadBodyFile(m_file);
  SetUpBody();
  m_bEatenByPlayer = false;
  m_bEatenByAI = false;
  m_eatenTimer = 0;
}

int NosBottle::Update(double seconds) {
  if (!m_present) return 0;
  // A taken bottle only counts time; the distance check below waits until Respawn has cleared both
  // flags.
  if (m_bEatenByPlayer || m_bEatenByAI) {
    m_eatenTimer += seconds;
    if ((m_bEatenByAI && m_eatenTimer > m_eatenByAiDur) || (m_bEatenByPlayer && m_eatenTimer > m_eatenByPlayerDur)) {
      Respawn();
    }
    return 1;
  }
  m_timer += seconds;
  // The distance is checked about once a second, not on each frame. It stays squared, so 8000
  // means roughly 89 units: a player 80 away (6400) keeps the body updating, one 100 away (10000)
  // puts it to sleep.
  if (m_timer > 1) {
    m_timer = 0;
    if (Car* player = m_game.levelinfo.GetPlayer()) {
      m_dist2 = m_pos.Distance2(player->GetPos());
      m_gameobject->EnableFrameUpdates(m_dist2 <= kSleepDist2);
    }
  }
  return 1;
}

int NosBottle::Event_Enter(const Value& id, const Value& /*value*/) {
  if (!m_present || m_gameobject == nullptr) return 1;
  if (!bEnable) return 0;
  const std::optional<EventCar> found = FindContactCar(m_game, World(), id, "nos");
  if (!found) return 1;
  const int kind = *found->CarType();
  // Kind 2 leaves before the contacts are stopped, so the bottle remains for the next car.
  if (kind == 2) return 1;
  LevelInfo& levelinfo = m_game.levelinfo;
  Car* car = found->car;
  if (found->body->IsPlayerKind()) {
    m_bEatenByPlayer = true;
    // Any player-kind car gets the NOS, but the sound and the tally belong to the local player's
    // car.
    if (car == levelinfo.GetPlayer()) {
      m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_nos_get, 0);
      ++levelinfo.m_itemTally.nos;
      levelinfo.m_itemTally.nosAmount += m_nosAmount;
    }
    car->AddNos(m_nosAmount);
    const Car* player = levelinfo.GetPlayer();
    if (player == nullptr || !player->m_bAutoDrive) m_game.ui_sound.PlayVoice("voice_get_nos");
  } else if (kind == 1) {
    m_bEatenByAI = true;
  }
  // Contacts stop with the first taker, so no second car can take this bottle before Respawn sets
  // it up again.
  m_gameobject->StopContacts();
  if (EntityWorld* world = World()) {
    world->RemoveFromGroup(m_group, m_gameobject->Entity());
    world->PlayWorldEffect(kPickEffect, m_pos);
  }
  return 1;
}

// --- What the pad, the block and the coin share ---

TrackItem::TrackItem(Game& game, std::string_view file, std::string_view contactClass, bool frameUpdates)
    : AICheckInBox(game), m_file(file), m_contactClass(contactClass), m_frameUpdates(frameUpdates) {}

int TrackItem::Init(PlacedEntity& entity) {
  // The trigger volume is set up first. Without a world or a body the item has a null
  // m_gameobject, which Remove and the pad's Update test for.
  AICheckInBox::Init(entity);
  EntityWorld* world = World();
  if (world == nullptr) return 1;
  m_gameobject = world->CreatePropBody();
  if (m_gameobject == nullptr) {
    m_game.Log(entity.TypeName() + ": the world made no body");
    return 1;
  }
  if (!m_gameobject->LoadBodyFile(m_file)) m_game.Log(entity.TypeName() + ": no model " + std::string(m_file));
  m_gameobject->Place(entity.Position(), entity.Forward(), 1);
  m_group = world->UnitGroupNamed("Arrange");
  world->AddToGroup(m_group, m_gameobject->Entity());
  world->AssignContactClass(m_gameobject->Entity(), world->ContactClassNamed(m_contactClass));
  m_gameobject->AddSphereCollider(1, 1, 0);
  m_gameobject->EnableContacts(true);
  m_gameobject->ReceiveContactsFor(entity);
  if (!m_frameUpdates) m_gameobject->EnableFrameUpdates(false);
  return 1;
}

// Takes the item out of play without deleting its body: m_gameobject still points to it
// afterwards.
void TrackItem::Remove() {
  if (m_gameobject == nullptr) return;
  m_gameobject->StopContacts();
  if (EntityWorld* world = World()) world->RemoveFromGroup(m_group, m_gameobject->Entity());
}

bool TrackItem::ContactCar(const Value& id, EventCar& car) {
  const PlacedEntity* entity = Entity();
  std::optional<EventCar> found =
      FindContactCar(m_game, World(), id, entity != nullptr ? std::string_view(entity->TypeName()) : "item");
  if (!found) return false;
  // The caller's EventCar is written only on success.
  car = *found;
  return true;
}

// --- Speed pad ---

Accelerator::Accelerator(Game& game) : TrackItem(game, "obj/daoju/accelerator.zc", "Arrange", true) {}

int Accelerator::Init(PlacedEntity& entity) {
  TrackItem::Init(entity);
  m_forward = entity.Forward();
  // A half turn about the y axis: (0, 0, 1) becomes (0, 0, -1), and y is kept.
  m_entforward = {-m_forward.x, m_forward.y, -m_forward.z};
  return 1;
}

int Accelerator::Update(double seconds) {
  if (m_inited) return 0;
  m_timer += seconds;
  // m_timer starts at 1, so the turn comes after a little over 2 s of updates. An unknown
  // direction is stored as -1 and, like any value but 0, turns the pad against its placement.
  if (m_timer > 3) {
    m_timer = 0;
    const std::optional<int> direction = m_game.levelinfo.m_direction;
    m_direction = direction.value_or(-1);
    if (m_gameobject != nullptr) m_gameobject->SetForward(direction == 0 ? m_forward : m_entforward);
    m_inited = true;
  }
  return 1;
}

int Accelerator::Event_Enter(const Value& id, const Value& value) {
  if (!Open()) return 0;
  EventCar car;
  if (!ContactCar(id, car)) return 0;
  // The first car on the pad takes the boost. Until a Leave clears m_bEntered, further contacts
  // give no boost but are still passed on and counted.
  if (!m_bEntered) {
    m_bEntered = true;
    if (EntityWorld* world = World()) {
      const int target = car.body->Entity().EntityId();
      world->PostTimedMessage(kBoostCode, "1.3", target, 0, 0);
      world->PostTimedMessage(kBoostCode, "1.0", target, 0, 3);
    }
    m_game.bridge.PlaySoundEffect(kSound, 0);
    // Both pointers can be null, and without the first test two nulls would count as the player.
    if (car.car != nullptr && car.car == m_game.levelinfo.GetPlayer()) ++m_game.levelinfo.m_itemTally.pads;
  }
  PassOn(*this, "Enter", id, value);
  ++m_iTriggerCount;
  return 1;
}

int Accelerator::Event_Leave(const Value& id, const Value& value) {
  m_bEntered = false;
  return AICheckInBox::Event_Leave(id, value);
}

// --- Road block ---

RoadBlock::RoadBlock(Game& game) : TrackItem(game, "obj/daoju/block.zc", "Arrange", false) {}

int RoadBlock::Event_Enter(const Value& id, const Value& value) {
  if (!Open()) return 0;
  EventCar car;
  if (!ContactCar(id, car)) return 0;
  // Contacts go first, so one block slows one car.
  Remove();
  if (EntityWorld* world = World()) {
    const int target = car.body->Entity().EntityId();
    world->PostTimedMessage(kSlowCode, "0.3", target, 0, 0);
    world->PostTimedMessage(kSlowCode, "1.0", target, 0, 0.1);
  }
  if (car.car != nullptr && car.car == m_game.levelinfo.GetPlayer()) ++m_game.levelinfo.m_itemTally.blocks;
  PassOn(*this, "Enter", id, value);
  ++m_iTriggerCount;
  return 1;
}

// --- Gold coin ---

GoldCoin::GoldCoin(Game& game) : TrackItem(game, "obj/daoju/goldcoin.zc", "Gold", false) {}

int GoldCoin::Event_Enter(const Value& id, const Value& value) {
  if (!Open()) return 0;
  EventCar car;
  if (!ContactCar(id, car)) return 0;
  // Other cars leave the coin in place, though their contact is still passed on and counted.
  if (car.body->IsPlayerKind()) {
    Remove();
    // Rounds to the nearest whole number: 1.4 gives 1, 1.5 gives 2 and 2.7 gives 3, so the result
    // stays within 1 to 3.
    const int amount = static_cast<int>(std::floor(m_game.util.RandomFloat(1, 3) + 0.5));
    // The gold pick-up: the local player's coin tally of the race.
    if (car.car != nullptr && car.car == m_game.levelinfo.GetPlayer()) {
      ++m_game.levelinfo.m_itemTally.coins;
      m_game.levelinfo.m_itemTally.gold += amount;
    }
    m_game.bridge.PlaySoundEffect(kSound, 0);
  }
  PassOn(*this, "Enter", id, value);
  ++m_iTriggerCount;
  return 1;
}

}  // namespace racecore
