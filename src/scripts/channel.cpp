/*
 * Turns a store channel's name into feature flags, price levels and the main page music.
 * InitChannel puts back the defaults and then runs one table of boolean rules and one of integer
 * rules over the Channel object's flags. A field without a matching rule keeps its default, so an
 * unknown name gives plain defaults. Other code, such as the leaderboard id lookup, reads the
 * flags directly, so InitChannel has to run before them.
 */
#include "scripts/channel.h"

#include <initializer_list>

#include "host/page_manager.h"
#include "scripts/game.h"

namespace racecore {

namespace {

// One row of the channel table: a field, the value it takes, and the
// channels that give it that value.
template <class T>
struct ChannelRule {
  // A pointer to member names the field without an object, so one table can be applied to
  // whichever flags object is passed in.
  T ChannelFlags::*field;
  T value;
  std::initializer_list<std::string_view> channels;
};

template <class T>
void ApplyRules(ChannelFlags& flags, std::string_view name, std::initializer_list<ChannelRule<T>> rules) {
  for (const ChannelRule<T>& rule : rules) {
    for (const std::string_view channel : rule.channels) {
      if (channel == name) flags.*rule.field = rule.value;
    }
  }
}

// Every channel that the rules below name.
constexpr std::string_view kChannels[] = {
    "ios", "wp8", "googleplay", "ios_tazel", "android_gp_lite", "amazon", "android_lumorix", "android_quandor"};

}  // namespace

// The match is exact and case-sensitive. InitChannel doesn't consult this list, so a channel newly
// named in a rule must be added to kChannels by hand.
bool IsChannel(std::string_view name) {
  for (const std::string_view channel : kChannels) {
    if (channel == name) return true;
  }
  return false;
}

void Channel::InitChannel(std::string_view name) {
  // The cast assigns just the flags part, since the m_game reference can't be reassigned. Flags
  // switched on during the run, such as the video buttons, are cleared too.
  static_cast<ChannelFlags&>(*this) = ChannelFlags{};
  // The music choice lies outside ChannelFlags, so it needs its own reset; otherwise the
  // "android_lumorix" track would survive a switch to another channel.
  m_game.ui_sound.music_main_page = UiSound::kMusicMainPage;
  m_channel = std::string(name);
  m_game.Log("InitChannel: " + m_channel);

  using F = ChannelFlags;
  // With "amazon", for example, m_bMultiPlayer becomes false and m_bGameCircle true, while
  // m_bRateGift stays true because its rule doesn't list that channel.
  ApplyRules<bool>(
      *this, name,
      {
          {&F::m_bLumorixLogo, false, {"googleplay", "android_gp_lite", "amazon"}},
          {&F::m_bExitButton, false, {"ios"}},
          {&F::m_bExitPage, false, {"ios", "googleplay", "ios_tazel", "android_gp_lite", "amazon"}},
          {&F::m_bLumorixPush,
           false,
           {"googleplay", "ios_tazel", "android_gp_lite", "amazon", "android_lumorix", "android_quandor"}},
          {&F::m_bMoreGame, true, {"ios", "wp8"}},
          {&F::m_bRate, false, {"android_lumorix", "android_quandor"}},
          {&F::m_bRateGift, false, {"ios", "wp8", "googleplay", "ios_tazel", "android_gp_lite"}},
          {&F::m_bLeaderboard,
           true,
           {"wp8", "googleplay", "ios_tazel", "android_gp_lite", "amazon", "android_lumorix", "android_quandor"}},
          {&F::m_bLumorixRank, true, {"ios", "wp8", "ios_tazel", "android_lumorix", "android_quandor"}},
          {&F::m_bPromotionButton, false, {"ios", "googleplay", "ios_tazel", "android_gp_lite"}},
          {&F::m_bAppStore, true, {"ios"}},
          {&F::m_bGooglePlus, true, {"googleplay", "android_gp_lite"}},
          {&F::m_bGameCircle, true, {"amazon"}},
          {&F::m_bSnsFbTw, true, {"ios", "googleplay", "ios_tazel", "android_gp_lite", "amazon"}},
          {&F::m_bVideo, true, {"ios", "wp8", "googleplay", "ios_tazel", "android_gp_lite", "amazon"}},
          {&F::m_bMultiPlayer, false, {"amazon"}},
          {&F::m_bNoticeClick, true, {"android_quandor"}},
          {&F::m_bIapChina, true, {"android_lumorix"}},
          {&F::m_bKenya, true, {"android_quandor"}},
      });
  ApplyRules<int>(*this, name,
                  {
                      {&F::m_priceLevel, 2, {"android_lumorix"}},
                      {&F::m_carprice_Level, 2, {"ios", "wp8", "googleplay", "ios_tazel", "android_gp_lite"}},
                  });

  if (name == "android_lumorix") {
    m_game.ui_sound.music_main_page = m_game.ui_sound.music_main_page_2;
    m_game.engine.Pages().DefineTextKey("sorender", "libs/libpelkarn.so");
  }
}

bool Channel::VideoBtnShow(int index) const {
  const bool* shown = At1(m_bVideoBtnShow, index);
  return shown != nullptr && *shown;
}

// The button stays on until the next InitChannel, which sets the whole array back to false.
bool Channel::EnableVideoBtn(int index) {
  bool* shown = At1(m_bVideoBtnShow, index);
  if (shown == nullptr) return false;
  *shown = true;
  return true;
}

}  // namespace racecore
