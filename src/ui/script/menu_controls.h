#pragma once
// The control operations the menu pages call, by widget: each finds the
// control's behaviour and calls it, or writes one diagnostic line when the
// widget is missing or carries another kind.

#include <string_view>

namespace racecore {

class Game;
class Widget;

namespace menu {

// Push button: input and tint 1, or greyed out (0.4), children included.
void EnableButton(Game& game, Widget* button, bool on);
// Radio button: checks (posting BN_CLICK when post is true) or unchecks.
void SetCheck(Game& game, Widget* radio, bool check, bool post);
// Check box: its state and look, without a message.
void Check(Game& game, Widget* box, bool checked);
// Slider: the ratio shown, and the ratio read.
void SetRatio(Game& game, Widget* slider, double ratio);
double GetRatio(Game& game, Widget* slider);
// Vertical list: lays out its shown children; eases or jumps to a position.
void CalcLayout(Game& game, Widget* list);
void ScrollToPos(Game& game, Widget* list, double pos, double seconds);
// Links a list and its scroll bar both ways.
void LinkScrollBar(Game& game, Widget* list, Widget* bar);
// List button: hands drags that start on it over to the list.
void SetListBox(Game& game, Widget* button, Widget* list);

}  // namespace menu
}  // namespace racecore
