/*
 * Tests what a peer sends field by field, keeping no state and logging nothing, so each answer is
 * a plain yes or no. Numbers arrive as doubles and pass through WholeIn, names are decoded byte by
 * byte by Utf8Length, and car names are looked up in PropertyCar. The checks stop at the first
 * failure, and a later one may rest on an earlier one.
 */
#include "scripts/lan_checks.h"

#include <cmath>

#include "scripts/level_data.h"
#include "scripts/property_car.h"

namespace racecore {

namespace {

// Both bounds are included. NaN and infinities fail, and so does a fraction: 2.5 differs from its
// floor of 2.
bool WholeIn(double value, double low, double high) {
  return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high;
}

bool CarOfClass(std::string_view name, int carClass, const PropertyCar& cars) {
  const std::optional<int> index = cars.GetCarIndexByName(name);
  if (!index) return false;
  const CarRow* row = cars.Row(*index);
  return row != nullptr && row->level == carClass;
}

}  // namespace

// The lead byte gives the number of bytes that follow and the top bits of the code point; each
// following byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC, and counts as
// one character.
int Utf8Length(std::string_view text) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned int point = 0;
    if (c < 0x80) {
      point = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      point = c & 0x07;
    } else {
      return -1;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below reads its
    // following bytes.
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return -1;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return -1;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points beyond U+10FFFF are not UTF-8.
    if ((extra == 2 && point < 0x800) || (extra == 3 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return -1;
    }
    i += static_cast<std::size_t>(extra) + 1;
    ++count;
  }
  return count;
}

bool IsPeerName(std::string_view text) {
  const int length = Utf8Length(text);
  // The -1 of invalid UTF-8 and the 0 of an empty text both fall below 1.
  if (length < 1 || length > kMaxPeerNameChars) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

int RoomCapacity(double mode) { return mode == MODE_PK ? 2 : 6; }

bool IsListableRoom(const RoomRecord& room) {
  if (!WholeIn(room.track, 1, 9) || !(room.mode == MODE_NORMAL || room.mode == MODE_PK)) return false;
  if (!WholeIn(room.level, 1, 4) || !WholeIn(room.trafic, 0, 2)) return false;
  const int capacity = RoomCapacity(room.mode);
  // The total is checked first because it then bounds the count: head-to-head, 2 of 2 passes and a
  // total of 3 fails.
  if (!WholeIn(room.playertotal, 0, capacity) || !WholeIn(room.playercount, 0, room.playertotal)) return false;
  return IsPeerName(room.title);
}

bool IsRoomSeat(const SeatRecord& seat, int carClass, const PropertyCar& cars) {
  return IsPeerName(seat.name) && CarOfClass(seat.carname, carClass, cars) && WholeIn(seat.speed, 1, 5) &&
         WholeIn(seat.accl, 1, 5) && WholeIn(seat.nos, 1, 5) && WholeIn(seat.ctrl, 1, 5) &&
         WholeIn(seat.color, 1, 10) && WholeIn(seat.vip, 0, 5);
}

bool IsRoomRacer(const RacerRecord& racer, int carClass, const PropertyCar& cars) {
  return CarOfClass(racer.carname, carClass, cars) && WholeIn(racer.speed, 1, 5) && WholeIn(racer.accal, 1, 5) &&
         WholeIn(racer.nos, 1, 5) && WholeIn(racer.ctrl, 1, 5) && WholeIn(racer.paint, 1, 10) &&
         WholeIn(racer.vip, 0, 5);
}

}  // namespace racecore
