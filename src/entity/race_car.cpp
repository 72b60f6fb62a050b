/*
 * Turns the id carried by an event into a vehicle body and its car behaviour, and passes volume
 * events on. FindContactCar builds on FindEventCar and drops bodies without a behaviour, using
 * CarType as the test.
 */
#include "entity/race_car.h"

#include <cmath>
#include <string>

#include "scripts/game.h"
#include "scripts/player/block_car.h"
#include "scripts/player/car.h"

namespace racecore {

std::optional<EventCar> FindEventCar(Game& game, EntityWorld* world, const Value& id, std::string_view who) {
  const std::optional<double> number = ValueNumber(id);
  PlacedEntity* entity = nullptr;
  // The checks come before the cast because converting a double outside int's range is undefined.
  // NaN fails the comparisons, 2.5 fails the floor test, and 1e9 still fits an int.
  if (world != nullptr && number && *number >= 0 && *number <= 1e9 && std::floor(*number) == *number) {
    entity = world->FindEntity(static_cast<int>(*number));
  }
  VehicleBody* body = entity != nullptr ? entity->AsVehicle() : nullptr;
  if (body == nullptr) {
    game.Log(std::string(who) + ": id " + ValueText(id) + " names no car, ignored");
    return std::nullopt;
  }
  // Each cast gives null for another kind of script, so a plain vehicle is returned with both
  // pointers null.
  return EventCar{body, dynamic_cast<Car*>(entity->Script()), dynamic_cast<BlockCar*>(entity->Script())};
}

std::optional<int> EventCar::CarType() const {
  if (car != nullptr) return car->carType;
  if (traffic != nullptr) return traffic->carType;
  return std::nullopt;
}

std::optional<EventCar> FindContactCar(Game& game, EntityWorld* world, const Value& id, std::string_view who) {
  std::optional<EventCar> found = FindEventCar(game, world, id, who);
  // A body without a car behaviour is no car of the race: silently passed by.
  if (found && !found->CarType()) return std::nullopt;
  return found;
}

void PassOn(EntityBehaviour& volume, std::string_view event, const Value& id, const Value& value) {
  PlacedEntity* entity = volume.Entity();
  if (entity == nullptr) return;
  // The output carries the id alone; listeners also receive the value.
  entity->FireOutput(event, id);
  entity->NotifyListeners(event, id, value);
}

bool BoolProperty(const PlacedEntity& entity, std::string_view key, bool fallback) {
  const std::optional<Value> value = entity.Properties(key);
  // The type must match exactly: a number 1 yields the fallback, not true.
  if (value && std::holds_alternative<bool>(*value)) return std::get<bool>(*value);
  return fallback;
}

}  // namespace racecore
