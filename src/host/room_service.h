#pragma once
// The LAN room service: rooms on the local network, their seats and the race
// they launch. What arrives from it comes from other devices and is checked
// where it arrives.

#include <string>
#include <string_view>

namespace racecore {

// The race a room chose: mode 1 to 6, track = city number 1 to 9, traffic 0 to 2.
struct RoomRecord {
  double mode = 0;
  double track = 0;
  double trafic = 0;
};

// One member's seat in a room's race: car key, display name, whether the
// computer drives it, and the car's paint and upgrade levels.
struct SeatRecord {
  std::string carname;
  std::string name;
  bool autodriver = false;
  double color = 1;
  double speed = 1;
  double accl = 1;
  double nos = 1;
  double ctrl = 1;
};

class LanRoomService {
 public:
  virtual ~LanRoomService() = default;
  // This device's seat in the race, from 0.
  virtual int LocalSeat() const = 0;
  virtual bool IsRoomHost() const = 0;
  virtual int CountRaceSeats() const = 0;
  // Fills a seat's record; false when there is no such seat.
  virtual bool ReadSeat(int seat, SeatRecord& record) const = 0;
  // The room host announces a traffic car it made, by its type name; each
  // other member's game hears it as block_car_mgr.OnCreateCar.
  virtual void ShareTrafficCar(std::string_view typeName) = 0;
};

}  // namespace racecore
