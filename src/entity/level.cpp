/*
 * Directs one race on behalf of the level's event graph: named inputs start each phase, and
 * outputs ask for cars or report the end. Init resets the race, Event_Init fires the spawn
 * outputs, cars join through AddCar, and Event_RaceBegin starts the clock that Update advances
 * until Event_RaceOver. ReRanking merges finish places and live order into m_carRankList, from
 * which Taotai picks the car to eliminate. The lists hold raw pointers that the level never
 * deletes, and m_carCount falls with each elimination while m_carList keeps its size.
 */
#include "entity/level.h"

#include <algorithm>
#include <string>

#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"

namespace racecore {

namespace {

// Outside an event race the first five ports take the rivals and the last one the player.
constexpr std::array<std::string_view, 6> kNormalSpawn{"CAR_NORMAL_MODE_0", "CAR_NORMAL_MODE_1", "CAR_NORMAL_MODE_2",
                                                       "CAR_NORMAL_MODE_3", "CAR_NORMAL_MODE_4", "CAR_NORMAL_MODE_5"};

}  // namespace

Level::Level(Game& game) : m_game(game) {
  // The strings are the names the graph fires, so they must match it exactly.
  DeclareInput("Init", "any", &Level::Event_Init);
  DeclareInput("OpenCityInfo", "any", &Level::Event_OpenCityInfo);
  DeclareInput("Start_camera_1", "any", &Level::Event_start_camera_1);
  DeclareInput("Start_camera_2", "any", &Level::Event_start_camera_2);
  DeclareInput("Start_camera_3", "any", &Level::Event_start_camera_3);
  DeclareInput("BlackIn", "any", &Level::Event_blackIn);
  DeclareInput("BlackOut", "any", &Level::Event_blackOut);
  DeclareInput("WhiteIn", "any", &Level::Event_WhiteIn);
  DeclareInput("WhiteOut", "any", &Level::Event_WhiteOut);
  DeclareInput("CloseBlack", "any", &Level::Event_CloseBlack);
  DeclareInput("RedLight", "any", &Level::Event_RedLight);
  DeclareInput("EngineStartSound", "any", &Level::Event_EngineStart);
  DeclareInput("PlayerCamera", "any", &Level::Event_PlayerCamera);
  DeclareInput("ShowNative", "any", &Level::Event_ShowNative);
  DeclareInput("RACE_BEGIN", "any", &Level::Event_RaceBegin);
  DeclareInput("RACE_OVER", "any", &Level::Event_RaceOver);
  DeclareInput("Start_camera_over", "any", &Level::Event_camera_over);
  DeclareInput("RemoveAICars", "any", &Level::Event_RemoveAICars);
  DeclareInput("ShowOver", "any", &Level::Event_ShowOver);
  // Both names are accepted and end in the same empty handler.
  DeclareInput("SPEED_MODE_AI", "any", &Level::Event_Create_Ai);
  DeclareInput("SPEED_MODE_W_AI", "any", &Level::Event_Create_Ai);

  // A spawn output carries an int: a slot number or a car index, depending on the mode.
  for (const std::string_view port : kNormalSpawn) DeclareOutput(std::string(port), "int");
  DeclareOutput("CAR_PK_MODE_0", "int");
  DeclareOutput("CAR_PK_MODE_1", "int");
  DeclareOutput("CAR_SINGLE", "int");
  DeclareOutput("RaceOver", "any");
  DeclareOutput("StartFixCamera", "any");
  DeclareOutput("TutorialPause", "any");
}

int Level::Init(PlacedEntity& /*entity*/) {
  // The clock is held in protected form, so each read goes through Get_protection and each write
  // through Set_protection.
  m_raceTimer = Set_protection(0);
  m_taoTaiTimer = 0;
  m_tick = 0;
  m_carCount = 0;
  m_bRaceOver = false;
  m_bShowOver = false;
  m_game.levelinfo.Init(*this);
  m_bTaotaiBegin = false;
  m_carList.clear();
  m_carRankList.clear();
  m_liveOrder.clear();
  m_bVoicePlaying = false;
  m_voiceTimer = 0;
  if (EntityWorld* world = World()) {
    // The group handles are looked up once here; PkOpponent uses them on every frame of a
    // head-to-head race.
    m_playerGroup = world->UnitGroupNamed("Player");
    m_aiGroup = world->UnitGroupNamed("AI");
  }
  return 1;
}

int Level::Update(double seconds) {
  // The clock and the head-to-head distance run only between RACE_BEGIN and RACE_OVER.
  const bool racing = m_bRaceBegin && !m_bRaceOver;
  if (racing) m_raceTimer = Set_protection(Get_protection(m_raceTimer) + seconds);
  const int mode = m_game.levelinfo.m_Mode;
  if (racing && (mode == MODE_PK || mode == MODE_TEST)) UpdatePkDist();
  if (mode == MODE_TAOTAI && m_bRaceBegin) {
    m_tick += seconds;
    // The remainder is dropped at each tick, so a tick lasts slightly more than a second: with
    // frames of 0.3 s it comes on the fourth, at 1.2 s.
    if (m_tick > 1) {
      m_tick = 0;
      TaotaiTick();
    }
  }
  // The announcer gate opens again by itself once more than m_voiceDur seconds have passed.
  if (m_bVoicePlaying) {
    m_voiceTimer += seconds;
    if (m_voiceTimer > m_voiceDur) {
      m_bVoicePlaying = false;
      m_voiceTimer = 0;
    }
  }
  // Traffic is updated on every frame, before the start and after the end as well.
  m_game.block_car_mgr.Update(seconds);
  return 1;
}

VehicleBody* Level::PlayerBody() const {
  const Car* player = m_game.levelinfo.m_player;
  // Null both without a player car and for a car that has no body.
  return player != nullptr ? player->m_object : nullptr;
}

VehicleBody* Level::PkOpponent(const VehicleBody& own) {
  EntityWorld* world = World();
  if (world == nullptr) return nullptr;
  int id = kNoHandle;
  // With two or more player cars the opponent is whichever of the first two is not the own body.
  // Otherwise it is the first AI car, and with no AI car either the id stays kNoHandle and the
  // result is null.
  if (world->GroupSize(m_playerGroup) > 1) {
    id = world->GroupMemberId(m_playerGroup, 0);
    if (id == own.Entity().EntityId()) id = world->GroupMemberId(m_playerGroup, 1);
  } else if (world->GroupSize(m_aiGroup) > 0) {
    id = world->GroupMemberId(m_aiGroup, 0);
  }
  PlacedEntity* entity = id == kNoHandle ? nullptr : world->FindEntity(id);
  return entity != nullptr ? entity->AsVehicle() : nullptr;
}

void Level::UpdatePkDist() {
  Car* player = m_game.levelinfo.m_player;
  VehicleBody* own = PlayerBody();
  // A body also proves that the player car exists, so player can be used below without its own
  // test.
  if (own == nullptr) return;
  const VehicleBody* other = PkOpponent(*own);
  // Without an opponent the distance keeps its value.
  if (other == nullptr) return;
  const double gap = own->TrackGap(*other);
  // The sign is flipped from second place down: a gap of 40 is stored as -40 when the player is
  // second and as 40 when first.
  m_game.levelinfo.m_pkDist = player->GetRanking() >= 2 ? -gap : gap;
}

void Level::TaotaiTick() {
  ++m_taoTaiTimer;
  if (!m_bTaotaiBegin) {
    // The preparation ends on tick 21, the first one above 20. The counter then restarts, so the
    // first round gets its full length.
    if (m_taoTaiTimer > m_taotaiPrepareTime) {
      m_bTaotaiBegin = true;
      m_taoTaiTimer = 0;
      m_game.ui.ShowButton("Racing_body", "tip_eliminate", true);
    }
    return;
  }
  LevelInfo& info = m_game.levelinfo;
  // Ticks left in the round. The warning plays on each tick from the sixth on (20 - 6 = 14, below
  // 15) while the player is last of the cars still counted.
  info.m_taoTaiTimer = M_TAOTAILIMIT - m_taoTaiTimer;
  if (info.m_player != nullptr && info.m_player->GetRanking() == m_carCount && info.m_taoTaiTimer < 15) {
    m_game.ui.PlayAnimation("Racing_body", "tip_eliminate", "ani_warning", false);
  }
  // Tick 21 of a round eliminates a car. The countdown has just become -1 on that tick, so it is
  // set to 0 again before Taotai runs.
  if (m_taoTaiTimer > M_TAOTAILIMIT && m_carCount > 0) {
    m_taoTaiTimer = 0;
    info.m_taoTaiTimer = 0;
    Taotai();
  }
}

// Numbers travel in a Value as double, hence the cast.
void Level::Fire(std::string_view port, int value) { FireValue(port, static_cast<double>(value)); }

void Level::FireValue(std::string_view port, const Value& value) {
  // Without a placed entity the output is dropped silently.
  if (PlacedEntity* entity = Entity()) entity->FireOutput(port, value);
}

void Level::FlyCamera(std::string_view positionTrack, std::string_view targetTrack) {
  EntityWorld* world = World();
  if (world == nullptr) return;
  RaceCamera& camera = world->Camera();
  camera.UseNamedCamera("camera", false);
  camera.FlyAlongTracks(positionTrack, targetTrack, 20);
}

void Level::Event_Init(const Value& /*value*/) {
  LevelInfo& info = m_game.levelinfo;
  if (!info.m_bOnline) {
    if (info.m_levelData) {
      // A copy, so later changes to the selected record do not reach this race.
      m_levelData = info.m_levelData;
      m_aiCount = m_levelData->m_aiCount;
    } else {
      m_game.Log("level Init: no level selected, no record copied");
    }
  }
  // Used as the player's car index by every mode below except an event race, where slot 0 stands
  // for the player.
  int player = m_game.property_car.GetCurCarIndex();
  if (info.m_bEventGame) {
    const std::vector<int> slots(playerStartPos.begin(), playerStartPos.end());
    // The order of the six slots is shuffled, so the player can start anywhere: with 3, 0, 5, 1,
    // 4, 2 the 0 goes out on CAR_NORMAL_MODE_1.
    m_playerStartPos = m_game.util.CreateRandOrderTable(slots);
    for (const int slot : m_playerStartPos) m_game.Log("m_playerStartPos:" + std::to_string(slot));
  }
  switch (info.m_Mode) {
    case MODE_PK:
    case MODE_TEST:
      if (info.m_Mode == MODE_TEST) {
        // A test drive replaces the player's own car with the one the level names; without a level
        // the current car stays.
        if (const LevelRow* row = info.GetCurLevel()) {
          player = row->m_testDrive;
        } else {
          m_game.Log("level Init: no level selected, the current car drives the test");
        }
      }
      Fire("CAR_PK_MODE_0", 1);
      Fire("CAR_PK_MODE_1", player);
      break;
    case MODE_NORMAL:
    case MODE_TAOTAI:
    case MODE_SPECIFIC:
      // The size test keeps the index within m_playerStartPos; a table of another length falls
      // back to the fixed grid.
      if (info.m_bEventGame && m_playerStartPos.size() == kNormalSpawn.size()) {
        for (std::size_t k = 0; k < kNormalSpawn.size(); ++k) Fire(kNormalSpawn[k], m_playerStartPos[k]);
      } else {
        // The fixed grid has five rivals whatever count the record gave, with slots 1 to 5 on
        // ports 0 to 4.
        m_aiCount = 5;
        for (int slot = 1; slot <= 5; ++slot) Fire(kNormalSpawn[static_cast<std::size_t>(slot - 1)], slot);
        Fire(kNormalSpawn[5], player);
      }
      if (info.m_bshowinter && m_game.channel.m_bGooglePlus) {
        // Cleared before the request, so it is made once each time the flag is set.
        info.m_bshowinter = false;
        m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
      }
      break;
    case MODE_TIMING:
      // A time trial has no rivals: only the player's port fires.
      Fire(kNormalSpawn[5], player);
      break;
    default:
      m_game.Log("level Init: race mode " + std::to_string(info.m_Mode) + " spawns no cars");
      break;
  }
}

void Level::Event_OpenCityInfo(const Value& /*value*/) { m_game.ui.OpenWindow("tip_city"); }

void Level::Event_start_camera_1(const Value& /*value*/) {
  FlyCamera("camera1_pos", "camera1_target");
  const UiSound& sound = m_game.ui_sound;
  const std::vector<std::string> levelmusic{sound.music_battle_1, sound.music_battle_2, sound.music_battle_3};
  // An empty result leaves the music as it was.
  if (const std::optional<std::string> track = m_game.util.GetRandomMember(levelmusic)) {
    m_game.bridge.PlayMusicTrack(*track, -1);
  }
}

namespace {

// These two modes spawn on the CAR_PK ports, so their intro flights need the "_pk" tracks.
bool TwoCarRace(int mode) { return mode == MODE_PK || mode == MODE_TEST; }

}  // namespace

void Level::Event_start_camera_2(const Value& /*value*/) {
  if (TwoCarRace(m_game.levelinfo.m_Mode)) {
    FlyCamera("camera2_pos_pk", "camera2_target_pk");
  } else {
    FlyCamera("camera2_pos", "camera2_target");
  }
  // Closes the window that the OpenCityInfo input opened.
  m_game.ui.Close("tip_city");
  m_game.ui_sound.PlayVoice("voice_game_start");
}

void Level::Event_start_camera_3(const Value& /*value*/) {
  if (TwoCarRace(m_game.levelinfo.m_Mode)) {
    FlyCamera("camera3_pos_pk", "camera3_target_pk");
  } else {
    FlyCamera("camera3_pos", "camera3_target");
  }
}

void Level::Event_blackIn(const Value& /*value*/) { m_game.BlackIn(); }
void Level::Event_blackOut(const Value& /*value*/) { m_game.BlackOut(); }
void Level::Event_WhiteIn(const Value& /*value*/) { m_game.WhiteIn(); }
void Level::Event_WhiteOut(const Value& /*value*/) { m_game.WhiteOut(); }
void Level::Event_CloseBlack(const Value& /*value*/) { m_game.ui.Close("blackscreen"); }
void Level::Event_RedLight(const Value& /*value*/) { m_game.ui.OpenWindow("light_box"); }
void Level::Event_EngineStart(const Value& /*value*/) { m_game.ui_sound.PlayVoice("engine_start"); }

void Level::Event_PlayerCamera(const Value& /*value*/) {
  EntityWorld* world = World();
  // The car is found by its entity name in the world, not through levelinfo's m_player.
  PlacedEntity* player = world != nullptr ? world->FindNamedEntity("Player") : nullptr;
  VehicleBody* body = player != nullptr ? player->AsVehicle() : nullptr;
  if (body == nullptr) {
    m_game.Log("level PlayerCamera: no car registered as Player");
    return;
  }
  body->SetViewMode(static_cast<int>(m_game.config.GetNumber(Config::CAMERA_MODE)));
}

void Level::Event_ShowNative(const Value& /*value*/) { m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_NATIVE); }

