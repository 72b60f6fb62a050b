/*
 * Shows the result of a finished race and leads the player on. EventActive resets the page and
 * starts a chain of clip-end callbacks: the page clip, then the score pane, then the achievement
 * rows, each row bringing in the next. Update runs beside that chain on its own clock, counting
 * score and cash up and then revealing the buttons. Leaving goes through Continue, whose closing
 * clip ends in Event_CloseAnimOver and Route, while Event_Restart closes the page directly. Race
 * facts come from levelinfo, which the page reads throughout.
 */
#include "ui/script/winlose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "entity/level.h"
#include "host/page_manager.h"
#include "host/services.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"
#include "scripts/util.h"
#include "ui/controls/buttons.h"
#include "ui/controls/lists.h"
#include "ui/script/page_ops.h"
#include "ui/script/race_flow.h"
#include "ui/script/race_pages.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;

// Greyed (no input, tint 0.4) or back, through the button's own behaviour.
void ButtonEnableButton(Widget* widget, bool on) {
  // A missing widget, or one whose behaviour is not a Button, is skipped without effect.
  if (auto* button = widget != nullptr ? dynamic_cast<controls::Button*>(widget->GetBehaviour()) : nullptr) {
    button->EnableButton(on);
  }
}

// Input with the normal look, or none with the disabled look.
void ButtonEnable(Widget* widget, bool on) {
  if (auto* button = widget != nullptr ? dynamic_cast<controls::Button*>(widget->GetBehaviour()) : nullptr) {
    button->Enable(on);
  }
}

void ListCalcLayout(Widget* widget) {
  if (auto* list = widget != nullptr ? dynamic_cast<controls::ListBox*>(widget->GetBehaviour()) : nullptr) {
    list->CalcLayout();
  }
}

bool EndsWith(std::string_view text, std::string_view tail) {
  // The length test must come first: the sizes are unsigned, so a shorter text would wrap the
  // subtraction and substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

WinLose::WinLose(Game& game) : m_game(game) {
  On("btn_continue", &WinLose::Event_Continue);
  On("btn_restart", &WinLose::Event_Restart);
  On("btn_upload", &WinLose::Event_Upload);
  On("btn_rank", &WinLose::Event_Rank);
  On("btn_watch_wl", &WinLose::Event_Watch);
  On("btn_share", &WinLose::Event_Share);
  On("noname_16", &WinLose::Event_CloseUploadTip);
}

Widget* WinLose::Control(std::string_view name) const { return FindControl(m_game, *this, name); }

// Caches the widgets that later steps use repeatedly. Any of them may be null, and the users below
// check for that. Stars are numbered from 1 in the layout, so entry 0 holds "fstar1" and its
// effect "eff_fstar1".
int WinLose::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_winlose = Control("st_winlose");
  m_st_video_wl = Control("st_video_wl");
  m_st_score_pane = Control("st_score_pane");
  m_st_score_level = Control("st_score_level");
  m_st_score_cash = Control("st_score_cash");
  m_st_vip_score_cash = Control("st_vip_score_cash");
  m_list_tech = Control("list_tech");
  m_li_template = Control("li_tech");
  m_knav_bg6_54 = Control("knav_bg6_54");
  for (std::size_t i = 0; i < m_stars.size(); ++i) {
    m_stars[i] = Control("fstar" + std::to_string(i + 1));
    m_star_effects[i] = Control("eff_fstar" + std::to_string(i + 1));
  }
  return 1;
}

bool WinLose::IsTestDrive() const { return m_game.levelinfo.m_Mode == MODE_TEST; }

