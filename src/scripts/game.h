#pragma once
// One running game: every module of the system, and the host's entry points.
// Two Games can run side by side in one process; nothing here is global.

#include <array>
#include <string>
#include <string_view>

#include "host/behaviour.h"
#include "host/engine_services.h"
#include "host/entity_world.h"
#include "host/host_bridge.h"
#include "host/value.h"
#include "scripts/achv_data.h"
#include "scripts/block_car_mgr.h"
#include "scripts/carinfo.h"
#include "scripts/channel.h"
#include "scripts/city_info.h"
#include "scripts/config.h"
#include "scripts/currency.h"
#include "scripts/events_manager.h"
#include "scripts/level_data.h"
#include "scripts/levelinfo.h"
#include "scripts/promotion.h"
#include "scripts/property_car.h"
#include "scripts/record_car.h"
#include "scripts/record_event.h"
#include "scripts/record_level.h"
#include "scripts/record_racer.h"
#include "scripts/record_ranking.h"
#include "scripts/task_data.h"
#include "scripts/ui.h"
#include "scripts/util.h"
#include "ui/script/ui_sound.h"
#include "ui/script/vip_info.h"

namespace racecore {

class Game {
 public:
  Game(EngineServices& engine, HostBridge& bridge);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // --- Host entry points ---
  // Start-up, once, before any page is shown.
  void GlobalInit();
  // Every frame; duration is the frame time in seconds.
  void GlobalUpdate(double duration);
  // One native event; param is text, empty, or a number.
  void OnConsole(std::string_view command, const Value& param);
  // Host-only entry for test builds: test wallet, and saving works at once.
  void StartTestMode();
  // Host entry: the player redeemed a gift code of a kind ("crystal", "gold",
  // "vip", "car") and value.
  void OnGiftCode(std::string_view type, const Value& value);

  // --- Operations shared by every module ---
  // Saves every saved table, once the beginner tutorial is done.
  void Save();
  // Loads every saved table; called by GlobalInit only.
  void Load();
  // Called by the title page on its first activation.
  void GameStart();
  // One analytics notice, with or without a parameter.
  void EventNotice(std::string_view name);
  void EventNotice(std::string_view name, const Value& param);
  // Vibrates once when the player's setting allows it.
  void Vibrator();
  // Full-screen fades on the pages "blackscreen" and "whitescreen".
  void BlackIn();
  void BlackOut();
  void WhiteIn();
  void WhiteOut();

  // One diagnostic line through the engine log.
  void Log(std::string_view line) const;
  // The saved tables in their load order.
  std::span<const SavedTableEntry> SavedTables() const { return m_savedTables; }
  // The behaviours that the host binds to pages and controls by name.
  const BehaviourRegistry& Behaviours() const { return m_behaviours; }
  // The behaviours that the host binds to entities by type name.
  const EntityBehaviourRegistry& EntityBehaviours() const { return m_entityBehaviours; }

  EngineServices& engine;
  HostBridge& bridge;

  Util util{*this};
  Config config{*this};
  Channel channel{*this};
  UiSound ui_sound{*this};
  CityTable CityInfo{*this};
  LeaderboardData leaderboard_data{*this};
  LevelData level_data{*this};
  Ui ui{*this};
  PropertyCar property_car{*this};
  Currency currency{*this};
  VipRules vip_info{*this};
  RecordCar record_car{*this};
  RecordLevel record_level{*this};
  Promotion promotion{*this};
  TaskData task_data;
  AchvData achv_data{*this};
  RecordRacer record_racer{*this};
  RecordRanking record_ranking{*this};
  RecordEvent record_event{*this};
  EventsManager events_manager{*this};
  BlockCarMgr block_car_mgr{*this};
  LevelInfo levelinfo{*this};
  CarInfo carinfo{*this};

  // The repeated game-start request: requests still to send, and seconds to
  // the next one.
  int g_request_totaltimes = 15;
  double g_request_limttime = 2;
  // This build repeats the game-start request (read once, not every frame).
  bool m_bRepeatGameStart = false;
  // The host started the game in test mode: debug keys work.
  bool m_bTestMode = false;

 private:
  void Fade(std::string_view page, std::string_view clip, bool openFirst);
  void RepeatGameStart(double duration);

  BehaviourRegistry m_behaviours;
  EntityBehaviourRegistry m_entityBehaviours;
  std::array<SavedTableEntry, 7> m_savedTables;
};

}  // namespace racecore
