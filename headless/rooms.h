#pragma once
// The headless LAN room stand-in: the seats of the room's race, this device's
// seat and whether it hosts the room, all settable by tests and the program.

#include <string>
#include <vector>

#include "headless/journal.h"
#include "host/room_service.h"

namespace racecore::headless {

class HeadlessRooms : public LanRoomService {
 public:
  int LocalSeat() const override { return m_localSeat; }
  bool IsRoomHost() const override { return m_host; }
  int CountRaceSeats() const override { return static_cast<int>(m_seats.size()); }
  bool ReadSeat(int seat, SeatRecord& record) const override;
  // Recorded ("share traffic car", the type name) and kept; the hub that
  // carries it to the other devices comes with online play.
  void ShareTrafficCar(std::string_view typeName) override;

  // --- Settings ---
  void SetSeats(std::vector<SeatRecord> seats) { m_seats = std::move(seats); }
  void SetLocalSeat(int seat) { m_localSeat = seat; }
  void SetRoomHost(bool host) { m_host = host; }
  void SetJournal(Journal* journal) { m_journal = journal; }
  // The traffic cars announced so far, by type name.
  const std::vector<std::string>& SharedTrafficCars() const { return m_shared; }

 private:
  std::vector<SeatRecord> m_seats;
  int m_localSeat = 0;
  bool m_host = false;
  Journal* m_journal = nullptr;
  std::vector<std::string> m_shared;
};

}  // namespace racecore::headless
