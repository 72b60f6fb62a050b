#pragma once
// The headless car showroom: what it shows, as tests and the program read it.
// A drag turns and tilts an orbit camera around the car: turn is the
// camera's yaw, a full-width drag half a turn (amount x 180 degrees, kept
// within -180..180); tilt its pitch, a full-height drag 45 degrees (amount x
// 45, held within -10..60). Every call is traced as "showroom".

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/showroom.h"

namespace racecore::headless {

class HeadlessEntity;
class HeadlessWorld;
class Journal;

class HeadlessShowroom : public Showroom {
 public:
  HeadlessShowroom(Journal& journal, HeadlessWorld& world);
  ~HeadlessShowroom() override;

  void LoadShowCar(std::string_view model, double height) override;
  void SetShowroomShown(bool shown) override;
  void TurnShowCar(double amount) override;
  void TiltShowCar(double amount) override;
  PlacedEntity* ShowCarUnit() override;
  void SetBodyColor(int slot, double r, double g, double b, bool animate) override;
  void SetDecal(std::string_view image, bool animate) override;

  struct Layer {
    double r = 1;
    double g = 1;
    double b = 1;
    bool animate = false;
    bool operator==(const Layer&) const = default;
  };

  const std::string& Model() const { return m_model; }
  double Height() const { return m_height; }
  bool IsShown() const { return m_shown; }
  double Yaw() const { return m_yaw; }
  double Pitch() const { return m_pitch; }
  const Layer& BodyColor(int slot) const { return m_layers.at(static_cast<std::size_t>(slot)); }
  const std::string& Decal() const { return m_decal; }
  bool DecalAnimated() const { return m_decalAnimate; }
  // The decal is on, not the body colours.
  bool IsDecalOn() const { return m_decalOn; }

  static constexpr double kTurnDegrees = 180;
  static constexpr double kTiltDegrees = 45;
  static constexpr double kPitchMin = -10;
  static constexpr double kPitchMax = 60;

 private:
  Journal& m_journal;
  HeadlessWorld& m_world;
  std::string m_model;
  double m_height = 0;
  bool m_shown = false;
  double m_yaw = 0;
  double m_pitch = 0;
  std::array<Layer, 3> m_layers{};
  std::string m_decal;
  bool m_decalAnimate = false;
  bool m_decalOn = false;
  // One unit per model, made when the model is first shown.
  std::map<std::string, std::unique_ptr<HeadlessEntity>, std::less<>> m_units;
};

}  // namespace racecore::headless
