#pragma once
// After a test drive: the offer to buy the test car "buycar" (first showing
// 20 % off, one second chance at that price, later showings at full price),
// the car sheet "test_drive_data" beside it, and the dialog that proposes the
// next test drive.

#include "ui/script/shop_page.h"

namespace racecore {

class CarSale : public ShopBehaviour {
 public:
  static constexpr double kDiscount = 0.8;
  static constexpr const char* kBuyEffect = "scene/effects/car_effects/dec_car_buy.zdx";

  explicit CarSale(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  int EventKeyUp(int key) override;

  int Event_Buy(const Message& m);
  int Event_Continue(const Message& m);
  int Event_Cancel(const Message& m);

  int m_car_index = 0;
  double m_gold = 0;
  double m_crystal = 0;
  double m_discount = kDiscount;

 private:
  Widget* m_pane_buycar = nullptr;
  Widget* m_pane_promotion_sale = nullptr;
  Widget* m_st_half = nullptr;
  Widget* m_st_currency_sale = nullptr;
  Widget* m_st_currency2_sale = nullptr;
  Widget* m_st_price_sale = nullptr;
  Widget* m_st_price2_sale = nullptr;
  Widget* m_st_star_sale = nullptr;
  Widget* m_st_cash_sale = nullptr;
  Widget* m_st_crystal_sale = nullptr;
  Widget* m_btn_continue_sale = nullptr;
};

class TestDriveData : public ShopBehaviour {
 public:
  explicit TestDriveData(Game& game) : ShopBehaviour(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // The four level-1 values as numbers and as bar fills.
  void SetData(double speed, double acceleration, double control, double nos);

 private:
  Widget* m_value_speed = nullptr;
  Widget* m_value_accl = nullptr;
  Widget* m_value_ctrl = nullptr;
  Widget* m_value_nos = nullptr;
  Widget* m_bar_speed = nullptr;
  Widget* m_bar_accl = nullptr;
  Widget* m_bar_ctrl = nullptr;
  Widget* m_bar_nos = nullptr;
  Widget* m_score = nullptr;
  Widget* m_rank = nullptr;
  Widget* m_name = nullptr;
};

class TestDriverPop : public ShopBehaviour {
 public:
  explicit TestDriverPop(Game& game);

  int EventInit(int /*id*/, double /*p0*/, double /*p1*/) override { return 1; }
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Ok(const Message& m);
  int Event_Cancel(const Message& m);

  // The offered test drive (from 1); 0 when every offer is over.
  int m_index = 0;
};

}  // namespace racecore
