/*
 * Shows the standings when the player's race ends and leads on to the result page. Activation sets
 * the title and hides the continue button, and Update then redraws the standings and counts the
 * delay before that button appears. The button and the back key both end in Continue, which takes
 * a different way out for online races.
 */
#include "ui/script/endgame.h"

#include <string>

#include "entity/level.h"
#include "host/page_manager.h"
#include "scripts/exl_car_data.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/property_car.h"
#include "scripts/system_event.h"
#include "ui/script/race_flow.h"
#include "ui/script/race_pages.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr Rgb kGreen = Color::GREEN;
constexpr Rgb kWhite = Color::WHITE;

}  // namespace

EndGame::EndGame(Game& game) : m_game(game) {
  On("btn_continue_end", &EndGame::Event_Continue);
  On("Desktop", &EndGame::Event_OnDesktop);
}

int EndGame::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_btn_continue = FindControl(m_game, *this, "btn_continue_end");
  m_st_title = FindControl(m_game, *this, "1st_1");
  m_st_rank_pane = FindControl(m_game, *this, "rank_info");
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // Control names are built from the place: the first row uses "rank1", "rank1_pos",
    // "rank1_name" and so on.
    const std::string row = "rank" + std::to_string(i + 1);
    m_rows[i] = {FindControl(m_game, *this, row),
                 FindControl(m_game, *this, row + "_pos"),
                 FindControl(m_game, *this, row + "_name"),
                 FindControl(m_game, *this, row + "_model"),
                 FindControl(m_game, *this, row + "_carrank"),
                 FindControl(m_game, *this, row + "_time")};
  }
  return 1;
}

int EndGame::EventActive() {
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_BANNER);
  // The page can open more than once, so the delay starts afresh each time.
  m_timer = 0;
  m_bShowOver = false;
  if (m_btn_continue != nullptr) m_btn_continue->SetShown(false);
  if (Widget* page = GetWidget()) page->PlayClip("ani_newcar", false, true);
  const LevelInfo& info = m_game.levelinfo;
  if (m_st_rank_pane != nullptr) {
    // The timing mode has no ranking, so its pane stays hidden.
    if (info.m_Mode == MODE_TIMING) {
      m_st_rank_pane->SetShown(false);
    } else {
      m_st_rank_pane->SetShown(true);
      m_st_rank_pane->PlayClip("ani_show", false, true);
    }
  }
  if (m_st_title != nullptr) {
    const Level* level = info.m_levelManager;
    // In this mode the title depends on the cars the level still counts: with 3 it is the red
    // knockout title, with 1 it is the usual yellow "race_over".
    if (info.m_Mode == MODE_TAOTAI && level != nullptr && level->GetCarNum() > 1) {
      m_st_title->ShowKey("race_taotai_taotai");
      m_st_title->SetTextColor(1, 0, 0);
    } else {
      m_st_title->ShowKey("race_over");
      m_st_title->SetTextColor(1, 1, 0);
    }
  }
  return 1;
}

int EndGame::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  // The standings are redrawn on each update, so changes in the level's ranking show while the
  // page is open.
  UpdateInfo();
  if (!m_bShowOver) {
    m_timer += duration;
    if (m_timer > kContinueDelay) {
      m_bShowOver = true;
      m_timer = 0;
      if (m_btn_continue != nullptr) m_btn_continue->SetShown(true);
    }
  }
  return 1;
}

int EndGame::EventKeyUp(int key) {
  // The back key works only while the button is shown, so it cannot skip the delay.
  if (key == kBackKey && m_btn_continue != nullptr && m_btn_continue->IsShown()) Continue();
  return 1;
}

int EndGame::Event_Continue(const Message& /*message*/) {
  Continue();
  return 1;
}

int EndGame::Event_OnDesktop(const Message& /*message*/) { return 1; }

void EndGame::Continue() {
  m_game.ui.Close("tip_endinf");
  // An online race goes through LeaveLanRace and does not open the result page.
  if (m_game.levelinfo.m_bOnline) {
    LeaveLanRace(m_game);
  } else {
    m_game.ui.OpenWindow("page_winlose");
  }
}

void EndGame::UpdateInfo() {
  const LevelInfo& info = m_game.levelinfo;
  const Level* level = info.m_levelManager;
  const VehicleBody* own = info.m_player != nullptr ? info.m_player->m_object : nullptr;
  // In online and event games the names are shown as typed text; otherwise m_playerName is a text
  // key to look up.
  const bool typedNames = info.m_bOnline || info.m_bEventGame;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    // With fewer cars than rows the surplus rows are hidden: 4 cars fill rows 1 to 4. Without a
    // level all of them are hidden.
    const Car* car = level != nullptr && i < level->m_carRankList.size() ? level->m_carRankList[i] : nullptr;
    if (row.row == nullptr) continue;
    if (car == nullptr) {
      row.row->SetShown(false);
      continue;
    }
    row.row->SetShown(true);
    if (row.pos != nullptr) row.pos->ShowKey("rank" + std::to_string(i + 1));
    if (row.name != nullptr) {
      if (typedNames) {
        row.name->ShowUtf8Text(car->m_playerName);
        row.name->ChangeTextStyleFlags(0, 65536);
      } else {
        row.name->ShowKey(car->m_playerName);
      }
    }
    const CarRow* data = FindCarRow(car->m_name);
    // A car without a data row falls back to its own name as the key, and its class and rating
    // stay empty.
    if (row.model != nullptr) row.model->ShowKey(data != nullptr ? data->name : std::string_view(car->m_name));
    if (row.carrank != nullptr) {
      row.carrank->ShowPlainText(data != nullptr ? CarClassAndRating(data->level, car->m_carRate) : std::string());
    }
    if (row.time != nullptr) row.time->ShowPlainText(Ui::TimeToString(car->m_finishTime));
    // The player's row is found by entity id and drawn in green. The other rows are set back to
    // white, because a row can change cars between updates.
    const bool mine =
        own != nullptr && car->m_object != nullptr && car->m_object->Entity().EntityId() == own->Entity().EntityId();
    for (Widget* label : {row.pos, row.name, row.model, row.carrank, row.time}) {
      if (label != nullptr) m_game.ui.SetFontColor(label, mine ? kGreen : kWhite);
    }
  }
}

}  // namespace racecore
