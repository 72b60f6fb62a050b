/*
 * Runs the wait between choosing a race and driving it. EventActive resets the flags and fills the
 * page from the selected level, then Update drives the rest frame by frame: request the load,
 * notice its end, and close the page after the start. The stages are linked by flags: m_bStartLoad
 * while a load is watched, m_bLoadingOver while a tap or key may start, m_levelBegin once the race
 * has begun. Offline and online races part when the load ends, and both meet again in GameStart.
 */
#include "ui/script/loading.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/race_pages.h"

namespace racecore {

namespace {

constexpr double kCloseDelay = 0.5;

// The unit of a bonus goal's count by the goal key's ending.
std::string_view GoalUnit(std::string_view goal) {
  // The size test must come first: for a goal shorter than the tail the subtraction would wrap
  // around and substr would throw. A key ending in "TIME" gives "s", one ending in "DIST" gives
  // "m", and other keys give an empty view, which ShowBonusGoal takes as no unit.
  const auto endsWith = [&](std::string_view tail) {
    return goal.size() >= tail.size() && goal.substr(goal.size() - tail.size()) == tail;
  };
  if (endsWith("TIME")) return "s";
  if (endsWith("DIST")) return "m";
  return {};
}

// A goal number as it is written on the page: whole numbers without a point.
std::string GoalText(double value) { return NumberText(value); }

}  // namespace

Loading::Loading(Game& game) : m_game(game) {
  On("Desktop", &Loading::Event_OnDesktop);
  // The touch-down is taken so that its end comes here.
  DeclareTouchEntries(kTouchBegin | kTouchEnd);
}

int Loading::Init() {
  m_page = GetWidget();
  m_levelBegin = false;
  m_closeTimer = 0;
  return 1;
}

int Loading::EventInit(int /*id*/, double /*p0*/, double /*p1*/) { return 1; }

Widget* Loading::Control(std::string_view name) const { return m_page != nullptr ? m_page->FindChild(name) : nullptr; }

// Every opening starts from cleared flags, because the same object serves later races. A leftover
// m_levelBegin would make Update close the page again and Event_OnDesktop ignore the next
// "RaceStart"; a leftover m_loadRequested would keep the new level from loading.
int Loading::EventActive() {
  m_game.bridge.StopMusicTrack();
  m_time = 0;
  m_bStartLoad = false;
  m_bLoadingOver = false;
  m_levelBegin = false;
  m_closeTimer = 0;
  m_loadRequested = false;
  if (Widget* prompt = Control("click_start")) prompt->SetShown(false);

  const LevelInfo& info = m_game.levelinfo;
  const ModeKeys* mode = ModeInfo(info.m_Mode);
  Widget* type = Control("st_level_type");
  Widget* desc = Control("st_level_desc");
  if (type != nullptr) type->ShowKey(mode != nullptr ? mode->title : std::string_view{});
  if (desc != nullptr) desc->ShowKey(mode != nullptr ? mode->intro : std::string_view{});

  Widget* levelClass = Control("st_level_class");
  Widget* goals = Control("pane_loading");
  // Online and event races have no class or star goals to show, so only the mode's title and
  // introduction remain.
  if (info.m_bOnline || info.m_bEventGame) {
    if (levelClass != nullptr) levelClass->SetShown(false);
    if (goals != nullptr) goals->SetShown(false);
    return 1;
  }
  if (levelClass != nullptr) {
    levelClass->SetShown(true);
    levelClass->ShowKey(RaceTypeSymbol(info.m_type));
  }
  if (goals != nullptr) goals->SetShown(true);

  // Until the beginner tutorial is done, its own introduction replaces the mode text set above,
  // and goals and tip stay hidden.
  if (!m_game.record_racer.m_tutorial_beginner) {
    if (desc != nullptr) desc->ShowKey("event_introduce_tutorial");
    if (goals != nullptr) goals->SetShown(false);
    if (Widget* tip = Control("tip_label")) tip->SetShown(false);
    return 1;
  }
  if (!m_game.channel.m_bdian) ShowTips();
  ShowGoals();
  return 1;
}

void Loading::ShowGoals() {
  const LevelRow* row = m_game.levelinfo.GetCurLevel();
  if (row == nullptr) {
    m_game.Log("loading: no level selected, no goals shown");
    return;
  }
  const std::array<double, 3> timing{row->m_timing1, row->m_timing2, row->m_timing3};
  const std::array<double, 3> dist{row->m_dist1, row->m_dist2, row->m_dist3};
  // Row i shows the goal for i stars, read from index i - 1. Timed modes show a time, distance
  // modes a number in metres, and the remaining modes a finishing place, where the row number
  // itself is the place: row 2 means rank 2. A row lacking either label is skipped without
  // stopping the others.
  for (int i = 1; i <= 3; ++i) {
    Widget* value = Control("st_name" + std::to_string(i));
    Widget* unit = Control("st_unit" + std::to_string(i));
    if (value == nullptr || unit == nullptr) continue;
    const std::size_t k = static_cast<std::size_t>(i - 1);
    switch (m_game.levelinfo.m_Mode) {
      case MODE_TIMING:
        value->ShowPlainText(Ui::TimeToStringNoMs(timing[k]));
        unit->ShowPlainText("");
        break;
      case MODE_PK:
      case MODE_TEST:
        value->ShowPlainText(GoalText(dist[k]));
        unit->ShowPlainText("m");
        break;
      default:
        value->ShowKey("worldrank_rank");
        unit->ShowPlainText(std::to_string(i));
        break;
    }
  }
  ShowBonusGoal(4, row->m_star4, row->m_star4_count);
  ShowBonusGoal(5, row->m_star5, row->m_star5_count);
}

// The control names are built from n: for 4 the prefix is "star4_label", giving the pane
// "start_star4_label" and the labels "dt_star4_label_title", "dt_star4_label_count" and
// "dt_star4_label_count_", the last one for the unit. An empty goal or "0" means the level has no
// such bonus goal, and the whole pane is hidden.
void Loading::ShowBonusGoal(int n, std::string_view goal, int count) {
  const std::string prefix = "star" + std::to_string(n) + "_label";
  Widget* pane = Control("start_" + prefix);
  if (pane == nullptr) return;
  if (goal.empty() || goal == "0") {
    pane->SetShown(false);
    return;
  }
  pane->SetShown(true);
  if (Widget* title = Control("dt_" + prefix + "_title")) title->ShowKey(goal);
  if (Widget* target = Control("dt_" + prefix + "_count")) target->ShowPlainText(std::to_string(count));
  if (Widget* unit = Control("dt_" + prefix + "_count_")) {
    const std::string_view text = GoalUnit(goal);
    unit->SetShown(!text.empty());
    if (!text.empty()) unit->ShowPlainText(text);
  }
}

void Loading::ShowTips() {
  Widget* tip = Control("tip_label");
  if (tip == nullptr) return;
  tip->SetShown(true);
  const LevelInfo& info = m_game.levelinfo;
  if (m_game.channel.m_bXiaomi && info.m_type == 1) {
    const LevelRecord* record = m_game.record_level.GetRecord(info.m_type, info.m_index);
    // A level without a record has not earned its stars yet, so it counts as open just like one
    // with fewer than three. With three stars the hint is dropped and a random tip is drawn
    // instead.
    const bool open = record == nullptr || record->star < 3;
    std::string_view hint;
    switch (info.m_index) {
      case 1:
        hint = "unlockinfo_ranklist";
        break;
      case 2:
        hint = "unlockinfo_paint";
        break;
      case 3:
        hint = "unlockinfo_lan";
        break;
      case 7:
        hint = "unlockinfo_upgrade";
        break;
      default:
        break;
    }
    if (open && !hint.empty()) {
      tip->ShowKey(hint);
      return;
    }
  }
  const std::vector<std::string_view> list(tips.begin(), tips.end());
  if (const std::optional<std::string_view> key = m_game.util.GetRandomMember(list)) tip->ShowKey(*key);
}

int Loading::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  // The first frame finds m_time at 0 and only adds its duration, so the page gets a frame before
  // the load begins; the next one calls StartLevel. m_loadRequested then keeps later frames from
  // asking again.
  if (m_time > 0 && !m_loadRequested) {
    m_game.levelinfo.StartLevel();
    m_bStartLoad = true;
    m_loadRequested = true;
  } else {
    m_time += duration;
  }
  // Clearing m_bStartLoad makes this block run once per load. An online race reports to the room
  // and waits for "RaceStart", so m_bLoadingOver stays false and taps do nothing; offline the flag
  // and the prompt open the way for a tap or key.
  if (m_bStartLoad && !m_game.levelinfo.IsLevelLoading()) {
    m_bStartLoad = false;
    m_game.Log("load over");
    if (m_game.levelinfo.m_bOnline) {
      m_game.bridge.Rooms().ReportLevelLoaded();
      m_game.carinfo.InitOnlinePlayer();
    } else {
      m_bLoadingOver = true;
      if (Widget* prompt = Control("click_start")) prompt->SetShown(true);
    }
  }
  if (m_levelBegin) {
    m_closeTimer += duration;
    // The comparison is strict: with frames of 0.25 s the timer reads 0.25, 0.5 and 0.75, and the
    // page closes on the third.
    if (m_closeTimer > kCloseDelay) m_game.ui.Close("start_page");
  }
  return 1;
}

