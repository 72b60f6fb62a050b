/*
 * Binds widget names to handlers in each dialog's constructor, looks the child widgets up in
 * EventInit and prepares what is shown in EventActive. In the first dialog, Refresh turns the
 * promotion service's answers into rows that carry a game index, a click brings that index to
 * Event_Reward, and PayInstall credits the wallet, saves and marks the reward before the list is
 * rebuilt. The reward dialog gets its kind and amount through SetReward before it is opened. The
 * carousel steps an index through a count taken at opening and wraps at both ends.
 */
#include "ui/adpop/pop_pages.h"

#include <cmath>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/adpop/promo_checks.h"
#include "ui/adpop/reward_item.h"
#include "ui/controls/buttons.h"
#include "ui/script/menu_controls.h"

namespace racecore::adpop {

namespace {

constexpr int kBackKey = 27;
// Lets the back key run the same close handlers as a click; those handlers ignore the message's
// contents.
const Message kClick{"BN_CLICK", nullptr, 0, 0};

// Gives null both for a missing widget and for one whose behaviour is not a RewardItem, so a
// caller needs one test.
RewardItem* AsRow(Widget* widget) {
  return widget != nullptr ? dynamic_cast<RewardItem*>(widget->GetBehaviour()) : nullptr;
}

}  // namespace

// --- pop_main ---

PopMain::PopMain(Game& game) : MenuBehaviour(game) {
  On("btn_pop_close", &PopMain::Event_Close);
  On("btn_pop_watch_video", &PopMain::Event_Video);
  On("btn_pop_watch_video2", &PopMain::Event_Video);
  On("bkg_pop_get_reward", &PopMain::Event_Reward);
  On("btn_pop_get_reward", &PopMain::Event_Reward);
}

int PopMain::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list = Child("list_reward");
  m_video = Child("btn_pop_watch_video");
  m_template = Child("bkg_pop_get_reward");
  if (m_template != nullptr) {
    // The template is kept aside: a refresh detaches every row of the list.
    if (m_list != nullptr && m_template->WidgetParent() == m_list) {
      m_template->DetachSelf();
      if (Widget* self = GetWidget()) self->AttachChild(*m_template);
    }
    m_template->SetShown(false);
    if (Widget* label = m_template->FindChild("adtext5_1")) m_labelKey = label->GetProperty("normal").value_or("");
  }
  return 1;
}

void PopMain::UpdateVideo() {
  const bool available = m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE);
  if (m_video != nullptr) menu::EnableButton(m_game, m_video, available);
}

int PopMain::EventActive() {
  UpdateVideo();
  if (Widget* self = GetWidget()) self->PlayClip("ani_ad", false, true);
  if (m_template != nullptr) m_template->SetShown(false);
  Refresh();
  m_game.EventNotice("show_get_reward");
  return 1;
}

// Slots are asked for in rising order from 0 after the list was emptied. A slot below
// m_rows.size() puts its old row back, otherwise the template is cloned and remembered. Both
// m_list and m_template must be non-null, which Refresh checks first.
Widget* PopMain::Row(std::size_t slot) {
  if (slot < m_rows.size()) {
    m_list->AttachChild(*m_rows[slot]);
    return m_rows[slot];
  }
  Widget* row = m_template->CloneInto(*m_list);
  if (row == nullptr) return nullptr;
  m_rows.push_back(row);
  return row;
}

