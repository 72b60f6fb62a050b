#pragma once
// The nine cities (the nine tracks): their text keys, images, level file and
// textures, the orders in which they are numbered and listed, and each
// city's leaderboard ids on the build's ranking back end.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"

namespace racecore {

class Game;

struct City {
  std::string key;
  int num = 0;  // 1 to 9: position in CityNameByNum, index of its lap record
  std::string title;
  std::string bg;
  std::string track;
  std::string pic;
  std::string levelfile;
  std::string reflect_tex;
  int reflectResolution = 128;
  std::string filter_tex;
};

// City keys by number 1 to 9.
inline constexpr std::array<std::string_view, 9> CityNameByNum{"london",  "tokyo", "hawaii", "chicago", "aomen",
                                                               "chengdu", "bali",  "cairo",  "arizona"};
// The order of the cities in the LAN room creation list.
inline constexpr std::array<std::string_view, 9> OnlineGameCity{"london", "chicago", "tokyo", "hawaii", "cairo",
                                                                "aomen",  "chengdu", "bali",  "arizona"};

// The city key of a number 1 to 9, or nothing.
std::optional<std::string_view> CityKeyByNum(int num);

// The city table. Constant but for one thing: a console command may replace
// London's title key for the rest of the run.
class CityTable {
 public:
  explicit CityTable(Game& game);

  // The city of a key, or null.
  const City* Find(std::string_view key) const;
  City* Find(std::string_view key);
  // A field of a city by its name ("title", "pic", "num", ...), or nothing
  // (with a diagnostic line) for an unknown city or field.
  Value GetCityData(std::string_view city, std::string_view label) const;
  const std::vector<City>& Cities() const { return m_cities; }

 private:
  Game& m_game;
  std::vector<City> m_cities;
};

// A city's board ids: the game's own server, the store's game service for
// two channels, and the other store's game service.
struct BoardIds {
  std::string_view city;
  std::string_view id;
  std::string_view id_gms;
  std::string_view id_gmslite;
  std::string_view id_gc;
};

class LeaderboardData {
 public:
  explicit LeaderboardData(Game& game) : m_game(game) {}

  // The city's board id for this build, or nothing (with a diagnostic line)
  // for a city that has no board. A number is read as its text.
  std::optional<std::string> GetId(std::string_view city) const;
  std::optional<std::string> GetId(double city) const;
  // The board record of a city, or null.
  static const BoardIds* Find(std::string_view city);
  // Every city's board record, in city-number order.
  static std::span<const BoardIds> Boards();

 private:
  Game& m_game;
};

}  // namespace racecore