void Loading::GameStart() {
  // Both flags change before the graph runs: m_levelBegin starts the closing timer and turns away
  // a repeated "RaceStart", while clearing m_bLoadingOver makes further taps and keys do nothing.
  m_levelBegin = true;
  m_bLoadingOver = false;
  m_game.engine.World().RunEventGraph("eventgraph/level.xml");
}

int Loading::EventTouchBegin(int /*id*/, double /*x*/, double /*y*/) { return 1; }

int Loading::EventTouchEnd(int /*id*/, double /*x*/, double /*y*/) {
  if (m_bLoadingOver) {
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.ui_button_start, 0);
    GameStart();
  }
  return 1;
}

int Loading::EventKeyUp(int /*key*/) {
  if (m_bLoadingOver) {
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.ui_button_start, 0);
    GameStart();
  }
  return 1;
}

int Loading::Event_OnDesktop(const Message& message) {
  if (message.name == "RaceStart") {
    // A repeated start must not run the level's graph twice: every car would
    // spawn twice and the race would be booked twice.
    if (m_levelBegin) return 1;
    m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_ui_button, 0);
    GameStart();
    return 1;
  }
  // A lost connection matters only to an online race; offline the message falls through and 0 is
  // returned. The tip reports back through OnLanGameTip, which leaves the race for the disconnect
  // id alone.
  if (IsConnectionLoss(message.name) && m_game.levelinfo.m_bOnline) {
    OfferNetworkTip(m_game, "start_page", *this);
    return 1;
  }
  return 0;
}

void Loading::OnLanGameTip(int id) {
  if (id == OnlineGameTip::OGT_DISCONNECT) LeaveLanRace(m_game);
}

}  // namespace racecore
