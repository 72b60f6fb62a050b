/*
 * Takes a race page through a lost connection: the race is paused and the tip opened, then the
 * lobby follows once the race is stopped.
 */
#include "ui/script/race_pages.h"

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/page_ops.h"

namespace racecore {

bool IsConnectionLoss(std::string_view message) { return message == "OnConnectionLost" || message == "LanGameExit"; }

void OfferNetworkTip(Game& game, std::string_view page, LanGameTipDelegate& delegate) {
  game.ui.Close(page);
  // The reason is set before the dialog opens, so it is in place when the tip appears.
  game.ui.m_online_game_tip = OnlineGameTip::OGT_DISCONNECT;
  game.levelinfo.PauseGame();
  // The link is gone: this device's race is over, its world stops.
  game.bridge.PauseWorld();
  game.ui.OpenDialog("page_wlanmiss");
  // The tip gets the delegate's address, so the delegate must stay alive while the tip can call
  // it.
  if (NetworkTipOps* tip = game.ui.GetOps<NetworkTipOps>("page_wlanmiss", "SetDelegate")) tip->SetDelegate(&delegate);
}

void LeaveLanRace(Game& game) {
  game.levelinfo.StopLevel();
  game.ui.OpenWindow("Racing_model");
  game.bridge.PlayMusicTrack(game.ui_sound.music_main_page, -1);
}

}  // namespace racecore
