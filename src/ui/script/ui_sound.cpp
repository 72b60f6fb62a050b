/*
 * Picks announcer lines by chance. PlayVoice finds a group through VoiceGroup, draws once for the
 * whole call and then once for each line in turn, stopping at the first hit. The bound gate is
 * shared with the level, and while it is set further requests are dropped.
 */
#include "ui/script/ui_sound.h"

#include <array>
#include <utility>

#include "scripts/game.h"

namespace racecore {

namespace {

// The chances apply in order, not as shares. For the engine sounds, the first plays in 30 % of
// cases, the second in 0.7 * 0.5 = 35 %, and the last takes the remaining 35 %.
constexpr std::array<VoiceLine, 2> kGameStart{
    {{"audio/voice_start_your_engine.ogg", 0.5}, {"audio/voice_letsgeton.ogg", 1}}};
constexpr std::array<VoiceLine, 3> kEngineStart{
    {{"audio/engine_start.ogg", 0.3}, {"audio/engine_start_2.ogg", 0.5}, {"audio/engine_start_3.ogg", 1}}};
// Chances below 1 leave room for silence: here 0.5 * 0.5 = 25 % of the tries play nothing.
constexpr std::array<VoiceLine, 2> kDanger{{{"audio/voice_unbelievebal.ogg", 0.5}, {"audio/voice_safe.ogg", 0.5}}};
constexpr std::array<VoiceLine, 3> kFly{
    {{"audio/voice_wow.ogg", 0.2}, {"audio/cheer_3.ogg", 0.3}, {"audio/voice_didyouseethat.ogg", 0.4}}};
constexpr std::array<VoiceLine, 1> kGetNos{{{"audio/voice_itsgood.ogg", 0.1}}};
constexpr std::array<VoiceLine, 2> kNos{{{"audio/cheer_3.ogg", 0.1}, {"audio/voice_good_2.ogg", 0.1}}};
constexpr std::array<VoiceLine, 2> kCrash{
    {{"audio/voice_thatisgonnahur2.ogg", 0.5}, {"audio/voice_thatisgonnahur.ogg", 0.8}}};
constexpr std::array<VoiceLine, 7> kPass{{{"audio/voice_yi_ha.ogg", 0.1},
                                          {"audio/voice_go.ogg", 0.15},
                                          {"audio/voice_didyouseethat.ogg", 0.2},
                                          {"audio/cheer_3.ogg", 0.2},
                                          {"audio/voice_inyourdreams.ogg", 0.1},
                                          {"audio/voice_yea_2.ogg", 0.2},
                                          {"audio/voice_biteme.ogg", 0.1}}};
constexpr std::array<VoiceLine, 4> kBePassed{{{"audio/voice_no_good.ogg", 0.1},
                                              {"audio/voice_getawayfromme.ogg", 0.1},
                                              {"audio/voice_on_man.ogg", 0.1},
                                              {"audio/voice_hey_you.ogg", 0.1}}};
constexpr std::array<VoiceLine, 1> kNo{{{"audio/voice_gameover.ogg", 0.6}}};

}  // namespace

// The returned span points into the constant arrays above, so it stays valid after the local table
// is gone.
std::span<const VoiceLine> VoiceGroup(std::string_view name) {
  const std::pair<std::string_view, std::span<const VoiceLine>> groups[] = {
      {"voice_game_start", kGameStart}, {"engine_start", kEngineStart},
      {"voice_danger", kDanger},        {"voice_fly", kFly},
      {"voice_get_nos", kGetNos},       {"voice_nos", kNos},
      {"voice_crash", kCrash},          {"voice_pass", kPass},
      {"voice_bepassed", kBePassed},    {"voice_no", kNo},
  };
  for (const auto& [group, lines] : groups) {
    if (group == name) return lines;
  }
  return {};
}

void UiSound::PlayVoice(std::string_view name, double rate) {
  if (m_voiceGate == nullptr) {
    m_game.Log("PlayVoice " + std::string(name) + ": no race running, nothing played");
    return;
  }
  // PlayVoice only ever sets the gate; it does not clear it.
  if (*m_voiceGate) return;
  const std::span<const VoiceLine> lines = VoiceGroup(name);
  if (lines.empty()) {
    m_game.Log("PlayVoice: no voice group " + std::string(name));
    return;
  }
  // A rate of 0 or less plays nothing, and so does NaN, because the comparison is negated.
  if (!(m_game.util.RandomFloat(0, 1) < rate)) return;
  for (const VoiceLine& line : lines) {
    if (m_game.util.RandomFloat(0, 1) < line.chance) {
      m_game.bridge.PlaySoundEffect(line.file, 0);
      *m_voiceGate = true;
      return;
    }
  }
}

}  // namespace racecore
