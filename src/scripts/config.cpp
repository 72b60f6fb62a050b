/*
 * Keeps the player's settings in memory and moves them between the save section and the host. Load
 * checks stored values, puts them into the items and ends with Init, which pushes quality and
 * volumes to the host. Save goes the other way, reading the volumes back from the host before
 * writing. SetData changes an item alone, so a caller must run Init for the host to follow.
 */
#include "scripts/config.h"

#include <algorithm>
#include <cmath>

#include "scripts/game.h"

namespace racecore {

void Config::Init() {
  // The clamp is needed because SetData checks no range, and GetNumber's fallback of 0 would lie
  // below the lowest level.
  m_game.bridge.SetGraphicsQuality(ClampToInt(GetNumber(VISUAL_LEVEL), 1, 3));
  m_game.bridge.SetEffectsGain(GetNumber(SOUND_VOLUME));
  m_game.bridge.SetMusicGain(GetNumber(MUSIC_VOLUME));
}

Value Config::GetData(int index) const {
  const Item* item = At1(items, index);
  if (item == nullptr) {
    m_game.Log("config GetData: no setting " + std::to_string(index));
    return {};
  }
  return item->value;
}

double Config::GetNumber(int index) const {
  const Value value = GetData(index);
  const double* number = std::get_if<double>(&value);
  return number != nullptr ? *number : 0.0;
}

bool Config::GetBool(int index) const {
  const Value value = GetData(index);
  const bool* flag = std::get_if<bool>(&value);
  return flag != nullptr && *flag;
}

void Config::SetData(int index, Value value) {
  Item* item = At1(items, index);
  if (item == nullptr) {
    m_game.Log("config SetData: no setting " + std::to_string(index));
    return;
  }
  item->value = std::move(value);
}

void Config::LoadData(int index, const Value& value) {
  if (IsNothing(value)) return;
  SetData(index, value);
}

// Rounds before clamping, so a visual level of 2.6 becomes 3 and 0.4 becomes 1. Volumes keep their
// fractions, and ACCL_SCALER passes unchanged.
Value Config::InRange(int index, double number) {
  switch (index) {
    case CAMERA_MODE:
      return std::clamp(std::round(number), 0.0, 1.0);
    case VISUAL_LEVEL:
      return std::clamp(std::round(number), 1.0, 3.0);
    case SOUND_VOLUME:
    case MUSIC_VOLUME:
      return std::clamp(number, 0.0, 1.0);
    default:
      return number;
  }
}

void Config::Save(SaveSection& tbl) {
  // The host's gains may have changed without SetData, so they are fetched first; otherwise the
  // save would hold old volumes.
  SetData(SOUND_VOLUME, m_game.bridge.GetEffectsGain());
  SetData(MUSIC_VOLUME, m_game.bridge.GetMusicGain());
  tbl.SetNumber("count", kItemCount);
  for (int i = 1; i <= kItemCount; ++i) tbl.Set(SaveSection::NumberedKey("config_", i), items[i - 1].value);
}

void Config::Load(const SaveSection& tbl) {
  // Only items 1 to 9 exist; a section without a usable count still reads
  // the keys it holds.
  int count = kItemCount;
  if (const std::optional<double> stored = tbl.GetNumber("count")) {
    // A stored 4.8 reads four items, 12 is cut to nine and -3 reads none.
    count = static_cast<int>(std::clamp(std::floor(*stored), 0.0, static_cast<double>(kItemCount)));
  }
  for (int i = 1; i <= count; ++i) {
    const std::string key = SaveSection::NumberedKey("config_", i);
    const Value& stored = tbl.Get(key);
    if (IsNothing(stored)) continue;
    const Item& item = items[static_cast<std::size_t>(i - 1)];
    // The item's present value sets the expected type, so a boolean stored for a volume is skipped
    // and the present volume stays.
    if (stored.index() != item.value.index()) {
      m_game.Log("config Load: " + key + " holds a value of the wrong type, skipped");
      continue;
    }
    if (const double* number = std::get_if<double>(&stored)) {
      // NaN would pass the range clamp untouched and reach the host.
      if (!std::isfinite(*number)) {
        m_game.Log("config Load: " + key + " holds a number that is not finite, skipped");
        continue;
      }
      LoadData(i, InRange(i, *number));
    } else {
      LoadData(i, stored);
    }
  }
  Init();
}

}  // namespace racecore