void PopMain::Refresh() {
  // Cleared on every refresh so that Update lays the new rows out once more.
  m_bCalcLayout = false;
  if (m_list == nullptr || m_template == nullptr) {
    m_game.Log("pop_main: no list_reward or bkg_pop_get_reward, no rows");
    return;
  }
  // Detached rows have to stay alive, because m_rows keeps plain pointers to them and Row attaches
  // them again.
  m_list->DetachAllChildren();
  // Without a state above 0 the list stays empty and is still laid out.
  if (m_game.bridge.GetPromotionValue("release", "state") > 0) {
    CrossPromoService& service = m_game.bridge.CrossPromo();
    const int count = promo::CountGames(m_game);
    std::size_t slot = 0;
    for (int i = 0; i < count; ++i) {
      // The slot advances only for a game that gets a row, so rows stay packed: of games 0 to 3
      // with game 1 taken, slots 0, 1 and 2 show games 0, 2 and 3. The m_paid test also hides a
      // reward paid in this run, whatever the service answers.
      if (service.IsPromoRewardTaken(i) || m_paid.count(i) > 0) continue;
      Widget* row = Row(slot);
      RewardItem* item = AsRow(row);
      if (item == nullptr) break;
      ++slot;
      item->SetID(i);
      item->SetListBox(m_list);
      item->SetIcon(promo::GameKey("_game_icon_", i));
      item->SetTitle(promo::GameKey("_game_tile_", i));
      item->SetDescription(promo::GameKey("_game_desc_", i));
      item->SetReward(service.GetPromoRewardKind(i), service.GetPromoRewardAmount(i));
      if (Widget* button = row->FindChild("btn_pop_get_reward")) {
        // The button inside the row posts its own click, so it needs the game index too; from its
        // EventInit it has its widget id instead.
        if (auto* push = dynamic_cast<controls::Button*>(button->GetBehaviour())) push->SetID(i);
      }
      if (Widget* label = row->FindChild("adtext5_1")) {
        // Set in both cases, since a reused row may still show the text of the game it held
        // before.
        label->ShowKey(service.IsPromotedGameInstalled(i) ? "pop_adtext_get" : m_labelKey);
      }
    }
  }
  menu::CalcLayout(m_game, m_list);
}

int PopMain::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  m_time += duration;
  // m_time is not restarted by a refresh. One made at 0 gets its second layout after 1.5 seconds,
  // one made at 2 gets it on the next update. The flag then holds further layouts back until
  // another refresh, even though m_time returns to 0 after each video poll.
  if (m_time > kSecondLayout && !m_bCalcLayout) {
    if (m_list != nullptr) menu::CalcLayout(m_game, m_list);
    m_bCalcLayout = true;
  }
  if (m_time > kVideoPoll) {
    UpdateVideo();
    m_time = 0;
  }
  return 1;
}

int PopMain::Event_Close(const Message&) {
  m_game.ui.Close("pop_main");
  return 1;
}

int PopMain::Event_Video(const Message&) {
  // What the video pays is the opener's to settle.
  m_game.currency.RequestVideo();
  return 1;
}

// Writes amount and kind only when it returns true, so the caller's 0 and empty kind survive a
// refusal.
bool PopMain::PayInstall(int index, double& amount, std::string& kind) {
  if (m_paid.count(index) > 0) {
    m_game.Log("pop_main: the install reward of game " + std::to_string(index) + " was paid in this run");
    return false;
  }
  const std::optional<promo::InstallReward> reward = promo::CheckedReward(m_game, index);
  if (!reward) return false;
  if (reward->kind == "crystal") {
    // CheckedReward lets through only "crystal" and "gold", so the other branch is gold, paid as
    // cash.
    m_game.currency.AddCrystal(reward->amount);
  } else {
    m_game.currency.AddCash(reward->amount);
  }
  // The credited wallet is saved before the reward is marked as taken. m_paid blocks a second
  // payment in this run, while the service's mark goes out with the host settings.
  m_game.Save();
  m_paid.insert(index);
  CrossPromoService& service = m_game.bridge.CrossPromo();
  service.MarkPromoRewardTaken(index, true);
  m_game.bridge.SaveHostSettings();
  amount = reward->amount;
  kind = reward->kind;
  return true;
}

void PopMain::ShowReward(const std::string& kind, double amount) {
  // The values are set before the dialog opens, so it does not come up with those of an earlier
  // reward.
  if (RewardDialogOps* dialog = m_game.ui.GetOps<RewardDialogOps>("pop_get", "SetReward")) {
    dialog->SetReward(kind, amount);
  }
  m_game.ui.OpenDialog("pop_get");
}

int PopMain::Event_Reward(const Message& m) {
  const int count = promo::CountGames(m_game);
  // Checked before the cast below: with 5 games, 4 passes, while 5, -1 and 2.5 are refused.
  if (!promo::IsGameIndex(m.p0, count)) {
    m_game.Log("pop_main: a reward row with no game of the list, ignored");
    return 1;
  }
  const int index = static_cast<int>(m.p0);
  CrossPromoService& service = m_game.bridge.CrossPromo();
  double amount = 0;
  std::string kind;
  // An installed game with an open reward is paid and its store page is not opened. Any other
  // click, on a game not installed or already taken, goes on to open the page.
  if (!service.IsPromoRewardTaken(index) && service.IsPromotedGameInstalled(index)) {
    if (PayInstall(index, amount, kind)) ShowReward(kind, amount);
    Refresh();
    return 1;
  }
  service.OpenPromotedGame(index);
  // On this channel opening the install page is enough.
  if (m_game.channel.m_channel == "wp8" && !service.IsPromoRewardTaken(index)) {
    // A reward of 0 is still marked as taken here, but no dialog is shown for it.
    if (PayInstall(index, amount, kind) && amount > 0) ShowReward(kind, amount);
    Refresh();
  }
  return 1;
}

