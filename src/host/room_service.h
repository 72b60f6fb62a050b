#pragma once
// The LAN room service: rooms on the local network, their seats and the race
// they launch. What arrives from it comes from other devices and is checked
// where it arrives.

#include <string>
#include <string_view>

namespace racecore {

// A room: the race it chose (mode 1 or 4, track = city number 1 to 9,
// traffic 0 to 2), its title, its car class 1 to 4 (C, B, A, S) and how many
// members it holds of how many it takes.
struct RoomRecord {
  double mode = 0;
  double track = 0;
  double trafic = 0;
  std::string title = "room";
  double level = 1;
  double playercount = 0;
  double playertotal = 0;
};

// What a device brings into a room: its car key, the car's upgrade levels
// 1 to 5, its paint slot and the player's VIP level 0 to 5.
struct RacerRecord {
  std::string carname = "audi";
  double accal = 1;
  double speed = 1;
  double nos = 1;
  double ctrl = 1;
  double paint = 1;
  double vip = 1;
};

// One member's seat in a room's race: car key, display name (UTF-8), whether
// the computer drives it, the car's paint and upgrade levels, and the
// member's VIP level.
struct SeatRecord {
  std::string carname;
  std::string name;
  bool autodriver = false;
  double color = 1;
  double speed = 1;
  double accl = 1;
  double nos = 1;
  double ctrl = 1;
  double vip = 0;
};

// The messages of the root control "Desktop" through which the room service
// tells the open pages what changed (p0 0 unless said).
namespace room_message {
// The list of rooms changed.
inline constexpr std::string_view kRefreshRoom = "RefreshRoom";
// One listed room changed; p0 is its index.
inline constexpr std::string_view kRefreshRoomInfo = "RefreshRoomInfo";
// A join was taken up by the room's host; its answer follows.
inline constexpr std::string_view kPreJoinRoom = "PreJoinRoom";
inline constexpr std::string_view kJoinRoomFailed = "JoinRoomFailed";
// The members of the room changed (also: this device joined).
inline constexpr std::string_view kUserUpdate = "UserUpdate";
// The host launched the race: load it.
inline constexpr std::string_view kStartLoading = "StartLoading";
// Every member loaded: the race begins.
inline constexpr std::string_view kRaceStart = "RaceStart";
// The room ended for this member.
inline constexpr std::string_view kQuitRoom = "QuitRoom";
// The link to the room or the race is gone.
inline constexpr std::string_view kOnConnectionLost = "OnConnectionLost";
inline constexpr std::string_view kLanGameExit = "LanGameExit";
}  // namespace room_message

class LanRoomService {
 public:
  virtual ~LanRoomService() = default;

  // --- Rooms on the network ---
  // (Re)starts discovery; the answers come as "RefreshRoom" and
  // "RefreshRoomInfo".
  virtual void ScanRooms() = 0;
  // Rooms found by the last scan; their indices hold until the next one.
  virtual int CountListedRooms() const = 0;
  // Fills listed room i (from 0); false when there is no such room.
  virtual bool ReadListedRoom(int index, RoomRecord& room) const = 0;

  // --- The room of this device ---
  // Hosts a new room, leaving any earlier one: this device is its host and
  // first member.
  virtual void HostRoom(const RoomRecord& room, const RacerRecord& racer) = 0;
  // Asks to join listed room i, leaving any earlier one; "PreJoinRoom" may
  // come, then "UserUpdate" (joined) or "JoinRoomFailed".
  virtual void EnterRoom(int index, const RacerRecord& racer) = 0;
  // Fills the room this device is in; false when it is in none.
  virtual bool ReadJoinedRoom(RoomRecord& room) const = 0;
  virtual bool IsRoomHost() const = 0;
  // This device's member index from 0; negative: none.
  virtual int LocalSeat() const = 0;
  // Members in the room, at most 6.
  virtual int CountSeats() const = 0;
  // Fills a member's record; false when there is no such member.
  virtual bool ReadSeat(int seat, SeatRecord& record) const = 0;
  // Host only: fixes the race's seats and has every member load the race
  // ("StartLoading").
  virtual void LaunchRace() = 0;
  // Leaves the room (and its race).
  virtual void ExitRoom() = 0;

  // --- The room's race ---
  // Seats of the race, read once it has loaded: seat n builds the n-th car.
  virtual int CountRaceSeats() const = 0;
  // This device has loaded the race's level; once every member has, the
  // service posts the root-control message "RaceStart".
  virtual void ReportLevelLoaded() = 0;
  // The room host announces a traffic car it made, by its type name; each
  // other member's game hears it as block_car_mgr.OnCreateCar.
  virtual void ShareTrafficCar(std::string_view typeName) = 0;
};

}  // namespace racecore