int WinLose::EventActive() {
  Game& game = m_game;
  const LevelInfo& info = game.levelinfo;
  const Channel& channel = game.channel;
  Ui& ui = game.ui;

  // 1. Notice, upload tip, input.
  game.EventNotice("enter_winlose");
  // A tip still waiting from an earlier opening is cancelled here, since Update only counts down
  // while this is above 0.
  m_upload_time = 0;
  // Must be cleared before ApplyButtonStates, because CanUpload reads it and would otherwise keep
  // the upload button grey after an upload in an earlier race.
  m_bUploaded = false;
  if (m_knav_bg6_54 != nullptr) m_knav_bg6_54->SetShown(false);
  if (Widget* page = GetWidget()) page->EnableInput(true, true);

  // 2. Buttons.
  ApplyButtonStates();
  if (channel.m_bdian) {
    for (std::string_view name : {"kbtn1_8", "st_rank", "btn_rank"}) {
      if (Widget* w = Control(name)) w->SetShown(false);
    }
  }
  if (Widget* share = Control("btn_share")) share->SetShown(channel.m_bShare);
  if (m_st_video_wl != nullptr) m_st_video_wl->SetShown(false);
  m_watchvideo = 0;

  // 4. The count-up and the clip chain.
  m_timer = 0;
  m_bOver = m_bBegin = m_bScoreOver = m_bPointOver = false;
  if (m_st_winlose != nullptr) {
    // First link of the chain: the end of the opening clip calls Event_PageReady.
    m_st_winlose->OnClipEnd([this](std::string_view) { Event_PageReady(); });
    m_st_winlose->PlayClip("ani_winlose", false, true);
  }
  if (m_st_score_pane != nullptr) {
    m_st_score_pane->PlayClip("ani_infbox2", false, true);
    // The pane's clip is started and held at once, so that it waits until Event_PageReady resumes
    // it.
    m_st_score_pane->PauseClip(true, true);
  }
  // Detaches the rows left from the last opening; they stay in m_li_tech and GetTechItem uses them
  // again.
  if (m_list_tech != nullptr) m_list_tech->DetachAllChildren();
  m_score = m_cash = 0;
  if (Widget* rank = Control("st_rank_report")) rank->ShowPlainText(std::to_string(info.m_raceRank));
  if (m_st_score_level != nullptr) m_st_score_level->ShowPlainText("0");
  if (m_st_score_cash != nullptr) m_st_score_cash->ShowPlainText("0");
  if (Widget* record = Control("st_new_record")) record->SetShown(info.m_bNewRecord);

  // 5. The QQ task of career level 1-5.
  if (info.m_type == 1 && info.m_index == 5 && channel.m_bTencent && !game.record_racer.m_bQQReward) {
    // The box is told about the finished job before it opens. The dialog opens even when the
    // lookup finds no such page.
    if (QQTaskOps* box = ui.GetOps<QQTaskOps>("qqbox", "SetJobsDone")) box->SetJobsDone(true);
    ui.OpenDialog("qqbox");
  }

  // 6. The VIP share of the cash.
  if (m_st_vip_score_cash != nullptr) {
    if (game.currency.m_vip_lv > 0) {
      m_st_vip_score_cash->SetShown(true);
      // The share of 0 cash is 0, so the text starts there and ShowCounts raises it along with
      // m_cash.
      m_st_vip_score_cash->ShowPlainText(NumberText(std::floor(game.vip_info.GetLevelCash(0))));
    } else {
      m_st_vip_score_cash->SetShown(false);
    }
  }

  // 7. Race time.
  if (Widget* time = Control("st_time_report")) time->ShowPlainText(Ui::TimeToString(info.m_raceTimer));

  // 8. Stars.
  m_star_count = std::clamp(info.m_raceRate, 0, 3);
  // Everything is hidden first, because the page is reused and may still show more stars than this
  // race earned.
  for (std::size_t i = 0; i < m_stars.size(); ++i) {
    if (m_stars[i] != nullptr) m_stars[i]->SetShown(false);
    if (Widget* effect = m_star_effects[i]) {
      effect->SetShown(false);
      effect->SetEffectLoopCount(0);
      effect->RestartEffect();
    }
  }
  for (int i = 0; i < m_star_count; ++i) {
    Widget* star = m_stars[static_cast<std::size_t>(i)];
    if (star == nullptr) continue;
    star->SetShown(true);
    star->PlayClip("ani_star1", false, false);
    // Event_StarAnimOver leaves the star's clip paused, so a star shown in an earlier race has to
    // be resumed here.
    star->PauseClip(false, false);
    star->OnClipEnd([this, star](std::string_view) { Event_StarAnimOver(*star); });
  }
  if (m_star_count == 0) game.ui_sound.PlayVoice("voice_no");

  // 9. Rank or distance.
  Widget* rankLabel = Control("st_rank_winlose");
  Widget* distLabel = Control("st_distance_winlose");
  if (rankLabel != nullptr) rankLabel->SetShown(true);
  if (distLabel != nullptr) distLabel->SetShown(false);
  // Timing races show neither label. Duels and test drives show the distance in place of the rank,
  // with 812.7 floored to 812 before the "m".
  if (info.m_Mode == MODE_TIMING) {
    if (rankLabel != nullptr) rankLabel->SetShown(false);
  } else if (info.m_Mode == MODE_PK || info.m_Mode == MODE_TEST) {
    if (rankLabel != nullptr) rankLabel->SetShown(false);
    if (distLabel != nullptr) {
      distLabel->SetShown(true);
      distLabel->ShowPlainText(NumberText(std::floor(info.m_pkDist)) + "m");
    }
  }

  // 10. What shows once the count is over; the win or lose sound.
  for (std::string_view name : {"btn_continue", "st_rank", "st_restart", "st_upload"}) {
    if (Widget* w = Control(name)) w->SetShown(false);
  }
  PlaySound(game, m_star_count > 0 ? game.ui_sound.winlose_win : game.ui_sound.winlose_lose);

  // 11. The helmet panel.
  ShowHelmetPanel();
  return 1;
}

