/*
 * Builds the race that the car tests share and puts a forwarding wrapper between the player's car
 * and its body. A case sets readings on `body`, drives the car with events, direct calls and
 * frames, then checks the car's fields or the effects that reached `real`. Both lead to the same
 * headless body, so whatever the car sets through the wrapper can be read from `real`. The level
 * must be loaded and its Init fired before the car can be found and wrapped, and the car gets its
 * own body back when the case ends.
 */
#pragma once
// Helpers of the car behaviour tests: a race of level 1-1 spawned by the
// level's Init, and a body that passes everything to the car's own headless
// body except the readings a test pins (speed, ground, drift angles, ranks,
// gaps, pace), so a case reaches exact values.

#include <optional>
#include <string_view>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {

// Holds only a reference to the inner body, which must outlive it. Calls that are not pinned have
// to be passed on here, or the car's change would not reach the body the tests inspect.
class ScriptedBody : public VehicleBody {
 public:
  explicit ScriptedBody(VehicleBody& inner) : m_inner(inner) {}

  // While empty, the inner body's reading is used. Any value set takes over, 0 and false included,
  // until it is reset.
  std::optional<double> speedKmh;
  std::optional<bool> onGround;
  // Unlike the optional readings, the plain ones have no way back to the inner body: the car sees
  // 0 until a case sets them.
  double slipAngle = 0;
  double headingDeviation = 0;
  std::optional<int> liveRank;
  double trackGap = 0;
  double pace = 0;

  PlacedEntity& Entity() override { return m_inner.Entity(); }
  const PlacedEntity& Entity() const override { return m_inner.Entity(); }
  VehicleKind Kind() const override { return m_inner.Kind(); }
  bool IsPlayerKind() const override { return m_inner.IsPlayerKind(); }
  bool LoadBodyFile(std::string_view file) override { return m_inner.LoadBodyFile(file); }
  EntityBehaviour* ReinitScript(std::string_view behaviour) override { return m_inner.ReinitScript(behaviour); }
  void FollowTrack(std::string_view path) override { m_inner.FollowTrack(path); }
  void SettleOnGround() override { m_inner.SettleOnGround(); }
  void SetSeat(int seat) override { m_inner.SetSeat(seat); }
  void SetAuthority(bool authority) override { m_inner.SetAuthority(authority); }
  void SetAutoPilot(bool on) override { m_inner.SetAutoPilot(on); }
  bool IsAutoPilot() const override { return m_inner.IsAutoPilot(); }
  void SetChaseOffset(double x, double y, double z, double stiffness) override {
    m_inner.SetChaseOffset(x, y, z, stiffness);
  }
  void SetTiltScale(double scale) override { m_inner.SetTiltScale(scale); }
  // Tuning is stored in the inner body, which is why cases read it from `real`.
  void SetTuning(int id, double value) override { m_inner.SetTuning(id, value); }
  std::optional<double> Tuning(int id) const override { return m_inner.Tuning(id); }
  double WheelRadius() const override { return m_inner.WheelRadius(); }
  void SetEngineLoop(std::string_view file) override { m_inner.SetEngineLoop(file); }
  void ShowBodyVariant(int variant) override { m_inner.ShowBodyVariant(variant); }
  void SetBodyColor(int slot, double r, double g, double b) override { m_inner.SetBodyColor(slot, r, g, b); }
  void SetDecal(std::string_view image) override { m_inner.SetDecal(image); }
  void SetReflection(std::string_view texture, double resolution) override {
    m_inner.SetReflection(texture, resolution);
  }
  void AttachSlot(std::string_view slot) override { m_inner.AttachSlot(slot); }
  void DetachSlot(std::string_view slot) override { m_inner.DetachSlot(slot); }
  SlotEffectSet& SlotEffects(std::string_view slot) override { return m_inner.SlotEffects(slot); }
  int PlayCarLoop(std::string_view file) override { return m_inner.PlayCarLoop(file); }
  void FadeCarLoop(int sound) override { m_inner.FadeCarLoop(sound); }
  void SetViewMode(int mode) override { m_inner.SetViewMode(mode); }
  void StartDriving() override { m_inner.StartDriving(); }
  void StopDriving() override { m_inner.StopDriving(); }
  bool IsDriving() const override { return m_inner.IsDriving(); }
  void SetBoost(double strength, int level) override { m_inner.SetBoost(strength, level); }
  // Position is not pinned, so a car with a pinned speed of 160 need not move to match.
  Vector3 ReadPosition() const override { return m_inner.ReadPosition(); }
  double SpeedKmh() const override { return speedKmh ? *speedKmh : m_inner.SpeedKmh(); }
  int LiveRank() const override { return liveRank ? *liveRank : m_inner.LiveRank(); }
  bool OnGround() const override { return onGround ? *onGround : m_inner.OnGround(); }
  double SlipAngle() const override { return slipAngle; }
  double HeadingDeviation() const override { return headingDeviation; }
  // The same gap is returned whichever car is asked about, so a case cannot give two rivals
  // different gaps.
  double TrackGap(const VehicleBody& /*other*/) const override { return trackGap; }
  // Score and laps are ignored, so a test of pace must set `pace` itself.
  double PaceForScore(double /*scoreMs*/, int /*laps*/) const override { return pace; }
  void SetDriverKind(int kind) override { m_inner.SetDriverKind(kind); }
  void ShowInWorld(bool shown) override { m_inner.ShowInWorld(shown); }
  bool IsShownInWorld() const override { return m_inner.IsShownInWorld(); }
  void SetLaneOffset(double offset) override { m_inner.SetLaneOffset(offset); }
  void SetTravelDirection(bool withRace) override { m_inner.SetTravelDirection(withRace); }
  void SetHazardBlink(bool on) override { m_inner.SetHazardBlink(on); }
  Vector3 TrackPointAhead(double distance, double offset) const override {
    return m_inner.TrackPointAhead(distance, offset);
  }
  Vector3 TrackHeadingAhead(double distance) const override { return m_inner.TrackHeadingAhead(distance); }

