/*
 * Keeps the pose of one placed slot and uses it twice: to have a car made there and, later, to put
 * the player's car back. Both create inputs meet in Create, which picks the factory call by the
 * kind of race and fires an output with the new car's id. Init has to run first, since ShowPlayer
 * uses the pose stored there.
 */
#include "entity/startpoint.h"

#include <optional>
#include <string>

#include "entity/level.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

namespace {

// Slot ids, rival numbers and car indexes all fit in this.
constexpr int kMaxCarValue = 1000000;

// The vertical drop that lays the repaired car onto the slot's ground.
constexpr double kShowPlayerDrop = 0.2;

}  // namespace

StartPoint::StartPoint(Game& game) : m_game(game) {
  DeclareInput("CreateAI", "int", &StartPoint::Event_CreateAI);
  DeclareInput("CreatePlayer", "int", &StartPoint::Event_CreatePlayer);
  DeclareInput("ShowPlayer", "any", &StartPoint::Event_ShowPlayer);
  DeclareOutput("CreateAI", "int");
  DeclareOutput("CreatePlayer", "int");
}

int StartPoint::Init(PlacedEntity& entity) {
  m_pos = entity.Position();
  m_forward = entity.Forward();
  return 1;
}

void StartPoint::Event_CreateAI(const Value& value) { Create("CreateAI", value); }

void StartPoint::Event_CreatePlayer(const Value& value) { Create("CreatePlayer", value); }

void StartPoint::Create(std::string_view input, const Value& value) {
  if (m_iTriggerCount > 0) {
    m_game.Log("startpoint: " + std::string(input) + " again, this slot has its car");
    return;
  }
  // A value that is no whole number within a million either way is refused before the slot is
  // marked, so a later input can still use it.
  const std::optional<int> id = WholeNumber(value, -kMaxCarValue, kMaxCarValue);
  if (!id) {
    m_game.Log("startpoint: " + std::string(input) + " with " + ValueText(value) + ", no car made");
    return;
  }
  // The slot counts as used from here on, even if the factory then returns no car.
  m_iTriggerCount = 1;
  m_car_id = *id;

  const LevelInfo& info = m_game.levelinfo;
  CarInfo& factory = m_game.carinfo;
  std::optional<int> car;
  std::string_view output = input;
  // The race kind outranks the input name: online first, then event, and only otherwise does the
  // input choose between rival and player. An event race reports on CreatePlayer even when
  // CreateAI fired.
  if (info.m_bOnline) {
    car = factory.CreateOnlinePlayer(*this);
  } else if (info.m_bEventGame) {
    car = factory.CreateEventPlayer(*this);
    output = "CreatePlayer";
  } else if (input == "CreateAI") {
    car = factory.CreateAI(*this);
  } else {
    car = factory.CreatePlayer(*this);
  }
  if (car && Entity() != nullptr) Entity()->FireOutput(output, static_cast<double>(*car));
}

void StartPoint::Event_ShowPlayer(const Value& /*value*/) {
  EntityWorld* world = World();
  PlacedEntity* player = world == nullptr ? nullptr : world->FindNamedEntity("Player");
  VehicleBody* body = player == nullptr ? nullptr : player->AsVehicle();
  if (body == nullptr) {
    m_game.Log("startpoint ShowPlayer: no player car");
    return;
  }
  if (Car* car = dynamic_cast<Car*>(world->ScriptOf(*player))) {
    // The car goes back to manual driving in both places that hold the state, the script here and
    // the body below.
    car->RaceBegin(false);
    car->m_bAutoDrive = false;
  }
  body->SetAutoPilot(false);
  player->SetForward(m_forward);
  Vector3 pos = m_pos;
  // Works on a copy, so repeated calls do not sink the slot: a stored height of 10 gives 9.8 each
  // time.
  pos.y -= kShowPlayerDrop;
  player->SetPosition(pos);
  body->SettleOnGround();
  if (Level* level = m_game.levelinfo.m_levelManager) level->m_carCount = 0;
}

}  // namespace racecore
