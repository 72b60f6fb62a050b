/*
 * Runs two small dialogs, one showing a gift amount and one showing a numbered tip. The tip number
 * is set before the dialog opens, picks the text on opening, and is read again when the button is
 * pressed. The dialog then closes and the number chooses what follows: a lobby tab, a click posted
 * to a career page button, or a car given to the player. The back key goes through the same
 * handlers as the buttons.
 */
#include "ui/script/guide_pages.h"

#include <string>

#include "host/behaviour.h"
#include "scripts/game.h"
#include "scripts/promotion.h"
#include "scripts/promotion_data.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr const char* kGiftBox = "giftbox";
constexpr const char* kTipPage = "callbox3";
constexpr const char* kCareerPage = "Shenya";
constexpr const char* kLobby = "Racing_model";
// The position of "m6" in the car order.
constexpr int kM6Position = 6;

}  // namespace

// --- BuyCar ---

BuyCar::BuyCar(Game& game) : MenuBehaviour(game) { On("btn_ok_buycar", &BuyCar::Event_Buycar); }

int BuyCar::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_price_buycar = Child("st_price_buycar");
  return 1;
}

int BuyCar::EventActive() {
  if (Widget* page = GetWidget()) page->PlayClip("ani_send", false, true);
  // This amount stands until another is written, so a caller with its own amount must write it
  // after the box has opened.
  if (m_st_price_buycar != nullptr) m_st_price_buycar->ShowPlainText("9999");
  return 1;
}

int BuyCar::EventKeyUp(int key) {
  if (key == kBackKey && m_game.record_racer.m_tutorial_beginner) Event_Buycar(Message{});
  return 1;
}

int BuyCar::Event_Buycar(const Message& /*message*/) {
  m_game.ui.Close(kGiftBox);
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

// --- GuidePop ---

GuidePop::GuidePop(Game& game) : MenuBehaviour(game) { On("btn_guide_ok", &GuidePop::Event_OK); }

int GuidePop::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_guide = Child("pane_guide");
  m_st_guide = Child("st_guide");
  return 1;
}

void GuidePop::SetGuide(int id) {
  // A refused number leaves the earlier tip in place, so the dialog still has a valid one to show.
  if (id < 1 || id > kGuideCount) {
    m_game.Log("guide_pop: no guide tip " + std::to_string(id) + ", refused");
    return;
  }
  m_index = id;
}

int GuidePop::EventActive() {
  const auto keys = GuideTipKeys();
  // Tips count from 1 and the keys from 0, so tip 3 shows keys[2]. A tip beyond the key list
  // leaves the text as it was.
  if (m_st_guide != nullptr && m_index >= 1 && static_cast<std::size_t>(m_index) <= keys.size()) {
    m_st_guide->ShowKey(keys[static_cast<std::size_t>(m_index) - 1]);
  }
  if (m_pane_guide != nullptr) m_pane_guide->PlayClip("ani_newcar", false, true);
  return 1;
}

int GuidePop::EventKeyUp(int key) {
  if (key == kBackKey) Event_OK(Message{});
  return 1;
}

int GuidePop::Event_OK(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_tag);
  m_game.ui.Close(kTipPage);
  Act(m_index);
  return 1;
}

void GuidePop::Act(int index) {
  Ui& ui = m_game.ui;
  auto postFromGarage = [&ui](const char* button) {
    if (Widget* w = ui.GetButton(kCareerPage, button)) w->PostMessage("BN_CLICK", 0, 0);
  };
  switch (index) {
    case GUIDE_TASK:
      menu::SetCheck(m_game, ui.GetButton(kLobby, "btn_racer"), true, true);
      break;
    case GUIDE_VIP:
      menu::SetCheck(m_game, ui.GetButton(kLobby, "btn_market"), true, true);
      if (ShopFrameOps* shop = ui.GetOps<ShopFrameOps>("iapshop", "SelectSubPage")) shop->SelectSubPage(2);
      break;
    case GUIDE_UPGRADE:
      postFromGarage("btn_upgrade_car");
      break;
    case GUIDE_PAINT:
      postFromGarage("btn_color_car");
      break;
    case GUIDE_MAINTAIN:
      postFromGarage("btn_maintain_car");
      break;
    case REWARD_M6:
      GiveM6();
      break;
    default:
      break;
  }
}

void GuidePop::GiveM6() {
  const int index = m_game.record_car.GetIndexByName("m6");
  // Index 0 stands for an unknown car; returning here leaves the reward flag unset and saves
  // nothing.
  if (index == 0) {
    m_game.Log("guide_pop: no car m6 to give");
    return;
  }
  m_game.property_car.SetCurCar(index);
  m_game.record_car.BuyCar(index);
  if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>(kCareerPage, "garage", "SetCarByIndex")) {
    // The garage takes a position in the car order here, not the record index used above.
    garage->SetCarByIndex(kM6Position);
    garage->UnlockCarEffect();
  }
  // Reached with or without a garage to refresh, so the gift is recorded and saved either way.
  m_game.record_racer.m_bM6Reward = true;
  m_game.Save();
}

}  // namespace racecore
