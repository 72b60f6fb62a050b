#pragma once
// Request codes to the native layer, and the network tips of online play.

#include <string_view>

namespace racecore {

// Codes sent with HostBridge::RequestSystem. The three *_AVAILABLE codes
// answer true or false; every other answer is ignored.
namespace SystemEvent {
inline constexpr int SE_EXIT = 0;
inline constexpr int SE_RATE = 1;
inline constexpr int SE_MOREGAME = 2;
inline constexpr int SE_VIBRATOR = 3;
inline constexpr int SE_LEADERBOARD = 4;
inline constexpr int SE_GOOGLEPLUS = 5;
inline constexpr int SE_GOOGLEPLUS_AVAILABLE = 6;
inline constexpr int SE_FACEBOOK = 7;
inline constexpr int SE_FACEBOOK_AVAILABLE = 8;
inline constexpr int SE_TWITTER = 9;
inline constexpr int SE_VIDEO = 10;
inline constexpr int SE_PLAY_VIDEO = SE_VIDEO;
inline constexpr int SE_VIDEO_AVAILABLE = 11;
inline constexpr int SE_GAME_START = 12;
inline constexpr int SE_GAME_PAUSE = 13;
inline constexpr int SE_GAME_RESUME = 14;
inline constexpr int SE_GAME_WIN = 15;
inline constexpr int SE_GAME_LOSE = 16;
inline constexpr int SE_SHOW_BANNER = 18;
inline constexpr int SE_HIDE_BANNER = 19;
inline constexpr int SE_FACEBOOK_LOGIN = 20;
inline constexpr int SE_FACEBOOK_LOGOUT = 21;
inline constexpr int SE_FACEBOOK_INVITE = 22;
inline constexpr int SE_SHARE = 23;
inline constexpr int SE_NOTICE = 24;
inline constexpr int SE_UPDATE_USERNAME = 26;
inline constexpr int SE_SHOW_INTER = 28;
inline constexpr int SE_SHOW_NATIVE = 30;
inline constexpr int SE_HIDE_NATIVE = 31;
inline constexpr int SE_CLOUD_SAVE = 32;
inline constexpr int SE_CLOUD_RESTORE = 33;
inline constexpr int SE_INPUT_QQ = 34;
inline constexpr int SE_INPUT_ADDRESS = 35;
}  // namespace SystemEvent

// The constant name of a request code ("SE_GAME_START"); "" for a reserved code.
std::string_view SystemEventName(int code);

// The network tips that the tip dialog shows.
namespace OnlineGameTip {
inline constexpr int OGT_DISCONNECT = 1;
inline constexpr int OGT_DISMATCH_LEVEL = 2;
inline constexpr int OGT_JOIN_ROOM_FAILED = 3;
}  // namespace OnlineGameTip

}  // namespace racecore
