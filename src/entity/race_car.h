#pragma once
// The car a trigger event or a lap-line input names: the id of a vehicle
// body of the loaded level, with its car behaviour when it is a race car;
// how a volume passes a car's passage on; and a placed entity's flag.

#include <optional>
#include <string_view>

#include "host/entity_world.h"

namespace racecore {

class BlockCar;
class Car;
class Game;

struct EventCar {
  VehicleBody* body = nullptr;
  // The race car's behaviour; null for a vehicle without one (traffic).
  Car* car = nullptr;
  // The traffic car's behaviour, or null.
  BlockCar* traffic = nullptr;
  // The car behaviour's carType (0 player or LAN, 1 AI racer, 2 traffic),
  // or nothing for a body without a car behaviour.
  std::optional<int> CarType() const;
};

// The vehicle named by `id`; nothing, with one line naming `who`, when the id
// is no number or names no vehicle body of the world.
std::optional<EventCar> FindEventCar(Game& game, EntityWorld* world, const Value& id, std::string_view who);

// The car of an item's or zone's contact: a body with a car behaviour (a
// race car or a traffic car). Nothing otherwise: with one line naming `who`
// for an id that names no vehicle, silently for a body without a behaviour.
std::optional<EventCar> FindContactCar(Game& game, EntityWorld* world, const Value& id, std::string_view who);

// A volume passes a car's entering or leaving on: its output of the event's
// name ("Enter", "Leave") with the car's id, and the event to its listeners.
void PassOn(EntityBehaviour& volume, std::string_view event, const Value& id, const Value& value);

// A boolean property of a placed entity; `fallback` when it is absent or of
// another type.
bool BoolProperty(const PlacedEntity& entity, std::string_view key, bool fallback);

}  // namespace racecore
