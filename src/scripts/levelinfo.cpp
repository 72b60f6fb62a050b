#include "scripts/levelinfo.h"

#include <utility>

#include "entity/level.h"
#include "host/entity_world.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// A room value is a whole number within its range; anything else came damaged.
bool RoomValueIn(double value, int lo, int hi) { return WholeNumber(Value{value}, lo, hi).has_value(); }

}  // namespace

void LevelInfo::SelectLevel(int type, int index) {
  m_game.Log("SelectLevel type:" + std::to_string(type) + " index:" + std::to_string(index));
  if (type != -1) {
    const LevelRow* row = m_game.level_data.GetRaceData(type, index);
    if (row == nullptr) {
      m_game.Log("levelinfo SelectLevel: no level " + std::to_string(index) + " of race type " + std::to_string(type) +
                 ", selection unchanged");
      return;
    }
    m_game.record_level.m_sel_type = type;
    m_game.record_level.m_sel_level = index;
    m_levelData = *row;
    m_bEventGame = false;
  } else {
    const EventLevel* level = m_game.events_manager.GetEventsLevelData(index);
    const std::optional<std::string> id = m_game.events_manager.GetEventID(index);
    if (level == nullptr || !id) {
      m_game.Log("levelinfo SelectLevel: no event " + std::to_string(index) + ", selection unchanged");
      return;
    }
    m_levelData = level->row;
    m_bEventGame = true;
    m_EventID = *id;
  }
  m_bOnline = false;
  m_type = type;
  m_index = index;
  m_Mode = m_levelData->m_Mode;
  m_City = std::string(m_levelData->m_city);
  m_Round = m_levelData->m_maxRound;
  m_Trafic = TRAFIC_NORMAL;
  SetReflection();
}

bool LevelInfo::SelectOnlineLevel(const RoomRecord& room) {
  if (!RoomValueIn(room.mode, MODE_NORMAL, MODE_SPECIFIC) ||
      !RoomValueIn(room.track, 1, static_cast<int>(CityNameByNum.size())) ||
      !RoomValueIn(room.trafic, TRAFIC_CLEAR, TRAFIC_BUSY)) {
    m_game.Log("levelinfo SelectOnlineLevel: room with mode " + NumberText(room.mode) + ", track " +
               NumberText(room.track) + ", traffic " + NumberText(room.trafic) + " refused");
    return false;
  }
  m_bOnline = true;
  m_bEventGame = false;
  m_Mode = static_cast<int>(room.mode);
  m_City = std::string(*CityKeyByNum(static_cast<int>(room.track)));
  m_Round = 2;
  m_Trafic = static_cast<int>(room.trafic);
  SetReflection();
  return true;
}

void LevelInfo::SetReflection() {
  const City* city = m_game.CityInfo.Find(m_City);
  if (city == nullptr) {
    m_game.Log("levelinfo: no city " + m_City + ", no reflection");
    return;
  }
  m_reflectMap = city->reflect_tex;
  m_reflectMapResolution = city->reflectResolution;
}

void LevelInfo::ApplyColorGrade() {
  const City* city = m_game.CityInfo.Find(m_City);
  if (city == nullptr) {
    m_game.Log("levelinfo: no city " + m_City + ", no colour grade");
  } else {
    m_game.bridge.SetColorGrade(city->filter_tex);
  }
  m_game.bridge.EnableColorGrade(m_game.config.GetBool(Config::COLOR_FILTER));
}

void LevelInfo::DropRaceReferences() {
  m_levelManager = nullptr;
  m_player = nullptr;
  m_controlListener = nullptr;
  m_game.ui_sound.BindVoiceGate(nullptr);
}

void LevelInfo::StartLevel() {
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  const City* city = m_game.CityInfo.Find(m_City);
  if (city == nullptr) {
    m_game.Log("levelinfo StartLevel: no city " + m_City + " selected, nothing loaded");
    return;
  }
  // A new scene replaces whatever was loaded, and its level entity binds anew.
  DropRaceReferences();
  m_game.bridge.LoadLevelScene(city->levelfile);
  ApplyColorGrade();
}

void LevelInfo::Init(Level& level) {
  m_levelManager = &level;
  m_game.ui_sound.BindVoiceGate(&level.m_bVoicePlaying);
  m_damage = 0;
  m_achvList.clear();
  m_taoTaiTimer = 0;
  m_bRaceOver = false;
  m_controlListener = nullptr;
  m_topSpeed = 0;
  m_timeLap = Set_protection(0);
  m_timeLapTotal = Set_protection(0);
  m_playerNameList.clear();
  m_bTutorialPause = false;
  m_turorial_step = 0;
  m_bNewRecord = false;
  m_bStar4 = false;
  m_bStar5 = false;
  m_bArmet = false;
  m_bNewArmet = false;
  // Scoring writes these into the level record: the last race's must not carry over.
  for (int n = 1; n <= 8; ++n) *TimePoint(n) = 0;
  m_pkDist = 0;
  m_itemTally = {};
  m_game.block_car_mgr.Init();
  m_game.Log("levelinfo:Init over!!!!");
}

void LevelInfo::PauseGame() {
  m_game.bridge.PauseWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_PAUSE);
}