int PopMain::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(kClick);
  return 1;
}

// --- pop_get ---

PopGet::PopGet(Game& game) : MenuBehaviour(game) {
  On("btn_pop_get_close", &PopGet::Event_Close);
  On("btn_pop_get_ok", &PopGet::Event_Close);
}

int PopGet::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_icon = Child("icon_pop_get_type");
  m_value = Child("text_pop_get_value");
  return 1;
}

int PopGet::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_ad", false, true);
  return 1;
}

void PopGet::SetReward(std::string_view type, double count) {
  const bool crystal = type == "crystal";
  // An unknown type leaves the icon, number and colour as they were.
  if (!crystal && type != "gold") return;
  if (m_icon != nullptr) m_icon->ShowKey(crystal ? "pop_addia" : "pop_adgold");
  if (m_value != nullptr) {
    m_value->ShowPlainText(NumberText(count));
    if (crystal) {
      // Colour channels are fractions of 1, written as 0 to 255 values divided by 255; 166 gives
      // about 0.65.
      m_value->SetTextColor(29.0 / 255, 166.0 / 255, 254.0 / 255);
    } else {
      m_value->SetTextColor(247.0 / 255, 203.0 / 255, 0);
    }
  }
}

int PopGet::Event_Close(const Message&) {
  m_game.ui.Close("pop_get");
  return 1;
}

int PopGet::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(kClick);
  return 1;
}

// --- pop_moregame ---

PopMoreGame::PopMoreGame(Game& game) : MenuBehaviour(game) {
  On("btn_pop_pic_close", &PopMoreGame::Event_Close);
  On("btn_pop_pic_next", &PopMoreGame::Event_Next);
  On("btn_pop_pic_prev", &PopMoreGame::Event_Prev);
  On("btn_pop_pic_install", &PopMoreGame::Event_Install);
  On("btn_pop_image", &PopMoreGame::Event_Install);
}

int PopMoreGame::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_image = Child("image_lumorix_game");
  m_name = Child("pop_pic_game_name");
  return 1;
}

int PopMoreGame::EventActive() {
  // The count is read once per opening, and the steps and the install click rely on it until the
  // next one. With no games the dialog closes before an index is chosen, as count - 1 would be -1.
  m_moregame_count = promo::CountGames(m_game);
  if (m_moregame_count == 0) {
    m_game.ui.Close("pop_pic");
    return 1;
  }
  m_moregame_index = m_moregame_count - 1;
  ShowGame();
  if (Widget* self = GetWidget()) self->PlayClip("ani_ad", false, true);
  return 1;
}

void PopMoreGame::ShowGame() {
  if (m_image != nullptr) m_image->ShowKey(promo::GameKey("_game_image_", m_moregame_index));
  if (m_name != nullptr) m_name->ShowKey(promo::GameKey("_game_tile_", m_moregame_index));
}

int PopMoreGame::Event_Next(const Message&) {
  if (m_moregame_count <= 0) return 1;
  // Starts from the last game and walks down: with 3 games the order is 2, 1, 0 and then 2 again.
  // Event_Prev walks the other way, from 2 to 0.
  --m_moregame_index;
  if (m_moregame_index < 0) m_moregame_index = m_moregame_count - 1;
  ShowGame();
  return 1;
}

int PopMoreGame::Event_Prev(const Message&) {
  if (m_moregame_count <= 0) return 1;
  ++m_moregame_index;
  if (m_moregame_index >= m_moregame_count) m_moregame_index = 0;
  ShowGame();
  return 1;
}

int PopMoreGame::Event_Install(const Message&) {
  if (m_moregame_count > 0) m_game.bridge.CrossPromo().OpenPromotedGame(m_moregame_index);
  return 1;
}

int PopMoreGame::Event_Close(const Message&) {
  m_game.ui.Close("pop_pic");
  return 1;
}

int PopMoreGame::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(kClick);
  return 1;
}

}  // namespace racecore::adpop