 private:
  VehicleBody& m_inner;
};

// A spawned race of level 1-1 (the player and five AI racers), held at the
// start; the player's car reads its pinned values from `body`.
class CarTest : public RaceTest {
 protected:
  // Each ASSERT ends this function at once, so the lines after it can rely on the level, its Init
  // and the car.
  void SetUp() override {
    TutorialDone(true);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    ASSERT_EQ(s.FireInput("ent_level", "Init"), 1);
    player = PlayerCar(s);
    ASSERT_NE(player, nullptr);
    // Taken while the car still points at its own body, before the wrapper takes that place.
    real = &BodyOf(s, *player);
    // Built in place, because a class with a reference member cannot be assigned.
    body.emplace(*player->m_object);
    player->m_object = &*body;
    // The car starts at rest, on the ground and last of the six, whatever the headless body would
    // report. Later cases change only the readings they need.
    body->speedKmh = 0;
    body->onGround = true;
    body->liveRank = 6;
  }
  // `body` is destroyed before the base fixture's members, so the car must stop pointing at it
  // first. The null check covers a SetUp that ended before a car was found.
  void TearDown() override {
    if (player != nullptr) player->m_object = real;
  }

  // An entity event raised on a car, as the vehicle model raises it.
  static int Raise(Car& car, std::string_view event, const Value& a = {}, const Value& b = {}) {
    // Returns what the car's event handler returns. Values left out arrive as empty ones.
    return car.EntityEvent(event, a, b);
  }
  // An achievement not yet earned reads as 0. Using find adds no entry, so checks that the list is
  // empty still hold after a call.
  double Achv(std::string_view name) {
    const auto it = info().m_achvList.find(name);
    return it == info().m_achvList.end() ? 0 : it->second;
  }
  // Runs frames of 1/60 s.
  void Frames(int n) { s.RunFrames(n); }

  Car* player = nullptr;
  headless::HeadlessVehicle* real = nullptr;
  std::optional<ScriptedBody> body;
};

}  // namespace racecore::race_test
