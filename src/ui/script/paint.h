#pragma once
// The garage's paint page "page_penqi" (behaviour `paint`): ten paint slots
// of the current car, up to seven colours of three layers and up to three
// decals. A choice previews on the showroom car; a locked slot is bought
// with crystals. Beside it the confirmation dialog "page_paint_confirm"
// (behaviour `paintconfirm`), which offers a previewed locked slot once more
// when the player leaves.

#include <array>
#include <string>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Showroom;

// A pending paint payment.
struct PaintOpDesc {
  double gold = 0;
  double crystal = 0;
  int car_index = 0;
  int color_index = 0;
};

class Paint : public MenuBehaviour, public PaintPageOps {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kColourSlots = 7;

  explicit Paint(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  int Event_Return(const Message& message) override;

  // Shows the locks and the price of the selected slot.
  void UpdateState();
  // Previews slot 1 to 10 on the showroom car.
  int Event_Color(int slot);
  int Event_Paint(const Message& m);
  int Event_Video(const Message& m);

  int m_index = -1;
  double m_price = 0;
  // Per colour slot of the current car, its three layers over 255.
  std::vector<std::array<std::array<double, 3>, 3>> m_colors;
  PaintOpDesc m_op_desc;
  Showroom* m_garage = nullptr;

 private:
  template <int Slot>
  int ColorHandler(const Message&) {
    return Event_Color(Slot);
  }
  std::string CarName() const;

  std::array<Widget*, kSlots + 1> m_btn_color{};
  std::array<Widget*, kSlots + 1> m_btn_lock{};
  Widget* m_text_price_group = nullptr;
  Widget* m_st_price_paint = nullptr;
  Widget* m_btn_video_paint = nullptr;
};

class PaintConfirm : public MenuBehaviour, public PaintConfirmOps {
 public:
  explicit PaintConfirm(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void SetPaintInfo(int slot, double price, Widget* garage) override;

  int Event_Confirm(const Message& m);
  int Event_Close(const Message& m);

  int m_index = 0;
  double m_price = 0;
  Widget* m_garage = nullptr;
  PaintOpDesc m_op_desc;

 private:
  Widget* m_pane_confirm_paint = nullptr;
  Widget* m_enter_1 = nullptr;
  Widget* m_dot_suij_3 = nullptr;
};

}  // namespace racecore