void Level::Event_RaceBegin(const Value& /*value*/) {
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_NATIVE);
  m_game.ui.Close("light_box");
  m_game.ui.OpenWindow("Racing_body");
  // From here on Update runs the clock. The ranking that follows gives each car a place before it
  // is told that the race has begun.
  m_bRaceBegin = true;
  ReRanking();
  for (Car* car : m_carList) car->RaceBegin(true);
  const LevelInfo& info = m_game.levelinfo;
  // The beginner graph runs only in type-0 levels and only while the record does not show it as
  // done.
  if (info.m_type == 0 && !m_game.record_racer.m_tutorial_beginner) {
    if (EntityWorld* world = World()) world->RunEventGraph("eventgraph/tutorial_beginner.xml");
  }
  if (info.m_player != nullptr) {
    // The wear is charged at the start, so it applies however the race ends.
    info.m_player->CalcuDamage(m_levelCost);
  } else {
    m_game.Log("level RACE_BEGIN: no player car to charge the start wear");
  }
}

void Level::Event_RaceOver(const Value& /*value*/) {
  // Handled once: the lap line and the tutorial's end may both come.
  if (m_bRaceOver) return;
  LevelInfo& info = m_game.levelinfo;
  // The notice joins type and index: type 2 with index 5 gives "2_5".
  m_game.EventNotice("race_over", Value{std::to_string(info.m_type) + "_" + std::to_string(info.m_index)});
  ReRanking();
  m_game.ui.Close("Racing_body");
  // Set before FinishGame, so the clock has stopped and a RACE_OVER raised from within it returns
  // at the guard above.
  m_bRaceOver = true;
  info.FinishGame(GetRaceTimer());
}

