#pragma once
// The shop: the frame "iapshop" inside the lobby frame with its two tab
// panes, the VIP benefits panel (on "group_vip", and its freely browsed
// variant `carpackage`), and the gift-pack dialogs "gift_lv1" to "gift_lv3".

#include <array>
#include <string>

#include "host/page_manager.h"
#include "ui/script/page_ops.h"
#include "ui/script/shop_page.h"

namespace racecore {

class Shop : public ShopBehaviour, public ShopFrameOps {
 public:
  // Sub-page numbers of the two tabs.
  static constexpr int kVipPage = 2;
  static constexpr int kExchangePage = 4;

  explicit Shop(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  int Update(double duration) override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;
  // Checks the first tab and sets the background.
  void UpdateInfo();
  // 2 checks the VIP tab, 4 the exchange tab, posting its click when it was
  // not checked yet; any other number changes nothing.
  void SelectSubPage(int index) override;

  int Event_Vip(const Message& m);
  int Event_Exchange(const Message& m);
  int Event_Return(const Message& m);
  int Event_Video(const Message& m);

 private:
  void ShowPane(Widget* shown, Widget* hidden);

  Widget* m_pane_vip = nullptr;
  Widget* m_pane_exchange = nullptr;
  Widget* m_btn_video = nullptr;
  Widget* m_btn_vip = nullptr;
  Widget* m_btn_exchange = nullptr;
  Point2 m_pos;
};

// The VIP benefits panel: the player's own level and the benefits of the
// shown level, with a step to the next level and back.
class VipUpgrade : public ShopBehaviour {
 public:
  static constexpr int kRows = 7;
  static constexpr int kTopLevel = 5;

  explicit VipUpgrade(Game& game) : VipUpgrade(game, false) {}

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // Sets the browse buttons and the seven rows for the shown level.
  void UpdateVip();

  int Event_PrevVip(const Message& m);
  int Event_NextVip(const Message& m);

  // The level whose benefits are shown, 1 to 5.
  int m_vip_show_lv = 1;

 protected:
  // browse: the variant that pages through all five levels, silently, with
  // its discounts written with a minus sign.
  VipUpgrade(Game& game, bool browse);

 private:
  void ShowLevels();

  bool m_browse;
  std::array<Widget*, kRows> m_vip_name{};
  std::array<Widget*, kRows> m_vip_value{};
  Widget* m_text_vip_cur_lv = nullptr;
  Widget* m_text_vip_lv = nullptr;
  Widget* m_btn_prev = nullptr;
  Widget* m_btn_next = nullptr;
};

class CarPackage : public VipUpgrade {
 public:
  explicit CarPackage(Game& game) : VipUpgrade(game, true) {}
};

// A gift-pack dialog: sells the running pack whose dialog it is, else its
// own pack, for crystals, and grants the pack's cars.
class GiftPackDialog : public ShopBehaviour {
 public:
  // offer: the pack (from 1) sold when no running pack names this dialog;
  // notice: the number the purchase notice carries.
  GiftPackDialog(Game& game, int offer, int notice);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Ok(const Message& m);
  int Event_Close(const Message& m);

  // The pack on sale now (from 1).
  int m_offer;

 private:
  int m_ownOffer;
  int m_notice;
  Widget* m_price = nullptr;
  Widget* m_old_price = nullptr;
};

}  // namespace racecore
