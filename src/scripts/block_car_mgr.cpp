/*
 * Puts traffic on the road ahead of the race leader and recycles the cars through one pool per
 * traffic type. Update runs a clock; when it passes m_interval, CreateBlockVehicle picks a type, a
 * direction and a point, and CreateCar gives a free pool name a body or reuses the one it has. The
 * drawn position, heading, offset and direction travel in members, so they must be set before
 * CreateCar reads them. HideCar takes a car off the road but keeps its body. A pool's count must
 * equal its cars in STATE_IN_STAGE, because the spawn caps are checked against it.
 */
#include "scripts/block_car_mgr.h"

#include <algorithm>
#include <cmath>

#include "entity/level.h"
#include "host/entity_world.h"
#include "scripts/block_car_data.h"
#include "scripts/carproperty.h"
#include "scripts/exl_car_color.h"
#include "scripts/game.h"
#include "scripts/player/block_car.h"
#include "scripts/player/car.h"

namespace racecore {

namespace {

// Joined with each name once in BuildPools, so HideCar logs a finished string.
constexpr std::string_view kHideLine = "!!!!block_car_mgr:hidecar:";
constexpr std::string_view kClientLine = "client create bus ";
// The spawn point is lifted this far and dropped onto the road.
constexpr double kDropHeight = 8;
// A spawn point this close (squared metres) to the last accepted one is refused.
constexpr double kMinSpawnGap2 = 400;

}  // namespace

// The interval inputs are set before Reset, which already computes m_interval from them. Reset
// also builds pools, but with the caps left from before, so the pools are built again once the new
// caps are chosen.
void BlockCarMgr::Init() {
  m_autoTimer = 0;
  m_bAutoGenerate = true;
  // An m_Trafic of 1 gives (1 + 1) * 2 = 4, so row 4 of INTERVAL paces the LAN race.
  m_IntervalOnline = (m_game.levelinfo.m_Trafic + 1) * 2;
  m_safe_level = 0;
  Reset();
  if (!m_game.levelinfo.m_bOnline) {
    MAX_NEW_CAR = 20;
    MAX_ACTIVE_CAR = 10;
  } else if (m_game.levelinfo.m_Trafic == TRAFIC_CLEAR) {
    // With both caps at 0, TypeCapacity is 0 and no names are made, and CreateCarName stops at
    // once because 0 cars on the road already reach the cap.
    MAX_NEW_CAR = 0;
    MAX_ACTIVE_CAR = 0;
  } else if (m_game.levelinfo.m_Trafic == TRAFIC_NORMAL) {
    MAX_NEW_CAR = 6;
    MAX_ACTIVE_CAR = 3;
  } else {
    MAX_NEW_CAR = 10;
    MAX_ACTIVE_CAR = 6;
  }
  // The names the caps allow, made now so that spawning allocates nothing.
  BuildPools();
  m_tally = {};
  // Room for the prefix and a type name of up to 32 characters, so OnCreateCar can refill the line
  // without allocating.
  m_line.reserve(kClientLine.size() + 32);
}

// The block level is read before ResetInterval, which picks the offline row by it. The safe level
// and the spawning switch keep their values here; Init is what sets them back.
void BlockCarMgr::Reset() {
  m_autoTimer = 0;
  m_fistCar = nullptr;
  m_blockLevel = ReadBlockLevel();
  ResetInterval();
  BuildPools();
  for (const TypePool& pool : m_pools) m_game.Log("block_car_mgr:reset count of " + std::string(pool.type) + " 0");
}

// Discards every pool entry, with its state and body pointer, and restarts the creation order at
// 0. The name lists don't grow afterwards, so pointers to a pool or a car hold until the next
// call.
void BlockCarMgr::BuildPools() {
  m_pools.clear();
  m_made = 0;
  const std::span<const std::string_view> types = BlockVehicleTypes(m_game.levelinfo.m_City);
  const int capacity = TypeCapacity();
  m_pools.reserve(types.size());
  for (const std::string_view type : types) {
    TypePool pool;
    pool.type = type;
    pool.row = FindBlockCarRow(type);
    std::string name(type);
    for (int i = 0; i < capacity; ++i) {
      // The suffix is added to the previous name, not to the bare type, so the names run bus_1,
      // bus_1_1, bus_1_1_2. Code that looks a car up must use the full name.
      if (i > 0) name += "_" + std::to_string(i);
      PoolCar car;
      car.name = name;
      car.hideLine = std::string(kHideLine) + name;
      pool.names.push_back(std::move(car));
    }
    m_pools.push_back(std::move(pool));
  }
}

// One more than the whole-number share, because CreateCarName still lets a type through when its
// count equals that share. Seven types offline give 20 / 7 + 1 = 3; with the LAN caps of 6 and 3
// they give 6 / 7 + 1 = 1.
int BlockCarMgr::TypeCapacity() const {
  const std::size_t types = BlockVehicleTypes(m_game.levelinfo.m_City).size();
  if (types == 0) return 0;
  return std::clamp(MAX_NEW_CAR / static_cast<int>(types) + 1, 0, std::max(0, MAX_ACTIVE_CAR));
}

int BlockCarMgr::ReadBlockLevel() const {
  const std::optional<LevelField> field = m_game.levelinfo.GetCurLevelData("m_blockLevel");
  const double* number = field ? std::get_if<double>(&*field) : nullptr;
  // A field that is absent, not a number or not finite can't be rounded to a row, so it falls back
  // to row 1.
  if (number == nullptr || !std::isfinite(*number)) {
    m_game.Log("block_car_mgr: no block level, row 1 used");
    return 1;
  }
  const int rows = static_cast<int>(INTERVAL.size());
  if (*number < 1 || *number > rows || std::floor(*number) != *number) {
    // Clamped while still a double, so a huge value can't overflow the int: 2.4 gives row 2, 0
    // gives row 1 and 50 gives row 8.
    const int nearest = static_cast<int>(std::clamp(std::round(*number), 1.0, static_cast<double>(rows)));
    m_game.Log("block_car_mgr: block level " + NumberText(*number) + " has no row, row " + std::to_string(nearest) +
               " used");
    return nearest;
  }
  return static_cast<int>(*number);
}

// Offline, each safe level takes m_safe_offset seconds off the row's longest wait. Row 3 (6 to 12)
// at safe level 4 waits 12 - 4 = 8 seconds; at level 8 the result 4 is raised to the row's minimum
// of 6. An event game draws a fresh row on each call, so a change of safe level can also change
// its row.
void BlockCarMgr::ResetInterval() {
  int level = m_blockLevel;
  if (m_game.levelinfo.m_bOnline) {
    level = m_IntervalOnline;
  } else if (m_game.levelinfo.m_bEventGame) {
    level = m_game.util.RandomInt(1, 6);
  }
  level = std::clamp(level, 1, static_cast<int>(INTERVAL.size()));
  const IntervalRow& row = INTERVAL[static_cast<std::size_t>(level - 1)];
  m_interval = row.max - m_safe_offset * m_safe_level;
  // A LAN race ignores the safe level: with row 4 the wait is 3 seconds plus up to 1.
  if (m_game.levelinfo.m_bOnline) m_interval = row.min + m_game.util.RandomFloat(0, 1);
  // Also holds the wait at the row's maximum when the safe level is below zero.
  m_interval = std::clamp(m_interval, row.min, row.max);
}

void BlockCarMgr::Update(double seconds) {
  Level* level = m_game.levelinfo.GetLevelManager();
  m_fistCar = level != nullptr ? level->GetFistPlacePlayer() : nullptr;
  // The clock stands still while there is no leader, since the spawn point is measured from that
  // car.
  if (m_fistCar == nullptr) return;
  if (!m_bAutoGenerate) return;
  m_autoTimer += seconds;
  if (m_autoTimer > m_interval) {
    // Cleared before the attempt and whatever its outcome, so a refused spawn waits a full
    // interval before the next try.
    m_autoTimer = 0;
    CreateBlockVehicle();
  }
}

void BlockCarMgr::Switch(bool on) { m_bAutoGenerate = on; }

// From safe level 0 at row 1 offline, +2 shortens the wait from 120 to 118 seconds. The clock
// isn't cleared, so time already waited counts toward the new interval.
void BlockCarMgr::AddSafeLevel(int n) {
  m_safe_level += n;
  ResetInterval();
  m_safe_level = std::clamp(m_safe_level, 0, 12);
}

void BlockCarMgr::CreateBlockVehicle() {
  LevelInfo& levelinfo = m_game.levelinfo;
  if (levelinfo.m_bOnline && !m_game.bridge.Rooms().IsRoomHost()) return;
  // While m_tutorial_beginner is false, no traffic comes before tutorial step 4.
  if (!m_game.record_racer.m_tutorial_beginner && levelinfo.m_turorial_step < 4) return;
  const std::string_view type = CreateCarName();
  if (type.empty()) return;
  // Driving side and direction must be known before ResetBlockCarPos, which derives the sign of
  // the lateral offset from them.
  m_bLeftGo = levelinfo.m_City == "london" || levelinfo.m_City == "tokyo";
  m_bPositive = m_game.util.RandomFloat(0, 1) < 0.5;
  if (!ResetBlockCarPos()) return;
  m_carDir = m_fistCar->m_object->TrackHeadingAhead(m_dist);
  // Lifted only after the point was accepted, so m_lastCarPos keeps the road height and the gap
  // test compares points on the road.
  m_carPos.y += kDropHeight;
  // Oncoming traffic faces against the track heading.
  if (!m_bPositive) m_carDir = {-m_carDir.x, -m_carDir.y, -m_carDir.z};
  CreateCar(type, true);
}

std::string_view BlockCarMgr::CreateCarName() {
  if (m_pools.empty()) return {};
  const int types = static_cast<int>(m_pools.size());
  // The clamp keeps the index inside m_pools; the subtraction turns the draw from 1 into an index
  // from 0.
  auto draw = [&] { return std::clamp(m_game.util.RandomInt(1, types), 1, types) - 1; };
  int index = draw();
  if (TotalOnRoad() >= MAX_ACTIVE_CAR) return {};
  const int limit = MAX_NEW_CAR / types;
  // A full type is drawn again up to five times, which bounds the work per attempt. With seven
  // types offline the limit is 2, so a type with 3 cars out is full. If the last draw is full too,
  // this attempt yields nothing.
  for (int again = 0; again < 5 && m_pools[static_cast<std::size_t>(index)].count > limit; ++again) index = draw();
  const TypePool& pool = m_pools[static_cast<std::size_t>(index)];
  if (pool.count > limit) return {};
  return pool.type;
}

bool BlockCarMgr::ResetBlockCarPos() {
  if (m_fistCar == nullptr || m_fistCar->m_object == nullptr) return false;
  m_dist = m_game.util.RandomFloat(DIST[0], DIST[1]);
  // A LAN race spawns 400 to 600 m ahead instead of 200 to 300.
  if (m_game.levelinfo.m_bOnline) m_dist *= 2;
  m_offset = m_game.util.RandomFloat(OFFSET[0], OFFSET[1]);
  // The sign flips when both flags agree: in London a car going along the track gets a negative
  // offset and an oncoming one a positive offset; in Cairo it is the other way round.
  if (m_bPositive == m_bLeftGo) m_offset = -m_offset;
  m_carPos = m_fistCar->m_object->TrackPointAhead(m_dist, m_offset);
  if (m_lastCarPos.Distance2(m_carPos) < kMinSpawnGap2) return false;
  m_lastCarPos = m_carPos;
  return true;
}

BlockCarMgr::TypePool* BlockCarMgr::PoolOf(std::string_view type) {
  for (TypePool& pool : m_pools) {
    if (pool.type == type) return &pool;
  }
  return nullptr;
}

// Refuses an unknown type or a full pool before it changes anything. Reads the spawn point,
// heading, offset and direction from the members.
void BlockCarMgr::CreateCar(std::string_view type, bool bServer) {
  TypePool* pool = PoolOf(type);
  if (pool == nullptr || pool->row == nullptr) {
    m_game.Log("block_car_mgr CreateCar: no traffic type " + std::string(type) + " here");
    return;
  }
  // Takes the first name not on the road, so a car handed back is reused before a later name gets
  // a new body.
  const auto free = std::find_if(pool->names.begin(), pool->names.end(),
                                 [](const PoolCar& car) { return car.state != STATE_IN_STAGE; });
  if (free == pool->names.end()) {
    m_game.Log("block_car_mgr CreateCar: every name of " + std::string(type) + " is on the road");
    return;
  }
  const BlockCarRow& row = *pool->row;
  EntityWorld& world = m_game.engine.World();
  const bool online = m_game.levelinfo.m_bOnline;
  PoolCar& car = *free;
  const int before = car.state;
  if (before == STATE_NOT_EXIST || car.body == nullptr) {
    VehicleBody* body = world.CreateVehicle(online ? VehicleKind::NetVehicle : VehicleKind::TrafficVehicle);
    // State and count are still untouched here, so the name stays free for another attempt.
    if (body == nullptr) {
      m_game.Log("block_car_mgr CreateCar: the world made no body for " + car.name);
      return;
    }
    if (online) {
      body->SetAuthority(bServer);
      // Announced only when the host makes a new body; putting a pooled car back on the road does
      // not pass here.
      if (bServer) m_game.bridge.Rooms().ShareTrafficCar(type);
    }
    car.body = body;
    car.made = m_made++;
    if (!body->LoadBodyFile(row.file)) m_game.Log("block_car_mgr: no traffic model " + std::string(row.file));
    body->SetDriverKind(1);
    PlacedEntity& entity = body->Entity();
    world.AddToGroup(world.UnitGroupNamed("Bus"), entity);
    world.AssignContactClass(entity, world.ContactClassNamed("AI"));
    body->FollowTrack("Railway_path");
    // Null when the entity's script isn't a BlockCar. The car is still placed, so each later use
    // of behaviour tests it.
    car.behaviour = dynamic_cast<BlockCar*>(world.ScriptOf(entity));
    if (car.behaviour == nullptr) {
      m_game.Log("block_car_mgr: no traffic behaviour on " + car.name);
    } else {
      car.behaviour->m_name = car.name;
      car.behaviour->m_bServer = bServer;
    }
  }
  // State and count change together here and are undone together in HideCar.
  car.state = STATE_IN_STAGE;
  ++pool->count;
  VehicleBody& body = *car.body;
  PlacedEntity& entity = body.Entity();
  if (car.behaviour != nullptr) {
    car.behaviour->m_carTypeName = pool->type;
    // Set on each placement, because a reused car may now travel the other way.
    car.behaviour->m_bPositive = m_bPositive;
  }
  if (bServer) {
    world.EnableContacts(entity);
  } else {
    // A client's mirror takes no part in contacts.
    world.StopContacts(entity);
  }
  body.ShowInWorld(true);
  entity.SetForward(m_carDir);
  // Must come before SettleOnGround, which starts from this lifted position.
  entity.SetPosition({m_carPos.x, m_carPos.y + row.height_offset, m_carPos.z});
  if (car.behaviour != nullptr) car.behaviour->Reset();
  body.SetLaneOffset(m_offset);
  body.SetTravelDirection(m_bPositive);
  Paint(body, pool->type);
  body.StopDriving();
  body.SettleOnGround();
  for (const BlockCarTuning& tuning : row.tuning) {
    // Written on each placement, so a reused body starts again from its row's values.
    if (const std::optional<int> id = carproperty::IdOf(tuning.key)) body.SetTuning(*id, tuning.value);
  }
  ++m_tally.placed;
  m_tally.mostOnRoad = std::max(m_tally.mostOnRoad, TotalOnRoad());
}

// Without a colour entry for the type the body keeps its paint. The nine rgb values are three
// slots of three, so slot 2 reads entries 6, 7 and 8; dividing by 255 turns 255 into 1.
void BlockCarMgr::Paint(VehicleBody& body, std::string_view type) {
  const int colors = m_game.property_car.GetCarColorCount(type);
  if (FindCarColor(type) == nullptr || colors < 1) return;
  const CarColorEntry* entry = m_game.property_car.GetCarColorData(type, m_game.util.RandomInt(1, colors));
  if (entry == nullptr) return;
  for (int slot = 0; slot < 3; ++slot) {
    const auto at = static_cast<std::size_t>(slot * 3);
    body.SetBodyColor(slot, entry->rgb[at] / 255, entry->rgb[at + 1] / 255, entry->rgb[at + 2] / 255);
  }
}

void BlockCarMgr::HideCar(std::string_view name, std::string_view type) {
  TypePool* pool = PoolOf(type);
  PoolCar* car = nullptr;
  if (pool != nullptr) {
    for (PoolCar& candidate : pool->names) {
      if (candidate.name == name) car = &candidate;
    }
  }
  // A second call for the same car ends here, so count can't be lowered twice.
  if (car == nullptr || car->state != STATE_IN_STAGE || car->body == nullptr) {
    m_game.Log("block_car_mgr HideCar: " + std::string(name) + " of " + std::string(type) +
               " is not on the road, nothing changed");
    return;
  }
  m_game.Log(car->hideLine);
  car->state = STATE_OUTOF_STAGE;
  --pool->count;
  m_game.engine.World().StopContacts(car->body->Entity());
  car->body->ShowInWorld(false);
  ++m_tally.handedBack;
}

// Serves only a LAN client in a loaded race; the host already has the car it announced.
void BlockCarMgr::OnCreateCar(std::string_view type) {
  LevelInfo& levelinfo = m_game.levelinfo;
  if (!levelinfo.m_bOnline || m_game.bridge.Rooms().IsRoomHost() || levelinfo.GetLevelManager() == nullptr) {
    m_game.Log("block_car_mgr OnCreateCar: " + std::string(type) + " ignored, no LAN race as a client");
    return;
  }
  TypePool* pool = PoolOf(type);
  if (pool == nullptr || pool->row == nullptr) {
    m_game.Log("block_car_mgr OnCreateCar: traffic type " + std::string(type) + " is not of " + levelinfo.m_City +
               ", ignored");
    return;
  }
  // The same limit as on the host, tested first so that a surplus announcement doesn't reach
  // CreateCar.
  if (pool->count >= TypeCapacity()) {
    m_game.Log("block_car_mgr OnCreateCar: " + std::string(type) + " has all the cars the host can make, ignored");
    return;
  }
  CreateCar(type, false);
  m_line.assign(kClientLine);
  m_line.append(pool->type);
  m_game.Log(m_line);
}

const BlockCarMgr::PoolCar* BlockCarMgr::FindName(std::string_view name) const {
  for (const TypePool& pool : m_pools) {
    for (const PoolCar& car : pool.names) {
      if (car.name == name) return &car;
    }
  }
  return nullptr;
}

int BlockCarMgr::StateOf(std::string_view name) const {
  const PoolCar* car = FindName(name);
  // A name outside the pools and a pool name without a body give the same answer.
  return car == nullptr ? STATE_NOT_EXIST : car->state;
}

VehicleBody* BlockCarMgr::CarOf(std::string_view name) const {
  const PoolCar* car = FindName(name);
  return car == nullptr ? nullptr : car->body;
}

BlockCar* BlockCarMgr::BehaviourOf(std::string_view name) const {
  const PoolCar* car = FindName(name);
  return car == nullptr ? nullptr : car->behaviour;
}

int BlockCarMgr::CountOf(std::string_view type) const {
  for (const TypePool& pool : m_pools) {
    if (pool.type == type) return pool.count;
  }
  return 0;
}

int BlockCarMgr::TotalOnRoad() const {
  int total = 0;
  for (const TypePool& pool : m_pools) total += pool.count;
  return total;
}

std::vector<std::string> BlockCarMgr::PoolNames() const {
  std::vector<std::pair<int, std::string>> made;
  for (const TypePool& pool : m_pools) {
    for (const PoolCar& car : pool.names) {
      // Names prepared but not yet given a body still have made at -1 and are left out. The order
      // numbers are unique, so the sort never falls back to comparing names.
      if (car.made >= 0) made.emplace_back(car.made, car.name);
    }
  }
  std::sort(made.begin(), made.end());
  std::vector<std::string> names;
  for (auto& [order, name] : made) names.push_back(std::move(name));
  return names;
}

}  // namespace racecore
