/*
 * Holds the showroom's state in plain fields and writes a journal line per call, with nothing
 * drawn. Each setter checks its numbers first, so a refused call leaves a "log" entry and the
 * state as it was. The model name set by a load is also the key under which the car's unit is
 * later found.
 */
#include "headless/showroom.h"

#include <algorithm>
#include <cmath>

#include "headless/journal.h"
#include "headless/world.h"
#include "host/value.h"

namespace racecore::headless {

HeadlessShowroom::HeadlessShowroom(Journal& journal, HeadlessWorld& world) : m_journal(journal), m_world(world) {}

HeadlessShowroom::~HeadlessShowroom() = default;

void HeadlessShowroom::LoadShowCar(std::string_view model, double height) {
  if (!std::isfinite(height)) {
    m_journal.Add("log", "showroom: car " + std::string(model) + " at a height that is not a number refused");
    return;
  }
  m_model = std::string(model);
  m_height = height;
  if (m_units.find(m_model) == m_units.end()) {
    // Units of the showroom stand outside the world: negative ids never meet a world entity's.
    const int id = -static_cast<int>(m_units.size()) - 1;
    // Ids count down with the map: the first model gets -1, the second -2. Nothing is erased here,
    // so an id is not handed out twice and loading a model again reuses its unit.
    m_units.emplace(m_model, std::make_unique<HeadlessEntity>(m_world, id, "showcar"));
  }
  m_journal.Add("showroom", "load " + m_model + " " + NumberText(height));
}

void HeadlessShowroom::SetShowroomShown(bool shown) {
  m_shown = shown;
  m_journal.Add("showroom", shown ? "shown 1" : "shown 0");
}

void HeadlessShowroom::TurnShowCar(double amount) {
  if (!std::isfinite(amount)) {
    m_journal.Add("log", "showroom: a turn that is not a number refused");
    return;
  }
  // From yaw 170 a turn of 0.25 adds 45, and 215 folds to -145.
  m_yaw = std::remainder(m_yaw + amount * kTurnDegrees, 360.0);
  m_journal.Add("showroom", "turn " + NumberText(amount));
}

void HeadlessShowroom::TiltShowCar(double amount) {
  if (!std::isfinite(amount)) {
    m_journal.Add("log", "showroom: a tilt that is not a number refused");
    return;
  }
  m_pitch = std::clamp(m_pitch + amount * kTiltDegrees, kPitchMin, kPitchMax);
  m_journal.Add("showroom", "tilt " + NumberText(amount));
}

// Null until a load has made a unit; the map keeps ownership.
PlacedEntity* HeadlessShowroom::ShowCarUnit() {
  const auto it = m_units.find(m_model);
  return it == m_units.end() ? nullptr : it->second.get();
}

void HeadlessShowroom::SetBodyColor(int slot, double r, double g, double b, bool animate) {
  if (slot < 0 || slot > 2 || !std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) {
    m_journal.Add("log", "showroom: body colour of slot " + std::to_string(slot) + " refused");
    return;
  }
  m_layers[static_cast<std::size_t>(slot)] = {r, g, b, animate};
  // Painting any slot switches the decal off but keeps its image name.
  m_decalOn = false;
  m_journal.Add("showroom", "colour " + std::to_string(slot) + " " + NumberText(r) + " " + NumberText(g) + " " +
                                NumberText(b) + (animate ? " animate" : ""));
}

void HeadlessShowroom::SetDecal(std::string_view image, bool animate) {
  m_decal = std::string(image);
  m_decalAnimate = animate;
  m_decalOn = true;
  m_journal.Add("showroom", "decal " + m_decal + (animate ? " animate" : ""));
}

}  // namespace racecore::headless
