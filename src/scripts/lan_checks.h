#pragma once
// The checks of what other devices send into a LAN room: names and titles,
// rooms, member records and car states. The room service applies them where
// peer input enters; the room pages check again what they read.

#include <string_view>

#include "host/room_service.h"

namespace racecore {

class PropertyCar;

// Names and titles typed on another device: valid UTF-8 of 1 to 32
// characters (code points), none of them a control character.
inline constexpr int kMaxPeerNameChars = 32;
bool IsPeerName(std::string_view text);
// Characters of valid UTF-8, or -1.
int Utf8Length(std::string_view text);

// Members a room of that mode takes: 2 head-to-head, else 6.
int RoomCapacity(double mode);
// A room that may be listed: track 1-9, mode 1 or 4, class 1-4, traffic
// 0-2, 0 <= count <= total <= the mode's capacity, a title that is a name.
bool IsListableRoom(const RoomRecord& room);
// A member of a room of that class: a car of the catalogue and of the class,
// levels 1-5, paint 1-10, VIP 0-5, a name.
bool IsRoomSeat(const SeatRecord& seat, int carClass, const PropertyCar& cars);
bool IsRoomRacer(const RacerRecord& racer, int carClass, const PropertyCar& cars);

}  // namespace racecore
