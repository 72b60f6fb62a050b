#pragma once
// The player's nine settings, addressed by index constants and saved as
// their own section ("count" and "config_1" to "config_9").

#include <array>
#include <string>

#include "host/save_section.h"
#include "host/value.h"

namespace racecore {

class Game;

class Config : public SavedTable {
 public:
  static constexpr int CAMERA_MODE = 1;
  static constexpr int ACCL_CONTROL = 2;
  static constexpr int VISUAL_LEVEL = 3;
  static constexpr int SOUND_VOLUME = 4;
  static constexpr int MUSIC_VOLUME = 5;
  static constexpr int ACCL_SCALER = 6;
  static constexpr int VIBRATOR_ENABLE = 7;
  static constexpr int MOTION_BLUR = 8;
  static constexpr int COLOR_FILTER = 9;
  static constexpr int kItemCount = 9;

  // One setting: its name and its value, a number or a boolean.
  struct Item {
    std::string name;
    Value value;
  };

  explicit Config(Game& game) : m_game(game) {}

  // Applies the visual level and both volumes to the host.
  void Init();

  // The value of a setting; nothing for an index outside 1 to 9.
  Value GetData(int index) const;
  // Typed reads; the fallback when the item holds another type.
  double GetNumber(int index) const;
  bool GetBool(int index) const;
  // Stores a value; applies and saves nothing by itself.
  void SetData(int index, Value value);
  // Stores a value unless it is missing.
  void LoadData(int index, const Value& value);

  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  const std::array<Item, kItemCount>& Items() const { return items; }

 private:
  // A loaded value kept in its item's range (visual level 1 to 3, volumes 0 to 1).
  static Value InRange(int index, double number);

  Game& m_game;
  std::array<Item, kItemCount> items{{
      {"camera", 0.0},
      {"accl_control", true},
      {"visual_level", 1.0},
      {"sound_volume", 0.9},
      {"music_volume", 0.7},
      {"accl_scaler", 1.0},
      {"vibrator", false},
      {"blur", false},
      {"filter", false},
  }};
};

}  // namespace racecore
