/*
 * Builds the cars of a race at their start points and answers each one's entity id, or nothing
 * when no car could be made. CreatePlayer, CreateAI and CreateOnlinePlayer each choose a catalogue
 * row and its properties their own way, then share MakeCar for the body and Place for the track
 * position. A car's properties are loaded before it is placed and its contacts are enabled. For a
 * LAN race InitOnlinePlayer must run first: it fills m_online_player and zeroes m_seatsTaken,
 * which CreateOnlinePlayer then counts up from call to call.
 */
#include "scripts/carinfo.h"

#include <cmath>
#include <string>

#include "entity/startpoint.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

namespace {

constexpr std::string_view kTrackPath = "Railway_path";

// The chase camera behind the player's car: offset and stiffness 12/11.
constexpr double kChaseX = 0;
constexpr double kChaseY = 0.8;
constexpr double kChaseZ = -4.5;
// Written with decimals because 12 / 11 in whole numbers would be 1 instead of about 1.09.
constexpr double kChaseStiffness = 12.0 / 11.0;
constexpr double kLookHeight = 0.009;

// A player car rated more than this above slot 1's or 2's AI car, in whole
// tenths of a rating point, races a stronger AI car.
constexpr long kDynamicAIGapTenths = 60;
// Slot 1 is always considered for a stronger car, slot 2 only in about half of the draws.
constexpr double kSlot2DynamicChance = 0.5;

// A seat number as the factory keeps it: a whole number from lo to hi.
double KeptSeatValue(double value, int lo, int hi) { return ClampToInt(value, lo, hi); }

}  // namespace

// A seat is passed only for network cars and is set before the model and the script are loaded. A
// missing model is logged and the car still goes on; without a Car behaviour the answer is null
// and the callers give up.
Car* CarInfo::MakeCar(VehicleKind kind, const CarRow& row, std::optional<int> seat) {
  VehicleBody* body = m_game.engine.World().CreateVehicle(kind);
  if (body == nullptr) {
    m_game.Log("carinfo: the world made no vehicle for " + std::string(row.name));
    return nullptr;
  }
  if (seat) body->SetSeat(*seat);
  if (!body->LoadBodyFile(row.model)) m_game.Log("carinfo: no car model " + std::string(row.model));
  Car* car = dynamic_cast<Car*>(body->ReinitScript("car"));
  if (car == nullptr) m_game.Log("carinfo: no car behaviour bound to " + std::string(row.name));
  return car;
}

// Settling comes last, since it works from the position and heading given here.
void CarInfo::Place(Car& car, const StartPoint& startpoint) {
  PlacedEntity& entity = car.m_object->Entity();
  entity.SetPosition(startpoint.m_pos);
  entity.SetForward(startpoint.m_forward);
  car.m_object->FollowTrack(kTrackPath);
  car.m_object->SettleOnGround();
}

// The contact class is assigned before contacts are switched on, so the car doesn't enter them
// under another class.
void CarInfo::Enter(Car& car, std::string_view contactClass) {
  EntityWorld& world = m_game.engine.World();
  PlacedEntity& entity = car.m_object->Entity();
  world.AssignContactClass(entity, world.ContactClassNamed(contactClass));
  world.EnableContacts(entity);
  world.RegisterRaceVehicle(*car.m_object);
}

// Meant for one car per race: the camera has a single look height and levelinfo a single player.
// In a LAN race only the car of this device's own seat comes here.
void CarInfo::MakeLocalPlayer(Car& car) {
  EntityWorld& world = m_game.engine.World();
  world.NameEntity(car.m_object->Entity(), "Player");
  car.m_object->SetChaseOffset(kChaseX, kChaseY, kChaseZ, kChaseStiffness);
  world.Camera().SetLookHeight(kLookHeight);
  m_game.levelinfo.SetPlayer(&car);
}

std::optional<int> CarInfo::CreatePlayer(StartPoint& startpoint) {
  const LevelInfo& info = m_game.levelinfo;
  int index = m_game.property_car.GetCurCarIndex();
  if (info.m_Mode == MODE_TEST) {
    if (const LevelRow* level = info.GetCurLevel()) {
      // A test drive uses the level's car in place of the player's current one, so the record
      // looked up below is that car's too.
      index = level->m_testDrive;
    } else {
      m_game.Log("carinfo CreatePlayer: no level selected, the current car drives the test");
    }
  }
  const CarRow* row = m_game.property_car.Row(index);
  const CarRecord* record = m_game.record_car.GetRecord(index);
  // Both are needed: the row gives the name and model, the record goes into LoadProperty.
  if (row == nullptr || record == nullptr) {
    m_game.Log("carinfo CreatePlayer: no car " + std::to_string(index) + ", no player car");
    return std::nullopt;
  }
  Car* car = MakeCar(VehicleKind::PlayerVehicle, *row, std::nullopt);
  if (car == nullptr) return std::nullopt;
  car->m_typeNum = index;
  car->LoadProperty(row->name, *record);
  EntityWorld& world = m_game.engine.World();
  world.AddToGroup(world.UnitGroupNamed("Player"), car->m_object->Entity());
  Place(*car, startpoint);
  Enter(*car, "AI");
  MakeLocalPlayer(*car);
  return car->m_object->Entity().EntityId();
}

