/*
 * Looks pages and controls up by name and passes each operation on to what it finds; a name that
 * leads nowhere makes the call do nothing, and a missing page also leaves a log line. The page
 * manager comes from the engine and is kept by Init, which picks the first page. Dialogs that need
 * data get it through their operation interface before they open. The time texts share one
 * conversion to whole units, so they agree on rounding and on bad input.
 */
#include "scripts/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scripts/game.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr double kOnTint = 1.0;
constexpr double kOffTint = 0.3;

// Times arrive as sums of frame times or scrambled read-backs, a hair below
// the hundredth they stand for; this much is still that hundredth.
constexpr double kTimeTolerance = 1e-6;

// Longer than any race or repair; keeps the whole units within range.
constexpr double kMaxTime = 1e12;

// Whole units (hundredths, seconds) in a time; negative or non-finite times are 0.
long long WholeUnits(double time, double perSecond) {
  if (!std::isfinite(time) || time <= 0) return 0;
  // The cap comes before the multiplication: at most 1e14 hundredths, which long long holds. A
  // time that scales to 6542.9999999 counts as 6543.
  return static_cast<long long>(std::floor(std::min(time, kMaxTime) * perSecond + kTimeTolerance));
}

std::string TwoDigits(long long value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lld", value);
  return buf;
}

}  // namespace

// Falls back to the engine's manager, so lookups made before Init work too.
PageManager& Ui::Pages() const { return m_uiMgr != nullptr ? *m_uiMgr : m_game.engine.Pages(); }

void Ui::Init() {
  m_uiMgr = &m_game.engine.Pages();
  const Channel& channel = m_game.channel;
  // Set before any page opens, so the first page already finds the replaced text.
  if (channel.m_bKenya) m_uiMgr->DefineTextKey("event_city_cairo", "Nairobi");
  // Needs both the flag and the language; with another language the choice falls through to the
  // logo flag, then to the start page.
  if (channel.m_bIapChina && m_uiMgr->CurrentLanguage() == "chs") {
    OpenWindow("jk_box");
  } else if (channel.m_bLumorixLogo) {
    OpenWindow("lxlogo");
  } else {
    OpenWindow("startgame");
  }
}

Page* Ui::GetPage(std::string_view name) const {
  Page* page = Pages().FindPage(name);
  if (page == nullptr) m_game.Log("ui: no page " + std::string(name));
  return page;
}

Page* Ui::OpenWindow(std::string_view name) {
  // Logged before the lookup, so a failed open leaves two lines: the name, then GetPage's.
  m_game.Log(name);
  Page* page = GetPage(name);
  if (page != nullptr) Pages().OpenAsWindow(*page);
  return page;
}

Page* Ui::OpenDialog(std::string_view name) {
  m_game.Log(name);
  Page* page = GetPage(name);
  if (page != nullptr) Pages().OpenAsDialog(*page);
  return page;
}

Page* Ui::Close(std::string_view name) {
  Page* page = GetPage(name);
  if (page != nullptr) Pages().ClosePage(*page);
  return page;
}

WidgetBehaviour* Ui::GetScript(std::string_view name) const {
  Page* page = GetPage(name);
  return page != nullptr ? page->GetBehaviour() : nullptr;
}

// A missing page is logged by GetPage; a missing control gives null without a line from here.
Widget* Ui::GetButton(std::string_view parent, std::string_view name) const {
  Page* page = GetPage(parent);
  return page != nullptr ? page->FindChild(name) : nullptr;
}

void Ui::NoOperation(std::string_view page, std::string_view operation) const {
  m_game.Log("ui: page " + std::string(page) + " offers no " + std::string(operation));
}

void Ui::Tint(Widget& widget, bool on) {
  const double t = on ? kOnTint : kOffTint;
  widget.SetTint(t, t, t, 1, true);
}

void Ui::EnablePage(std::string_view name, bool on) {
  if (Page* page = GetPage(name)) {
    page->EnableInput(on, true);
    Tint(*page, on);
  }
}

void Ui::EnableButton(std::string_view parent, std::string_view name, bool on) {
  if (Widget* widget = GetButton(parent, name)) {
    widget->EnableInput(on, true);
    Tint(*widget, on);
  }
}

void Ui::ShowButton(std::string_view parent, std::string_view name, bool shown) {
  Widget* widget = GetButton(parent, name);
  if (widget == nullptr) return;
  widget->SetShown(shown);
  // Undoes the dimming of an earlier EnableButton(false), but makes no EnableInput call, so a
  // caller that also wants input back must ask for it.
  if (shown) Tint(*widget, true);
}

void Ui::PlayAnimation(std::string_view parent, std::string_view name, std::string_view anim, bool bLoop) {
  if (Widget* widget = GetButton(parent, name)) widget->PlayClip(anim, bLoop, true);
}

void Ui::SetSymbol(std::string_view parent, std::string_view name, std::string_view symbol) {
  if (Widget* widget = GetButton(parent, name)) widget->ShowKey(symbol);
}

void Ui::SetFontColor(Widget* object, const Rgb& color) {
  if (object == nullptr) {
    m_game.Log("ui SetFontColor: no control");
    return;
  }
  object->SetTextColor(color[0], color[1], color[2]);
}

void Ui::ShowReward(std::string_view type, double count) {
  // Fetched before anything is opened: if the page can't take a reward, no dialog appears.
  RewardDialogOps* dialog = GetOps<RewardDialogOps>("dialog_get_crystal", "SetReward");
  if (dialog == nullptr) return;
  dialog->SetReward(type, count);
  OpenDialog("dialog_get_crystal");
}

void Ui::ShowLeaderboard(std::string_view name) {
  const std::optional<std::string> id = m_game.leaderboard_data.GetId(name);
  if (!id) return;
  // Without this flag the board goes through the bridge's ranking service and no page of the game
  // opens.
  if (!m_game.channel.m_bLumorixRank) {
    m_game.bridge.Ranking().PostBoardScore(*id, -1);
    return;
  }
  LeaderboardDialogOps* dialog = GetOps<LeaderboardDialogOps>("ranklist", "SetLeaderboardId");
  if (dialog == nullptr) return;
  // The id must be in place before the dialog opens, since opening passes no board along.
  dialog->SetLeaderboardId(*id);
  OpenDialog("ranklist");
}

std::string Ui::TimeToString(double time) {
  TimeText text;
  return std::string(TimeIntoText(time, text));
}

// 65.43 becomes 6543 hundredths: 6543 / 6000 = 1 minute, 65 % 60 = 5 seconds, 43 left, so
// "1:05:43". The result points into `out` and lasts only as long as that buffer keeps its text.
std::string_view Ui::TimeIntoText(double time, TimeText& out) {
  const long long hundredths = WholeUnits(time, 100);
  const long long minutes = hundredths / 6000;
  const long long seconds = hundredths / 100 % 60;
  const int n = std::snprintf(out.data(), out.size(), "%lld:%02lld:%02lld", minutes, seconds, hundredths % 100);
  return {out.data(), n > 0 ? std::min(static_cast<std::size_t>(n), out.size() - 1) : 0};
}

std::string Ui::TimeToStringNoMs(double time) {
  // Goes through hundredths so that the seconds match TimeToString: 9.99 gives 999, then 9, so
  // "0:09".
  const long long seconds = WholeUnits(time, 100) / 100;
  return std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

// 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05". Hours aren't wrapped into days.
std::string Ui::DurationToString(double time) {
  const long long seconds = WholeUnits(time, 1);
  return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

}  // namespace racecore
