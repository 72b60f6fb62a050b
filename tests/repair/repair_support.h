#pragma once
// Helpers of the repair, info and exchange page tests: a session in the
// lobby frame with a chosen car owned and current at a chosen life, and the
// sounds and effects the host played since a mark.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "menus/menus_support.h"
#include "scripts/system_event.h"

namespace racecore::repair_test {

using namespace menus_test;

inline int CarIndex(Session& s, std::string_view key) {
  const std::optional<int> index = s.game.property_car.GetCarIndexByName(key);
  EXPECT_TRUE(index.has_value()) << key;
  return index.value_or(1);
}

// The car owned, made current, at that life and with no repair running.
inline void UseCar(Session& s, std::string_view key, double life) {
  const int index = CarIndex(s, key);
  s.game.record_car.BuyCar(index);
  s.game.property_car.SetCurCar(index);
  CarRecord* record = s.game.record_car.GetRecord(index);
  record->life = life;
  record->fix = false;
}

inline CarRecord& RecordOf(Session& s, std::string_view key) { return *s.game.record_car.GetRecord(CarIndex(s, key)); }

inline std::unique_ptr<Session> LobbyWithCar(std::string_view key, double life, const MenuOptions& menu = {}) {
  auto s = AtLobby(menu);
  UseCar(*s, key, life);
  return s;
}

// A build whose rewarded-video buttons exist, with a video ready to play.
inline MenuOptions VideoBuild() {
  MenuOptions menu;
  menu.channel = "googleplay";
  return menu;
}

inline void VideoReady(Session& s) { s.bridge.SetAnswer(SystemEvent::SE_VIDEO_AVAILABLE, true); }

// How often a sound file was played since a mark.
inline int SoundsSince(const Session& s, std::size_t mark, std::string_view file) {
  int n = 0;
  for (const std::string& name : NamesSince(s, mark, "sound")) n += name == file ? 1 : 0;
  return n;
}

// Saves written since a mark.
inline std::size_t SavesSince(const Session& s, std::size_t mark) { return CallsSince(s, mark, "save").size(); }

inline bool Greyed(Session& s, std::string_view page, std::string_view control) {
  const HeadlessWidget* w = Control(s, page, control);
  return w != nullptr && !w->IsInputEnabled() && w->Tint()[0] < 1;
}

}  // namespace racecore::repair_test
