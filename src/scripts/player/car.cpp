#include "scripts/player/car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "entity/level.h"
#include "scripts/game.h"

namespace racecore {

namespace {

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

// Draws of a free driver name before the first free number is taken instead.
constexpr int kMaxNameDraws = 1000;

constexpr std::array<NameRange, 10> kNameLibrary{
    {{1, 12}, {10, 21}, {19, 30}, {27, 39}, {36, 48}, {45, 57}, {54, 66}, {63, 75}, {72, 84}, {50, 93}}};
constexpr NameRange kLaterCarsNames{50, 100};

constexpr std::array<std::string_view, 15> kHiddenSlots{
    "NOS1",   "NOS2",   "NOS3",        "NOS4",        "NOS10", "NOS20",      "NOS30",     "NOS40",
    "dust_l", "dust_r", "taillight_l", "taillight_r", "wind",  "nos_open_1", "nos_open_2"};

constexpr std::array<std::string_view, 3> kNightCities{"tokyo", "chengdu", "bali"};

std::string NameKey(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string("playername") + digits;
}

// The NOS strength of a level; levels below 1 take level 1's, above 5 level 5's.
double NosStrength(const CarRow& row, int level) { return *At1(row.nos, std::clamp(level, 1, 5)); }

}  // namespace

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
  if (const Level* level = m_game.levelinfo.m_levelManager) m_collisionCost = level->m_levelCost;
  m_safeTimer = 0;
  return 1;
}

int Car::Update(double seconds) {
  if (m_object == nullptr) return 0;
  if (m_bRaceBegin && !m_bFinish) m_finishTime += seconds;
  if (!m_bServer) return 1;
  if (!m_object->IsPlayerKind() && m_bIsAI && m_bRaceBegin && m_bCheating) {
    // The start boost ends once: the body gets its own tuned power back.
    m_cheatingTimer += seconds;
    if (m_cheatingTimer > m_cheatingDur) {
      m_bCheating = false;
      if (const std::optional<double> power = m_tuned[kPower]) m_object->SetTuning(kPower, *power);
    }
  }
  return 1;
}

// Collisions, near misses, drift and NOS come with the car's driving; until
// then every event is taken and changes nothing.
int Car::Event_OnCollision(const Value& /*other*/, const Value& /*speedChange*/) { return 1; }
int Car::Event_OnCloseCar(const Value& /*self*/, const Value& /*other*/) { return 1; }
int Car::Event_OnDrift(const Value& /*state*/, const Value& /*direction*/) { return 1; }
int Car::Event_OnNosControl(const Value& /*state*/, const Value& /*left*/) { return 1; }
int Car::Event_UpdateNos(const Value& /*tank*/, const Value& /*state*/) { return 1; }
int Car::Event_OnImpact(const Value& /*a*/, const Value& /*b*/) { return 1; }

void Car::Tune(int id, double value) {
  m_object->SetTuning(id, value);
  m_tuned[static_cast<std::size_t>(id)] = value;
}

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

std::optional<double> Car::WheelMaxAngular(const CarRow& row, int speedLevel) const {
  const double radius = m_object->WheelRadius();
  if (!(radius > 0) || !std::isfinite(radius)) {
    m_game.Log("car " + m_name + ": wheel radius " + NumberText(radius) + ", top wheel spin not set");
    return std::nullopt;
  }
  return (row.TOP_SPEED + row.top_speed_incre * (speedLevel - 1)) / radius / kKmhPerMs;
}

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
    for (const auto& [aiId, aiValue] : aiValues) {
      if (aiId == id) value = aiValue;
    }
    Tune(id, value);
  }
  // The start boost: the front of the grid gets away hardest, until it ends in Update.
  if (const std::optional<double> power = m_tuned[kPower]) {
    m_object->SetTuning(kPower, *power * ((6.0 - m_posId) / 10 + 1));
  }
  m_nosAddition = Set_protection(NosStrength(*row, m_nosLv > 0 ? m_nosLv : 1));
}

void Car::InitColor(std::string_view name, const CarRecord& record) {
  const int paint = record.color;
  const int colors = m_game.property_car.GetCarColorCount(name);
  const bool lowVisual = m_game.config.GetNumber(Config::VISUAL_LEVEL) == 1;
  if (paint <= colors) {
    m_object->ShowBodyVariant(lowVisual ? 0 : 1);
    PaintColor(name, paint);
  } else {
    m_object->ShowBodyVariant(lowVisual ? 3 : 4);
    PaintDecal(name, paint - colors);
  }
}

void Car::InitRandomColor(std::string_view name) {
  const int colors = m_game.property_car.GetCarColorCount(name);
  const int total = colors + m_game.property_car.GetPaintingCount(name);
  if (total < 1) {
    m_game.Log("car InitRandomColor: car " + std::string(name) + " has no paint");
    return;
  }
  const int n = m_game.util.RandomInt(1, total);
  if (n <= colors) {
    m_object->ShowBodyVariant(1);
    PaintColor(name, n);
  } else {
    m_object->ShowBodyVariant(4);
    PaintDecal(name, n - colors);
  }
}

void Car::PaintColor(std::string_view name, int number) {
  const CarColorEntry* entry = m_game.property_car.GetCarColorData(name, number);
  if (entry == nullptr) return;
  for (int slot = 0; slot < 3; ++slot) {
    const std::size_t first = static_cast<std::size_t>(slot) * 3;
    m_object->SetBodyColor(slot, entry->rgb[first] / 255, entry->rgb[first + 1] / 255, entry->rgb[first + 2] / 255);
  }
}

void Car::PaintDecal(std::string_view name, int number) {
  if (const std::optional<std::string_view> image = m_game.property_car.GetPaintingImg(name, number)) {
    m_object->SetDecal(*image);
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

void Car::SetOnlineState(bool bAI, bool bOnline, bool bServer) {
  m_bIsAI = bAI;
  m_bOnline = bOnline;
  m_bServer = bServer;
}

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

void Car::RaceBegin(bool begin) {
  m_bRaceBegin = begin;
  if (m_object == nullptr) return;
  if (begin) {
    m_object->StartDriving();
  } else {
    m_object->StopDriving();
  }
}

const Vector3& Car::GetPos() {
  if (m_object != nullptr) m_pos = m_object->ReadPosition();
  return m_pos;
}

bool Car::IsPlayer() const {
  const Car* player = m_game.levelinfo.m_player;
  if (player == nullptr || player->m_object == nullptr || m_object == nullptr) return false;
  return player->m_object->Entity().EntityId() == m_object->Entity().EntityId();
}

int Car::GetRanking() {
  if (!m_bFinish && m_object != nullptr) m_ranking = m_object->LiveRank();
  return m_ranking;
}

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