void Level::Event_camera_over(const Value& /*value*/) {
  // Elimination races keep the camera they have.
  if (m_game.levelinfo.m_Mode == MODE_TAOTAI) return;
  FlyCamera("camera_over_pos", "camera_over_target");
}

void Level::Event_RemoveAICars(const Value& /*value*/) {
  for (Car* car : m_carList) {
    // This is the car's own Taotai, not the level's: m_carCount stays unchanged and no race end is
    // tested.
    if (car->m_bIsAI) car->Taotai();
  }
  m_game.block_car_mgr.Switch(false);
}

void Level::Event_ShowOver(const Value& /*value*/) {
  // One result page per race: scoring and payment follow from it.
  if (m_bShowOver) return;
  m_bShowOver = true;
  m_game.ui.OpenWindow(m_game.channel.m_bdian ? "page_winlose" : "tip_endinf");
}

// Placed zones report AI speed modes with an entity id; the race has no use for them.
void Level::Event_Create_Ai(const Value& /*value*/) {}

void Level::AddCar(Car& car) {
  // The car must outlive its entry, which stays until ClearCar or Init.
  m_carList.push_back(&car);
  ++m_carCount;
}

void Level::ClearCar() {
  m_carList.clear();
  m_carRankList.clear();
  m_liveOrder.clear();
}