// Fills the panel for goals 4 and 5 and picks the helmet's look. It stays hidden until
// m_tutorial_beginner is set, and in event games.
void WinLose::ShowHelmetPanel() {
  const LevelInfo& info = m_game.levelinfo;
  Widget* panel = Control("helmet_label");
  if (panel == nullptr) return;
  if (!m_game.record_racer.m_tutorial_beginner) {
    panel->SetShown(false);
    return;
  }
  panel->SetShown(true);
  const LevelRow* row = info.GetCurLevel();
  std::array<Widget*, 2> goals{Control("wl_star4_label"), Control("wl_star5_label")};
  for (int goal = 4; goal <= 5; ++goal) {
    Widget* label = goals[static_cast<std::size_t>(goal - 4)];
    if (label == nullptr) continue;
    // Without a level row the key is empty, so both goals are hidden by the same test that handles
    // a level lacking one of them.
    const std::string_view key = row == nullptr ? std::string_view() : goal == 4 ? row->m_star4 : row->m_star5;
    const int count = row == nullptr ? 0 : goal == 4 ? row->m_star4_count : row->m_star5_count;
    if (key.empty()) {
      label->SetShown(false);
      continue;
    }
    label->SetShown(true);
    const std::string prefix = "dt_star" + std::to_string(goal);
    if (Widget* title = Control(prefix + "_label")) title->ShowKey(key);
    if (Widget* number = Control(prefix + "_count")) number->ShowPlainText(std::to_string(count));
    if (Widget* unit = Control(prefix + "_count_")) {
      // The unit follows from the end of the goal's text key: "TIME" gives seconds, "DIST" gives
      // metres, and other goals are plain counts with no unit.
      if (EndsWith(key, "TIME")) {
        unit->SetShown(true);
        unit->ShowPlainText("s");
      } else if (EndsWith(key, "DIST")) {
        unit->SetShown(true);
        unit->ShowPlainText("m");
      } else {
        unit->SetShown(false);
      }
    }
  }
  if (info.m_bEventGame) {
    panel->SetShown(false);
    return;
  }
  Widget* helmet = Control("helmet_ani");
  const LevelRecord* record = m_game.record_level.GetRecord(info.m_type, info.m_index);
  auto play = [](Widget* w, std::string_view clip) {
    if (w != nullptr) w->PlayClip(clip, false, false);
  };
  // Three looks: a helmet already on record lights both goals, m_bNewArmet does the same with the
  // coloured helmet clip, and otherwise the helmet is grey and each goal is lit by its own flag.
  // The first test excludes m_bNewArmet because the record may already hold the helmet that is
  // being presented as new.
  if (record != nullptr && record->helmet > 0 && !info.m_bNewArmet) {
    play(helmet, "ani_not_gray");
    play(goals[0], "ani_light");
    play(goals[1], "ani_light");
  } else if (info.m_bNewArmet) {
    play(helmet, "ani_color");
    play(goals[0], "ani_light");
    play(goals[1], "ani_light");
  } else {
    play(helmet, "ani_gray");
    play(goals[0], info.m_bStar4 ? "ani_light" : "ani_gray");
    play(goals[1], info.m_bStar5 ? "ani_light" : "ani_gray");
  }
}

