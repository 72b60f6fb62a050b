#pragma once
// The saved state of the player's cars: which cars are owned, their upgrade
// levels, paint, damage and running timed repair, and the repair that a
// rewarded video will pay.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/local_time.h"
#include "host/save_section.h"

namespace racecore {

class Game;
class WidgetBehaviour;

inline constexpr int MAX_UPGRADE_LEVLE = 5;

struct CarRecord {
  static constexpr int kColorCount = 10;

  std::string name;
  bool unlock = false;
  // Times the player went on without buying after the test-drive offer.
  int sale = 0;
  int nos = 1;
  int speed = 1;
  int accl = 1;
  int ctrl = 1;
  // 1 to 7 a colour entry, 8 to 10 decal 1 to 3.
  int color = 1;
  double life = 800;
  // A timed repair is running since `time`.
  bool fix = false;
  LocalTime time;
  // Per paint index: 0 locked, above 0 unlocked.
  std::vector<int> colorunlock = std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The repair of a car as every repair view computes it at a check: time T
// and cash C of a repair from the present life step, seconds E since the
// timed repair was stamped, remaining R = T - E (negative once it is over),
// the finish-now price P in crystals, and whether a running timed repair is
// due to complete (`fix` set and T <= E).
struct RepairState {
  double T = 0;
  double C = 0;
  double E = 0;
  double R = 0;
  double P = 0;
  bool due = false;
};

class RecordCar : public SavedTable {
 public:
  explicit RecordCar(Game& game) : m_game(game) {}

  // One default record per catalogue car.
  void Init();
  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  // The record of car i, or null.
  CarRecord* GetRecord(int index);
  const CarRecord* GetRecord(int index) const;
  // The record of a car key, or null with the line "GetRecordByName null:<name>".
  CarRecord* GetRecordByName(std::string_view name);
  // The record's index, 0 when no record has the name.
  int GetIndexByName(std::string_view name) const;

  void BuyCar(int index);
  void BuyCarByName(std::string_view name);
  // Immediate: repaired now. Otherwise a timed repair starts now.
  void FixCar(int index, bool immediate);
  // The repair of car i now; nothing for an unknown car.
  std::optional<RepairState> GetRepairState(int index) const;
  // Two crystals per started hour of a remaining time.
  static double FinishNowPrice(double remaining);
  // Seconds a running timed repair still needs, 0 when it is done: for
  // display only; whether the repair is over is told by R of GetRepairState.
  double RepairTimeLeft(int index) const;

  bool IsGetCar(std::string_view name) const;
  // The named car or any later one in catalogue order is owned.
  bool IsGetCarOrBetter(std::string_view name) const;
  int GetOwnerCarCount() const;
  int GetUpgradeCount() const;
  bool IsUpgradeTop(int index) const;
  void UpgradeTop(int index);
  int GetUpgradeTopCount() const;
  bool IsColorUnlock(int index, int paint) const;
  void UnlockColor(int index, int paint);

  // A rewarded video will repair car i; the page is told when it is done.
  void VideoFix(int index, WidgetBehaviour* page);
  void OnVideoFix(bool finished);

  std::vector<CarRecord> m_cars;
  int m_fix_by_video = 0;
  WidgetBehaviour* m_delegate_video = nullptr;

 private:
  const CarRecord* Find(std::string_view name) const;
  Game& m_game;
};

}  // namespace racecore
