/*
 * Offers promoted games in an edge banner and two exit dialogs. Each page asks the cross-promotion
 * bridge for fresh pictures when it is shown, then points its widgets at resource keys. Clicks go
 * back to the bridge with a game number: 1 to 4 from the banner, 1 or 2 from the two-game dialog
 * and 0 from the poster. Leaving the app and the list of more games are system requests instead.
 */
#include "ui/script/promo_pages.h"

#include <string>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/controls/buttons.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr int kEnterKey = 13;
// Lets the key handlers call the button handlers directly; the ones they call ignore the message.
const Message kClick{"BN_CLICK", nullptr, 0, 0};
// The host's sheet of the two-game dialog; only ever named to the host.
constexpr std::string_view kPromoSheet = "moregame.bin";

// "left" and "two" give "mg_banner_left_two". The constructor and EventInit both build names here,
// so bound and looked-up buttons agree, and Event_Game relies on the slot word coming last after
// an underscore.
std::string BannerButton(std::string_view edge, std::string_view slot) {
  return "mg_banner_" + std::string(edge) + "_" + std::string(slot);
}

}  // namespace

// --- adbanner ---

AdBanner::AdBanner(Game& game) : MenuBehaviour(game) {
  // All sixteen buttons share one handler, which tells them apart by the sender's name.
  for (const std::string_view edge : kEdges) {
    for (const std::string_view slot : kSlots) On(BannerButton(edge, slot), &AdBanner::Event_Game);
  }
}

int AdBanner::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (std::size_t e = 0; e < kEdges.size(); ++e) {
    for (std::size_t s = 0; s < kSlots.size(); ++s) m_buttons[e][s] = Child(BannerButton(kEdges[e], kSlots[s]));
  }
  return 1;
}

int AdBanner::EventActive() {
  m_game.bridge.CrossPromo().RefreshPromoIcons();
  for (std::size_t s = 0; s < kSlots.size(); ++s) {
    // Slot index 0 gives "_moregame_icon_1_". The key depends on the slot alone, so the same slot
    // shows the same game on all four edges. The closing underscore sets these keys apart from
    // those MoreGame uses.
    const std::string key = "_moregame_icon_" + std::to_string(s + 1) + "_";
    for (auto& edge : m_buttons) {
      Widget* button = edge[s];
      if (button == nullptr) continue;
      button->ShowKey("");
      // Only widgets whose behaviour is a Button take the symbol; for others, or for none, the
      // cast gives null and they are skipped.
      if (auto* push = dynamic_cast<controls::Button*>(button->GetBehaviour())) push->SetSymbol(key, key);
    }
  }
  return 1;
}

int AdBanner::Event_Game(const Message& m) {
  if (m.sender == nullptr) return 1;
  const std::string& name = m.sender->WidgetName();
  for (std::size_t s = 0; s < kSlots.size(); ++s) {
    const std::string_view word = kSlots[s];
    // The size test comes first, so that the subtractions cannot wrap below zero and there is room
    // for the underscore. For "mg_banner_left_two" (18 characters) the last 3 match "two" and
    // character 14 is '_', so s is 1 and game 2 opens.
    if (name.size() > word.size() && name.compare(name.size() - word.size(), word.size(), word) == 0 &&
        name[name.size() - word.size() - 1] == '_') {
      m_game.bridge.CrossPromo().OpenPromotedGame(static_cast<int>(s) + 1);
      m_game.EventNotice("click_game1");
      return 1;
    }
  }
  return 1;
}

// --- admoregame ---

AdMoreGame::AdMoreGame(Game& game) : MenuBehaviour(game) {
  On("mg_exit", &AdMoreGame::Event_Exit);
  On("mg_open_url", &AdMoreGame::Event_MoreGames);
  On("mg_cancel", &AdMoreGame::Event_Cancel);
  On("mg_get_it", &AdMoreGame::Event_GetIt);
  On("mg_btn_image", &AdMoreGame::Event_GetIt);
}