int WinLose::EventDeactive() {
  m_game.EventNotice("exit_winlose");
  // Cycles through 0, 1 and 2 as the page is left. OfferVideo acts only at 0, so the video is
  // offered on one opening in three.
  m_show_count = (m_show_count + 1) % 3;
  return 1;
}

// Drives the upload tip, the count-up and the video offer. Counting is handled before the delay,
// so the update that sets m_bBegin does not count yet; the first step comes with the next one.
int WinLose::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  // 1. The upload tip.
  if (m_upload_time > 0) {
    // Once this drops to 0 or below, the outer test fails on later updates, so the tip is brought
    // in once per upload.
    m_upload_time -= duration;
    if (m_upload_time <= 0 && m_knav_bg6_54 != nullptr) {
      m_knav_bg6_54->SetShown(true);
      m_knav_bg6_54->PlayClip("ani_in", false, true);
    }
  }
  // 2. Counting.
  if (m_bBegin && !m_bOver) {
    const LevelInfo& info = m_game.levelinfo;
    if (!m_bScoreOver) {
      // The step is proportional to the total, so score and cash both take about kCountSeconds
      // however large they are: halfway through, a total of 900 stands at 450. The last step may
      // overshoot and is set back to the exact total. A total of 0 finishes on the first step.
      m_score += info.m_racePointTotal / kCountSeconds * duration;
      if (m_score >= info.m_racePointTotal) {
        m_score = info.m_racePointTotal;
        m_bScoreOver = true;
      }
    }
    if (!m_bPointOver) {
      m_cash += info.m_raceGoldTotal / kCountSeconds * duration;
      if (m_cash >= info.m_raceGoldTotal) {
        m_cash = info.m_raceGoldTotal;
        m_bPointOver = true;
      }
    }
    // Buttons wait for both counts, and m_bOver keeps this block from running again.
    if (m_bScoreOver && m_bPointOver) {
      m_bOver = true;
      if (Widget* w = Control("btn_continue")) w->SetShown(true);
      if (m_game.record_racer.m_tutorial_beginner) {
        for (std::string_view name : {"st_rank", "st_restart", "st_upload"}) {
          if (Widget* w = Control(name)) w->SetShown(true);
        }
        // Started only after st_upload has been shown, as the guide depends on an upload being
        // possible.
        StartRankGuide();
      }
    }
    // Runs after the clamping above, so the last counting update writes the exact final totals.
    ShowCounts();
  }
  // 3. The delay before counting.
  if (!m_bOver) {
    m_timer += duration;
    if (!m_bBegin && m_timer > kCountDelay) {
      m_bBegin = true;
      PlaySound(m_game, m_game.ui_sound.ui_textscroll);
    }
  }
  // 4. The video offer.
  OfferVideo();
  return 1;
}

// Fractions stay in m_score and m_cash and are floored only for display, so small steps are not
// lost. The VIP text is worked out from the running cash: 1000 at VIP level 1 (share 0.4) shows
// 400.
void WinLose::ShowCounts() {
  if (m_st_score_level != nullptr) m_st_score_level->ShowPlainText(NumberText(std::floor(m_score)));
  if (m_st_score_cash != nullptr) m_st_score_cash->ShowPlainText(NumberText(std::floor(m_cash)));
  if (m_st_vip_score_cash != nullptr && m_game.currency.m_vip_lv > 0) {
    m_st_vip_score_cash->ShowPlainText(NumberText(std::floor(m_game.vip_info.GetLevelCash(m_cash))));
  }
}