// The start point's m_car_id is the AI slot, counted from 1. An event game takes the car from the
// rival's data, a career level from its slot lists, where a specific car or a stronger dynamic one
// may replace it.
std::optional<int> CarInfo::CreateAI(StartPoint& startpoint) {
  const LevelInfo& info = m_game.levelinfo;
  PropertyCar& cars = m_game.property_car;
  const int id = startpoint.m_car_id;
  const LevelRow* level = info.GetCurLevel();
  if (level == nullptr) {
    m_game.Log("carinfo CreateAI: no level selected, no AI car");
    return std::nullopt;
  }

  int aiDif = 0;
  int index = 0;
  int aiLevel = 0;
  if (info.m_bEventGame) {
    aiDif = m_game.util.RandomInt(-1, 4);
    const Value carType = m_game.events_manager.GetRivalData(info.m_index, id, "car_type");
    const std::string* carName = std::get_if<std::string>(&carType);
    // A value that isn't text counts as no car name and ends in the same refusal as a name the
    // catalogue lacks.
    const std::optional<int> carIndex = carName != nullptr ? cars.GetCarIndexByName(*carName) : std::nullopt;
    if (!carIndex) {
      m_game.Log("carinfo CreateAI: rival " + std::to_string(id) + "'s car " + ValueText(carType) +
                 " is not in the catalogue, no car");
      return std::nullopt;
    }
    index = *carIndex;
    // A rival without a numeric score is rated as 0.
    const double score = ValueNumber(m_game.events_manager.GetRivalData(info.m_index, id, "car_score")).value_or(0);
    aiLevel = cars.GetAICarLvByRate(*carName, score);
  } else {
    const int* dif = At1(level->m_aiDif, id);
    if (dif == nullptr) {
      m_game.Log("carinfo CreateAI: no AI slot " + std::to_string(id) + ", no car");
      return std::nullopt;
    }
    aiDif = *dif;
    const bool china = m_game.channel.m_bIapChina;
    index = *At1(china ? level->m_aiTypeList : level->m_aiTypeList_, id);
    aiLevel = *At1(china ? level->m_aiLevel : level->m_aiLevel_, id);
    if (level->m_specificCar != 0) {
      // Replaces only the car; the level stays the one listed for the slot.
      index = level->m_specificCar;
    } else if (info.m_Mode != MODE_TEST && (id == 1 || id == 2)) {
      // For slot 1 the test stops before the random draw, so no random number is used up.
      const bool drawn = id == 1 || m_game.util.RandomFloat(0, 1) < kSlot2DynamicChance;
      const int playerIndex = cars.GetCurCarIndex();
      const double gap = cars.GetCarRate(playerIndex) - cars.GetAICarRate(index, aiLevel);
      // Compared in rounded tenths, so tiny floating-point differences don't decide. A gap of 6.04
      // rounds to 60 and keeps the listed car; 6.06 rounds to 61 and replaces it.
      if (drawn && std::lround(gap * 10) > kDynamicAIGapTenths) {
        const auto [dynamicCar, dynamicLevel] = cars.GenerateDynamicAIType(playerIndex);
        // Car and level are taken as a pair, because the level was generated for that car.
        index = dynamicCar;
        aiLevel = dynamicLevel;
      }
    }
  }

  // Checked after all the choices above, so a specific or dynamic car without a row is caught as
  // well.
  const CarRow* row = cars.Row(index);
  if (row == nullptr) {
    m_game.Log("carinfo CreateAI: no car " + std::to_string(index) + " for slot " + std::to_string(id));
    return std::nullopt;
  }
  Car* car = MakeCar(VehicleKind::RivalVehicle, *row, std::nullopt);
  if (car == nullptr) return std::nullopt;
  // Set before LoadAIProperty, whose arguments carry only the row's name and the slot.
  car->m_posId = id;
  car->m_aiDif = aiDif;
  car->m_typeNum = index;
  car->m_aiLv = aiLevel;
  car->LoadAIProperty(row->name, id);
  EntityWorld& world = m_game.engine.World();
  world.AddToGroup(world.UnitGroupNamed("AI"), car->m_object->Entity());
  Place(*car, startpoint);
  Enter(*car, "AI");
  return car->m_object->Entity().EntityId();
}

std::optional<int> CarInfo::CreateEventPlayer(StartPoint& startpoint) {
  // Slot 0 is the player's place in an event game; the other slots are rivals.
  return startpoint.m_car_id == 0 ? CreatePlayer(startpoint) : CreateAI(startpoint);
}

