/*
 * Drives two views of the same wallet offers, one a pane with four slots and the other a dialog
 * with two. Both find their child controls once in EventInit, then redraw values, prices and
 * button states from the wallet on activation and on each Update outside the editor, so a changed
 * balance shows without anyone reporting it. A button press ends in Currency::OnExchange; the pane
 * first maps its slot to an offer and compares the crystals with the price.
 */
#include "ui/script/exchange.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/script/menu_controls.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
// China-store builds show three slots, the third with the largest offer.
constexpr int kChinaSlots = 3;

// A missing label is skipped, and an offer without a number leaves the label's text as it was.
void ShowNumber(Widget* label, std::optional<double> value) {
  if (label != nullptr && value) label->ShowPlainText(NumberText(*value));
}

}  // namespace

// --- Exchange pane ---

Exchange::Exchange(Game& game) : MenuBehaviour(game) {
  On("btn_return_lobby", &Exchange::Event_Return);
  On("btn_exchange_1", &Exchange::Event_Exchange1);
  On("btn_exchange_2", &Exchange::Event_Exchange2);
  On("btn_exchange_3", &Exchange::Event_Exchange3);
  On("btn_exchange_4", &Exchange::Event_Exchange4);
}

// Control names count from 1 and the arrays from 0, so "btn_exchange_1" is kept at index 0.
int Exchange::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const std::string n = std::to_string(i);
    m_btn_exchange[at] = Child("btn_exchange_" + n);
    m_exchange_value[at] = Child("exchange_value_" + n);
    m_exchange_price[at] = Child("exchange_price_" + n);
  }
  return 1;
}

// On China-store builds slot 3 stands for offer 4, slots 1 and 2 keep their own offers, and offer
// 3 is not reachable. On other builds slot and offer are the same number.
int Exchange::OfferOfSlot(int slot) const { return m_game.channel.m_bIapChina && slot == kChinaSlots ? 4 : slot; }

void Exchange::UpdateExchange() {
  const Currency& wallet = m_game.currency;
  const bool china = m_game.channel.m_bIapChina;
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    // The loop moves on before reading an offer, so the hidden fourth slot gets no new texts.
    if (china && i > kChinaSlots) {
      Show(m_btn_exchange[at], false);
      continue;
    }
    const int offer = OfferOfSlot(i);
    const std::optional<double> price = wallet.GetExchangePrice(offer);
    ShowNumber(m_exchange_value[at], wallet.GetExchangeValue(offer));
    ShowNumber(m_exchange_price[at], price);
    // China-store slots stay enabled; a short tap only sounds.
    if (!china && m_btn_exchange[at] != nullptr && price) {
      // Crystals equal to the price are enough: 50 crystals enable an offer at 50, while 49
      // disable it.
      menu::EnableButton(m_game, m_btn_exchange[at], wallet.GetCrystal() >= *price);
    }
  }
}

int Exchange::EventActive() {
  UpdateExchange();
  return 1;
}

int Exchange::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  UpdateExchange();
  return 1;
}

int Exchange::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

// Takes an offer number, not a slot, so the button handlers go through OfferOfSlot first. The
// price is checked again here because China-store buttons stay enabled whatever the balance.
void Exchange::OnExchange(int offer) {
  const std::optional<double> price = m_game.currency.GetExchangePrice(offer);
  // The empty price is tested first, since reading *price without a value is undefined.
  if (!price || m_game.currency.GetCrystal() < *price) {
    Sound(m_game.ui_sound.ui_tag);
    return;
  }
  Sound(m_game.ui_sound.ui_exchange);
  m_game.currency.OnExchange(offer);
}

int Exchange::Event_Return(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_back);
  // Without the lobby's operations the press only sounds and the pane stays where it is.
  if (LobbyOps* lobby = m_game.ui.GetOps<LobbyOps>("Racing_model", "ShowPage")) {
    lobby->ShowPage("Shenya");
    menu::SetCheck(m_game, lobby->CareerTab(), true, false);
  }
  return 1;
}

int Exchange::Event_Exchange1(const Message& /*message*/) {
  OnExchange(OfferOfSlot(1));
  return 1;
}

