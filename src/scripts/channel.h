#pragma once
// Store-channel flags: what the build's store channel turns on and off.
// Set once at start-up; some change later through the release switch and
// console commands, for the rest of the run only. Never saved.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace racecore {

class Game;

// The flags with their defaults, apart from the object that sets them, so
// that every InitChannel starts from exactly these values.
struct ChannelFlags {
  std::string m_channel;
  bool m_bLumorixLogo = true;
  bool m_bExitButton = true;
  bool m_bExitPage = true;
  bool m_bLumorixPush = true;
  bool m_bMoreGame = false;
  bool m_bRate = true;
  bool m_bRateGift = true;
  bool m_bLeaderboard = false;
  bool m_bLumorixRank = false;
  bool m_bPromotionButton = true;
  bool m_bAppStore = false;
  bool m_bGooglePlus = false;
  bool m_bGameCircle = false;
  bool m_bSnsFbTw = false;
  bool m_bVideo = false;
  bool m_bVideoCrystal = false;
  // Entries 1 to 4: the garage's, shop's, paint page's and upgrade page's
  // crystal-for-video button. Read with VideoBtnShow(i).
  std::array<bool, 4> m_bVideoBtnShow{};
  bool m_bShare = false;
  bool m_bMultiPlayer = true;
  bool m_bNoticeClick = false;
  bool m_bIapChina = false;
  bool m_bAiyouxi = false;
  int m_priceLevel = 1;
  int m_carprice_Level = 1;
  bool m_bXiaomi = false;
  bool m_bRename = false;
  bool m_bKenya = false;
  bool m_bTencent = false;
  bool m_bdian = false;
};

class Channel : public ChannelFlags {
 public:
  explicit Channel(Game& game) : m_game(game) {}

  // Resets every flag to its default, then applies the named channel's values.
  void InitChannel(std::string_view name);

  // Entry i (1 to 4) of m_bVideoBtnShow; false outside that range.
  bool VideoBtnShow(int index) const;
  // Sets entry i (1 to 4); answers false and changes nothing outside it.
  bool EnableVideoBtn(int index);

 private:
  Game& m_game;
};

// Whether the channel table names this channel ("ios", "amazon", ...).
bool IsChannel(std::string_view name);

// The words that the "android_lumorix" build gives to the host's text filter.
std::span<const std::string_view> BannedWords();

}  // namespace racecore