// Called on each update because a video may become available late. It stops asking once the offer
// is visible, or once Event_Watch has raised m_watchvideo for this opening. On the App Store
// channel the remote "release" state must also be above 0.
void WinLose::OfferVideo() {
  const Channel& channel = m_game.channel;
  if (!channel.m_bVideo || m_watchvideo != 0 || m_show_count != 0 || m_st_video_wl == nullptr) return;
  if (m_st_video_wl->IsShown()) return;
  if (channel.m_bAppStore && !(m_game.bridge.GetPromotionValue("release", "state") > 0)) return;
  if (m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE)) m_st_video_wl->SetShown(true);
}

int WinLose::EventKeyUp(int key) {
  Widget* page = GetWidget();
  // Continue switches the page's input off, so pressing back again during the closing clip does
  // not start it over.
  if (key == kBackKey && page != nullptr && page->IsInputEnabled()) Continue();
  return 1;
}

int WinLose::Event_Continue(const Message& /*message*/) {
  Continue();
  return 1;
}

// Plays the closing clip and leaves the rest to Event_CloseAnimOver. Without the animated widget
// no clip end would ever arrive, so that step is called directly.
void WinLose::Continue() {
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_BANNER);
  PlaySound(m_game, m_game.ui_sound.ui_button_start);
  if (Widget* page = GetWidget()) page->EnableInput(false, true);
  if (m_st_winlose == nullptr) {
    Event_CloseAnimOver();
    return;
  }
  m_st_winlose->OnClipEnd([this](std::string_view) { Event_CloseAnimOver(); });
  m_st_winlose->PlayClip("ani_winlose_out", false, true);
}

void WinLose::Event_PageReady() {
  // The same widget later plays the closing clip, so the opening handler is removed once it has
  // done its work.
  if (m_st_winlose != nullptr) m_st_winlose->ClearClipEnd();
  if (m_st_score_pane == nullptr) {
    Event_ReportReady();
    return;
  }
  // Resumes the clip that EventActive held. If the pane is missing, the chain goes straight on to
  // the report.
  m_st_score_pane->OnClipEnd([this](std::string_view) { Event_ReportReady(); });
  m_st_score_pane->PauseClip(false, true);
}

// Prepares a row for each earned achievement, following the table and skipping entries absent from
// m_achvList. The rows are filled here but enter the list one at a time through Event_FlyInto.
void WinLose::Event_ReportReady() {
  if (m_st_score_pane != nullptr) m_st_score_pane->ClearClipEnd();
  if (m_list_tech == nullptr) return;
  m_list_tech->DetachAllChildren();
  const LevelInfo& info = m_game.levelinfo;
  const bool bare = m_game.channel.m_bdian;
  const bool testDrive = IsTestDrive();
  int position = 0;
  // One row per achievement of the race, in the table's own order.
  for (const RaceAchv& achv : info.RaceAchvInfo) {
    const auto earned = info.m_achvList.find(achv.name);
    if (earned == info.m_achvList.end()) continue;
    Widget* row = GetTechItem(++position);
    if (row == nullptr) break;
    const double count = earned->second;
    if (Widget* pane = row->FindChild("li_pane")) {
      pane->OnClipEnd([this, pane](std::string_view) { Event_FlyInto(*pane); });
    }
    if (Widget* name = row->FindChild("st_name_tech")) {
      // A kept row still holds the count of an earlier opening.
      name->ShowPlainText("");
      name->ShowKey(achv.symbol);
      name->AppendPlainText(bare ? NumberText(count) : "  x " + NumberText(count));
    }
    if (Widget* score = row->FindChild("st_score_tech")) {
      double points = 0;
      // Achievements starting with "AR_RACEOVER" show the race's own points and ignore the count.
      // Others show points times count; on a test drive a third of the points is taken and put
      // through ceil before multiplying, so 90 points earned twice give 30 x 2 = 60.
      if (achv.name.substr(0, 11) == "AR_RACEOVER") {
        points = info.m_racePoint;
      } else {
        points = (testDrive ? std::ceil(achv.point / 3) : achv.point) * count;
      }
      score->ShowPlainText("+" + NumberText(points));
    }
  }
  m_li_count = position;
  if (m_li_count >= 1) {
    m_li_index = 1;
    m_list_tech->AttachChild(*m_li_tech[0]);
  }
}

