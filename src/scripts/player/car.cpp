/*
 * Drives one race car's behaviour, whether the player's, an AI racer's or a LAN member's.
 * LoadProperty or LoadAIProperty tunes the bound body from its car row, and Update then runs the
 * player or the AI branch and the NOS tank each frame. Entity events feed in collisions, drifts,
 * landings and NOS changes, which turn into achievements, damage and queued NOS. The checkpoint
 * calls count laps and lead to FinishTime. The body's current tuning and the values kept in
 * m_tuned are separate, so a temporary change can be undone from the kept value.
 */
#include "scripts/player/car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "entity/level.h"
#include "scripts/game.h"
#include "scripts/levelinfo.h"
#include "scripts/record_level.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// Dereferences the lookup without a check. The constants below are evaluated at compile time, so a
// key that IdOf doesn't know stops the build instead of giving a wrong id at run time.
constexpr int Id(std::string_view key) { return *carproperty::IdOf(key); }

constexpr int kWheelMaxAngular = Id("WHEEL_MAX_ANGULAR");
constexpr int kPower = Id("POWER");
constexpr int kGasIncrement = Id("GAS_INCREMENT");
constexpr int kControlFactor = Id("CONTROL_FACTOR");
constexpr int kTurnMax = Id("TURN_MAX");
constexpr int kTireSlip = Id("TIRE_SLIP");
constexpr int kLinDampening = Id("CHASSIS_BODY_LIN_VEL_DAMPENING");
constexpr int kAngDampening = Id("CHASSIS_BODY_ANG_VEL_DAMPENING");

// km/h per m/s.
constexpr double kKmhPerMs = 3.6;

// Steering: the limit falls over 15 bands of 10 km/h; a car driving itself
// keeps this much at speed.
constexpr int kSteeringBands = 15;
constexpr double kAutoDriveTurnMin = 0.3;

// AI racers' spreads of top wheel spin and of power.
constexpr double kWheelSpreadMin = 0.98;
constexpr double kWheelSpreadMax = 1.05;
constexpr double kPowerSpreadMin = 1;
constexpr double kPowerSpreadMax = 1.05;

// NOS: the least tank that starts it, the announcer's chance on the first press.
constexpr double kNosStartMin = 5;
constexpr double kNosVoiceChance = 0.6;
// Collisions: speed changes (km/h) that end NOS and that bring the crash voice.
constexpr double kNosCutSpeedChange = 15;
constexpr double kCrashVoiceSpeedChange = 30;
constexpr double kCollisionCoolDown = 1;
constexpr double kCrashWindow = 4;
constexpr double kSafeDriveSeconds = 20;
// Damage stops once the race's running cost has passed this.
constexpr double kMaxCollisionCost = 80;
// Drifts: the grip while drifting, the speed a perfect one begins above, the
// NOS it queues per km/h and second, and what a rated one needs.
constexpr double kDriftControlFactor = 0.008;
constexpr double kPerfectDriftSpeed = 150;
constexpr double kDriftNosPerKmh = 0.1;
constexpr double kRatedDriftSeconds = 0.6;
constexpr double kPerfectSlipAngle = 0.52;
constexpr double kPerfectHeadingDeviation = 0.6;
// Air: the label shows past this, ground contact ends a flight past that.
constexpr double kFlyLabelSeconds = 0.2;
constexpr double kGroundLandingSeconds = 0.5;
// Speed bands are read up to this speed.
constexpr double kMaxBandSpeed = 1000;
// AI pacing: metres per step, the most steps, the catch-up level's bounds and
// the top wheel spin a level below 0 takes off.
constexpr double kStepMetres = 50;
constexpr double kPkStepMetres = 20;
constexpr double kMaxSteps = 6;
constexpr double kMaxCatchUpLevel = 6;
constexpr double kWheelCutPerLevel = 3;
// AI NOS: the chances, the time between draws and a burst's length.
constexpr double kAiNosInterval = 3;
constexpr double kAiNosFirstChance = 0.3;
constexpr double kAiNosChancePerLevel = 0.1;
constexpr double kAiNosOtherChance = 0.06;
constexpr double kAiNosBurst = 4;
constexpr double kAiNosBurstMin = 0.6;
constexpr double kAiNosBurstMax = 1.5;
// A player or LAN car finished in an elimination race spins this freely.
constexpr double kFinishedWheelMaxAngular = 100;

constexpr std::array<std::string_view, 4> kNosFlames{"NOS1", "NOS2", "NOS3", "NOS4"};
constexpr std::array<std::string_view, 4> kStrongNosFlames{"NOS10", "NOS20", "NOS30", "NOS40"};
constexpr std::array<std::string_view, 2> kNosOpenSlots{"nos_open_1", "nos_open_2"};
constexpr std::string_view kNosOpenEffect = "scene/effects/daoju/dec_weiqi_open.zdx";
constexpr std::string_view kNosOpenHeavyEffect = "scene/effects/daoju/dec_weiqi_open_heavy.zdx";
constexpr std::string_view kNosCloseEffect = "scene/effects/daoju/dec_weiqi_close.zdx";
constexpr std::string_view kNosCloseHeavyEffect = "scene/effects/daoju/dec_weiqi_close_heavy.zdx";

// Seconds in whole tenths, with the race-time texts' allowance so that a
// sum of frames that should be 1.5 isn't shown as 1.4.
constexpr double kTimeTolerance = 1e-6;
// Rounds down to tenths, but lifts sums that fall just short: 1.49999999 s gives 14.9999999 +
// 0.000001, so 15 tenths. Zero, negative and non-finite times give 0, and the cap at 1e12 keeps
// the cast within long long.
long long WholeTenths(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<long long>(std::floor(std::min(seconds, 1e12) * 10 + kTimeTolerance));
}
double FloorTenth(double seconds) { return static_cast<double>(WholeTenths(seconds)) / 10; }

// NOS per second of flight.
double FlyNosPerSecond(const LevelInfo& info) {
  const RaceAchv* achv = info.FindRaceAchv(AR_FLY_TIME);
  return achv != nullptr ? achv->nosIncre : 0;
}

// Draws of a free driver name before the first free number is taken instead.
constexpr int kMaxNameDraws = 1000;

constexpr std::array<NameRange, 10> kNameLibrary{
    {{1, 12}, {10, 21}, {19, 30}, {27, 39}, {36, 48}, {45, 57}, {54, 66}, {63, 75}, {72, 84}, {50, 93}}};
constexpr NameRange kLaterCarsNames{50, 100};

constexpr std::array<std::string_view, 15> kHiddenSlots{
    "NOS1",   "NOS2",   "NOS3",        "NOS4",        "NOS10", "NOS20",      "NOS30",     "NOS40",
    "dust_l", "dust_r", "taillight_l", "taillight_r", "wind",  "nos_open_1", "nos_open_2"};

constexpr std::array<std::string_view, 3> kNightCities{"tokyo", "chengdu", "bali"};

// Pads the number to four digits, so 7 becomes "playername0007".
std::string NameKey(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string("playername") + digits;
}

// The NOS strength of a level; levels below 1 take level 1's, above 5 level 5's.
double NosStrength(const CarRow& row, int level) { return *At1(row.nos, std::clamp(level, 1, 5)); }

}  // namespace

