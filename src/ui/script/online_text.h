#pragma once
// How the online pages show what players typed and what a service sent:
// names and titles as plain UTF-8 text with the name style, car keys only
// when the catalogue holds the car, positions and ratings as plain text.

#include <string_view>

#include "host/value.h"

namespace racecore {

class Game;
class Widget;

namespace online {

// The text style flag of player names and event titles.
inline constexpr unsigned kNameStyle = 65536;

// A name or title: UTF-8 text, never a key, with the name style.
void ShowName(Widget* widget, std::string_view text);
// A car key as a key when the catalogue has that car; otherwise the control
// is cleared, so a served text never picks a key.
void ShowCarKey(Game& game, Widget* widget, std::string_view car);
// A served value (a number or a text) as plain text; nothing shows "".
void ShowValue(Widget* widget, const Value& value);
// A position above 0 as its number, else "--".
void ShowPosition(Widget* widget, const Value& pos);
// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Greys out or restores a push button or a list button.
void EnableAnyButton(Game& game, Widget* button, bool on);
// A row's button: its clicks carry `id`, its drags go to the list and its
// messages to the row's behaviour.
void LinkRowButton(Game& game, Widget* button, Widget* list, Widget* row, int id);

}  // namespace online
}  // namespace racecore
