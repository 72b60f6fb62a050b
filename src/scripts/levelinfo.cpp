/*
 * Carries a race from the choice of level through loading, pausing and finishing to its score, pay
 * and records. A select call stores the settings, StartLevel loads the city's scene, Init binds
 * the level entity and clears the last race's results, and FinishGame scores by the kind of race.
 * Pausing is kept as two separate holds, the game's and the tutorial's, and the world runs again
 * once neither is left. The level and player pointers are borrowed, so they are dropped before a
 * scene is loaded or unloaded.
 */
#include "scripts/levelinfo.h"

#include <algorithm>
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

// Type -1 selects an event by index; any other type selects a catalogue level. Both branches look
// everything up before they write, so a failed choice leaves the previous selection whole.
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
    // The row is copied, so the race goes on with these values whatever is looked up later.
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
    // FinishEventGame finds the event's record by this id, not by the index.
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

// The three numbers are checked before anything is stored: the casts below need values that fit an
// int, and the city key is dereferenced without a test. The level row, type and index of an
// earlier selection stay in place, which is why FinishGame must test m_bOnline before it looks for
// a level record.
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

// An unknown city leaves the reflection of the previous selection in place.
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
  // The player's setting is applied even when the city is unknown and no new grade could be set.
  m_game.bridge.EnableColorGrade(m_game.config.GetBool(Config::COLOR_FILTER));
}

// The voice gate points at a flag inside the level entity, so it has to go together with the level
// pointer; otherwise the sound code would keep an address into a level that is gone.
void LevelInfo::DropRaceReferences() {
  m_levelManager = nullptr;
  m_player = nullptr;
  m_controlListener = nullptr;
  m_game.ui_sound.BindVoiceGate(nullptr);
}

void LevelInfo::StartLevel() {
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  // The city is looked up before the references are dropped, so a missing city leaves a loaded
  // race bound as it was.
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

// Runs once the level entity exists, and resets what the scoring later reads: achievements,
// distance, split times and the star and helmet flags. The player pointer is not set here.
void LevelInfo::Init(Level& level) {
  m_levelManager = &level;
  m_game.ui_sound.BindVoiceGate(&level.m_bVoicePlaying);
  m_damage = 0;
  m_achvList.clear();
  m_taoTaiTimer = 0;
  m_bRaceOver = false;
  m_controlListener = nullptr;
  m_topSpeed = 0;
  // Lap times are kept in the form Set_protection returns, and UpdateLapRecord reads m_timeLap
  // back with Get_protection; a plain number stored here would not match that.
  m_timeLap = Set_protection(0);
  m_timeLapTotal = Set_protection(0);
  m_playerNameList.clear();
  m_bTutorialPause = false;
  m_bGamePause = false;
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

// Sets the game's own hold, apart from the tutorial's. If a tutorial step already holds the race
// and the pause menu opens and closes, m_bTutorialPause is still true and ResumeGame leaves the
// world paused.
void LevelInfo::PauseGame() {
  m_bGamePause = true;
  m_game.bridge.PauseWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_PAUSE);
}

void LevelInfo::ResumeGame() {
  // The tilt setting may have changed while the race was paused.
  if (m_player == nullptr || m_player->m_object == nullptr) {
    m_game.Log("levelinfo ResumeGame: no player car, tilt not set");
  } else if (const CarRow* row = FindCarRow(m_player->m_name)) {
    // The tilt is the car's own factor times the player's setting. A missing car or row is logged
    // and does not stop the resume.
    m_player->m_object->SetTiltScale(row->AcclScaler * m_game.config.GetNumber(Config::ACCL_SCALER));
  } else {
    m_game.Log("levelinfo ResumeGame: no car row " + m_player->m_name + ", tilt not set");
  }
  // The game's hold goes; a tutorial step may still hold the race.
  m_bGamePause = false;
  if (!m_bTutorialPause) m_game.bridge.ResumeWorld();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  ApplyColorGrade();
}

void LevelInfo::TutorialPause() {
  m_game.bridge.PauseWorld();
  m_bTutorialPause = true;
}

void LevelInfo::TutorialResume() {
  // The tutorial's hold goes; the pause menu may still hold the race.
  m_bTutorialPause = false;
  if (!m_bGamePause) m_game.bridge.ResumeWorld();
}

// Clears both holds and resumes without asking who paused, so that no hold from an unloaded race
// carries over into the next one.
void LevelInfo::ReleaseHolds() {
  m_bGamePause = false;
  m_bTutorialPause = false;
  m_game.bridge.ResumeWorld();
}

// Unloads the scene but loads none. The selection is kept, so a following StartLevel loads the
// same city.
void LevelInfo::RestartGame() {
  DropRaceReferences();
  m_game.bridge.UnloadLevelScene();
  m_game.block_car_mgr.Reset();
  ReleaseHolds();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  ApplyColorGrade();
  m_game.bridge.StopMotionBlur();
}

void LevelInfo::StopLevel() {
  m_game.record_racer.m_bGuide = true;
  if (m_levelManager == nullptr) {
    m_game.Log("levelinfo StopLevel: no level running, no car lists to drop");
  } else {
    // The car lists are cleared through the level pointer, so this must come before the references
    // are dropped.
    m_levelManager->ClearCar();
  }
  DropRaceReferences();
  m_game.bridge.UnloadLevelScene();
  m_game.block_car_mgr.Reset();
  ReleaseHolds();
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);
  m_game.bridge.StopMotionBlur();
  // Leaving a race turns the colour grade off, while RestartGame applies it again.
  m_game.bridge.EnableColorGrade(false);
}

