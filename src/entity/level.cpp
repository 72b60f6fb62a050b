#include "entity/level.h"

#include <string>

#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"

namespace racecore {

namespace {

constexpr std::array<std::string_view, 6> kNormalSpawn{"CAR_NORMAL_MODE_0", "CAR_NORMAL_MODE_1", "CAR_NORMAL_MODE_2",
                                                       "CAR_NORMAL_MODE_3", "CAR_NORMAL_MODE_4", "CAR_NORMAL_MODE_5"};

}  // namespace

Level::Level(Game& game) : m_game(game) {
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
  DeclareInput("SPEED_MODE_AI", "any", &Level::Event_Create_Ai);
  DeclareInput("SPEED_MODE_W_AI", "any", &Level::Event_Create_Ai);

  for (const std::string_view port : kNormalSpawn) DeclareOutput(std::string(port), "int");
  DeclareOutput("CAR_PK_MODE_0", "int");
  DeclareOutput("CAR_PK_MODE_1", "int");
  DeclareOutput("CAR_SINGLE", "int");
  DeclareOutput("RaceOver", "any");
  DeclareOutput("StartFixCamera", "any");
  DeclareOutput("TutorialPause", "any");
}

int Level::Init(PlacedEntity& /*entity*/) {
  m_raceTimer = Set_protection(0);
  m_taoTaiTimer = 0;
  m_tick = 0;
  m_carCount = 0;
  m_bRaceOver = false;
  m_game.levelinfo.Init(*this);
  m_bTaotaiBegin = false;
  m_carList.clear();
  m_carRankList.clear();
  m_bVoicePlaying = false;
  m_voiceTimer = 0;
  return 1;
}

int Level::Update(double seconds) {
  if (m_bRaceBegin && !m_bRaceOver) m_raceTimer = Set_protection(Get_protection(m_raceTimer) + seconds);
  if (m_bVoicePlaying) {
    m_voiceTimer += seconds;
    if (m_voiceTimer > m_voiceDur) {
      m_bVoicePlaying = false;
      m_voiceTimer = 0;
    }
  }
  m_game.block_car_mgr.Update(seconds);
  return 1;
}

void Level::Fire(std::string_view port, int value) {
  if (PlacedEntity* entity = Entity()) entity->FireOutput(port, static_cast<double>(value));
}

void Level::NotYet(std::string_view input) {
  m_game.Log("level: input " + std::string(input) + " taken, the race loop does not run it yet");
}

void Level::Event_Init(const Value& /*value*/) {
  LevelInfo& info = m_game.levelinfo;
  if (!info.m_bOnline) {
    if (info.m_levelData) {
      m_levelData = info.m_levelData;
      m_aiCount = m_levelData->m_aiCount;
    } else {
      m_game.Log("level Init: no level selected, no record copied");
    }
  }
  int player = m_game.property_car.GetCurCarIndex();
  if (info.m_bEventGame) {
    const std::vector<int> slots(playerStartPos.begin(), playerStartPos.end());
    m_playerStartPos = m_game.util.CreateRandOrderTable(slots);
    for (const int slot : m_playerStartPos) m_game.Log("m_playerStartPos:" + std::to_string(slot));
  }
  switch (info.m_Mode) {
    case MODE_PK:
    case MODE_TEST:
      if (info.m_Mode == MODE_TEST) {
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
      if (info.m_bEventGame && m_playerStartPos.size() == kNormalSpawn.size()) {
        for (std::size_t k = 0; k < kNormalSpawn.size(); ++k) Fire(kNormalSpawn[k], m_playerStartPos[k]);
      } else {
        m_aiCount = 5;
        for (int slot = 1; slot <= 5; ++slot) Fire(kNormalSpawn[static_cast<std::size_t>(slot - 1)], slot);
        Fire(kNormalSpawn[5], player);
      }
      if (info.m_bshowinter && m_game.channel.m_bGooglePlus) {
        info.m_bshowinter = false;
        m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
      }
      break;
    case MODE_TIMING:
      Fire(kNormalSpawn[5], player);
      break;
    default:
      m_game.Log("level Init: race mode " + std::to_string(info.m_Mode) + " spawns no cars");
      break;
  }
}

void Level::Event_OpenCityInfo(const Value& /*value*/) { m_game.ui.OpenWindow("tip_city"); }

// The camera flights are the host's camera work; the level adds the music and voices.
void Level::Event_start_camera_1(const Value& /*value*/) {
  const UiSound& sound = m_game.ui_sound;
  const std::vector<std::string> levelmusic{sound.music_battle_1, sound.music_battle_2, sound.music_battle_3};
  if (const std::optional<std::string> track = m_game.util.GetRandomMember(levelmusic)) {
    m_game.bridge.PlayMusicTrack(*track, -1);
  }
}

void Level::Event_start_camera_2(const Value& /*value*/) {
  m_game.ui.Close("tip_city");
  m_game.ui_sound.PlayVoice("voice_game_start");
}

void Level::Event_start_camera_3(const Value& /*value*/) {}

void Level::Event_blackIn(const Value& /*value*/) { m_game.BlackIn(); }
void Level::Event_blackOut(const Value& /*value*/) { m_game.BlackOut(); }
void Level::Event_WhiteIn(const Value& /*value*/) { m_game.WhiteIn(); }
void Level::Event_WhiteOut(const Value& /*value*/) { m_game.WhiteOut(); }
void Level::Event_CloseBlack(const Value& /*value*/) { m_game.ui.Close("blackscreen"); }
void Level::Event_RedLight(const Value& /*value*/) { m_game.ui.OpenWindow("light_box"); }
void Level::Event_EngineStart(const Value& /*value*/) { m_game.ui_sound.PlayVoice("engine_start"); }

// The race camera takes no view mode from the system yet.
void Level::Event_PlayerCamera(const Value& /*value*/) {}

void Level::Event_ShowNative(const Value& /*value*/) { m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_NATIVE); }

void Level::Event_RaceBegin(const Value& /*value*/) { NotYet("RACE_BEGIN"); }
void Level::Event_RaceOver(const Value& /*value*/) { NotYet("RACE_OVER"); }
void Level::Event_camera_over(const Value& /*value*/) {}
void Level::Event_RemoveAICars(const Value& /*value*/) { NotYet("RemoveAICars"); }
void Level::Event_ShowOver(const Value& /*value*/) { NotYet("ShowOver"); }

// Placed zones report AI speed modes with an entity id; the race has no use for them.
void Level::Event_Create_Ai(const Value& /*value*/) {}

void Level::AddCar(Car& car) {
  m_carList.push_back(&car);
  ++m_carCount;
}

void Level::ClearCar() {
  m_carList.clear();
  m_carRankList.clear();
}

}  // namespace racecore