int Exchange::Event_Exchange2(const Message& /*message*/) {
  OnExchange(OfferOfSlot(2));
  return 1;
}

int Exchange::Event_Exchange3(const Message& /*message*/) {
  OnExchange(OfferOfSlot(3));
  return 1;
}

int Exchange::Event_Exchange4(const Message& /*message*/) {
  // China-store builds have no fourth slot; their largest offer is slot 3.
  if (!m_game.channel.m_bIapChina) OnExchange(4);
  return 1;
}

// --- Quick top-up dialog ---

MarketPop::MarketPop(Game& game) : MenuBehaviour(game) {
  On("btn_close_iappop", &MarketPop::Event_Close);
  On("btn_exchange_1_1", &MarketPop::Event_Exchange1);
  On("btn_exchange_2_1", &MarketPop::Event_Exchange2);
}

int MarketPop::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_cash = Child("pane_cash");
  m_pane_crystal = Child("pane_crystal");
  m_st_cash = Child("st_cash_pop");
  m_st_crystal = Child("st_crystal_pop");
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const std::string n = std::to_string(i);
    m_pane_exchange[at] = Child("exchange_" + n + "_1");
    m_btn_exchange[at] = Child("btn_exchange_" + n + "_1");
    m_exchange_value[at] = Child("pop_exchange_value_" + n);
    m_exchange_price[at] = Child("pop_exchange_price_" + n);
  }
  return 1;
}

// Called by both EventActive and Update, so the counters are already right in the first frame and
// then follow the wallet.
void MarketPop::ShowCounters() {
  if (m_st_cash != nullptr) m_st_cash->ShowPlainText(NumberText(m_game.currency.GetCash()));
  if (m_st_crystal != nullptr) m_st_crystal->ShowPlainText(NumberText(m_game.currency.GetCrystal()));
}

// Slot and offer are the same number here on every build; the China-store mapping of the pane is
// not applied.
void MarketPop::UpdateExchange() {
  const Currency& wallet = m_game.currency;
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const std::optional<double> price = wallet.GetExchangePrice(i);
    ShowNumber(m_exchange_value[at], wallet.GetExchangeValue(i));
    ShowNumber(m_exchange_price[at], price);
    // An offer with no price has nothing to compare with, so its button and tint stay as they
    // were.
    if (!price) continue;
    const bool covered = wallet.GetCrystal() >= *price;
    if (m_btn_exchange[at] != nullptr) menu::EnableButton(m_game, m_btn_exchange[at], covered);
    if (Widget* pane = m_pane_exchange[at]) {
      // An offer the crystals cannot cover is darkened to 0.4 of its colour along with its
      // disabled button; it returns to 1 once they cover it.
      const double tint = covered ? 1 : 0.4;
      pane->SetTint(tint, tint, tint, 1, true);
    }
  }
}

int MarketPop::EventActive() {
  Sound(m_game.ui_sound.ui_tag);
  if (Widget* self = GetWidget()) self->PlayClip("ani_quickiap", false, true);
  ShowCounters();
  // Over the lobby frame its own counters are on screen.
  const Page* lobby = Pages().FindPage("Racing_model");
  // A lobby page may be found and still be closed, so finding it is not enough to hide the
  // dialog's own counters.
  const bool counters = lobby == nullptr || !lobby->IsOpen();
  Show(m_pane_cash, counters);
  Show(m_pane_crystal, counters);
  UpdateExchange();
  return 1;
}

int MarketPop::EventDeactive() {
  m_game.currency.ClearOpDelegate();
  return 1;
}

int MarketPop::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  ShowCounters();
  UpdateExchange();
  return 1;
}

int MarketPop::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

int MarketPop::Event_Close(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_back);
  // The page to close is taken from the dialog's own widget, so no page name is needed here.
  if (Widget* self = GetWidget()) Pages().ClosePage(self->OwnerPage());
  return 1;
}

int MarketPop::Event_Exchange1(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_exchange);
  m_game.currency.OnExchange(1);
  return 1;
}

int MarketPop::Event_Exchange2(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_exchange);
  m_game.currency.OnExchange(2);
  return 1;
}

}  // namespace racecore