bool LevelInfo::IsLevelLoading() const { return m_game.bridge.IsLevelLoading(); }

// Reads plain fields of the selected row only. Derived labels such as "m_ModeIcon" or
// "m_cityTitle" are answered by LevelData::GetRaceDataByLabel and count as unknown here.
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

// A second registration under the same id replaces the first. The map holds bare pointers and owns
// nothing, so an entity must be unregistered before it is destroyed.
void LevelInfo::RegistEntity(std::string_view id, EntityBehaviour* node) {
  m_registedEntity.insert_or_assign(std::string(id), node);
}

void LevelInfo::UnregistEntity(std::string_view id) {
  if (const auto it = m_registedEntity.find(id); it != m_registedEntity.end()) m_registedEntity.erase(it);
}

// Lets loops reach the eight separate fields by number. Outside 1 to 8 the result is null; the
// loops here stay within that range and dereference it directly.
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
  // as_const picks the const overload; without it this function would call itself without end.
  return const_cast<RaceAchv*>(std::as_const(*this).FindRaceAchv(name));
}

// Counts an achievement, then plays its voice, gives the player its nos and shows the tip. The
// counts feed both the star goals and the pay, so whatever should be paid must be added before
// PayRace. While the car drives itself, only race-over and helmet achievements count.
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

// --- Scoring ---

void LevelInfo::SendEvent(std::string_view name) {
  // One event object is reused, so a mode or value set by an earlier call is sent again unless
  // this call overwrites it.
  m_event.name = std::string(name);
  m_game.record_racer.OnEvent(m_event);
}

void LevelInfo::SendEvent(std::string_view name, int mode) {
  m_event.mode = mode;
  SendEvent(name);
}

// The argument's type picks the overload: 1.0 sets the value, while a plain 1 would set the mode.
void LevelInfo::SendEvent(std::string_view name, double value) {
  m_event.value = value;
  SendEvent(name);
}

// In the ranked modes first place gives 3 stars, second 2, third 1 and any later place 0. The
// other modes compare distance or time with the selected row, so they need a level.
int LevelInfo::GetStarRate(int mode, int rank, double time, double dist) const {
  switch (mode) {
    case MODE_NORMAL:
    case MODE_TAOTAI:
    case MODE_SPECIFIC:
      // A rank below 1 (none came) is no better than first.
      return std::clamp(4 - rank, 0, 3);
    default:
      break;
  }
  if (!m_levelData) {
    m_game.Log("levelinfo GetStarRate: no level selected, 0 stars");
    return 0;
  }
  const LevelRow& row = *m_levelData;
  // Farther is better, and a limit must be passed, not just met. With limits of 300, 200 and 100,
  // a distance of 200 earns 1 star.
  if (mode == MODE_PK || mode == MODE_TEST) {
    if (dist < 0) return 0;
    if (dist > row.m_dist1) return 3;
    if (dist > row.m_dist2) return 2;
    if (dist > row.m_dist3) return 1;
    return 0;
  }
  // Less time is better here, and again a time equal to a limit misses it.
  if (time < row.m_timing1) return 3;
  if (time < row.m_timing2) return 2;
  if (time < row.m_timing3) return 1;
  return 0;
}

