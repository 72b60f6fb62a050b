#pragma once
// What the race pages share: handing a lost LAN connection to the network
// tip, and leaving the race when the tip answers "disconnect".

#include <string_view>

namespace racecore {

class Game;
class LanGameTipDelegate;

// The room service's root-control messages of a lost connection.
bool IsConnectionLoss(std::string_view message);
// Closes the race page, pauses the race and opens the network tip
// "page_wlanmiss" as a dialog with the page as its delegate.
void OfferNetworkTip(Game& game, std::string_view page, LanGameTipDelegate& delegate);
// The network tip's answer to a lost connection: the race ends and the lobby
// frame opens with the menu music.
void LeaveLanRace(Game& game);

}  // namespace racecore
