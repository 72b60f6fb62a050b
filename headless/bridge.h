#pragma once
// The headless native layer: records every request, sound, music track and
// notice; answers availability requests and promotion values from settable
// tables; keeps volumes and graphics quality as real state; saves and loads
// through the save store; hands the level-scene calls to the entity world;
// holds the showroom stand-in, the unit effects played and the player's name.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "headless/cross_promo.h"
#include "headless/journal.h"
#include "headless/native_answers.h"
#include "headless/ranking.h"
#include "headless/rooms.h"
#include "headless/save_store.h"
#include "headless/showroom.h"
#include "headless/tournament.h"
#include "headless/world.h"
#include "host/host_bridge.h"

namespace racecore::headless {

class HeadlessBridge : public HostBridge {
 public:
  HeadlessBridge(Journal& journal, SaveStore& store, HeadlessWorld& world, const double& clock)
      : m_journal(journal),
        m_store(store),
        m_world(world),
        m_ranking(journal),
        m_tournament(journal),
        m_crossPromo(journal),
        m_clock(clock) {
    m_rooms.SetJournal(&journal);
  }

  bool RequestSystem(int code) override;
  void PlaySoundEffect(std::string_view file, int loop) override;
  void PlayMusicTrack(std::string_view file, int loop) override;
  void StopMusicTrack() override;
  void SaveGameState(std::span<const SavedTableEntry> tables) override;
  void LoadGameState(std::span<const SavedTableEntry> tables) override;
  double GetPromotionValue(std::string_view section, std::string_view key) override;
  void SendNotice(std::string_view name) override;
  void SendNoticeWithParam(std::string_view name, const Value& param) override;
  void AddFilterWord(std::string_view word) override;
  void SetGraphicsQuality(int level) override;
  double GetFrameRate() const override { return m_frameRate; }
  void SetEffectsGain(double gain) override;
  double GetEffectsGain() const override { return m_effectsGain; }
  void SetMusicGain(double gain) override;
  double GetMusicGain() const override { return m_musicGain; }
  RankingService& Ranking() override { return m_ranking; }
  TournamentService& Tournament() override { return m_tournament; }
  HeadlessRanking& RankingStandIn() { return m_ranking; }
  HeadlessTournament& TournamentStandIn() { return m_tournament; }
  LanRoomService& Rooms() override { return m_rooms; }
  HeadlessRooms& RoomsStandIn() { return m_rooms; }
  CrossPromoService& CrossPromo() override { return m_crossPromo; }
  HeadlessCrossPromo& CrossPromoStandIn() { return m_crossPromo; }
  void LoadLevelScene(std::string_view file) override;
  bool IsLevelLoading() const override;
  void UnloadLevelScene() override;
  void PauseWorld() override;
  void ResumeWorld() override;
  void SetColorGrade(std::string_view texture) override;
  void EnableColorGrade(bool on) override;
  void StartMotionBlur(double strength, double fade) override;
  void StopMotionBlur() override;
  Showroom* GetShowroom() override { return m_showroomOn ? &m_showroom : nullptr; }
  // Traced as "effect FILE" with the offset and the unit's id.
  void PlayUnitEffect(std::string_view file, const Vector3& offset, PlacedEntity* unit) override;
  std::string GetPlayerDisplayName() const override { return m_playerName; }
  LocalTime GetLocalTime() const override;

  // The local time at the session's start; it then runs with the game clock.
  // It reads within the years 1 to 9999: a clock beyond them reads as the
  // nearer end.
  void SetLocalTime(const LocalTime& time);
  // Moves the local time on (a day change, a repair waiting overnight), or
  // back; a span that is not a number or infinite is refused with one line.
  void AdvanceLocalTime(double seconds);

  // --- Settings for tests and the program ---
  // The answer to an availability request (false until set).
  void SetAnswer(int code, bool answer) { m_answers[code] = answer; }
  // A remote promotion value; unset values read as -1.
  void SetPromotionValue(std::string section, std::string key, double value);
  // The later answers to video and rename requests.
  NativeAnswers& Answers() { return m_nativeAnswers; }
  // The showroom stand-in, and whether the host offers it (on at start).
  HeadlessShowroom& ShowroomStandIn() { return m_showroom; }
  void SetShowroomAvailable(bool on) { m_showroomOn = on; }
  // The player's display name (UTF-8; "Player" at start).
  void SetPlayerDisplayName(std::string name) { m_playerName = std::move(name); }
  struct UnitEffect {
    std::string file;
    Vector3 offset;
    int unit = 0;  // the unit's EntityId
  };
  const std::vector<UnitEffect>& UnitEffects() const { return m_unitEffects; }

  int GraphicsQuality() const { return m_graphics; }
  // The frame rate the device reports (60 unless a test sets another).
  void SetFrameRate(double fps) { m_frameRate = fps; }
  const std::vector<std::string>& FilterWords() const { return m_filterWords; }
  int SaveCount() const { return m_saves; }
  // The scene's colour grade and motion blur, as last set.
  const std::string& ColorGrade() const { return m_colorGrade; }
  bool IsColorGradeOn() const { return m_colorGradeOn; }
  bool IsMotionBlurOn() const { return m_motionBlur; }
  double MotionBlurStrength() const { return m_blurStrength; }
  double MotionBlurFade() const { return m_blurFade; }

 private:
  Journal& m_journal;
  SaveStore& m_store;
  HeadlessWorld& m_world;
  HeadlessRanking m_ranking;
  HeadlessRooms m_rooms;
  HeadlessTournament m_tournament;
  HeadlessCrossPromo m_crossPromo;
  const double& m_clock;
  // Seconds since 1970-01-01 00:00:00 of the local time at clock 0.
  double m_localStart = 1798761600;  // 2027-01-01 00:00:00
  double m_localOffset = 0;
  std::map<int, bool> m_answers;
  std::map<std::pair<std::string, std::string>, double, std::less<>> m_promotion;
  std::vector<std::string> m_filterWords;
  int m_graphics = 1;
  double m_frameRate = 60;
  double m_effectsGain = 1;
  double m_musicGain = 1;
  int m_saves = 0;
  std::string m_colorGrade;
  bool m_colorGradeOn = false;
  bool m_motionBlur = false;
  double m_blurStrength = 0;
  double m_blurFade = 0;
  HeadlessShowroom m_showroom{m_journal, m_world};
  bool m_showroomOn = true;
  std::string m_playerName = "Player";
  std::vector<UnitEffect> m_unitEffects;
  NativeAnswers m_nativeAnswers;
};

}  // namespace racecore::headless