void LevelInfo::ResumeGame() {
  // The tilt setting may have changed while the race was paused.
  if (m_player == nullptr || m_player->m_object == nullptr) {
    m_game.Log("levelinfo ResumeGame: no player car, tilt not set");
  } else if (const CarRow* row = FindCarRow(m_player->m_name)) {
    m_player->m_object->SetTiltScale(row->AcclScaler * m_game.config.GetNumber(Config::ACCL_SCALER));
  } else {
    m_game.Log("levelinfo ResumeGame: no car row " + m_player->m_name + ", tilt not set");
  }
  m_game.bridge.ResumeWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  ApplyColorGrade();
}

void LevelInfo::TutorialPause() {
  m_game.bridge.PauseWorld();
  m_bTutorialPause = true;
}

void LevelInfo::TutorialResume() {
  m_game.bridge.ResumeWorld();
  m_bTutorialPause = false;
}

void LevelInfo::RestartGame() {
  DropRaceReferences();
  m_game.bridge.UnloadLevelScene();
  m_game.block_car_mgr.Reset();
  m_game.bridge.ResumeWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  ApplyColorGrade();
  m_game.bridge.StopMotionBlur();
}

void LevelInfo::StopLevel() {
  m_game.record_racer.m_bGuide = true;
  if (m_levelManager == nullptr) {
    m_game.Log("levelinfo StopLevel: no level running, no car lists to drop");
  } else {
    m_levelManager->ClearCar();
  }
  DropRaceReferences();
  m_game.bridge.UnloadLevelScene();
  m_game.block_car_mgr.Reset();
  m_game.bridge.ResumeWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);
  m_game.bridge.StopMotionBlur();
  m_game.bridge.EnableColorGrade(false);
}

bool LevelInfo::IsLevelLoading() const { return m_game.bridge.IsLevelLoading(); }

std::optional<LevelField> LevelInfo::GetCurLevelData(std::string_view label) const {
  std::optional<LevelField> field;
  if (m_levelData) field = GetLevelField(*m_levelData, label);
  if (!field) m_game.Log("!!!!error:levelinfo:GetCurLevelData: can not find property:" + std::string(label));
  return field;
}

LevelRecord* LevelInfo::GetRecord() const { return m_game.record_level.GetRecord(m_type, m_index); }

int LevelInfo::GetCurRound() const {
  if (m_player == nullptr) {
    m_game.Log("levelinfo GetCurRound: no player car");
    return 0;
  }
  return m_player->m_Round;
}

double LevelInfo::GetRaceTimer() const {
  if (m_levelManager == nullptr) {
    m_game.Log("levelinfo GetRaceTimer: no level running");
    return 0;
  }
  return m_levelManager->GetRaceTimer();
}

void LevelInfo::RegistEntity(std::string_view id, EntityBehaviour* node) {
  m_registedEntity.insert_or_assign(std::string(id), node);
}

void LevelInfo::UnregistEntity(std::string_view id) {
  if (const auto it = m_registedEntity.find(id); it != m_registedEntity.end()) m_registedEntity.erase(it);
}

double* LevelInfo::TimePoint(int n) {
  const std::array<double*, 8> fields{&time_point_1, &time_point_2, &time_point_3, &time_point_4,
                                      &time_point_5, &time_point_6, &time_point_7, &time_point_8};
  double* const* field = At1(fields, n);
  return field == nullptr ? nullptr : *field;
}

const RaceAchv* LevelInfo::FindRaceAchv(std::string_view name) const {
  for (const RaceAchv& achv : RaceAchvInfo) {
    if (achv.name == name) return &achv;
  }
  return nullptr;
}

RaceAchv* LevelInfo::FindRaceAchv(std::string_view name) {
  return const_cast<RaceAchv*>(std::as_const(*this).FindRaceAchv(name));
}

void LevelInfo::AddAchv(std::string_view name) {
  const bool always = name.starts_with("AR_RACEOVER") || name == AR_GOLD_ARMET;
  if (!always && m_player != nullptr && m_player->m_bAutoDrive) return;
  const RaceAchv* achv = FindRaceAchv(name);
  if (achv == nullptr) {
    m_game.Log("!!!!error!!!!!!no such achvName:" + std::string(name));
    return;
  }
  if (const auto it = m_achvList.find(name); it != m_achvList.end()) {
    it->second += 1;
  } else {
    m_achvList.emplace(std::string(name), 1);
  }
  if (name == AR_DANGER_DRIVE) {
    m_game.ui_sound.PlayVoice("voice_danger");
  } else if (name == AR_FLY || name == AR_PERFECT_DRIFT) {
    m_game.ui_sound.PlayVoice("voice_fly");
  }
  if (m_player != nullptr) m_player->AddNos(achv->nosIncre);
  if (RaceHudOps* hud = m_game.ui.GetOps<RaceHudOps>("Racing_body", "ShowTip")) hud->ShowTip(achv->symbol);
}

void LevelInfo::TestWin() {
  if (m_levelManager == nullptr) {
    m_game.Log("levelinfo TestWin: no level running");
    return;
  }
  m_levelManager->Event_RaceOver(Value{});
  m_game.record_car.BuyCar(3);
  if (m_player != nullptr) m_player->FinishTime();
  if (PlacedEntity* entity = m_levelManager->Entity()) entity->FireOutput("RaceOver", true);
}

void LevelInfo::FinishGame(double time) {
  m_raceTimer = time;
  m_raceRank = m_player != nullptr ? m_player->GetRanking() : 0;
}

}  // namespace racecore
