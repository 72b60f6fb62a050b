#pragma once
// The car factory: builds the cars of a race at their start points. It makes
// the right vehicle body (the player's car, an AI racer, an event rival or a
// LAN room member's car), binds and sets up its car behaviour, places it on
// the track and registers it with the world and the race manager.

#include <optional>
#include <string_view>
#include <vector>

#include "host/entity_world.h"
#include "host/room_service.h"

namespace racecore {

class Car;
class Game;
class StartPoint;
struct CarRow;

class CarInfo {
 public:
  // The most seats a LAN race holds.
  static constexpr int kMaxSeats = 6;

  explicit CarInfo(Game& game) : m_game(game) {}

  // Each create operation answers the new car's entity id, or nothing (with a
  // diagnostic line) when no car could be built.
  // The local player's car of a career or test-drive race.
  std::optional<int> CreatePlayer(StartPoint& startpoint);
  // An AI racer of a career race, or a rival of an event race.
  std::optional<int> CreateAI(StartPoint& startpoint);
  // Event races: the player's car for slot value 0, else that rival.
  std::optional<int> CreateEventPlayer(StartPoint& startpoint);
  // Reads the room's seats once a LAN race level has loaded; seat values
  // from other devices are kept to their ranges here.
  void InitOnlinePlayer();
  // The car of the next room seat: the k-th call since InitOnlinePlayer takes
  // seat k (from 0), built or not, so one bad seat costs only its own car.
  std::optional<int> CreateOnlinePlayer(StartPoint& startpoint);

  // Seat k's record at entry k + 1; nothing for a seat the room didn't give.
  std::vector<std::optional<SeatRecord>> m_online_player;
  int m_client_index = 0;
  bool m_bServer = false;
  // Seats handed out since InitOnlinePlayer.
  int m_seatsTaken = 0;

 private:
  // A body of a kind with the row's model and a bound car behaviour, or null.
  Car* MakeCar(VehicleKind kind, const CarRow& row, std::optional<int> seat);
  // Puts the body on the slot and the track.
  void Place(Car& car, const StartPoint& startpoint);
  // Contact class, contacts on, and a place in the race.
  void Enter(Car& car, std::string_view contactClass);
  // The car becomes "Player" with the chase camera.
  void MakeLocalPlayer(Car& car);

  Game& m_game;
};

}  // namespace racecore
