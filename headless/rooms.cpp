#include "headless/rooms.h"

namespace racecore::headless {

bool HeadlessRooms::ReadSeat(int seat, SeatRecord& record) const {
  if (seat < 0 || seat >= static_cast<int>(m_seats.size())) return false;
  record = m_seats[static_cast<std::size_t>(seat)];
  return true;
}

}  // namespace racecore::headless

namespace racecore::headless {

void HeadlessRooms::ShareTrafficCar(std::string_view typeName) {
  m_shared.emplace_back(typeName);
  if (m_journal != nullptr) m_journal->Add("share traffic car", std::string(typeName));
}

}  // namespace racecore::headless