void CarInfo::InitOnlinePlayer() {
  const LanRoomService& rooms = m_game.bridge.Rooms();
  m_client_index = rooms.LocalSeat();
  m_bServer = rooms.IsRoomHost();
  const int told = rooms.CountRaceSeats();
  const int count = std::clamp(told, 0, kMaxSeats);
  if (count != told) {
    m_game.Log("carinfo InitOnlinePlayer: the room tells " + std::to_string(told) + " seats, kept to " +
               std::to_string(count));
  }
  // One entry per seat, empty at first. A seat without a record stays an empty entry, so the index
  // of each later seat still equals its seat number.
  m_online_player.assign(static_cast<std::size_t>(count), std::nullopt);
  m_seatsTaken = 0;
  for (int seat = 0; seat < count; ++seat) {
    SeatRecord record;
    if (!rooms.ReadSeat(seat, record)) {
      m_game.Log("carinfo InitOnlinePlayer: the room has no record of seat " + std::to_string(seat));
      continue;
    }
    // Levels index the NOS list and the paint the car's colours and decals.
    const SeatRecord arrived = record;
    record.speed = KeptSeatValue(record.speed, 1, MAX_UPGRADE_LEVLE);
    record.accl = KeptSeatValue(record.accl, 1, MAX_UPGRADE_LEVLE);
    record.nos = KeptSeatValue(record.nos, 1, MAX_UPGRADE_LEVLE);
    record.ctrl = KeptSeatValue(record.ctrl, 1, MAX_UPGRADE_LEVLE);
    // Colours and paintings share one numbering: 8 colours and 4 paintings would allow 1 to 12.
    // When both counts are 0 the upper bound is raised to 1, so the range is never empty.
    const int paints =
        m_game.property_car.GetCarColorCount(record.carname) + m_game.property_car.GetPaintingCount(record.carname);
    record.color = KeptSeatValue(record.color, 1, std::max(paints, 1));
    // Compared with the copy taken before the clamping, so a seat gets one log line however many
    // values moved.
    const bool kept = arrived.speed == record.speed && arrived.accl == record.accl && arrived.nos == record.nos &&
                      arrived.ctrl == record.ctrl && arrived.color == record.color;
    if (!kept) m_game.Log("carinfo InitOnlinePlayer: seat " + std::to_string(seat) + " values kept to their ranges");
    m_online_player[static_cast<std::size_t>(seat)] = record;
  }
}

std::optional<int> CarInfo::CreateOnlinePlayer(StartPoint& startpoint) {
  EntityWorld& world = m_game.engine.World();
  const UnitGroup players = world.UnitGroupNamed("Player");
  // Counted before any check, so a seat that fails still uses up its turn and the next start point
  // gets the next seat.
  const int seat = m_seatsTaken++;
  // At1 counts from 1 and seats from 0, hence the + 1.
  const std::optional<SeatRecord>* entry = At1(m_online_player, seat + 1);
  if (entry == nullptr || !entry->has_value()) {
    m_game.Log("carinfo CreateOnlinePlayer: no record of seat " + std::to_string(seat) + ", no car");
    return std::nullopt;
  }
  const SeatRecord& seatRecord = **entry;
  const std::optional<int> index = m_game.property_car.GetIDByName(seatRecord.carname);
  const CarRow* row = index ? m_game.property_car.Row(*index) : nullptr;
  if (row == nullptr) return std::nullopt;

  Car* car = MakeCar(VehicleKind::NetVehicle, *row, seat);
  if (car == nullptr) return std::nullopt;
  car->m_typeNum = *index;
  // LoadProperty takes a CarRecord, so the seat's values are copied into one. InitOnlinePlayer
  // already made them whole numbers in range, so the casts lose nothing.
  CarRecord record;
  record.name = std::string(row->name);
  record.speed = static_cast<int>(seatRecord.speed);
  record.accl = static_cast<int>(seatRecord.accl);
  record.nos = static_cast<int>(seatRecord.nos);
  record.ctrl = static_cast<int>(seatRecord.ctrl);
  record.color = static_cast<int>(seatRecord.color);
  car->LoadProperty(row->name, record);
  car->m_playerName = seatRecord.name;

  PlacedEntity& entity = car->m_object->Entity();
  world.AddToGroup(players, entity);
  Place(*car, startpoint);
  car->SetOnlineState(seatRecord.autodriver, true, m_bServer);
  // Does the work of Enter here because the class depends on the device: "AI" on the room host,
  // "OnlineAI" on a client.
  world.AssignContactClass(entity, world.ContactClassNamed(m_bServer ? "AI" : "OnlineAI"));
  world.EnableContacts(entity);
  // The host takes authority over the car of each seat, not just its own.
  car->m_object->SetAuthority(m_bServer);
  car->m_object->SetAutoPilot(seatRecord.autodriver);
  world.RegisterRaceVehicle(*car->m_object);
  // The one seat that belongs to this device gets the camera and becomes the level's player.
  if (seat == m_client_index) MakeLocalPlayer(*car);
  return entity.EntityId();
}

}  // namespace racecore
