#pragma once
// The engine's services: page manager, entity world, clock, random numbers,
// the log.

#include <string_view>

namespace racecore {

class EntityWorld;
class PageManager;

class EngineServices {
 public:
  virtual ~EngineServices() = default;
  // One diagnostic line.
  virtual void Log(std::string_view line) = 0;
  // A uniform draw in [0, 1).
  virtual double RandomUnit() = 0;
  // Seconds of game time since start.
  virtual double Clock() const = 0;
  // True when the game runs inside the level editor.
  virtual bool IsEditor() const = 0;
  virtual PageManager& Pages() = 0;
  // The entity world of the level scene (empty while no level is loaded).
  virtual EntityWorld& World() = 0;
};

}  // namespace racecore
