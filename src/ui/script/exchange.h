#pragma once
// Crystals for cash at the wallet's four offers: the exchange pane of the
// shop frame (control "exchange" of "iapshop") and the quick top-up dialog
// "mini_iap" that the wallet opens when a payment falls short.

#include <array>

#include "ui/script/menu_page.h"

namespace racecore {

class Exchange : public MenuBehaviour {
 public:
  static constexpr int kSlots = 4;

  explicit Exchange(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  // The back key goes back to the career; every key is taken.
  int EventKeyUp(int key) override;
  // The slots from the wallet's offers and crystals.
  void UpdateExchange();
  // Exchanges an offer (1 to 4) when the crystals cover it.
  void OnExchange(int offer);

  int Event_Return(const Message& message);
  int Event_Exchange1(const Message& message);
  int Event_Exchange2(const Message& message);
  int Event_Exchange3(const Message& message);
  int Event_Exchange4(const Message& message);

  std::array<Widget*, kSlots> m_btn_exchange{};
  std::array<Widget*, kSlots> m_exchange_value{};
  std::array<Widget*, kSlots> m_exchange_price{};

 private:
  // The offer behind slot i (1 to 4) on this build.
  int OfferOfSlot(int slot) const;
};

class MarketPop : public MenuBehaviour {
 public:
  static constexpr int kSlots = 2;

  explicit MarketPop(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // Whatever closed the dialog, the page that asked to pay is forgotten.
  int EventDeactive() override;
  int Update(double duration) override;
  // The back key closes the dialog; every key is taken.
  int EventKeyUp(int key) override;
  void UpdateExchange();

  int Event_Close(const Message& message);
  int Event_Exchange1(const Message& message);
  int Event_Exchange2(const Message& message);

  Widget* m_pane_cash = nullptr;
  Widget* m_pane_crystal = nullptr;
  Widget* m_st_cash = nullptr;
  Widget* m_st_crystal = nullptr;
  std::array<Widget*, kSlots> m_pane_exchange{};
  std::array<Widget*, kSlots> m_btn_exchange{};
  std::array<Widget*, kSlots> m_exchange_value{};
  std::array<Widget*, kSlots> m_exchange_price{};

 private:
  void ShowCounters();
};

}  // namespace racecore
