/*
 * Turns a request code into its constant's name by scanning a compile-time table; the result views
 * a string literal, so it stays valid after the call.
 */
#include "scripts/system_event.h"

#include <array>
#include <utility>

namespace racecore {

std::string_view SystemEventName(int code) {
  using namespace SystemEvent;
  // One pair per code value: SE_PLAY_VIDEO equals SE_VIDEO, so 10 reads back as "SE_VIDEO". A code
  // added to the header needs a pair here too, or it has no name.
  constexpr auto kNames = std::to_array<std::pair<int, std::string_view>>({
      {SE_EXIT, "SE_EXIT"},
      {SE_RATE, "SE_RATE"},
      {SE_MOREGAME, "SE_MOREGAME"},
      {SE_VIBRATOR, "SE_VIBRATOR"},
      {SE_LEADERBOARD, "SE_LEADERBOARD"},
      {SE_GOOGLEPLUS, "SE_GOOGLEPLUS"},
      {SE_GOOGLEPLUS_AVAILABLE, "SE_GOOGLEPLUS_AVAILABLE"},
      {SE_FACEBOOK, "SE_FACEBOOK"},
      {SE_FACEBOOK_AVAILABLE, "SE_FACEBOOK_AVAILABLE"},
      {SE_TWITTER, "SE_TWITTER"},
      {SE_VIDEO, "SE_VIDEO"},
      {SE_VIDEO_AVAILABLE, "SE_VIDEO_AVAILABLE"},
      {SE_GAME_START, "SE_GAME_START"},
      {SE_GAME_PAUSE, "SE_GAME_PAUSE"},
      {SE_GAME_RESUME, "SE_GAME_RESUME"},
      {SE_GAME_WIN, "SE_GAME_WIN"},
      {SE_GAME_LOSE, "SE_GAME_LOSE"},
      {SE_SHOW_BANNER, "SE_SHOW_BANNER"},
      {SE_HIDE_BANNER, "SE_HIDE_BANNER"},
      {SE_FACEBOOK_LOGIN, "SE_FACEBOOK_LOGIN"},
      {SE_FACEBOOK_LOGOUT, "SE_FACEBOOK_LOGOUT"},
      {SE_FACEBOOK_INVITE, "SE_FACEBOOK_INVITE"},
      {SE_SHARE, "SE_SHARE"},
      {SE_NOTICE, "SE_NOTICE"},
      {SE_UPDATE_USERNAME, "SE_UPDATE_USERNAME"},
      {SE_SHOW_INTER, "SE_SHOW_INTER"},
      {SE_SHOW_NATIVE, "SE_SHOW_NATIVE"},
      {SE_HIDE_NATIVE, "SE_HIDE_NATIVE"},
      {SE_CLOUD_SAVE, "SE_CLOUD_SAVE"},
      {SE_CLOUD_RESTORE, "SE_CLOUD_RESTORE"},
      {SE_INPUT_QQ, "SE_INPUT_QQ"},
      {SE_INPUT_ADDRESS, "SE_INPUT_ADDRESS"},
  });
  for (const auto& [value, name] : kNames) {
    if (value == code) return name;
  }
  // Reached for the gaps in the numbering (17, 25, 27, 29) as well as for negative codes and those
  // above 35.
  return {};
}

}  // namespace racecore