// Runs when a row's pane has finished its clip and attaches the next row, whose own pane then
// continues the chain. It stops when m_li_index reaches m_li_count.
void WinLose::Event_FlyInto(Widget& pane) {
  PlaySound(m_game, m_game.ui_sound.winlose_list_count);
  // Each pane may advance the list once; a handler left in place would add another row on a later
  // clip end.
  pane.ClearClipEnd();
  if (m_li_index >= m_li_count || m_list_tech == nullptr) return;
  ++m_li_index;
  Widget* row = GetTechItem(m_li_index);
  if (row == nullptr) return;
  m_list_tech->AttachChild(*row);
  row->LowerToBottom();
  // The layout is recalculated last, after the row has been attached and moved.
  ListCalcLayout(m_list_tech);
}

void WinLose::Event_StarAnimOver(Widget& star) {
  star.PauseClip(true, false);
  // Relies on the naming kept in EventInit: star "fstar2" has its effect in "eff_fstar2".
  if (Widget* effect = Control("eff_" + star.WidgetName())) {
    effect->RestartEffect();
    effect->SetShown(true);
  }
  PlaySound(m_game, m_game.ui_sound.winlose_star);
}

// Returns row number position, counted from 1, and restarts its clip. The pool grows on demand and
// keeps its rows between openings. Null means the position is below 1, or a new row was needed and
// could not be cloned.
Widget* WinLose::GetTechItem(int position) {
  if (position < 1) return nullptr;
  const auto index = static_cast<std::size_t>(position - 1);
  while (m_li_tech.size() <= index) {
    if (m_li_template == nullptr || m_list_tech == nullptr) return nullptr;
    Widget* row = m_li_template->CloneInto(*m_list_tech);
    if (row == nullptr) return nullptr;
    // CloneInto places the row in the list, so it is taken out again at once; otherwise it would
    // show before its turn.
    row->DetachSelf();
    row->SetShown(true);
    m_li_tech.push_back(row);
  }
  Widget* row = m_li_tech[index];
  // Odd and even rows play different clips: row 1 "ani_infbox", row 2 "ani_infbox1".
  row->PlayClip(position % 2 == 1 ? "ani_infbox" : "ani_infbox1", false, true);
  return row;
}

void WinLose::Event_CloseAnimOver() {
  if (m_st_winlose != nullptr) m_st_winlose->ClearClipEnd();
  m_game.ui.Close("page_winlose");
  Route();
}

// Chooses what follows the page. After a test drive the player is offered the car if it is still
// locked and m_tutorial_beginner is set, and leaves the race otherwise. Other races open
// "page_weihu", with the rating dialog on top when the finish count is one of kRateCounts, the
// channel allows it and no rating has been given.
void WinLose::Route() {
  Game& game = m_game;
  LevelInfo& info = game.levelinfo;
  if (IsTestDrive()) {
    const LevelRow* row = info.GetCurLevel();
    const CarRecord* car = row != nullptr ? game.record_car.GetRecord(row->m_testDrive) : nullptr;
    if (!game.record_racer.m_tutorial_beginner || car == nullptr || car->unlock) {
      LeaveLanRace(game);
      return;
    }
    game.ui.OpenWindow("buycar");
    if (info.m_levelManager != nullptr) {
      info.m_levelManager->StartFixCamera();
    } else {
      game.Log("winlose: no running level for the repair camera");
    }
    return;
  }
  game.ui.OpenWindow("page_weihu");
  const int finished = game.record_racer.m_finish_count;
  const bool rateCount = std::find(kRateCounts.begin(), kRateCounts.end(), finished) != kRateCounts.end();
  if (game.channel.m_bRate && !game.currency.IsRate() && rateCount && !game.channel.m_bGooglePlus) {
    game.ui.OpenDialog("rate");
  }
}

