#pragma once
// Small steps that the race's intro, pause and result pages share: playing a
// sound once and looking up the controls a page keeps.

#include <string_view>

namespace racecore {

class Game;
class Widget;
class WidgetBehaviour;

// Plays a sound file once.
void PlaySound(Game& game, std::string_view file);

// A named control of the behaviour's page; null, with one line naming the
// page and the control, when the layout lacks it.
Widget* FindControl(Game& game, const WidgetBehaviour& behaviour, std::string_view name);

}  // namespace racecore