// The index counts from 1. Neighbouring ranges overlap, so two car types can draw the same number;
// GetPlayerName keeps names apart through the race's shared list. An index outside the table gets
// 50 to 100.
NameRange PlayerNameLibrary(int carIndex) {
  const NameRange* range = At1(kNameLibrary, carIndex);
  return range == nullptr ? kLaterCarsNames : *range;
}

Car::Car(Game& game) : m_game(game) {
  DeclareEvent("OnCollision", &Car::Event_OnCollision);
  DeclareEvent("OnCloseCar", &Car::Event_OnCloseCar);
  DeclareEvent("OnDrift", &Car::Event_OnDrift);
  DeclareEvent("OnNosControl", &Car::Event_OnNosControl);
  DeclareEvent("UpdateNos", &Car::Event_UpdateNos);
  DeclareEvent("OnImpact", &Car::Event_OnImpact);
}

// Binds the body and clears the state of the race. It returns 0 for an entity that is no vehicle
// and leaves m_object null, which Update and the event handlers test for. m_bIsAI is taken from
// the kind of body here, so a different value from SetOnlineState has to be set afterwards.
int Car::Init(PlacedEntity& entity) {
  m_object = entity.AsVehicle();
  m_entitySys = World();
  if (m_object == nullptr) {
    m_game.Log("car: entity " + std::to_string(entity.EntityId()) + " is no vehicle, not bound");
    return 0;
  }
  m_bIsAI = !m_object->IsPlayerKind();
  m_speedLv = 1;
  m_oldSpeedLv = 1;

  m_Round = 0;
  // All three flags start as passed, so the first crossing of the line counts at once and takes
  // m_Round from 0 to 1.
  m_Checkpoint1 = m_Checkpoint2 = m_Checkpoint3 = true;
  m_bRaceBegin = false;
  m_bFinish = false;
  m_bTaotai = false;
  m_finishTime = 0;
  m_bAutoDrive = false;
  m_lastRank = 0;
  m_aiTimer = 0;
  m_aiDnmLv = 0;

  m_nosIncre = 0;
  m_aiNosTimer = 0;
  m_bAiNosInUse = false;
  m_aiNosDur = 4;
  m_bCheating = true;
  m_cheatingTimer = 0;

  m_bInDrift = false;
  m_driftTimer = 0;
  m_bInTurning = false;
  m_flyTimer = 0;
  m_flyTimeTotal = 0;
  m_bFlyLabel = false;
  m_hud = nullptr;
  m_flyLabel = nullptr;
  m_flyTimeTxt = nullptr;
  m_bDamage = true;
  m_collisionTimer = 0;
  m_collisionCount_round = 0;
  m_collisionCount_race = 0;
  m_crashCount = 0;
  m_crashTimer = 0;
  // The running cost starts at the level's own m_levelCost, so that amount already counts towards
  // the limit in CalcuDamage.
  if (const Level* level = m_game.levelinfo.m_levelManager) m_collisionCost = level->m_levelCost;
  m_safeTimer = 0;
  m_flyTenthsShown = -1;
  m_wheelCutLevel = 0;
  m_paceRead = false;
  m_rivalScore.reset();
  m_baseRate = 0;
  return 1;
}

// The finish time runs even on a car that isn't served here; everything after it is left to the
// serving side. The tank comes last, so NOS queued by this frame's drift or landing begins to flow
// in the same frame.
int Car::Update(double seconds) {
  if (m_object == nullptr) return 0;
  if (m_bRaceBegin && !m_bFinish) m_finishTime += seconds;
  if (!m_bServer) return 1;
  if (m_object->IsPlayerKind()) {
    PlayerUpdate(seconds);
  } else if (m_bIsAI) {
    AiUpdate(seconds);
  }
  UpdateTank(seconds);
  return 1;
}

// --- Entity events ---

std::optional<double> Car::EventNumber(std::string_view event, const Value& value) const {
  const std::optional<double> number = ValueNumber(value);
  if (!number) m_game.Log("car " + std::string(event) + ": value " + ValueText(value) + " is no number, refused");
  return number;
}