// The helmet needs a fourth-star goal. If the level has no fifth goal, reaching the fourth grants
// both stars and the helmet; if it has one, both must be reached.
void LevelInfo::HandleStar45(LevelRecord& record) {
  if (!m_levelData) return;
  const LevelRow& row = *m_levelData;
  // A goal of "" is no goal.
  const auto reached = [&](std::string_view goal, int count) {
    if (goal.empty()) return false;
    const auto it = m_achvList.find(goal);
    return it != m_achvList.end() && it->second >= count;
  };
  m_bStar4 = reached(row.m_star4, row.m_star4_count);
  m_bStar5 = reached(row.m_star5, row.m_star5_count);
  if (!row.m_star4.empty()) {
    if (row.m_star5.empty()) {
      if (m_bStar4) {
        m_bArmet = true;
        m_bStar5 = true;
      }
    } else if (m_bStar4 && m_bStar5) {
      m_bArmet = true;
    }
  }
  // m_bArmet tells that this race met the goals, m_bNewArmet that it was the first to do so. The
  // record's helmet flag keeps the achievement, and with it the points, from being given twice.
  if (m_bArmet && record.helmet <= 0) {
    record.helmet = 1;
    m_bNewArmet = true;
    AddAchv(AR_GOLD_ARMET);
    SendEvent("add_helmet", 1.0);
  }
}

void LevelInfo::RaceOverAchv(int rate) {
  if (rate <= 0) {
    AddAchv(AR_RACEOVER_BASIC);
  } else if (rate >= 3) {
    AddAchv(AR_RACEOVER_CHAMPION);
  } else {
    AddAchv(AR_RACEOVER_WIN);
  }
}

namespace {

// The star factor of the points: 0 stars still pay half.
double StarFactor(int rate, double threeStars) {
  switch (rate) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return threeStars;
    default:
      return 0.5;
  }
}

}  // namespace

// With 80 points per star, 3 stars give 320 and 0 stars give 40. Race type 0 pays a quarter of the
// result, and fractions are rounded up.
double LevelInfo::GetGamePoint(const LevelRecord& record, int rate) const {
  if (!m_levelData) {
    m_game.Log("levelinfo GetGamePoint: no level selected, no points");
    return 0;
  }
  const double pointPerStar = m_levelData->m_pointPerStar;
  const double old = record.star;
  const double fresh = std::max(rate - old, 0.0);
  double point = pointPerStar * StarFactor(rate, 4);
  // A test race pays mostly for stars not yet held. With 80 per star, going from 1 to 3 stars
  // gives 80 * (4 + 0.2) = 336, and repeating 3 stars gives 48. This needs the record's star count
  // from before this race.
  if (m_Mode == MODE_TEST) point = pointPerStar * (2 * fresh + 0.2 * old);
  if (m_type == 0) point /= 4;
  return CeilWhole(point);
}

double LevelInfo::GetEventGamePoint(int rate) const {
  const CarRow* car = m_game.property_car.Row(m_game.property_car.GetCurCarIndex());
  if (car == nullptr) {
    m_game.Log("levelinfo GetEventGamePoint: no current car, no points");
    return 0;
  }
  // Pays by the current car's level, not by the event's row: level 2 with 3 stars gives 50 * 2 * 3
  // = 300.
  return CeilWhole(50.0 * car->level * StarFactor(rate, 3));
}

double LevelInfo::GetAchvPointTotal() {
  // The helmet's worth depends on the level, so it is written into the table before the sum: 160
  // at 80 points per star.
  if (RaceAchv* helmet = FindRaceAchv(AR_GOLD_ARMET)) {
    helmet->point = m_levelData ? 2.0 * m_levelData->m_pointPerStar : 0;
  }
  double total = 0;
  for (const auto& [name, count] : m_achvList) {
    const RaceAchv* achv = FindRaceAchv(name);
    if (achv == nullptr) continue;
    // In a test race the third is rounded up for one achievement before it is multiplied by the
    // count, so a helmet of 160 pays 54.
    const double point = m_Mode == MODE_TEST ? CeilWhole(achv->point / 3) : achv->point;
    total += point * count;
  }
  return total;
}