namespace {

// A car without a body ranks 0 and so sorts ahead of every positive rank.
int LiveRankOf(const Car& car) { return car.m_object != nullptr ? car.m_object->LiveRank() : 0; }

// The free place nearest after `from`, else the nearest before it; 0 when none.
std::size_t FreePlace(const std::vector<Car*>& places, std::size_t from) {
  // With places 0 and 2 taken out of four, a search from 0 gives 1 and a search from 2 gives 3.
  for (std::size_t k = from; k < places.size(); ++k) {
    if (places[k] == nullptr) return k;
  }
  // The test comes before the decrement because k is unsigned; the loop visits from - 1 down to 0
  // and ends without wrapping.
  for (std::size_t k = from; k-- > 0;) {
    if (places[k] == nullptr) return k;
  }
  // A full list gives its size, one past the last index, which ReRanking tests with place < n.
  return places.size();
}

}  // namespace

void Level::ReRanking() {
  const std::size_t n = m_carList.size();
  m_liveOrder.assign(m_carList.begin(), m_carList.end());
  for (Car* car : m_liveOrder) car->GetRanking();
  // Live order, ties in the order the cars were added: an insertion sort,
  // stable and without the buffer std::stable_sort takes.
  for (std::size_t k = 1; k < m_liveOrder.size(); ++k) {
    Car* car = m_liveOrder[k];
    const int rank = LiveRankOf(*car);
    std::size_t at = k;
    // The strict comparison keeps ties in place: live ranks 2, 1, 2 for A, B, C give B, A, C.
    for (; at > 0 && LiveRankOf(*m_liveOrder[at - 1]) > rank; --at) m_liveOrder[at] = m_liveOrder[at - 1];
    m_liveOrder[at] = car;
  }
  m_carRankList.assign(n, nullptr);
  for (Car* car : m_liveOrder) {
    if (!car->m_bFinish) continue;
    // A claim outside 1 to n is pulled to the nearest end: with four cars, 0 becomes 1 and 9
    // becomes 4. The loop body runs only when there is a car, so the upper bound is at least 1.
    const int claimed = std::clamp(car->m_ranking, 1, static_cast<int>(n));
    // Finished cars are seated first. If two both claim place 1, the one ahead in live order keeps
    // it and the other gets the next free place.
    const std::size_t place = FreePlace(m_carRankList, static_cast<std::size_t>(claimed - 1));
    if (place < n) m_carRankList[place] = car;
  }
  // next only moves forward, so racing cars keep their live order. With places 1 and 4 of four
  // held by finished cars, the two still racing get 2 and 3.
  std::size_t next = 0;
  for (Car* car : m_liveOrder) {
    if (car->m_bFinish) continue;
    while (next < n && m_carRankList[next] != nullptr) ++next;
    if (next < n) m_carRankList[next] = car;
  }
  // There are as many places as cars and each car has taken one, so no entry is null here.
  for (std::size_t k = 0; k < n; ++k) m_carRankList[k]->SetRanking(static_cast<int>(k) + 1);
}