// Accepts whole numbers from 0 to `highest` only. A 1.5 fails the floor test, and so does NaN,
// since it equals nothing; infinity fails the upper bound. The cast therefore never sees a value
// that an int can't hold.
std::optional<int> Car::EventState(std::string_view event, const Value& value, int highest) const {
  const std::optional<double> number = EventNumber(event, value);
  if (!number) return std::nullopt;
  if (*number != std::floor(*number) || *number < 0 || *number > highest) {
    m_game.Log("car " + std::string(event) + ": state " + NumberText(*number) + " is not one of 0 to " +
               std::to_string(highest) + ", refused");
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

// Only cars with carType 0, those set up by LoadProperty, react. Every contact ends a perfect
// drift and restarts the safe-driving clocks, but counting and damage also need m_bDamage, which
// works as a cool-down. The hit clears it and PlayerUpdate sets it again after a second, so one
// long scrape isn't charged every frame.
int Car::Event_OnCollision(const Value& other, const Value& speedChange) {
  if (carType != 0 || m_object == nullptr) return 1;
  const std::optional<double> otherId = EventNumber("OnCollision", other);
  const std::optional<double> change = EventNumber("OnCollision", speedChange);
  if (!otherId || !change) return 1;
  LevelInfo& info = m_game.levelinfo;
  const bool local = IsLocalPlayer();
  if (*change > kNosCutSpeedChange) {
    NosOver();
    if (*change > kCrashVoiceSpeedChange && !m_bAutoDrive && local) m_game.ui_sound.PlayVoice("voice_crash");
  }
  m_bInPerfectDrift = false;
  m_safeTimer = 0;
  if (m_bDamage && *change > 0) {
    ++m_collisionCount_round;
    ++m_collisionCount_race;
    // Another unit has an id above -1, so hits on scenery don't build a combo. Each counted crash
    // restarts the 4 s window that PlayerUpdate measures. The tests for exactly 3 and exactly 5
    // pay each combo once per chain, so a fourth crash adds nothing.
    if (*otherId > -1 && !info.m_bOnline) {
      ++m_crashCount;
      m_crashTimer = 0;
      if (m_crashCount == 3) info.AddAchv(AR_CRASH_COMBO_3);
      if (m_crashCount == 5) info.AddAchv(AR_CRASH_COMBO_5);
    }
    m_bDamage = false;
    m_collisionTimer = 0;
    const Level* level = info.m_levelManager;
    if (!m_bAutoDrive && info.m_Mode != MODE_TEST && level != nullptr && !level->m_bRaceOver) CalcuDamage(*change);
    if (!m_bAutoDrive && local) m_game.Vibrator();
  }
  m_game.block_car_mgr.AddSafeLevel(-2);
  m_safeTimer2 = 0;
  return 1;
}

int Car::Event_OnCloseCar(const Value& /*self*/, const Value& /*other*/) {
  // A near miss pays the player: only the local player's own passes count.
  if (m_game.levelinfo.m_bOnline || !IsLocalPlayer()) return 1;
  m_game.levelinfo.AddAchv(AR_DANGER_DRIVE);
  Util& util = m_game.util;
  const UiSound& sound = m_game.ui_sound;
  // The second roll is made only when the first fails, so the three sounds come up about equally
  // often: 0.33, then 0.67 x 0.5 = 0.335, and 0.335 for the last.
  if (util.RollChance(0.33)) {
    PlaySound(sound.battle_pass_by_1);
  } else if (util.RollChance(0.5)) {
    PlaySound(sound.battle_pass_by_2);
  } else {
    PlaySound(sound.battle_pass_by_3);
  }
  return 1;
}

// State 0 begins a drift and 1 ends it. The looser grip goes straight to the body, not through
// Tune, so m_tuned still holds the normal grip that the end of the drift puts back.
int Car::Event_OnDrift(const Value& state, const Value& /*direction*/) {
  if (m_object == nullptr) return 1;
  const std::optional<int> begin = EventState("OnDrift", state, 1);
  if (!begin) return 1;
  if (*begin == 0) {
    m_object->SetTuning(kControlFactor, kDriftControlFactor);
    m_object->AttachSlot("dust_l");
    m_object->AttachSlot("dust_r");
    // -1 means that no loop is playing. The test keeps a repeated begin event from starting a
    // second loop whose id would overwrite the first, which could then no longer be faded.
    if (IsPlayer() && m_driftSoundId == -1) m_driftSoundId = m_object->PlayCarLoop(m_game.ui_sound.battle_brake);
    m_bInDrift = true;
    if (m_object->SpeedKmh() > kPerfectDriftSpeed) m_bInPerfectDrift = true;
    return 1;
  }
  if (const std::optional<double> control = m_tuned[kControlFactor]) m_object->SetTuning(kControlFactor, *control);
  m_object->DetachSlot("dust_l");
  m_object->DetachSlot("dust_r");
  if (m_driftSoundId != -1) {
    m_object->FadeCarLoop(m_driftSoundId);
    m_driftSoundId = -1;
  }
  // m_driftTimer grows in PlayerUpdate only during a perfect drift, so a drift begun at 150 km/h
  // or less, or broken by a collision, adds no time to it. The slip angle and heading are judged
  // at the moment the drift ends, not over its length.
  if (m_driftTimer > kRatedDriftSeconds && m_bInTurning && !m_game.levelinfo.m_bOnline) {
    if (m_object->SlipAngle() < kPerfectSlipAngle && m_object->HeadingDeviation() < kPerfectHeadingDeviation &&
        m_bInPerfectDrift) {
      m_game.levelinfo.AddAchv(AR_PERFECT_DRIFT);
    }
    m_driftTimer = 0;
  }
  m_bInDrift = false;
  m_bInPerfectDrift = false;
  return 1;
}

// Moves NOS to state 0 (off), 1 (half strength) or 2 (full strength); a strength of 10 boosts by 5
// in state 1 and by 10 in state 2. Asking for the current state does nothing, so effects don't
// restart. `left` is the state being left and only chooses the closing effect, so callers that
// open NOS pass 0.
int Car::Event_OnNosControl(const Value& state, const Value& left) {
  const std::optional<int> to = EventState("OnNosControl", state, 2);
  const std::optional<double> from = EventNumber("OnNosControl", left);
  if (!to || !from) return 1;
  const int next = *to;
  if (next == m_NosState || m_object == nullptr) return 1;
  // Only the serving side stores the new state here. Elsewhere the body is boosted, but m_NosState
  // waits for Event_UpdateNos, which brings it together with the tank.
  if (m_bServer) {
    m_NosState = next;
    OnNosStateUpdate(next);
  }
  const double strength = Get_protection(m_nosAddition);
  if (next == 0) {
    m_object->SetBoost(0, 0);
    CloseNosEffect(*from == 1 || *from == 2 ? static_cast<int>(*from) : 0);
  } else if (next == 1) {
    m_object->SetBoost(strength * 0.5, 1);
    OpenNosEffect(1);
  } else {
    m_object->SetBoost(strength, 2);
    OpenNosEffect(2);
  }
  return 1;
}

int Car::Event_UpdateNos(const Value& tank, const Value& state) {
  const std::optional<double> value = EventNumber("UpdateNos", tank);
  const std::optional<int> next = EventState("UpdateNos", state, 2);
  if (!value || !next) return 1;
  // The tank arrives in hundredths, so 4550 means 45.5.
  m_NosValue = *value / 100;
  if (*next != m_NosState) {
    m_NosState = *next;
    OnNosStateUpdate(m_NosState);
  }
  return 1;
}

// Ends a flight on impact. Clearing m_bInAir first means that a flight is paid either here or by
// the ground test in UpdateAir, not by both.
int Car::Event_OnImpact(const Value& /*a*/, const Value& /*b*/) {
  if (!m_bInAir) return 1;
  m_bInAir = false;
  LevelInfo& info = m_game.levelinfo;
  // A LAN race pays nothing for a flight.
  if (m_bIsAI || info.m_bRaceOver || m_bAutoDrive || info.m_bOnline) return 1;
  const double flight = FloorTenth(m_flyTimer);
  const auto it = info.m_achvList.find(AR_FLY_TIME);
  if (it == info.m_achvList.end()) {
    info.m_achvList.emplace(std::string(AR_FLY_TIME), flight);
  } else if (it->second <= m_flyTimer) {
    it->second = flight;
  }
  // Pays for the unrounded time although the list keeps whole tenths: a flight of 1.57 s is listed
  // as 1.5 but queues 15.7 NOS at 10 per second.
  AddNos(FlyNosPerSecond(info) * m_flyTimer);
  m_flyTimer = 0;
  FlyLabelOut();
  return 1;
}

// --- NOS ---

void Car::OnNos() {
  if (m_NosValue <= 0) {
    m_NosState = 0;
    LowNosWarning();
    return;
  }
  const UiSound& sound = m_game.ui_sound;
  if (m_NosState == 0) {
    if (m_NosValue <= kNosStartMin) {
      LowNosWarning();
      return;
    }
    Event_OnNosControl(1.0, 0.0);
    PlaySound(sound.battle_nos_button);
    if (!m_bAutoDrive) m_game.ui_sound.PlayVoice("voice_nos", kNosVoiceChance);
  } else if (m_NosState == 1) {
    Event_OnNosControl(2.0, 0.0);
    PlaySound(sound.battle_nos_button);
    if (!m_bAutoDrive) m_game.ui_sound.PlayVoice("voice_nos");
  } else {
    Event_OnNosControl(0.0, 2.0);
  }
  if (!m_game.levelinfo.m_bOnline) OnNosStateUpdate(m_NosState);
}

// An AI burst never sets m_NosState, so the event path would see 0 asked for at state 0 and return
// with the boost still on. AI cars therefore clear the boost directly. For other cars the call
// does nothing when NOS is already off, so OnCollision can make it on any hard hit.
void Car::NosOver() {
  if (m_object == nullptr) return;
  if (m_bIsAI) {
    m_object->SetBoost(0, 0);
    OnNosStateUpdate(0);
    return;
  }
  Event_OnNosControl(0.0, static_cast<double>(m_NosState));
}

// Queues NOS instead of filling the tank; UpdateTank pours the queue in at m_nosIncreSpeed. A
// non-finite amount would stay in the queue and spoil the tank for good, so it is refused.
void Car::AddNos(double amount) {
  if (!std::isfinite(amount)) {
    m_game.Log("car AddNos: amount " + NumberText(amount) + " refused");
    return;
  }
  if (m_bServer) m_nosIncre += amount;
}

// Changes only what is seen and heard: flames for any car, and the sound loop and motion blur for
// the local car alone. The boost itself is set by the callers. It may be called twice for one
// state, as OnNos does outside a LAN race, and the m_nosSoundId test then keeps the loop single.
void Car::OnNosStateUpdate(int state) {
  if (m_object == nullptr) return;
  const bool local = IsLocalCar();
  HostBridge& bridge = m_game.bridge;
  const bool blur = m_game.config.GetBool(Config::MOTION_BLUR);
  if (state == 0) {
    for (const std::string_view slot : kNosFlames) m_object->DetachSlot(slot);
    for (const std::string_view slot : kStrongNosFlames) m_object->DetachSlot(slot);
    if (local) {
      for (const std::string_view slot : kNosOpenSlots) m_object->SlotEffects(slot).PauseAllEffects();
      bridge.StopMotionBlur();
      if (m_nosSoundId != -1) {
        m_object->FadeCarLoop(m_nosSoundId);
        m_nosSoundId = -1;
      }
    }
  } else if (state == 1) {
    for (const std::string_view slot : kNosFlames) m_object->AttachSlot(slot);
    if (local) {
      if (m_nosSoundId == -1) m_nosSoundId = m_object->PlayCarLoop(m_game.ui_sound.battle_nos_acc);
      if (blur) bridge.StartMotionBlur(1.3, 0.8);
    }
  } else if (state == 2) {
    for (const std::string_view slot : kStrongNosFlames) m_object->AttachSlot(slot);
    for (const std::string_view slot : kNosFlames) m_object->DetachSlot(slot);
    if (local && blur) bridge.StartMotionBlur(2, 0.8);
  }
}

// Both slots are reused for opening and closing, so running effects are paused before the file for
// this state is loaded. AI cars get no opening effect.
void Car::OpenNosEffect(int state) {
  if (m_bIsAI || m_object == nullptr || (state != 1 && state != 2)) return;
  for (const std::string_view slot : kNosOpenSlots) {
    m_object->AttachSlot(slot);
    SlotEffectSet& effects = m_object->SlotEffects(slot);
    effects.PauseAllEffects();
    effects.LoadSlotEffect(state == 1 ? kNosOpenEffect : kNosOpenHeavyEffect);
    effects.SetEffectLoops(0);
    effects.RunEffect();
  }
}

void Car::CloseNosEffect(int stateLeft) {
  if (m_object == nullptr || (stateLeft != 1 && stateLeft != 2)) return;
  for (const std::string_view slot : kNosOpenSlots) {
    m_object->AttachSlot(slot);
    SlotEffectSet& effects = m_object->SlotEffects(slot);
    effects.LoadSlotEffect(stateLeft == 1 ? kNosCloseEffect : kNosCloseHeavyEffect);
    effects.SetEffectLoops(0);
    effects.RunEffect();
  }
}

// An AI burst boosts at full strength but shows the flames of state 1. m_NosState stays untouched,
// so UpdateTank takes nothing from the tank, and AiNosDecision times the burst instead.
void Car::AINos() {
  if (m_object == nullptr) return;
  m_object->SetBoost(Get_protection(m_nosAddition), 2);
  OnNosStateUpdate(1);
}

// Use is multiplied by the state, so state 2 empties the tank twice as fast as state 1. NosOver
// runs in the frame the tank reaches 0.
void Car::UpdateTank(double seconds) {
  if (m_NosState > 0) {
    m_NosValue -= m_NosComsum * seconds * m_NosState;
    if (m_NosValue <= 0) NosOver();
  } else if (m_NosValue >= m_NosMax) {
    m_NosValue = m_NosMax;
  }
  if (m_nosIncre > 0) {
    const double flow = m_nosIncreSpeed * seconds;
    // The last slice may take the queue below 0: a queue of 1 with a flow of 0.4 a frame ends at
    // -0.2 after three frames. The next AddNos makes up for it, so the total stays right. A full
    // tank drops whatever is still queued.
    m_nosIncre -= flow;
    m_NosValue += flow;
    if (m_NosValue > m_NosMax) {
      m_NosValue = m_NosMax;
      m_nosIncre = 0;
    }
  }
}

void Car::LowNosWarning() { m_game.ui.PlayAnimation("Racing_body", "n2o_linebg_3", "ani_low_warning", false); }

void Car::PlaySound(const std::string& file) { m_game.bridge.PlaySoundEffect(file, 0); }

// Goes by the entity registered as "Player" in the world, unlike IsPlayer, which goes by the race
// manager's player car.
bool Car::IsLocalCar() const {
  EntityWorld* world = World();
  PlacedEntity* self = Entity();
  return world != nullptr && self != nullptr && world->FindNamedEntity("Player") == self;
}

// --- Air and damage ---

void Car::BeginAir(bool begin) {
  const LevelInfo& info = m_game.levelinfo;
  if (!IsPlayer() || m_bIsAI || m_bAutoDrive || !m_bRaceBegin || info.m_bRaceOver) return;
  if (m_hud == nullptr) {
    m_hud = m_game.engine.Pages().FindPage("Racing_body");
    if (m_hud == nullptr) {
      m_game.Log("car BeginAir: no page Racing_body, no air label");
    } else {
      m_flyLabel = m_hud->FindChild("Fly_dur");
      m_flyTimeTxt = m_hud->FindChild("dt_fly_time");
    }
  }
  m_bFlyLabel = false;
  m_bInAir = begin;
  m_flyTenthsShown = -1;
}

void Car::UpdateAir(double seconds) {
  if (!m_bInAir) return;
  m_flyTimer += seconds;
  if (m_flyTimer > kFlyLabelSeconds && !m_bAutoDrive) {
    if (!m_bFlyLabel) {
      m_bFlyLabel = true;
      if (m_flyLabel != nullptr) {
        m_flyLabel->SetShown(true);
        m_flyLabel->PlayClip("ani_flyIn", false, true);
      }
    }
    const long long tenths = WholeTenths(m_flyTimer);
    // Frames come far more often than tenths change, so the text is rebuilt only when the tenth
    // differs from the one on screen.
    if (m_flyTimeTxt != nullptr && tenths != m_flyTenthsShown) {
      char text[32];
      std::snprintf(text, sizeof text, "%lld.%lld", tenths / 10, tenths % 10);
      m_flyTimeTxt->ShowPlainText(text);
      m_flyTenthsShown = tenths;
    }
  }
  // Wheel contact counts as a landing only after half a second in the air, so a short hop isn't
  // paid by this path.
  if (m_flyTimer > kGroundLandingSeconds && m_object->OnGround()) {
    m_bInAir = false;
    LevelInfo& info = m_game.levelinfo;
    if (!m_bIsAI && !info.m_bRaceOver && !m_bAutoDrive) {
      // Flights are summed before rounding, so nothing is lost for each flight: 1.24 s and 1.38 s
      // make 2.62 and list as 2.6, where rounding each first would give 2.5.
      m_flyTimeTotal += m_flyTimer;
      const double total = FloorTenth(m_flyTimeTotal);
      if (const auto it = info.m_achvList.find(AR_FLY_TIME); it != info.m_achvList.end()) {
        it->second = total;
      } else {
        info.m_achvList.emplace(std::string(AR_FLY_TIME), total);
      }
      AddNos(FlyNosPerSecond(info) * m_flyTimer);
      m_flyTimer = 0;
      FlyLabelOut();
    }
  }
}

void Car::FlyLabelOut() {
  if (m_flyLabel != nullptr) m_flyLabel->PlayClip("ani_flyOut", false, true);
}

// Charges a collision to the saved car's life, the race's running cost and the race's damage
// total. LAN races charge nothing. Life stops at 0, but the cost and the total take the full
// amount even when less life was left.
void Car::CalcuDamage(double amount) {
  LevelInfo& info = m_game.levelinfo;
  if (info.m_bOnline) return;
  if (!std::isfinite(amount) || amount < 0) {
    m_game.Log("car CalcuDamage: amount " + NumberText(amount) + " refused");
    return;
  }
  const double damage = m_game.vip_info.GetDamageValue(amount);
  // The limit is tested before the hit is added, so the hit that crosses it still counts in full:
  // at a cost of 78 a damage of 5 gives 83, and only the next hit is free.
  if (m_collisionCost > kMaxCollisionCost) return;
  if (CarRecord* record = m_game.record_car.GetRecordByName(m_name))
    record->life = std::max(0.0, record->life - damage);
  m_collisionCost += damage;
  info.m_damage += damage;
}

// --- The player's and the AI's updates ---

void Car::PlayerUpdate(double seconds) {
  LevelInfo& info = m_game.levelinfo;
  if (m_bInPerfectDrift) {
    // Scaled by the frame time, so the gain doesn't depend on the frame rate: at 200 km/h a
    // perfect drift queues 20 NOS per second.
    AddNos(m_object->SpeedKmh() * seconds * kDriftNosPerKmh);
    m_driftTimer += seconds;
  }
  if (info.m_bOnline) return;
  if (!m_bDamage) {
    m_collisionTimer += seconds;
    if (m_collisionTimer > kCollisionCoolDown) {
      m_collisionTimer = 0;
      m_bDamage = true;
    }
  }
  UpdateAir(seconds);
  if (m_bRaceBegin) {
    // Event_OnCollision sets this clock back to 0, so it measures driving without contact. After
    // paying it starts over, so a clean race earns the achievement again about every 20 s.
    m_safeTimer += seconds;
    if (m_safeTimer > kSafeDriveSeconds) {
      m_safeTimer = 0;
      info.AddAchv(AR_SAFE_DRIVE);
    }
  }
  m_crashTimer += seconds;
  if (m_crashTimer > kCrashWindow) {
    m_crashTimer = 0;
    m_crashCount = 0;
  }
  const double speed = m_object->SpeedKmh();
  // Bands are 10 km/h wide and rounded up: 0 is band 0, 95 is band 10 and 100 is band 10 too.
  // Clamping first keeps the cast in range. The steering is retuned only when the band changes,
  // not every frame.
  m_speedLv = static_cast<int>(std::ceil(std::clamp(speed, 0.0, kMaxBandSpeed) / 10));
  if (m_speedLv != m_oldSpeedLv) ParamUpdate();
  m_oldSpeedLv = m_speedLv;
  if (m_bRaceBegin && !info.m_bRaceOver && m_game.record_racer.m_tutorial_beginner && speed > info.m_topSpeed) {
    info.m_topSpeed = speed;
  }
  RankVoices();
  m_safeTimer2 += seconds;
  if (m_safeTimer2 > m_safeInterval2) {
    m_safeTimer2 = 0;
    m_game.block_car_mgr.AddSafeLevel(2);
  }
}

// A larger rank number is a worse place, so a rise means the car was overtaken. m_lastRank is 0
// until the first reading, which keeps the grid position from setting off a voice.
void Car::RankVoices() {
  if (m_bAutoDrive) return;
  const int rank = GetRanking();
  if (m_lastRank != 0 && rank > m_lastRank) {
    m_game.ui_sound.PlayVoice("voice_bepassed");
  } else if (m_lastRank != 0 && rank < m_lastRank) {
    m_game.ui_sound.PlayVoice("voice_pass");
  }
  m_lastRank = rank;
}

void Car::AiUpdate(double seconds) {
  if (!m_bRaceBegin) return;
  if (m_bCheating) {
    // The start boost ends once: the body gets its own tuned power back.
    m_cheatingTimer += seconds;
    if (m_cheatingTimer > m_cheatingDur) {
      m_bCheating = false;
      if (const std::optional<double> power = m_tuned[kPower]) m_object->SetTuning(kPower, *power);
    }
  }
  // Pacing runs about once a second, so the one-unit steps in PaceToScore and CatchUp are steps
  // per second. The NOS decision runs every frame because it keeps its own clock.
  m_aiTimer += seconds;
  if (m_aiTimer > 1) {
    m_aiTimer = 0;
    AiPacing();
  }
  AiNosDecision(seconds);
}

// Chooses between two ways of pacing. An event rival with a recorded score who isn't marked bRob
// drives to that score; any other AI car follows the player. The choice is read on the first call
// and m_paceRead is set even when no score is found, so such a rival keeps to CatchUp for the
// whole race.
void Car::AiPacing() {
  LevelInfo& info = m_game.levelinfo;
  if (!m_paceRead) {
    // Read once per race: the rival's recorded score, the level's base rating.
    m_paceRead = true;
    if (info.m_bEventGame) {
      const Value robbed = m_game.events_manager.GetRivalData(info.m_index, m_posId, "bRob");
      const bool isRobbed =
          std::holds_alternative<bool>(robbed) ? std::get<bool>(robbed) : ValueNumber(robbed).value_or(0) != 0;
      if (!isRobbed) m_rivalScore = ValueNumber(m_game.events_manager.GetRivalData(info.m_index, m_posId, "score"));
    } else if (const LevelRow* row = info.GetCurLevel()) {
      m_baseRate = m_game.property_car.GetAICarRate(row->m_basePoint[0], row->m_basePoint[1]);
    }
  }
  if (m_rivalScore) {
    PaceToScore(*m_rivalScore);
  } else {
    CatchUp();
  }
}

// Compares the speed needed for the score with the car's own, in metres per second, and moves the
// speed and acceleration levels one step towards it. UpdateProperty then retunes the body from the
// new levels and draws new random spreads. Here m_aiDnmLv holds a speed difference, not the
// bounded level of CatchUp.
void Car::PaceToScore(double scoreMs) {
  const LevelRow* row = m_game.levelinfo.GetCurLevel();
  const int laps = row != nullptr ? row->m_maxRound : m_game.levelinfo.m_Round;
  const double own = m_object->SpeedKmh() / kKmhPerMs;
  m_aiDnmLv = m_object->PaceForScore(scoreMs, laps) - own;
  const int step = m_aiDnmLv > 0 ? 1 : -1;
  m_acclLv += step;
  m_speedLv += step;
  UpdateProperty();
}

void Car::CatchUp() {
  const LevelInfo& info = m_game.levelinfo;
  const Car* player = info.m_player;
  if (player == nullptr || player->m_object == nullptr || player == this) return;
  const double gap = m_object->TrackGap(*player->m_object);
  // The gap becomes steps, capped at 6 and negative when the player is ahead. A gap of 120 m is
  // 2.4 steps, or the full 6 in a head-to-head race with its 20 m steps, so an AI car that far
  // behind has -2.4 or -6.
  double steps = std::min(gap / (info.m_Mode == MODE_PK ? kPkStepMetres : kStepMetres), kMaxSteps);
  if (player->m_object->LiveRank() < m_object->LiveRank()) steps = -steps;
  double wanted = m_aiDif;
  // Outside events, a player's car rated above the level's base lowers the lead the AI aims for by
  // a quarter step per point: 8 points above take off 2 steps.
  if (!info.m_bEventGame && player->m_carRate > m_baseRate) wanted = m_aiDif - (player->m_carRate - m_baseRate) / 4;
  // Below the wanted lead the level goes up by one, above it down by one, within -6 to 6. A
  // positive level only raises the chance of NOS in AiNosDecision; a negative one also lowers the
  // top wheel spin.
  if (steps < wanted) {
    m_aiDnmLv += 1;
  } else if (steps > wanted) {
    m_aiDnmLv -= 1;
  } else {
    m_aiDnmLv = 0;
  }
  m_aiDnmLv = std::clamp(m_aiDnmLv, -kMaxCatchUpLevel, kMaxCatchUpLevel);
  // A leading AI eases off: a lower top wheel spin per level below 0.
  const double cut = std::min(m_aiDnmLv, 0.0);
  // The cut is always taken from the kept spin, so cuts don't pile up: level -2 gives the tuned
  // spin minus 6, and level 0 or higher restores it in full. SetTuning leaves the kept value
  // alone.
  if (cut != m_wheelCutLevel) {
    if (const std::optional<double> spin = m_tuned[kWheelMaxAngular]) {
      m_object->SetTuning(kWheelMaxAngular, *spin + kWheelCutPerLevel * cut);
    }
    m_wheelCutLevel = cut;
  }
}

// Draws for a burst at the race start and then every 3 s while none runs. The first chance is 30
// %; later it is 10 % per level above 0, so 40 % at level 4, or else 6 %. A burst lasts 4 s times
// 0.6 to 1.5, so 2.4 to 6 s.
void Car::AiNosDecision(double seconds) {
  Util& util = m_game.util;
  if (!m_bAiNosInUse) {
    if (m_aiNosTimer == 0 || m_aiNosTimer > kAiNosInterval) {
      const double draw = util.RandomFloat(0, 1);
      double chance = kAiNosOtherChance;
      if (m_aiNosTimer == 0) {
        chance = kAiNosFirstChance;
      } else if (m_aiDnmLv > 0) {
        chance = kAiNosChancePerLevel * m_aiDnmLv;
      }
      if (draw < chance) {
        AINos();
        m_bAiNosInUse = true;
        m_aiNosDur = kAiNosBurst * util.RandomFloat(kAiNosBurstMin, kAiNosBurstMax);
      }
      m_aiNosTimer = 0;
    }
  } else if (m_aiNosTimer > m_aiNosDur) {
    m_aiNosTimer = 0;
    m_bAiNosInUse = false;
    NosOver();
  }
  // Added after the resets above, so the timer is already past 0 in the next frame. That keeps the
  // value 0, and with it the first-draw chance, for the start of the race.
  m_aiNosTimer += seconds;
}

// --- Laps and finish ---

int Car::GetCheckPoint1() {
  LevelInfo& info = m_game.levelinfo;
  if (m_Checkpoint1 && m_Checkpoint2 && m_Checkpoint3) {
    ++m_Round;
    if (IsPlayer() && m_Round > 1) {
      if (!info.m_bOnline) {
        if (m_collisionCount_round == 0) info.AddAchv(AR_PERFECT_ROUND);
        m_collisionCount_round = 0;
        // The last crossing isn't a split. Three laps with each point passed once give 3 x 3 - 1 =
        // 8 splits, as many as TimePoint has fields.
        if (m_Round <= info.m_Round) SplitPoint();
        if (!m_bFinish) {
          // The lap is the race clock minus the laps already summed: 121.5 s on the clock after a
          // total of 62 gives 59.5. A best lap of 0 means none is stored yet, so the first lap
          // always becomes the best.
          const double total = Get_protection(info.m_timeLapTotal);
          const double lap = info.GetRaceTimer() - total;
          info.m_timeLapTotal = Set_protection(total + lap);
          const double best = Get_protection(info.m_timeLap);
          if (lap < best || best == 0) info.m_timeLap = Set_protection(lap);
        }
      }
    } else if (m_Round > info.m_Round && !info.m_bRaceOver && info.m_Mode != MODE_TAOTAI && !m_bFinish) {
      FinishTime();
    }
  }
  m_Checkpoint1 = true;
  m_Checkpoint2 = false;
  m_Checkpoint3 = false;
  return m_Round;
}

int Car::GetCheckPoint2() {
  m_Checkpoint2 = true;
  // Driving forward, checkpoint 2 cancels checkpoint 3, so 3 has to be passed after 2 for the lap
  // to count. Driving the other way, GetCheckPoint3 cancels 2 in the same manner and the order is
  // reversed.
  if (Forward()) m_Checkpoint3 = false;
  SplitPoint();
  return m_Round;
}

int Car::GetCheckPoint3() {
  m_Checkpoint3 = true;
  if (!Forward()) m_Checkpoint2 = false;
  SplitPoint();
  return m_Round;
}

// Asks the director first, then the bound level, and takes forward when there is neither. The cast
// is checked because the named entity may carry a script without a direction.
bool Car::Forward() const {
  // The race director registered as "ent_level" (the level or a line level).
  if (m_entitySys != nullptr) {
    if (PlacedEntity* entity = m_entitySys->FindNamedEntity("ent_level")) {
      if (const auto* director = dynamic_cast<const RaceDirection*>(m_entitySys->ScriptOf(*entity))) {
        return director->GetDirection() == 0;
      }
    }
  }
  const Level* level = m_game.levelinfo.m_levelManager;
  return level == nullptr || level->GetDirection() == 0;
}

void Car::SplitPoint() {
  LevelInfo& info = m_game.levelinfo;
  // The split times are the player's.
  if (!IsPlayer() || info.m_Mode != MODE_TIMING || !m_game.record_racer.m_tutorial_beginner || info.m_bRaceOver) {
    return;
  }
  // Splits count from 1, so split n is compared with element n - 1 of the saved record. Without a
  // field or a saved record the display gets 0 as the record.
  ++m_checkNum;
  const double now = info.GetRaceTimer();
  double record = 0;
  // Beyond the level record's splits a split is shown without a record and not kept.
  if (double* field = info.TimePoint(m_checkNum)) {
    *field = now;
    if (const LevelRecord* saved = info.GetRecord())
      record = saved->time_point[static_cast<std::size_t>(m_checkNum - 1)];
  }
  if (RaceHudOps* hud = m_game.ui.GetOps<RaceHudOps>("Racing_body", "OpenCheckPointTime")) {
    hud->OpenCheckPointTime(now, record);
  }
}

// Repeated calls do nothing. ReRanking runs while m_bFinish is still false, because from then on
// GetRanking returns the stored rank instead of the live one. The player and LAN cars are handed
// to the autopilot, and m_bAutoDrive then keeps them from damage, rank voices and flight rewards.
void Car::FinishTime() {
  if (m_bFinish) return;
  LevelInfo& info = m_game.levelinfo;
  if (Level* level = info.m_levelManager) level->ReRanking();
  if (m_object != nullptr && (info.m_bOnline || !m_bIsAI)) {
    m_object->SetAutoPilot(true);
    if (info.m_Mode == MODE_TAOTAI) m_object->SetTuning(kWheelMaxAngular, kFinishedWheelMaxAngular);
    m_bAutoDrive = true;
  }
  m_bFinish = true;
}

// Puts the car out of an elimination race, with the level's current m_carCount as its rank. An AI
// car outside a LAN race also loses its contacts and its place in the "AI" group.
void Car::Taotai() {
  const Level* level = m_game.levelinfo.m_levelManager;
  m_bTaotai = true;
  m_TaotaiRank = level != nullptr ? level->m_carCount : 0;
  FinishTime();
  EntityWorld* world = World();
  PlacedEntity* self = Entity();
  if (m_bIsAI && !m_game.levelinfo.m_bOnline && world != nullptr && self != nullptr) {
    world->StopContacts(*self);
    world->RemoveFromGroup(world->UnitGroupNamed("AI"), *self);
  }
}

// Sets a value on the body and keeps it as the one to return to. Drifts, the start boost and the
// catch-up cut call SetTuning directly so that this copy survives them. The body must be bound and
// the id must be below kCount; neither is tested here.
void Car::Tune(int id, double value) {
  m_object->SetTuning(id, value);
  m_tuned[static_cast<std::size_t>(id)] = value;
}

// Empty both for an id outside the table and for a property that was never tuned, such as the top
// wheel spin of a car with an unusable wheel radius.
std::optional<double> Car::Tuned(int id) const {
  if (id < 0 || id >= carproperty::kCount) return std::nullopt;
  return m_tuned[static_cast<std::size_t>(id)];
}

std::optional<double> Car::Tuned(std::string_view key) const {
  const std::optional<int> id = carproperty::IdOf(key);
  return id ? Tuned(*id) : std::nullopt;
}

const CarRow* Car::NamedRow(std::string_view caller) const {
  const CarRow* row = FindCarRow(m_name);
  if (row == nullptr) m_game.Log("car " + std::string(caller) + ": no car row " + m_name);
  return row;
}

// Turns the top speed in km/h into wheel spin in radians per second. Level 1 adds nothing, so 216
// km/h on a wheel of radius 0.3 gives 216 / 0.3 / 3.6 = 200. The negated comparison also catches a
// NaN radius, which would pass a plain test for 0 or less.
std::optional<double> Car::WheelMaxAngular(const CarRow& row, int speedLevel) const {
  const double radius = m_object->WheelRadius();
  if (!(radius > 0) || !std::isfinite(radius)) {
    m_game.Log("car " + m_name + ": wheel radius " + NumberText(radius) + ", top wheel spin not set");
    return std::nullopt;
  }
  return (row.TOP_SPEED + row.top_speed_incre * (speedLevel - 1)) / radius / kKmhPerMs;
}

// Sets up a car from a saved or seat record. carType 0 is what lets Event_OnCollision act on it.
// The body is held still until RaceBegin(true), and the car joins the level's list only after it
// is tuned and rated.
void Car::LoadProperty(std::string_view name, const CarRecord& record) {
  m_name = std::string(name);
  carType = 0;
  const CarRow* row = NamedRow("LoadProperty");
  if (row == nullptr || m_object == nullptr) return;
  m_audio = std::string(row->m_audio);
  m_object->SetEngineLoop(m_audio);
  InitColor(name, record);
  RaceBegin(false);
  InitCarParam(name, record);
  HideSlots(true);
  NightLights(m_game.levelinfo.m_City);
  AddToLevel();
  m_playerName = "player";
}

// Starts from the row's values and adds one step for each upgrade level above 1, so control level
// 3 adds two steps. The acceleration level raises both the gas increment and the power. An
// unusable wheel radius skips only the top spin, and the body keeps the one it had.
void Car::InitCarParam(std::string_view name, const CarRecord& record) {
  const CarRow* row = FindCarRow(name);
  if (row == nullptr || m_object == nullptr) {
    m_game.Log("car InitCarParam: no car row " + std::string(name));
    return;
  }
  for (int id = 0; id < carproperty::kCount; ++id) {
    double value = row->tuning[static_cast<std::size_t>(id)];
    if (id == kWheelMaxAngular) {
      const std::optional<double> spin = WheelMaxAngular(*row, record.speed);
      if (!spin) continue;
      value = *spin;
    } else if (id == kControlFactor) {
      value += row->control_factor_incre * (record.ctrl - 1);
    } else if (id == kGasIncrement) {
      value += row->gas_increment_incre * (record.accl - 1);
    } else if (id == kPower) {
      value += row->power_incre * (record.accl - 1);
    }
    Tune(id, value);
  }
  // Rated as it is tuned: a LAN member's car by its seat record.
  m_carRate = m_game.property_car.GetCarRate(m_typeNum, record);
  m_nosAddition = Set_protection(NosStrength(*row, record.nos));
  SetReflection();
  m_object->SetTiltScale(row->AcclScaler * m_game.config.GetNumber(Config::ACCL_SCALER));
}

// An event rival brings its own four levels, name and rating; any other AI car uses m_aiLv for all
// four. The slot and the levels must be stored before UpdateProperty, which reads them for the
// tuning and the start boost.
void Car::LoadAIProperty(std::string_view name, int slot) {
  m_name = std::string(name);
  const CarRow* row = NamedRow("LoadAIProperty");
  if (row == nullptr || m_object == nullptr) return;
  m_audio = std::string(row->m_audio);
  m_object->SetEngineLoop(m_audio);
  InitRandomColor(name);
  RaceBegin(false);
  m_posId = slot;

  LevelInfo& info = m_game.levelinfo;
  int speed = m_aiLv;
  int accl = m_aiLv;
  int ctrl = m_aiLv;
  int nos = m_aiLv;
  const EventRival* rival = info.m_bEventGame ? m_game.events_manager.GetPlayerInEvent(info.m_index, slot) : nullptr;
  if (rival != nullptr) {
    m_playerName = ValueText(m_game.events_manager.GetRivalData(info.m_index, slot, "user_name"));
    speed = rival->record.speed;
    nos = rival->record.nos;
    ctrl = rival->record.ctrl;
    accl = rival->record.accl;
    m_carRate = m_game.property_car.GetCarRate(m_typeNum, rival->record);
  } else {
    if (info.m_bEventGame) m_game.Log("car LoadAIProperty: no rival " + std::to_string(slot) + ", rated by AI level");
    m_playerName = GetPlayerName(m_typeNum, m_aiLv);
    m_carRate = m_game.property_car.GetAICarRate(m_typeNum, m_aiLv);
  }
  m_speedLv = speed;
  m_ctrlLv = ctrl;
  m_acclLv = accl;
  m_nosLv = nos;
  UpdateProperty();
  carType = 1;
  SetReflection();
  HideSlots(false);
  const std::optional<LevelField> city = info.GetCurLevelData("m_city");
  const std::string* cityKey = city ? std::get_if<std::string>(&*city) : nullptr;
  NightLights(cityKey != nullptr ? std::string_view(*cityKey) : std::string_view{});
  AddToLevel();
}

// Retunes an AI car from its current levels. Top spin varies by 0.98 to 1.05 and power by 1 to
// 1.05, drawn anew on each call, so equal cars don't drive alike.
void Car::UpdateProperty() {
  const CarRow* row = NamedRow("UpdateProperty");
  if (row == nullptr || m_object == nullptr) return;
  const std::pair<int, double> aiValues[] = {
      {kAngDampening, row->AI_CHASSIS_BODY_ANG_VEL_DAMPENING},
      {kTireSlip, row->AI_TIRE_SLIP},
      {kTurnMax, row->AI_TURN_MAX},
      {kControlFactor, row->AI_CONTROL_FACTOR},
      {kLinDampening, row->AI_CHASSIS_BODY_LIN_VEL_DAMPENING},
      {kGasIncrement, row->AI_GAS_INCREMENT},
  };
  Util& util = m_game.util;
  for (int id = 0; id < carproperty::kCount; ++id) {
    double value = row->tuning[static_cast<std::size_t>(id)];
    if (id == kWheelMaxAngular) {
      const double spread = util.RandomFloat(kWheelSpreadMin, kWheelSpreadMax);
      const std::optional<double> spin = WheelMaxAngular(*row, m_speedLv);
      if (!spin) continue;
      value = *spin * spread;
    } else if (id == kPower) {
      value = (value + row->power_incre * (m_acclLv - 1)) * util.RandomFloat(kPowerSpreadMin, kPowerSpreadMax);
    }
    // The AI values replace the row's own last. Gas increment is among them, so for AI cars the
    // acceleration level works through power alone.
    for (const auto& [aiId, aiValue] : aiValues) {
      if (aiId == id) value = aiValue;
    }
    Tune(id, value);
  }
  // The start boost: the front of the grid gets away hardest, until it ends in Update.
  if (const std::optional<double> power = m_tuned[kPower]) {
    // Slot 1 starts with 1.5 times its power and slot 6 with exactly its own. The boost goes only
    // to the body, so m_tuned keeps the plain power that AiUpdate restores.
    m_object->SetTuning(kPower, *power * ((6.0 - m_posId) / 10 + 1));
  }
  m_nosAddition = Set_protection(NosStrength(*row, m_nosLv > 0 ? m_nosLv : 1));
}

void Car::InitColor(std::string_view name, const CarRecord& record) {
  const bool lowVisual = m_game.config.GetNumber(Config::VISUAL_LEVEL) == 1;
  Paint(name, record.color, lowVisual ? 0 : 1, lowVisual ? 3 : 4);
}

// Draws from the colours and decals together, so each slot has the same chance. Slots count from
// 1, and a car without paint is left as it is.
void Car::InitRandomColor(std::string_view name) {
  const int colors = m_game.property_car.GetCarColorCount(name);
  const int total = colors + m_game.property_car.GetPaintingCount(name);
  if (total < 1) {
    m_game.Log("car InitRandomColor: car " + std::string(name) + " has no paint");
    return;
  }
  Paint(name, m_game.util.RandomInt(1, total), 1, 4);
}

// With 6 colours, slots 1 to 6 are colours and 7 is the first decal. The body variant is switched
// before the paint is looked up, so it changes even when the slot has no paint.
void Car::Paint(std::string_view name, int slot, int colourVariant, int decalVariant) {
  // The colour slots come first; a slot past them is a decal.
  const bool decal = slot > m_game.property_car.GetCarColorCount(name);
  m_object->ShowBodyVariant(decal ? decalVariant : colourVariant);
  const std::optional<CarPaint> paint = m_game.property_car.GetPaintOfSlot(name, slot);
  if (!paint) return;
  if (paint->decal) {
    m_object->SetDecal(paint->image);
    return;
  }
  for (std::size_t layer = 0; layer < 3; ++layer) {
    const std::array<double, 3>& rgb = paint->layers[layer];
    m_object->SetBodyColor(static_cast<int>(layer), rgb[0], rgb[1], rgb[2]);
  }
}

void Car::ParamUpdate() {
  const CarRow* row = NamedRow("ParamUpdate");
  if (row == nullptr || m_object == nullptr) return;
  const int band = std::min(m_speedLv, kSteeringBands);
  const double max = row->tuning[static_cast<std::size_t>(kTurnMax)];
  const CarRecord* record = m_game.record_car.GetRecordByName(m_name);
  const int ctrl = record != nullptr ? record->ctrl : 1;
  const double min = m_bAutoDrive ? kAutoDriveTurnMin : row->turn_max_min + row->turn_max_min_incre * (ctrl - 1);
  Tune(kTurnMax, std::max(min, max - (max - min) / kSteeringBands * band));
}

// With bServer false, Update does no more than run the finish time, and AddNos ignores what it is
// given.
void Car::SetOnlineState(bool bAI, bool bOnline, bool bServer) {
  m_bIsAI = bAI;
  m_bOnline = bOnline;
  m_bServer = bServer;
}

// Without `wind`, as for AI cars, the wind slot is left as it is.
void Car::HideSlots(bool wind) {
  for (const std::string_view slot : kHiddenSlots) {
    if (wind || slot != "wind") m_object->DetachSlot(slot);
  }
}

void Car::NightLights(std::string_view city) {
  const bool night = std::find(kNightCities.begin(), kNightCities.end(), city) != kNightCities.end();
  for (const std::string_view slot : {std::string_view("night_1"), std::string_view("night_2")}) {
    if (night) {
      m_object->AttachSlot(slot);
    } else {
      m_object->DetachSlot(slot);
    }
  }
}

void Car::SetReflection() {
  m_object->SetReflection(m_game.levelinfo.m_reflectMap, m_game.levelinfo.m_reflectMapResolution);
}

void Car::AddToLevel() {
  if (Level* level = m_game.levelinfo.m_levelManager) {
    level->AddCar(*this);
  } else {
    m_game.Log("car " + m_name + ": no level running, not in the race's car list");
  }
}

// The flag also gates the finish time, the safe-driving clock and the whole AI update, so it is
// set even when there is no body to start or stop.
void Car::RaceBegin(bool begin) {
  m_bRaceBegin = begin;
  if (m_object == nullptr) return;
  if (begin) {
    m_object->StartDriving();
  } else {
    m_object->StopDriving();
  }
}

// Without a body this is the last position read. The reference points to a member that the next
// call overwrites.
const Vector3& Car::GetPos() {
  if (m_object != nullptr) m_pos = m_object->ReadPosition();
  return m_pos;
}

// Compares entity ids, not car objects; without a player car or a body the answer is false.
bool Car::IsPlayer() const {
  const Car* player = m_game.levelinfo.m_player;
  if (player == nullptr || player->m_object == nullptr || m_object == nullptr) return false;
  return player->m_object->Entity().EntityId() == m_object->Entity().EntityId();
}

// The rank freezes at the finish, so cars that pass the finished one later don't change it.
int Car::GetRanking() {
  if (!m_bFinish && m_object != nullptr) m_ranking = m_object->LiveRank();
  return m_ranking;
}

// Draws numbers until one is new to the race's shared list, up to 1000 times, then takes the first
// free one in order. Range 1 to 12 holds only 12 names, and a neighbouring car type may have used
// some of them. When all are given, the first is repeated, so the caller always gets a name.
std::string Car::GetPlayerName(int carIndex, int /*level*/) {
  const NameRange range = PlayerNameLibrary(carIndex);
  std::set<std::string, std::less<>>& given = m_game.levelinfo.m_playerNameList;
  for (int draw = 0; draw < kMaxNameDraws; ++draw) {
    std::string key = NameKey(m_game.util.RandomInt(range.begin, range.ending));
    if (given.insert(key).second) return key;
  }
  for (int n = range.begin; n <= range.ending; ++n) {
    std::string key = NameKey(n);
    if (given.insert(key).second) return key;
  }
  m_game.Log("car GetPlayerName: every driver name of car " + std::to_string(carIndex) + " is given, one repeats");
  return NameKey(range.begin);
}

}  // namespace racecore
