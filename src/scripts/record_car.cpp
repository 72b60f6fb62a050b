/*
 * Holds one record per catalogue car, in catalogue order, so one index counted from 1 picks both
 * the record here and its row in property_car. Buying, repairing, upgrading and painting change
 * the record in place. A timed repair is not ticked: FixCar stamps its start, and the repair
 * getters work out elapsed time when asked. Init has to run before Load, because Load only
 * overlays saved values on records that already exist.
 */
#include "scripts/record_car.h"

#include <algorithm>
#include <cmath>

#include "scripts/game.h"
#include "ui/script/page_ops.h"

namespace racecore {

// Rebuilding the vector ends the life of every record pointer handed out earlier, and a repair
// waiting for its video is forgotten.
void RecordCar::Init() {
  m_cars.clear();
  for (const CarRow& row : m_game.property_car.carorder()) {
    CarRecord record;
    record.name = std::string(row.name);
    m_cars.push_back(std::move(record));
  }
  m_fix_by_video = 0;
  m_delegate_video = nullptr;
}

CarRecord* RecordCar::GetRecord(int index) {
  // The const overload does the lookup and the logging. Casting const away is allowed because this
  // object is itself non-const.
  return const_cast<CarRecord*>(static_cast<const RecordCar&>(*this).GetRecord(index));
}

const CarRecord* RecordCar::GetRecord(int index) const {
  const CarRecord* record = At1(m_cars, index);
  if (record == nullptr) m_game.Log("record_car: no car " + std::to_string(index));
  return record;
}

// Looks up without logging, so IsGetCar can ask about an unknown name quietly; GetRecordByName
// adds the log line.
const CarRecord* RecordCar::Find(std::string_view name) const {
  for (const CarRecord& record : m_cars) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

CarRecord* RecordCar::GetRecordByName(std::string_view name) {
  CarRecord* record = const_cast<CarRecord*>(Find(name));
  if (record == nullptr) m_game.Log("GetRecordByName null:" + std::string(name));
  return record;
}

int RecordCar::GetIndexByName(std::string_view name) const {
  for (std::size_t i = 0; i < m_cars.size(); ++i) {
    // The first car gives 1, which leaves 0 free to mean "not found".
    if (m_cars[i].name == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Takes no payment. Calling it for a car already owned refills its life and leaves upgrades, paint
// and a running repair as they are.
void RecordCar::BuyCar(int index) {
  CarRecord* record = GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  if (record == nullptr || row == nullptr) return;
  record->unlock = true;
  record->life = row->max_life;
}

void RecordCar::BuyCarByName(std::string_view name) {
  // Called for its log line as well as the check; returning here keeps the "not found" index 0 out
  // of BuyCar.
  if (GetRecordByName(name) == nullptr) return;
  BuyCar(GetIndexByName(name));
}

// The timed form leaves `life` alone: it only sets the flag and the stamp, and life is refilled by
// a later immediate call. A second timed call restarts the clock.
void RecordCar::FixCar(int index, bool immediate) {
  CarRecord* record = GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  if (record == nullptr || row == nullptr) return;
  if (immediate) {
    record->life = row->max_life;
    // `time` keeps its old stamp, so `fix` alone tells whether a repair is running.
    record->fix = false;
    return;
  }
  record->fix = true;
  record->time = m_game.bridge.GetLocalTime();
}

std::optional<RepairState> RecordCar::GetRepairState(int index) const {
  const CarRecord* record = GetRecord(index);
  if (record == nullptr || m_game.property_car.Row(index) == nullptr) return std::nullopt;
  RepairState state;
  state.T = m_game.property_car.GetRepairTime(index);
  state.C = m_game.property_car.GetRepairCost(index);
  // E is taken from the stamp even when no repair runs, so R and P mean something only beside
  // `fix`; `due` is the one field that checks it. With T = 7200 and E = 1800, R is 5400, P is two
  // HOUR_PRICE and `due` stays false.
  state.E = m_game.util.SecondsSince(record->time);
  state.R = state.T - state.E;
  state.P = FinishNowPrice(state.R);
  state.due = record->fix && state.T <= state.E;
  return state;
}

double RecordCar::FinishNowPrice(double remaining) {
  // 5400 seconds give floor(1.5) + 1 = 2 hours, and 0 seconds still give 1.
  return PropertyCar::HOUR_PRICE * (std::floor(remaining / 3600) + 1);
}

double RecordCar::RepairTimeLeft(int index) const {
  const CarRecord* record = GetRecord(index);
  // Unknown car, no running repair and finished repair all come out as 0.
  if (record == nullptr || !record->fix) return 0;
  const double left = m_game.property_car.GetRepairTime(index) - m_game.util.SecondsSince(record->time);
  return std::max(0.0, left);
}

bool RecordCar::IsGetCar(std::string_view name) const {
  const CarRecord* record = Find(name);
  return record != nullptr && record->unlock;
}

bool RecordCar::IsGetCarOrBetter(std::string_view name) const {
  const int index = GetIndexByName(name);
  if (index == 0) return false;
  // The loop starts at the named car itself: index 3 is vector slot 2. "Better" means nothing but
  // a later place in the catalogue.
  for (std::size_t i = static_cast<std::size_t>(index - 1); i < m_cars.size(); ++i) {
    if (m_cars[i].unlock) return true;
  }
  return false;
}

int RecordCar::GetOwnerCarCount() const {
  return static_cast<int>(std::count_if(m_cars.begin(), m_cars.end(), [](const CarRecord& r) { return r.unlock; }));
}

int RecordCar::GetUpgradeCount() const {
  int steps = 0;
  // Levels start at 1, so levels 3, 1, 2, 1 add 2 + 0 + 1 + 0 = 3 steps. Cars that are not owned
  // are counted too.
  for (const CarRecord& r : m_cars) steps += (r.nos - 1) + (r.speed - 1) + (r.accl - 1) + (r.ctrl - 1);
  return steps;
}

bool RecordCar::IsUpgradeTop(int index) const {
  const CarRecord* r = GetRecord(index);
  return r != nullptr && r->nos >= MAX_UPGRADE_LEVLE && r->speed >= MAX_UPGRADE_LEVLE && r->accl >= MAX_UPGRADE_LEVLE &&
         r->ctrl >= MAX_UPGRADE_LEVLE;
}

void RecordCar::UpgradeTop(int index) {
  if (CarRecord* r = GetRecord(index)) r->nos = r->speed = r->accl = r->ctrl = MAX_UPGRADE_LEVLE;
}

int RecordCar::GetUpgradeTopCount() const {
  int count = 0;
  for (int i = 1; i <= static_cast<int>(m_cars.size()); ++i) count += IsUpgradeTop(i) ? 1 : 0;
  return count;
}

bool RecordCar::IsColorUnlock(int index, int paint) const {
  const CarRecord* r = GetRecord(index);
  // A null from either lookup, for the car or for the paint, reads as locked.
  const int* unlocked = r == nullptr ? nullptr : At1(r->colorunlock, paint);
  return unlocked != nullptr && *unlocked > 0;
}

void RecordCar::UnlockColor(int index, int paint) {
  CarRecord* r = GetRecord(index);
  if (r == nullptr) return;
  // Without this check a paint of 0 would index before the vector, and a huge one would make the
  // resize below grow without bound.
  if (paint < 1 || paint > CarRecord::kColorCount) {
    m_game.Log("record_car UnlockColor: no paint " + std::to_string(paint));
    return;
  }
  // The vector can be shorter than kColorCount after Load, which sizes it by the saved count.
  if (static_cast<int>(r->colorunlock.size()) < paint) r->colorunlock.resize(static_cast<std::size_t>(paint), 0);
  // Unlocking also selects the paint. The entry is a counter, so a second unlock makes it 2, which
  // still reads as unlocked.
  r->color = paint;
  ++r->colorunlock[static_cast<std::size_t>(paint - 1)];
}

// Only one request is held, and a new one replaces it. The page is not owned and must stay alive
// until OnVideoFix has run.
void RecordCar::VideoFix(int index, WidgetBehaviour* page) {
  m_fix_by_video = index;
  m_delegate_video = page;
}

void RecordCar::OnVideoFix(bool finished) {
  const int index = m_fix_by_video;
  WidgetBehaviour* page = m_delegate_video;
  // Cleared before anything else runs, so an unfinished video leaves nothing pending and a request
  // made from inside OnVideoFinish is not wiped.
  m_fix_by_video = 0;
  m_delegate_video = nullptr;
  if (!finished) return;
  FixCar(index, true);
  // The cast gives null for a null page or another kind of page; the car is then repaired without
  // a notice.
  if (RepairPageOps* repair = dynamic_cast<RepairPageOps*>(page)) repair->OnVideoFinish();
}

void RecordCar::Save(SaveSection& tbl) {
  tbl.SetNumber("index", m_game.property_car.GetCurCarIndex());
  int n = 0;
  for (const CarRecord& r : m_cars) {
    // Cars neither owned nor declined are left out and keep their Init defaults on Load.
    if (!r.unlock && r.sale <= 0) continue;
    // Entries are numbered without gaps, so n is not the car's index: owning cars 1 and 4 writes
    // c1 and c2, and the name ties each entry to its car.
    ++n;
    const std::string p = "c" + std::to_string(n);
    tbl.SetText(p + "name", r.name);
    tbl.SetBool(p + "unlock", r.unlock);
    tbl.SetNumber(p + "sale", r.sale);
    tbl.SetNumber(p + "nos", r.nos);
    tbl.SetNumber(p + "speed", r.speed);
    tbl.SetNumber(p + "accl", r.accl);
    tbl.SetNumber(p + "ctrl", r.ctrl);
    tbl.SetNumber(p + "color", r.color);
    tbl.SetNumber(p + "life", r.life);
    tbl.SetBool(p + "fix", r.fix);
    SaveLocalTime(tbl, TimeKeyAfter(p), r.time);
    tbl.SetNumber(p + "colorcount", static_cast<double>(r.colorunlock.size()));
    for (std::size_t j = 0; j < r.colorunlock.size(); ++j) {
      tbl.SetNumber(p + "clr" + std::to_string(j + 1), r.colorunlock[j]);
    }
  }
  tbl.SetNumber("count", n);
}

void RecordCar::Load(const SaveSection& tbl) {
  if (const std::optional<double> index = tbl.GetNumber("index")) {
    m_game.property_car.SetCurCar(ClampToInt(*index, 0, 1000000));
  }
  // At most one entry per catalogue car can have been written.
  const int count = ClampedCount(tbl.GetNumber("count"), static_cast<int>(m_cars.size()));
  for (int n = 1; n <= count; ++n) {
    const std::string p = "c" + std::to_string(n);
    const std::optional<std::string> name = tbl.GetText(p + "name");
    if (!name) {
      m_game.Log("load invalid car name");
      continue;
    }
    CarRecord* r = GetRecordByName(*name);
    // A car no longer in the catalogue is skipped, and the entries after it still load.
    if (r == nullptr) continue;
    // A missing key keeps the current value, and a present one is forced into its range: a saved
    // nos of 9 becomes 5.
    const auto number = [&](std::string_view key, int current, int lo, int hi) {
      const std::optional<double> v = tbl.GetNumber(p + std::string(key));
      return v ? ClampToInt(*v, lo, hi) : current;
    };
    r->unlock = tbl.GetBool(p + "unlock").value_or(r->unlock);
    r->sale = number("sale", r->sale, 0, 1000000);
    r->nos = number("nos", r->nos, 1, MAX_UPGRADE_LEVLE);
    r->speed = number("speed", r->speed, 1, MAX_UPGRADE_LEVLE);
    r->accl = number("accl", r->accl, 1, MAX_UPGRADE_LEVLE);
    r->ctrl = number("ctrl", r->ctrl, 1, MAX_UPGRADE_LEVLE);
    r->color = number("color", r->color, 1, CarRecord::kColorCount);
    r->life = std::max(0.0, tbl.GetNumber(p + "life").value_or(r->life));
    r->fix = tbl.GetBool(p + "fix").value_or(r->fix);
    LoadLocalTime(tbl, TimeKeyAfter(p), r->time);
    const int colors = ClampedCount(tbl.GetNumber(p + "colorcount"), CarRecord::kColorCount);
    // With no usable count the paints set by Init stay.
    if (colors > 0) {
      r->colorunlock.assign(static_cast<std::size_t>(colors), 0);
      for (int j = 1; j <= colors; ++j) {
        r->colorunlock[static_cast<std::size_t>(j - 1)] = number("clr" + std::to_string(j), 0, 0, 1000000);
      }
    }
    // The selected paint always counts as unlocked.
    if (static_cast<int>(r->colorunlock.size()) < r->color) {
      r->colorunlock.resize(static_cast<std::size_t>(r->color), 0);
    }
    // Taken after the resize, which may move the elements and would leave an earlier reference
    // dangling.
    int& selected = r->colorunlock[static_cast<std::size_t>(r->color - 1)];
    if (selected <= 0) selected = 1;
  }
}

}  // namespace racecore
