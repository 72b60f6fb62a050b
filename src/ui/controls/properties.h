#pragma once
// Reading a control's layout settings: each kind names its settings with
// their defaults; a value that can't be used takes the default with one
// diagnostic line.

#include <string>
#include <string_view>

namespace racecore {

class Game;
class Widget;

namespace controls {

// The settings of one control, read from its widget.
class Properties {
 public:
  Properties(const Game& game, const Widget* widget) : m_game(game), m_widget(widget) {}

  // A text as the layout gives it, or the default when it gives none.
  std::string Text(std::string_view key, std::string_view fallback = "") const;
  // A finite number; anything else takes the default (with a line).
  double Number(std::string_view key, double fallback) const;
  // "true"/"false" (also "1"/"0"); anything else takes the default (with a line).
  bool Flag(std::string_view key, bool fallback) const;
  // A colour of exactly 8 hex digits; anything else takes the default (with a line).
  std::string Colour(std::string_view key, std::string_view fallback = "ffffffff") const;
  // Whether the layout gives the setting at all.
  bool Has(std::string_view key) const;

 private:
  void Refuse(std::string_view key, const std::string& value, std::string_view taken) const;

  const Game& m_game;
  const Widget* m_widget;
};

}  // namespace controls
}  // namespace racecore
