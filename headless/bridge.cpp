#include "headless/bridge.h"

#include <cmath>

#include "host/civil_time.h"
#include "scripts/system_event.h"

namespace racecore::headless {

bool HeadlessBridge::RequestSystem(int code) {
  m_journal.Add("request", std::to_string(code), static_cast<double>(code));
  m_nativeAnswers.OnRequest(code);
  // The services are asked in turn and the first to take the code ends the search: social sees it
  // only if ads declined, and cloud only if both did. Who took it does not affect the returned
  // answer.
  if (!m_ads.OnRequest(code) && !m_social.OnRequest(code)) m_cloud.OnRequest(code);
  // A preset answer wins over live state: with SetAnswer(SE_VIDEO_AVAILABLE, false) the result is
  // false even while a video is available. The services above have already seen the request by
  // then.
  const auto it = m_answers.find(code);
  if (it != m_answers.end()) return it->second;
  switch (code) {
    case SystemEvent::SE_VIDEO_AVAILABLE:
      return m_nativeAnswers.IsVideoAvailable();
    case SystemEvent::SE_FACEBOOK_AVAILABLE:
      return m_social.IsLoggedIn();
    case SystemEvent::SE_GOOGLEPLUS_AVAILABLE:
      return m_social.IsSignedIn();
    default:
      return false;
  }
}

void HeadlessBridge::TickServices() {
  m_crossPromo.Tick();
  m_ads.Tick();
  m_social.Tick();
  m_cloud.Tick();
}

void HeadlessBridge::PlaySoundEffect(std::string_view file, int loop) {
  m_journal.Add("sound", file, static_cast<double>(loop));
}

void HeadlessBridge::PlayMusicTrack(std::string_view file, int loop) {
  m_journal.Add("music", std::string(file), static_cast<double>(loop));
}

void HeadlessBridge::StopMusicTrack() { m_journal.Add("music stop", std::string()); }

void HeadlessBridge::SaveGameState(std::span<const SavedTableEntry> tables) {
  // The store holds a restored backup: the running game's state would overwrite it.
  if (m_cloud.IsRestartRequested()) {
    m_journal.Add("log", "save refused: the cloud backup was restored, restart to load it");
    // A refused save leaves both the store and the save count as they were.
    return;
  }
  StoredSections sections;
  for (const SavedTableEntry& entry : tables) {
    SaveSection section;
    entry.table->Save(section);
    // If two entries name the same section, the later one replaces the earlier.
    sections.insert_or_assign(std::string(entry.section), std::move(section));
  }
  ++m_saves;
  m_journal.Add("save", "SaveGameState", static_cast<double>(tables.size()));
  m_store.Write(sections);
}

void HeadlessBridge::LoadGameState(std::span<const SavedTableEntry> tables) {
  // The store is read once before any table loads, so all the tables load from the same snapshot.
  const StoredSections stored = m_store.ReadAll();
  m_journal.Add("load", "LoadGameState", static_cast<double>(stored.size()));
  // A table without a stored section keeps what its Init gave it; on a first
  // run nothing is stored and no Load is called at all.
  for (const SavedTableEntry& entry : tables) {
    const auto it = stored.find(entry.section);
    if (it == stored.end()) continue;
    m_journal.Add("load section", std::string(entry.section));
    entry.table->Load(it->second);
  }
}

double HeadlessBridge::GetPromotionValue(std::string_view section, std::string_view key) {
  const auto it = m_promotion.find(std::pair<std::string, std::string>(section, key));
  // A value set to -1 can't be told from one that was never set.
  return it == m_promotion.end() ? -1 : it->second;
}

void HeadlessBridge::SetPromotionValue(std::string section, std::string key, double value) {
  m_promotion[{std::move(section), std::move(key)}] = value;
}

void HeadlessBridge::SendNotice(std::string_view name) { m_journal.Add("notice", std::string(name)); }

void HeadlessBridge::SendNoticeWithParam(std::string_view name, const Value& param) {
  m_journal.Add("notice", std::string(name), param);
}

void HeadlessBridge::AddFilterWord(std::string_view word) {
  // Repeated words are kept, so the list shows each call in order.
  m_filterWords.emplace_back(word);
  m_journal.Add("filter word", std::string(word));
}

void HeadlessBridge::SetGraphicsQuality(int level) {
  m_graphics = level;
  m_journal.Add("graphics", std::to_string(level), static_cast<double>(level));
}

void HeadlessBridge::SetEffectsGain(double gain) {
  m_effectsGain = gain;
  m_journal.Add("effects gain", NumberText(gain), gain);
}

void HeadlessBridge::SetMusicGain(double gain) {
  m_musicGain = gain;
  m_journal.Add("music gain", NumberText(gain), gain);
}

void HeadlessBridge::LoadLevelScene(std::string_view file) {
  // The journal line comes first, so it stands ahead of whatever the world does with the call.
  m_journal.Add("load level", std::string(file));
  m_world.LoadLevel(file);
}

bool HeadlessBridge::IsLevelLoading() const { return m_world.IsLoading(); }

void HeadlessBridge::UnloadLevelScene() {
  m_journal.Add("unload level", "UnloadLevelScene");
  m_world.Unload();
}

void HeadlessBridge::PauseWorld() {
  m_journal.Add("pause world", "PauseWorld");
  m_world.Pause();
}

void HeadlessBridge::ResumeWorld() {
  m_journal.Add("resume world", "ResumeWorld");
  m_world.Resume();
}

void HeadlessBridge::SetColorGrade(std::string_view texture) {
  // Setting the texture does not turn the grade on or off; EnableColorGrade does that separately.
  m_colorGrade = std::string(texture);
  m_journal.Add("color grade", m_colorGrade);
}

void HeadlessBridge::EnableColorGrade(bool on) {
  m_colorGradeOn = on;
  m_journal.Add("color grade on", on ? "on" : "off", on);
}

void HeadlessBridge::StartMotionBlur(double strength, double fade) {
  m_motionBlur = true;
  m_blurStrength = strength;
  m_blurFade = fade;
  m_journal.Add("motion blur", "StartMotionBlur", strength);
}

void HeadlessBridge::StopMotionBlur() {
  // The strength and fade are left alone, so their getters still give the last blur's values after
  // it stops.
  m_motionBlur = false;
  m_journal.Add("motion blur", "StopMotionBlur");
}

}  // namespace racecore::headless

