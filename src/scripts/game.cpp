/*
 * Builds one game out of its modules and turns host calls into work on them. The constructor lists
 * the saved tables and registers the behaviours; GlobalInit then sets up config and channel,
 * checks the data tables, initialises the records and loads the saved state before the interface
 * starts. After that GlobalUpdate drives the promotion module and the repeated start request frame
 * by frame. Save and Load pass the same table list to the bridge, so a new record table must join
 * that list to be stored.
 */
#include "scripts/game.h"

#include <cmath>

#include "entity/register.h"
#include "host/page_manager.h"
#include "scripts/game_data_check.h"
#include "scripts/player/register.h"
#include "scripts/system_event.h"
#include "ui/controls/register.h"
#include "ui/script/register.h"

namespace racecore {

namespace {
// Frame times add up with rounding; a timer this close to 0 has run out.
constexpr double kTimerEpsilon = 1e-9;
}  // namespace

Game::Game(EngineServices& engineServices, HostBridge& hostBridge)
    : engine(engineServices),
      bridge(hostBridge),
      m_savedTables{{
          {"config", &config},
          {"currency", &currency},
          {"record_car", &record_car},
          {"record_event", &record_event},
          {"record_level", &record_level},
          {"record_racer", &record_racer},
          {"record_ranking", &record_ranking},
      }} {
  RegisterControlBehaviours(m_behaviours, *this);
  RegisterUiScriptBehaviours(m_behaviours, *this);
  RegisterEntityBehaviours(m_entityBehaviours, *this);
  RegisterPlayerBehaviours(m_entityBehaviours, *this);
}

void Game::Log(std::string_view line) const { engine.Log(line); }

void Game::GlobalInit() {
  Log("Global Init");
  config.Init();
  channel.InitChannel(engine.Pages().CurrentChannel());
  m_bRepeatGameStart = channel.m_channel == "android_lumorix";
  level_data.Init();
  CheckGameData([this](std::string_view line) { Log(line); });
  currency.Init();
  record_car.Init();
  record_level.Init();
  record_racer.Init();
  record_ranking.Init();
  record_event.Init();
  events_manager.Init();
  // Load follows the Init calls so that saved values land on initialised tables; an Init that ran
  // later could overwrite them.
  Load();
  bridge.RequestSystem(SystemEvent::SE_GAME_START);
  ui.Init();
  if (channel.m_channel == "android_lumorix") {
    for (const std::string_view word : BannedWords()) bridge.AddFilterWord(word);
  }
}

void Game::GlobalUpdate(double duration) {
  // A zero duration passes. A NaN would turn the request countdown into NaN, which does not
  // compare as above the epsilon, and a request would go out at once.
  if (!std::isfinite(duration) || duration < 0) {
    Log("GlobalUpdate: frame time " + NumberText(duration) + " is not a time, frame skipped");
    return;
  }
  promotion.UpdatePromotion(duration);
  RepeatGameStart(duration);
}

// Spaces the requests about 2 seconds apart until the count reaches 0. The timer is set back to 2
// and the overshoot dropped, so a single 5-second frame sends one request, not two.
void Game::RepeatGameStart(double duration) {
  if (g_request_totaltimes <= 0 || !m_bRepeatGameStart) return;
  g_request_limttime -= duration;
  if (g_request_limttime > kTimerEpsilon) return;
  --g_request_totaltimes;
  g_request_limttime = 2;
  bridge.RequestSystem(SystemEvent::SE_GAME_START);
}

void Game::StartTestMode() {
  m_bTestMode = true;
  currency.OnTest();
  record_racer.m_tutorial_beginner = true;
  // The ranking guide is a tutorial too.
  record_racer.m_bGuide_rank = true;
  Log("StartTestMode.");
}

void Game::OnGiftCode(std::string_view type, const Value& value) { currency.OnGiftCode(type, value); }

void Game::Save() {
  Log("save file start.");
  // Before the tutorial flag is set nothing reaches the bridge, though both log lines still
  // appear.
  if (record_racer.m_tutorial_beginner) bridge.SaveGameState(m_savedTables);
  Log("save file end.");
}

void Game::Load() {
  Log("load file start.");
  bridge.LoadGameState(m_savedTables);
  Log("load file end.");
}

void Game::GameStart() {
  bridge.PlayMusicTrack(ui_sound.music_main_page, -1);
  if (channel.m_bAppStore && bridge.GetPromotionValue("release", "state") > 0) {
    channel.m_bLeaderboard = true;
    channel.m_bRate = true;
    channel.m_bRateGift = true;
    channel.m_bLumorixRank = true;
    channel.m_bPromotionButton = true;
    channel.m_bMultiPlayer = true;
    channel.m_bMoreGame = true;
  }
  if (channel.m_bIapChina) {
    const double limit = bridge.GetPromotionValue("price", "lan");
    // A value of 0 or less leaves the current limit alone, while 0.5 passes the test and is then
    // held to the lower bound of 1.
    if (limit > 0) record_racer.m_lan_start_limit = ClampToInt(limit, 1, 1000000);
  }
}

void Game::EventNotice(std::string_view name) {
  bridge.SendNotice(name);
  Log("Send Notice:" + std::string(name));
}

void Game::EventNotice(std::string_view name, const Value& param) {
  if (IsNothing(param)) {
    EventNotice(name);
    return;
  }
  bridge.SendNoticeWithParam(name, param);
  Log("Send Notice:" + std::string(name) + "  p:" + ValueText(param));
}

void Game::Vibrator() {
  if (config.GetBool(Config::VIBRATOR_ENABLE)) bridge.RequestSystem(SystemEvent::SE_VIBRATOR);
}

void Game::Fade(std::string_view pageName, std::string_view clip, bool openFirst) {
  Page* page = engine.Pages().FindPage(pageName);
  if (page == nullptr) {
    Log("fade: no page " + std::string(pageName));
    return;
  }
  // A fade-in opens a closed page first; a fade-out plays its clip without opening anything.
  if (openFirst && !page->IsOpen()) engine.Pages().OpenAsWindow(*page);
  page->PlayClip(clip, false, false);
}

void Game::BlackIn() { Fade("blackscreen", "blackIn", true); }
void Game::BlackOut() { Fade("blackscreen", "blackOut", false); }
void Game::WhiteIn() { Fade("whitescreen", "whiteIn", true); }
void Game::WhiteOut() { Fade("whitescreen", "whiteOut", false); }

}  // namespace racecore
