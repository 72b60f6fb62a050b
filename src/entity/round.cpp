/*
 * Resolves the id in each checkpoint input to a car through Crossing and passes the event to that
 * car. Only Checkpoint1 can also end a race: it compares the car's lap count with the level's
 * m_Round, so it depends on the car having counted the crossing first.
 */
#include "entity/round.h"

#include "entity/race_car.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

Round::Round(Game& game) : m_game(game) {
  DeclareInput("Checkpoint1", "entity", &Round::Event_Checkpoint1);
  DeclareInput("Checkpoint2", "entity", &Round::Event_Checkpoint2);
  DeclareInput("Checkpoint3", "entity", &Round::Event_Checkpoint3);
  DeclareOutput("RaceOver", "any");
}

int Round::Init(PlacedEntity& /*entity*/) { return 1; }

Car* Round::Crossing(const Value& value) {
  const std::optional<EventCar> found = FindEventCar(m_game, World(), value, "round");
  if (!found) return nullptr;
  if (found->car == nullptr || found->car->carType == 2) return nullptr;
  return found->car;
}

void Round::Event_Checkpoint1(const Value& value) {
  Car* car = Crossing(value);
  if (car == nullptr) return;
  car->GetCheckPoint1();
  LevelInfo& info = m_game.levelinfo;
  if (info.m_Mode == MODE_TAOTAI) return;
  // The count must exceed m_Round: with m_Round 3, a count of 3 races on and 4 finishes. m_bFinish
  // keeps a finished car from finishing again.
  if (car->GetRound() <= info.m_Round || car->m_bFinish) return;
  if (car == info.m_player) {
    if (car->m_NosState > 0) info.AddAchv(AR_GOOD_RUSH);
    if (car->m_collisionCount_race == 0) info.AddAchv(AR_PERFECT_RACE);
    // Set before the output fires, so whatever RaceOver triggers already finds the race over.
    info.m_bRaceOver = true;
    if (PlacedEntity* entity = Entity()) entity->FireOutput("RaceOver", true);
  }
  car->FinishTime();
}

void Round::Event_Checkpoint2(const Value& value) {
  if (Car* car = Crossing(value)) car->GetCheckPoint2();
}

void Round::Event_Checkpoint3(const Value& value) {
  if (Car* car = Crossing(value)) car->GetCheckPoint3();
}

}  // namespace racecore
