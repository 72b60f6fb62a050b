#pragma once
// The native 3D car showroom drawn behind the garage: one shown car with its
// paint, turned and tilted by drags, and hidden while the garage is not shown.

#include <string_view>

namespace racecore {

class PlacedEntity;

class Showroom {
 public:
  virtual ~Showroom() = default;
  // Shows a car model lifted by its display height; the paint stays.
  virtual void LoadShowCar(std::string_view model, double height) = 0;
  virtual void SetShowroomShown(bool shown) = 0;
  // A drag as a fraction of the garage control's width or height.
  virtual void TurnShowCar(double amount) = 0;
  virtual void TiltShowCar(double amount) = 0;
  // The shown car as a unit that effects attach to; the same unit for the
  // same model every time. Null before a car is loaded.
  virtual PlacedEntity* ShowCarUnit() = 0;
  // Body colour layer 0 to 2 in 0 to 1 (figures beyond pass as they are);
  // animate blends from the colour shown.
  virtual void SetBodyColor(int slot, double r, double g, double b, bool animate) = 0;
  // A decal image in place of the body colours.
  virtual void SetDecal(std::string_view image, bool animate) = 0;
};

}  // namespace racecore
