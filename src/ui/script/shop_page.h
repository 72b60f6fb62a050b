#pragma once
// What the shop, offer and reward dialogs share beyond the menu pages: their
// own page closed, a clip of their own page replayed, amounts written.

#include <string_view>

#include "ui/script/menu_page.h"

namespace racecore {

class ShopBehaviour : public MenuBehaviour {
 public:
  explicit ShopBehaviour(Game& game) : MenuBehaviour(game) {}

 protected:
  // Closes the page this behaviour belongs to.
  void CloseSelf() const;
  // Plays a clip of the widget from its start, once.
  static void Replay(Widget* widget, std::string_view clip);
  // Shows a number as plain text.
  static void ShowNumber(Widget* widget, double number);
  static void ShowText(Widget* widget, std::string_view text);
  static void ShowKeyOn(Widget* widget, std::string_view key);
  static void Colour(Widget* widget, double r, double g, double b);
};

// The text colours of amounts: gold in yellow, crystals in cyan.
inline constexpr double kGoldColour[3] = {1, 1, 0.341};
inline constexpr double kCrystalColour[3] = {0.627, 1, 1};

}  // namespace racecore
