#pragma once
// What the repair views share: the price colours and icons, the life gauge,
// and the timed repair of the current car checked and completed in one place.

#include <string>
#include <string_view>

#include "scripts/record_car.h"
#include "scripts/util.h"

namespace racecore {

class Game;
class Widget;
class WidgetBehaviour;

namespace repair {

inline constexpr Rgb kCashColor{1, 1, 0.341};
inline constexpr Rgb kCrystalColor{0.627, 1, 1};
inline constexpr std::string_view kCashIcon = "dot_money";
inline constexpr std::string_view kCrystalIcon = "dot_suij";

// An amount beside its currency icon, in that currency's colour.
void ShowAmount(Widget* icon, Widget* amount, bool cash, double value);
// Shows or hides each control that is there.
void ShowAll(std::initializer_list<Widget*> widgets, bool shown);
// A clip started and held at a point of it.
void HoldClip(Widget* widget, std::string_view clip, double at);
// The held clip plays on to its end and stays there.
void PlayToEnd(Widget* widget);

// The timed repair of the current car at this moment. A running repair
// whose time is up is completed (and saved) here; the state answered is the
// one read before, so R tells how far past its time it is.
RepairState CheckFix(Game& game);
// The current car's index and key.
int CurrentCar(const Game& game);
std::string CurrentCarKey(const Game& game);
// Whether the current car has a timed repair running.
bool CurrentCarFixing(const Game& game);
// The current car's life over its maximum, not stepped; 1 for no car.
double LifeRatio(const Game& game);
// Whether the platform can play a rewarded video now, as the repair views
// offer one: the build has video buttons, the host has a video, and an App
// Store build has been released.
bool VideoOffered(Game& game);
// Asks for a rewarded video that repairs the current car; `page` hears
// OnVideoFinish once a paid answer repairs it.
void AskVideoRepair(Game& game, WidgetBehaviour* page);

}  // namespace repair
}  // namespace racecore