// Updates the level record and the win and loss streaks, then lets the racer's record refresh from
// them. A race with 0 stars ends the win streak and changes none of the bests.
void LevelInfo::RefreshAchv(LevelRecord& record, double time) {
  RecordRacer& racer = m_game.record_racer;
  if (m_raceRate > 0) {
    record.win = true;
    SendEvent("level_win", m_Mode);
    if (m_raceRate >= 3) SendEvent("allstar", m_Mode);
    // Compared before the bests below are overwritten. A stored 0 means no earlier result, so a
    // first win is saved without a "new_record" event.
    bool better = false;
    switch (m_Mode) {
      case MODE_TIMING:
        better = record.time > 0 && time < record.time;
        break;
      case MODE_NORMAL:
      case MODE_TAOTAI:
      case MODE_SPECIFIC:
        better = record.rank > 0 && m_raceRank < record.rank;
        break;
      case MODE_PK:
      case MODE_TEST:
        better = record.distance > 0 && m_pkDist > record.distance;
        break;
      default:
        break;
    }
    if (better) SendEvent("new_record", m_Mode);
    // Each best is kept by itself, so the stored time, rank and distance may come from different
    // races.
    if (record.time <= 0 || time < record.time) record.time = time;
    if (record.rank <= 0 || m_raceRank < record.rank) record.rank = m_raceRank;
    if (record.distance <= 0 || m_pkDist > record.distance) record.distance = m_pkDist;
    for (int n = 1; n <= 8; ++n) {
      // A split point this race never reached holds 0: it is no split.
      const double split = *TimePoint(n);
      double& stored = record.time_point[static_cast<std::size_t>(n - 1)];
      if (split > 0 && (split < stored || stored <= 0)) stored = split;
    }
    ++racer.m_win_count;
    racer.m_lose_count = 0;
  } else {
    ++racer.m_lose_count;
    racer.m_win_count = 0;
  }
  racer.RefreshAchv();
}

// The lap record belongs to the city, so all levels driven there share it. Test races and laps
// under kMinLapTime do not count for it.
void LevelInfo::UpdateLapRecord(LevelRecord& record) {
  const double lap = Get_protection(m_timeLap);
  CityRecord* city = m_game.record_level.GetCityRecord(m_City);
  if (city != nullptr && (city->time <= 0 || lap < city->time) && m_Mode != MODE_TEST &&
      lap >= RecordLevel::kMinLapTime) {
    city->time = lap;
    if (m_player != nullptr) city->car = m_player->m_name;
    m_game.record_ranking.RecordUpdate(m_City);
    if (m_game.channel.m_bGooglePlus) {
      if (const std::optional<std::string> board = m_game.leaderboard_data.GetId(m_City)) {
        // The board takes whole thousandths, cut off and not rounded: a lap of 83.4567 is posted
        // as 83456.
        m_game.bridge.Ranking().PostBoardScore(*board, FloorWhole(lap * 1000));
      }
    }
  }
  ++m_game.record_racer.m_finish_count;
  // Only the gain is paid: going from 1 star to 3 adds 2. This write must follow GetGamePoint,
  // which needs the old star count.
  if ((record.star <= 0 || m_raceRate > record.star) && m_game.record_racer.m_tutorial_beginner && m_type != 0) {
    m_game.currency.AddStar(m_raceRate - record.star);
    record.star = m_raceRate;
  }
}

// The race's points and achievement points become gold through m_pointToReward. The VIP extra goes
// into the cash but not into m_raceGoldTotal.
void LevelInfo::PayRace() {
  m_racePointTotal = CeilWhole(m_racePoint + GetAchvPointTotal());
  m_raceGoldTotal = m_racePointTotal * m_pointToReward;
  m_game.currency.AddCash(m_raceGoldTotal + m_game.vip_info.GetLevelCash(m_raceGoldTotal));
}

