#pragma once
// The app's native layer: system requests, sound, storage, promotion values,
// analytics notices, the text filter, graphics quality and volumes, the
// online services, the level scene, the garage showroom, unit effects and
// the player's display name.

#include <span>
#include <string>
#include <string_view>

#include "host/local_time.h"
#include "host/room_service.h"
#include "host/save_section.h"
#include "host/services.h"
#include "host/value.h"
#include "host/vector3.h"

namespace racecore {

class PlacedEntity;
class Showroom;

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Sends a system request by code; the answer matters only for the
  // availability codes and is false for every other.
  virtual bool RequestSystem(int code) = 0;

  // loop 0 plays once, -1 loops.
  virtual void PlaySoundEffect(std::string_view file, int loop) = 0;
  virtual void PlayMusicTrack(std::string_view file, int loop) = 0;
  // Stops the music track that plays, if any.
  virtual void StopMusicTrack() = 0;

  // Saving: each table fills a fresh section that replaces its stored one.
  virtual void SaveGameState(std::span<const SavedTableEntry> tables) = 0;
  // Loading: each table gets its own stored section, in the order given.
  virtual void LoadGameState(std::span<const SavedTableEntry> tables) = 0;

  // A remote promotion value; negative when it is not set.
  virtual double GetPromotionValue(std::string_view section, std::string_view key) = 0;

  virtual void SendNotice(std::string_view name) = 0;
  virtual void SendNoticeWithParam(std::string_view name, const Value& param) = 0;

  virtual void AddFilterWord(std::string_view word) = 0;

  virtual void SetGraphicsQuality(int level) = 0;
  // Frames per second the device draws now.
  virtual double GetFrameRate() const = 0;
  virtual void SetEffectsGain(double gain) = 0;
  virtual double GetEffectsGain() const = 0;
  virtual void SetMusicGain(double gain) = 0;
  virtual double GetMusicGain() const = 0;

  // The device's local date and time now.
  virtual LocalTime GetLocalTime() const = 0;

  virtual RankingService& Ranking() = 0;
  virtual TournamentService& Tournament() = 0;
  virtual LanRoomService& Rooms() = 0;
  virtual CrossPromoService& CrossPromo() = 0;

  // The level scene: loaded in the background over a few frames, then its
  // entities are bound and initialised; unloading drops every entity.
  virtual void LoadLevelScene(std::string_view file) = 0;
  virtual bool IsLevelLoading() const = 0;
  virtual void UnloadLevelScene() = 0;
  // A paused world freezes entity updates, graph timers and vehicles.
  virtual void PauseWorld() = 0;
  virtual void ResumeWorld() = 0;
  // The colour filter of the scene and the motion blur.
  virtual void SetColorGrade(std::string_view texture) = 0;
  virtual void EnableColorGrade(bool on) = 0;
  // Motion blur of a strength, fading at a rate.
  virtual void StartMotionBlur(double strength, double fade) = 0;
  virtual void StopMotionBlur() = 0;

  // The garage's car showroom, or null on a host without one.
  virtual Showroom* GetShowroom() = 0;
  // A one-shot effect attached to a unit (a showroom car or a world
  // entity) at an offset in the unit's own frame.
  virtual void PlayUnitEffect(std::string_view file, const Vector3& offset, PlacedEntity* unit) = 0;
  // The player's name as the platform knows it, UTF-8.
  virtual std::string GetPlayerDisplayName() const = 0;
};

}  // namespace racecore
