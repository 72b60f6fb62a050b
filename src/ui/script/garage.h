#pragma once
// The garage: the behaviour of the control "garage", laid out in "page_car"
// and moved into the career page. It shows one car of the catalogue at a
// time in the native showroom with its stats, class, price and state, buys
// cars, turns the showroom car by drags and opens the paint, upgrade and
// maintenance sub-pages of an owned car inside itself. Start and LAN on an
// owned car go on to the career page.

#include <array>
#include <string_view>

#include "host/vector3.h"
#include "scripts/garage_guide.h"
#include "scripts/record_car.h"
#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Showroom;

class Garage : public MenuBehaviour, public GarageViewOps {
 public:
  // The pending car payment.
  struct OpDesc {
    double gold = 0;
    double crystal = 0;
    int car_index = 0;
  };

  explicit Garage(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  int EventShow() override;
  int EventHide() override;
  int Update(double duration) override;
  int EventKeyUp(int key) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  int EventSizeChanged() override;

  void SetCarByIndex(int index) override;
  void UpdateState() override;
  void UnlockCarEffect() override;
  int Event_Return(const Message& message) override;
  void RefreshUnlock() override {}

  void ShowCar();
  void UpdateStateInfo();
  void UpdateColor(bool animate);
  // Runs the guide chooser and opens the tip it picks.
  void OnGameGuide();

  int Event_Left(const Message& m);
  int Event_Right(const Message& m);
  int Event_Continue(const Message& m);
  int Event_Unlock(const Message& m);
  int Event_Color(const Message& m);
  int Event_Upgrade(const Message& m);
  int Event_Maintain(const Message& m);
  int Event_Sns(const Message& m);
  int Event_DailyGift(const Message& m);
  int Event_Video(const Message& m);

  int m_car_index = 1;
  int m_car_count = 9;
  bool m_init = false;
  Showroom* m_garage = nullptr;
  OpDesc m_op_desc;
  GuideCounters m_guide;
  bool m_bSetCapture = false;
  double m_lastX = 0;
  double m_lastY = 0;
  double m_width = 0;
  double m_height = 0;
  double m_time = 0;
  Vector3 m_pos{0, 0, 0};
  // Text colours of the state label by state 1 broken, 2 under repair, 3 ready.
  static constexpr std::array<std::array<double, 3>, 3> State_color_list{{
      {209.0 / 255, 5.0 / 255, 5.0 / 255},
      {216.0 / 255, 1, 0},
      {0.6, 0.8, 0.1},
  }};

 private:
  // The shown car's record and key, or null / "".
  const CarRecord* Record() const;
  std::string_view CarName() const;
  bool Owned() const;
  // Shows a sub-page inside the garage in place of the base view.
  void OpenSubPage(Widget* page, std::string_view name, std::string_view caption);
  void Caption(std::string_view key) const;
  void LobbyBackground(std::string_view key) const;
  Widget* PageWidget(std::string_view name) const;
  bool IsMediaChannel() const;

  Widget* m_btn_car_lock = nullptr;
  Widget* m_btn_unlock_car = nullptr;
  Widget* m_btn_start_car = nullptr;
  Widget* m_btn_lan_network = nullptr;
  Widget* m_btn_sns_page = nullptr;
  Widget* m_btn_dailygift = nullptr;
  Widget* m_st_check_count = nullptr;
  Widget* m_btn_video_garage = nullptr;
  Widget* m_garage_icon_new_event = nullptr;
  std::array<Widget*, 4> m_masks{};
  std::array<Widget*, 4> m_values{};
  Widget* m_st_info_car = nullptr;
  Widget* m_st_util_car = nullptr;
  Widget* m_st_unlock_car = nullptr;
  Widget* m_numbox_4 = nullptr;
  Widget* m_dot_money_4 = nullptr;
  Widget* m_text_car_origin_price = nullptr;
  Widget* m_dot_money_10 = nullptr;
  Widget* m_st_score_car = nullptr;
  Widget* m_st_car_index = nullptr;
  Widget* m_st_car_name = nullptr;
  Widget* m_st_car_class = nullptr;
  Widget* m_st_car_count = nullptr;
  Widget* m_state_info = nullptr;
  Widget* m_fix_time = nullptr;
  Widget* m_autobox = nullptr;
  Widget* m_car_base = nullptr;
  Widget* m_page_penqi = nullptr;
  Widget* m_page_upgrade = nullptr;
  Widget* m_page_baoyang = nullptr;
  Widget* m_maintain_state = nullptr;
};

}  // namespace racecore