void LevelInfo::RaceOverNotice() {
  m_game.EventNotice("quandor_race_over",
                     Value{m_City + "_" + std::to_string(m_raceRank) + "_" + NumberText(m_raceTimer)});
}

// Online races leave first, as they need neither player nor record. The player is tested before
// the event branch because FinishEventGame uses it without a check.
void LevelInfo::FinishGame(double time) {
  if (m_bOnline) {
    FinishOnlineGame(time);
    return;
  }
  if (m_player == nullptr) {
    m_game.Log("levelinfo FinishGame: no player car, the race is not scored");
    return;
  }
  if (m_bEventGame) {
    FinishEventGame(time);
    return;
  }
  LevelRecord* record = GetRecord();
  if (record == nullptr || !m_levelData) {
    m_game.Log("levelinfo FinishGame: no record of level " + std::to_string(m_index) + " of race type " +
               std::to_string(m_type) + ", the race is not scored");
    return;
  }
  // Counts every scored race of the level, lost ones too.
  record->play += 1;
  m_raceTimer = time;
  m_raceRank = m_player->GetRanking();
  m_raceRate = GetStarRate(m_Mode, m_raceRank, time, m_pkDist);
  // The order matters from here on: the star goals and the race-over result add achievements that
  // PayRace sums, and GetGamePoint must run before UpdateLapRecord raises the stored stars.
  HandleStar45(*record);
  RaceOverAchv(m_raceRate);
  m_racePoint = GetGamePoint(*record, m_raceRate);
  PayRace();
  RefreshAchv(*record, time);
  UpdateLapRecord(*record);
  m_game.Save();
  RaceOverNotice();
}

void LevelInfo::FinishOnlineGame(double /*time*/) { SendEvent("langame", m_Mode); }

void LevelInfo::FinishEventGame(double time) {
  RecordEvent& events = m_game.record_event;
  ++events.historyPlay;
  const double score = time * 1000;
  if (EventRecord* record = events.GetRecord(m_EventID)) {
    record->bNew = false;
    // A lower score is better, and 0 means that none is stored yet.
    const bool best = record->score == 0 || score < record->score;
    if (best) {
      record->score = score;
      record->car_type = m_player->m_name;
      record->car_score = m_player->m_carRate;
    }
    // Written for a slower race too, so the flag of an earlier best does not linger.
    m_bNewEventRecord[m_EventID] = best;
    m_game.EventNotice("event_result", Value{static_cast<double>(m_player->GetRanking())});
    // The stored best goes up, not this race's time.
    m_game.bridge.Tournament().SubmitEventResult(m_EventID, ServiceRecord{{"car_type", Value{m_player->m_name}},
                                                                          {"car_score", Value{m_player->m_carRate}},
                                                                          {"score", Value{record->score}}});
  } else {
    m_game.Log("levelinfo FinishEventGame: no record of event " + m_EventID + ", no score kept or uploaded");
  }
  m_raceTimer = time;
  m_raceRank = m_player->GetRanking();
  // Events are rated by place alone, whatever mode their row has. They touch no level record, lap
  // record or streak.
  m_raceRate = GetStarRate(MODE_NORMAL, m_raceRank, time, m_pkDist);
  RaceOverAchv(m_raceRate);
  m_racePoint = GetEventGamePoint(m_raceRate);
  PayRace();
  RaceOverNotice();
  m_game.Save();
}

// Returns 0 when the car's state is unknown, 1 when no life is left, 2 below half and 3 from half
// upward. With a maximum of 200, a life of 99 gives 2 and 100 gives 3. Without a player car it
// looks at the currently chosen one.
int LevelInfo::GetCarHealthState() const {
  const int index = m_player != nullptr ? m_player->m_typeNum : m_game.property_car.GetCurCarIndex();
  const CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  // The negated test refuses a maximum of zero or NaN before the division.
  if (record == nullptr || row == nullptr || !(row->max_life > 0)) {
    m_game.Log("levelinfo GetCarHealthState: no record of car " + std::to_string(index));
    return 0;
  }
  const double life = record->life / row->max_life;
  if (life <= 0) return 1;
  if (life < 0.5) return 2;
  return 3;
}

}  // namespace racecore