namespace racecore::headless {

namespace {

// The first and last second of the local times the bridge answers:
// 0001-01-01 00:00:00 and 9999-12-31 23:59:59.
constexpr double kFirstLocalSecond = -62135596800.0;
constexpr double kLastLocalSecond = 253402300799.0;

// Whole seconds of a local time, clamped to the years 1 to 9999 before the
// conversion, so no clock converts out of range; not a number reads as the
// first second.
long long LocalSeconds(double seconds) {
  // NaN fails every comparison, so the negated test catches it; a plain < would let it through to
  // the cast, where an out-of-range value is undefined behaviour.
  if (!(seconds >= kFirstLocalSecond)) return static_cast<long long>(kFirstLocalSecond);
  if (seconds > kLastLocalSecond) return static_cast<long long>(kLastLocalSecond);
  // floor rounds towards the past: -0.5 becomes -1, the last second of 1969, where the cast alone
  // would give 0.
  return static_cast<long long>(std::floor(seconds));
}

}  // namespace

LocalTime HeadlessBridge::GetLocalTime() const {
  // With the default start, an offset of 86400 and a clock of 30, the sum is 1798848030, which
  // reads as 2027-01-02 00:00:30.
  return FromEpochSeconds(LocalSeconds(m_localStart + m_localOffset + m_clock));
}

void HeadlessBridge::AdvanceLocalTime(double seconds) {
  // An infinite or NaN offset would stay so through later additions, until SetLocalTime reset it.
  if (!std::isfinite(seconds)) {
    m_journal.Add("log", "AdvanceLocalTime: " + NumberText(seconds) + " s is not a time, local time unchanged");
    return;
  }
  m_localOffset += seconds;
}

void HeadlessBridge::SetLocalTime(const LocalTime& time) {
  // Taking the clock off makes the given time read back at once: set at clock 40, the start is 40
  // seconds earlier, and GetLocalTime adds them again. Clearing the offset drops earlier moves.
  m_localStart = static_cast<double>(ToEpochSeconds(time)) - m_clock;
  m_localOffset = 0;
}

void HeadlessBridge::PlayUnitEffect(std::string_view file, const Vector3& offset, PlacedEntity* unit) {
  // The null test guards the EntityId calls below. A refused effect leaves no entry in the list.
  if (unit == nullptr || !std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
    m_journal.Add("log", "PlayUnitEffect: effect " + std::string(file) + " without a unit or offset refused");
    return;
  }
  // The unit's id is kept, not its pointer, so the entry stays readable after the unit is gone.
  m_unitEffects.push_back({std::string(file), offset, unit->EntityId()});
  m_journal.Add("effect", std::string(file), static_cast<double>(unit->EntityId()));
}

}  // namespace racecore::headless
