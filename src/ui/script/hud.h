#pragma once
// The head-up display "Racing_body": speed, race clock, lap, position, the
// lap time against the city's record, the NOS gauge, a marker over the car
// one place ahead, the elimination countdown or the head-to-head distance,
// achievement tips and split times; and the race controls: touch or tilt
// steering, brake, NOS, camera, control mode, reset and pause.

#include <array>
#include <string_view>
#include <utility>

#include "host/behaviour.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Car;
class Game;
class VehicleBody;
class Widget;

class Hud : public WidgetBehaviour, public RaceHudOps, public LanGameTipDelegate {
 public:
  explicit Hud(Game& game);

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  int EventKeyDown(int key) override;
  int EventKeyUp(int key) override;

  // --- Inputs ---
  int Event_Pause(const Message& message);
  int Event_Camera(const Message& message);
  int Event_Control(const Message& message);
  int Event_Reset(const Message& message);
  int Event_Nitrogen(const Message& message);
  int Event_Break(const Message& message);
  int Event_OnDesktop(const Message& message);

  // --- Operations of other parts ---
  void ShowTip(std::string_view key) override;
  void OpenCheckPointTime(double split, double recordSplit) override;
  // Shows the panel of the current control mode.
  void UpdateCtrl() override;
  void OnLanGameTip(int id) override;

  void UpdateNosState();
  void UpdateRacerInfo();

  // 0 not ready, 1 ready.
  int m_nos_state = 0;

 private:
  void Event_TipAnimOver();
  void CheckPointOver();
  // The brake of the player's car and, during the tutorial, its listener.
  void Brake(bool on);
  Widget* Control(std::string_view name) const;
  // The player's body, the one registered as "Player"; looked up each time,
  // since the race scene can unload while the page is open.
  VehicleBody* Vehicle() const;
  // The best lap of the race's city, 0 when there is none.
  double CityRecordTime() const;
  // Layout units per screen pixel of the page, across and up.
  std::pair<double, double> LayoutPerScreen() const;
  // The steering hold buttons tell whether a touch holds them.
  bool SteerPressed(Widget* button) const;
  void ReleaseSteer(Widget* button);

  Game& m_game;
  Widget* m_page = nullptr;
  // The fill ratio the NOS gauge is held at (-1: not yet held).
  double m_nosRatio = -1;

  Widget* st_speed1 = nullptr;
  Widget* st_speed2 = nullptr;
  Widget* st_speed3 = nullptr;
  Widget* st_time = nullptr;
  Widget* st_lap = nullptr;
  Widget* st_rank_hud = nullptr;
  Widget* jsd_2 = nullptr;
  Widget* st_laptimer = nullptr;
  Widget* jilu_2 = nullptr;
  Widget* st_laptimer_fastest = nullptr;
  Widget* nos_bar = nullptr;
  Widget* st_nos_full = nullptr;
  std::array<Widget*, 3> m_nosDots{};
  Widget* tip_eliminate = nullptr;
  Widget* st_eliminate = nullptr;
  Widget* tip_distance = nullptr;
  Widget* st_distance = nullptr;
  Widget* tip_ctrl = nullptr;
  Widget* anim_tip = nullptr;
  Widget* st_tip = nullptr;
  Widget* pane_record_timer = nullptr;
  Widget* st_timer = nullptr;
  Widget* st_timer_record = nullptr;
  Widget* pane_racer = nullptr;
  Widget* st_name_racer = nullptr;
  Widget* st_dis_racer = nullptr;
  Widget* Fly_dur = nullptr;
  Widget* btn_control = nullptr;
  Widget* st_ctrl = nullptr;
  Widget* ctrl_acce = nullptr;
  Widget* ctrl_touch = nullptr;
  Widget* ctrl_left = nullptr;
  Widget* ctrl_right = nullptr;
};

}  // namespace racecore