int AdMoreGame::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_image = Child("mg_ad_image");
  return 1;
}

int AdMoreGame::EventActive() {
  m_game.bridge.CrossPromo().RefreshPromoPoster();
  // Without a supplied poster the widget keeps the picture it already has.
  if (m_image != nullptr && Pages().HasResourceKey("_moregame_image_")) {
    m_image->ShowKey("");
    m_image->ShowKey("_moregame_image_");
  }
  m_game.EventNotice("show_moregame");
  return 1;
}

int AdMoreGame::Event_Exit(const Message&) {
  m_game.ui.Close("admoregame");
  m_game.bridge.RequestSystem(SystemEvent::SE_EXIT);
  return 1;
}

int AdMoreGame::Event_MoreGames(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_MOREGAME);
  return 1;
}

int AdMoreGame::Event_Cancel(const Message&) {
  m_game.ui.Close("admoregame");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

// Bound to both the button and the poster picture. Game number 0 stands for the poster's game, and
// the dialog stays open.
int AdMoreGame::Event_GetIt(const Message&) {
  m_game.bridge.CrossPromo().OpenPromotedGame(0);
  m_game.EventNotice("click_game1");
  return 1;
}

int AdMoreGame::EventKeyUp(int key) {
  if (key == kBackKey) Event_Cancel(kClick);
  if (key == kEnterKey) Event_Exit(kClick);
  return 1;
}

// --- moregame ---

MoreGame::MoreGame(Game& game) : MenuBehaviour(game) {
  On("btn_moregame", &MoreGame::Event_MoreGames);
  On("btn_ok_mg", &MoreGame::Event_Ok);
  On("btn_cancel_mg", &MoreGame::Event_Cancel);
  On("btn_game1", &MoreGame::Event_Game);
  On("btn_game2", &MoreGame::Event_Game);
}

int MoreGame::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_icon1 = Child("icon1");
  m_icon2 = Child("icon2");
  m_name1 = Child("name1");
  m_name2 = Child("name2");
  m_more = Child("btn_moregame");
  return 1;
}

int MoreGame::EventActive() {
  // Requested before the lookups below, which skip a game whose keys are not there.
  m_game.bridge.CrossPromo().LoadPromoSheet(kPromoSheet);
  const PageManager& pages = Pages();
  // Both keys must exist before either is shown, so a supplied icon never appears beside a name
  // that was not supplied. For "2" they are "_moregame_icon_2" and "_moregame_name_2".
  auto pair = [&pages](Widget* icon, Widget* name, const std::string& n) {
    const std::string iconKey = "_moregame_icon_" + n;
    const std::string nameKey = "_moregame_name_" + n;
    if (!pages.HasResourceKey(iconKey) || !pages.HasResourceKey(nameKey)) return;
    if (icon != nullptr) icon->ShowKey(iconKey);
    if (name != nullptr) name->ShowKey(nameKey);
  };
  pair(m_icon1, m_name1, "1");
  pair(m_icon2, m_name2, "2");
  Show(m_more, m_game.channel.m_bMoreGame);
  return 1;
}

int MoreGame::Event_MoreGames(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_MOREGAME);
  return 1;
}

int MoreGame::Event_Ok(const Message&) {
  m_game.ui.Close("moregame");
  m_game.bridge.RequestSystem(SystemEvent::SE_EXIT);
  return 1;
}

int MoreGame::Event_Cancel(const Message&) {
  m_game.ui.Close("moregame");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int MoreGame::Event_Game(const Message& m) {
  // Any sender other than "btn_game2", or none at all, counts as game 1.
  const bool second = m.sender != nullptr && m.sender->WidgetName() == "btn_game2";
  m_game.bridge.CrossPromo().OpenPromotedGame(second ? 2 : 1);
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int MoreGame::EventKeyUp(int key) {
  if (key == kBackKey) Event_Cancel(kClick);
  if (key == kEnterKey) Event_Ok(kClick);
  return 1;
}

}  // namespace racecore