int WinLose::Event_Restart(const Message& message) {
  if (m_game.record_racer.m_tutorial_beginner) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_BANNER);
  LevelInfo& info = m_game.levelinfo;
  const CarRecord* car = info.m_player != nullptr ? m_game.record_car.GetRecord(info.m_player->m_typeNum) : nullptr;
  // A car with no life left, or no player car at all, cannot race again, so the button then acts
  // like continue.
  if (car == nullptr || car->life <= 0) {
    if (car == nullptr) m_game.Log("winlose: no player car to restart with, continuing");
    return Event_Continue(message);
  }
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  info.RestartGame();
  m_game.ui.Close("page_winlose");
  m_game.ui.OpenWindow("start_page");
  return 1;
}

// Upload needs a recorded city time above 0 and is refused for test drives, event games and a
// second upload during the same opening.
bool WinLose::CanUpload() const {
  const LevelInfo& info = m_game.levelinfo;
  if (m_bUploaded || IsTestDrive() || info.m_bEventGame) return false;
  const CityRecord* city = m_game.record_level.GetCityRecord(info.m_City);
  return city != nullptr && city->time > 0;
}

void WinLose::ApplyButtonStates() {
  ButtonEnableButton(Control("btn_upload"), CanUpload());
  ButtonEnable(Control("btn_rank"), m_game.channel.m_bLeaderboard);
  ButtonEnable(Control("btn_restart"), !m_game.levelinfo.m_bEventGame);
}

void WinLose::StartRankGuide() {
  RecordRacer& racer = m_game.record_racer;
  // The flag is set only when the guide really runs, so a race without an uploadable time leaves
  // it for a later one.
  if (racer.m_bGuide_rank || !CanUpload()) return;
  racer.m_bGuide_rank = true;
  m_game.engine.World().RunEventGraph(kRankGuideGraph);
}

int WinLose::Event_Upload(const Message& /*message*/) {
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  if (m_bUploaded) return 1;
  const std::string& cityKey = m_game.levelinfo.m_City;
  const CityRecord* city = m_game.record_level.GetCityRecord(cityKey);
  // Checked again here since the time is needed for the score itself; the negated comparison also
  // turns away a NaN.
  if (city == nullptr || !(city->time > 0)) {
    m_game.Log("winlose: no best lap of " + cityKey + " to upload");
    return 1;
  }
  const std::optional<std::string> board = m_game.leaderboard_data.GetId(cityKey);
  if (!board) return 1;
  // Set only after the board has been found, so an attempt that fails earlier can be repeated.
  m_bUploaded = true;
  m_game.record_ranking.RecordUpdate(*board);
  // The board takes whole numbers, so the time is multiplied by 1000 and floored: 62.5 is posted
  // as 62500.
  m_game.bridge.Ranking().PostBoardScore(*board, FloorWhole(city->time * 1000));
  ButtonEnableButton(Control("btn_upload"), false);
  // The tip is not shown here; Update counts this delay down and then brings it in.
  m_upload_time = kUploadTipDelay;
  return 1;
}

int WinLose::Event_CloseUploadTip(const Message& /*message*/) {
  if (m_knav_bg6_54 != nullptr) m_knav_bg6_54->SetShown(false);
  return 1;
}

int WinLose::Event_Rank(const Message& /*message*/) {
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  m_game.ui.ShowLeaderboard(m_game.levelinfo.m_City);
  return 1;
}

int WinLose::Event_Share(const Message& /*message*/) {
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_SHARE);
  return 1;
}

int WinLose::Event_Watch(const Message& /*message*/) {
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  if (m_st_video_wl != nullptr) m_st_video_wl->SetShown(false);
  // Keeps OfferVideo from showing the offer again until EventActive resets the counter.
  ++m_watchvideo;
  m_game.currency.m_bVideo = true;
  m_game.currency.RequestVideo();
  return 1;
}

}  // namespace racecore
