#pragma once
// The minimap and the brake pedal: control behaviours of the head-up display.
// The minimap "map_hud" draws the city's track with an icon for the player
// and one for each of up to five rivals, moved every frame; the pedal
// ("ctrl_break", "ctrl_break_left", "ctrl_break_right") is a hold button that
// posts BREAK_BEGIN and BREAK_END, lights the brake lights and ends NOS.

#include <array>
#include <string>
#include <string_view>

#include "host/behaviour.h"
#include "ui/controls/buttons.h"

namespace racecore {

class Game;
class Widget;
class VehicleBody;
class EntityWorld;

class Map : public WidgetBehaviour {
 public:
  // Rival icons cloned from the template; further cars get none.
  static constexpr int kRivalIcons = 5;

  explicit Map(Game& game) : m_game(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;

 private:
  // Places an icon at a body's point on the map and shows it.
  void Place(Widget& icon, const VehicleBody& body);
  void ReadExtent();
  VehicleBody* GroupBody(int group, int index) const;

  Game& m_game;
  double m_width = 0;
  double m_height = 0;
  Widget* st_map = nullptr;
  Widget* icon_player = nullptr;
  Widget* icon_ai = nullptr;
  std::array<Widget*, kRivalIcons> m_icons{};
};

class CarBreak : public WidgetBehaviour {
 public:
  explicit CarBreak(Game& game) : m_game(game) { DeclareTouchEntries(kTouchBegin | kTouchEnd); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  void EventReleaseCapture() override;

  // Input on or off with tint 1 or 0.4, over the subtree.
  void EnableButton(bool on);
  // Input on or off with the normal or disabled key shown.
  void Enable(bool on);
  bool GetEnable() const { return m_bEnable; }
  // Replaces both keys and shows the new normal one.
  void SetSymbol(std::string_view normal, std::string_view press);

  std::string normal;
  std::string press;
  std::string disable;
  std::string sound;

  // controls::BUTTON_NORMAL or controls::BUTTON_PRESS, as the push button has them.
  int m_state = controls::BUTTON_NORMAL;
  bool m_bTouchBegin = false;
  bool m_bEnable = true;
  int m_ID = -1;

 private:
  // Ends the hold: normal look, BREAK_END, brake lights off.
  void EndHold();
  void BrakeLights(bool on);

  Game& m_game;
  Widget* m_widget = nullptr;
  // The touch the pedal captured.
  int m_touch = -1;
};

}  // namespace racecore
