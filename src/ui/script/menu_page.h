#pragma once
// What the menu page behaviours share: their game, their own controls by
// name and the sounds of the sound table.

#include <string>
#include <string_view>

#include "host/behaviour.h"
#include "host/page_manager.h"

namespace racecore {

class Game;

class MenuBehaviour : public WidgetBehaviour {
 public:
  explicit MenuBehaviour(Game& game) : m_game(game) {}

 protected:
  // A control below this behaviour's widget, or null.
  Widget* Child(std::string_view name) const;
  // Shows or hides a control when it is there.
  static void Show(Widget* widget, bool shown);
  // Plays a sound of the sound table once.
  void Sound(const std::string& file) const;
  PageManager& Pages() const;

  Game& m_game;
};

}  // namespace racecore