void Level::Taotai() {
  // The last remaining car is not eliminated.
  if (m_carCount <= 1) return;
  ReRanking();
  Car* out = nullptr;
  // Searches from the back for the last car still racing, since finished cars may hold places
  // behind it.
  for (auto it = m_carRankList.rbegin(); it != m_carRankList.rend(); ++it) {
    if (!(*it)->m_bFinish) {
      out = *it;
      break;
    }
  }
  if (out == nullptr) {
    m_game.Log("level Taotai: no car is still racing");
    return;
  }
  out->Taotai();
  // Lowered before the tests below, which need the number of cars left.
  --m_carCount;
  Car* player = m_game.levelinfo.m_player;
  if (out == player) {
    // The handler is called directly and the output then tells the graph. If the graph answers
    // with RACE_OVER, the guard in Event_RaceOver ignores it.
    Event_RaceOver(Value{});
    FireValue("RaceOver", true);
  } else if (m_carCount == 1 && player != nullptr && !player->m_bFinish) {
    Event_RaceOver(Value{});
    FireValue("RaceOver", true);
    // The player is the only car left and has not crossed the line, so the finish is recorded
    // here, after the race has been closed.
    player->FinishTime();
  } else {
    Ui& ui = m_game.ui;
    ui.ShowButton("Racing_body", "label_taotai_info", true);
    ui.PlayAnimation("Racing_body", "label_taotai_info", "ani_fly", false);
    if (Widget* label = ui.GetButton("Racing_body", "label_taotai_info")) {
      // m_carCount is already lowered, so adding 1 gives the place of the car that went out: from
      // six cars to five, the key ends in 6.
      label->ShowKey("race_taotai_taotai_" + std::to_string(m_carCount + 1));
      ui.SetFontColor(label, Rgb{1, 1, 0});
    }
  }
}

Car* Level::GetFistPlacePlayer() const {
  for (Car* car : m_carRankList) {
    // Matches the stored rank, not the list position; the front entry serves only when no car has
    // rank 1.
    if (car->m_ranking == 1) return car;
  }
  return m_carRankList.empty() ? nullptr : m_carRankList.front();
}

Car* Level::GetLastPlacePlayer() const {
  // The list also keeps eliminated cars, so last place is counted over the whole field and not
  // over m_carCount.
  const int last = static_cast<int>(m_carRankList.size());
  for (Car* car : m_carRankList) {
    if (car->m_ranking == last) return car;
  }
  m_game.Log("GetLastPlacePlayer:nil!!!!!!");
  return m_carRankList.empty() ? nullptr : m_carRankList.back();
}

void Level::StartFixCamera() {
  FireValue("StartFixCamera", true);
  FlyCamera("camera_fix_pos", "camera_fix_target");
  // A missing player car skips only this call; the camera flight and the end of the motion blur do
  // not depend on it.
  if (Car* player = m_game.levelinfo.m_player) player->NosOver();
  m_game.bridge.StopMotionBlur();
}

}  // namespace racecore
