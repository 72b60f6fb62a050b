/*
 * Holds the fixed data of the nine cities and answers lookups by number, key, field name and build
 * channel. A city number leads to a key through CityKeyByNum, and the key then finds either a row
 * in CityTable or a board record in LeaderboardData. City rows belong to the CityTable object and
 * can be edited through the non-const Find, while board records are shared constants. Failed
 * lookups return null or nothing, and GetCityData and GetId also log them.
 */
#include "scripts/city_info.h"

#include "scripts/game.h"

namespace racecore {

namespace {

// Board ids issued by the store services for the app's nine city boards.
constexpr std::array<BoardIds, 9> kBoards{{
    {"london", "london", "gms_lb_london", "gmslite_lb_london", "london"},
    {"tokyo", "tokyo", "gms_lb_tokyo", "gmslite_lb_tokyo", "tokyo"},
    {"hawaii", "hawaii", "gms_lb_hawaii", "gmslite_lb_hawaii", "hawaii"},
    {"chicago", "chicago", "gms_lb_chicago", "gmslite_lb_chicago", "chicago"},
    {"aomen", "aomen", "gms_lb_aomen", "gmslite_lb_aomen", "macau"},
    {"chengdu", "chengdu", "gms_lb_chengdu", "gmslite_lb_chengdu", "chengdu"},
    {"bali", "bali", "gms_lb_bali", "gmslite_lb_bali", "paris"},
    {"cairo", "cairo", "gms_lb_cairo", "gmslite_lb_cairo", "cairo"},
    {"arizona", "arizona", "gms_lb_arizona", "gmslite_lb_arizona", "arizona"},
}};

// Builds a fresh set of rows for the table to own. The num values must stay in step with
// CityNameByNum. Texts and file names often differ from the key, as "bali" has the title key
// "event_city_paris", so a city must be identified by its key alone. Cairo and Arizona share their
// reflection and filter textures.
std::vector<City> CityRows() {
  return {
      {"london", 1, "event_city_london", "pic_lundon", "city_lundon", "mup_lundon", "scene/levels/london/london.lv",
       "scene/textures/london_fanshe.jpg", 128, "scene/textures/filter/london.tga"},
      {"tokyo", 2, "event_city_tokyo", "pic_dongjing", "city_japan", "mup_tokyo", "scene/levels/japan/japan.lv",
       "scene/textures/dongjing_fanshe.jpg", 128, "scene/textures/filter/japan.tga"},
      {"hawaii", 3, "event_city_hawaii", "pic_xiaweiyi", "city_howa", "mup_hawa", "scene/levels/hawaii/hawaii.lv",
       "scene/textures/hawaii_fanshe.jpg", 128, "scene/textures/filter/hawaii.tga"},
      {"chicago", 4, "event_city_chicago", "pic_zhijiage", "city_chikago", "mup_chikago",
       "scene/levels/chicago/chicago.lv", "scene/textures/chicago_fanshe.jpg", 128,
       "scene/textures/filter/chicago.tga"},
      {"aomen", 5, "event_city_aomen", "pic_aomen", "city_macao", "mup_macao", "scene/levels/aomen/aomen.lv",
       "scene/textures/aomen_fanshe.jpg", 128, "scene/textures/filter/aomen.tga"},
      {"chengdu", 6, "event_city_chengdu", "pic_chengdu", "city_chengdu", "mup_chengdu",
       "scene/levels/chengdu/chengdu.lv", "scene/textures/chengdu_fanshe.jpg", 128,
       "scene/textures/filter/chengdu.tga"},
      {"bali", 7, "event_city_paris", "pic_bali", "city_paris", "mup_paris", "scene/levels/bali/bali.lv",
       "scene/textures/bali_fanshe.jpg", 128, "scene/textures/filter/bali.tga"},
      {"cairo", 8, "event_city_cairo", "pic_kailuo", "city_aiji", "mup_edget", "scene/levels/egypt/egypt.lv",
       "scene/textures/kailuo_fanshe.jpg", 128, "scene/textures/filter/egypt.tga"},
      {"arizona", 9, "event_city_arizona", "pic_arizona", "city_yali", "mup_yali", "scene/levels/arizona/arizona.lv",
       "scene/textures/kailuo_fanshe.jpg", 128, "scene/textures/filter/egypt.tga"},
  };
}

}  // namespace

std::optional<std::string_view> CityKeyByNum(int num) {
  // Numbering starts at 1: 1 gives "london" and 9 gives "arizona", while 0 and 10 give nothing.
  const std::string_view* key = At1(CityNameByNum, num);
  if (key == nullptr) return std::nullopt;
  return *key;
}

CityTable::CityTable(Game& game) : m_game(game), m_cities(CityRows()) {}

// The pointer leads into m_cities and holds as long as the table lives and its rows aren't moved.
// A miss isn't logged here, so a caller can use this to test whether a key exists.
const City* CityTable::Find(std::string_view key) const {
  for (const City& city : m_cities) {
    if (city.key == key) return &city;
  }
  return nullptr;
}

City* CityTable::Find(std::string_view key) {
  // Reuses the const search. Casting const away is allowed because this overload runs on a
  // non-const table, whose rows are therefore modifiable.
  return const_cast<City*>(static_cast<const CityTable&>(*this).Find(key));
}

Value CityTable::GetCityData(std::string_view key, std::string_view label) const {
  const City* city = Find(key);
  if (city == nullptr) {
    m_game.Log("CityInfo: no city " + std::string(key));
    return {};
  }
  // Numeric fields are handled apart from the text list and widened to double, the type in which a
  // Value carries numbers.
  if (label == "num") return static_cast<double>(city->num);
  if (label == "reflectResolution") return static_cast<double>(city->reflectResolution);
  // The pairs point at the city's own strings, so building the list copies none of them. A new
  // text field in City must be added here to be found by name.
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"key", &city->key},
      {"title", &city->title},
      {"bg", &city->bg},
      {"track", &city->track},
      {"pic", &city->pic},
      {"levelfile", &city->levelfile},
      {"reflect_tex", &city->reflect_tex},
      {"filter_tex", &city->filter_tex},
  };
  for (const auto& [name, text] : texts) {
    if (name == label) return *text;
  }
  m_game.Log("CityInfo: no field " + std::string(label) + " for " + std::string(key));
  return {};
}

// Searches without logging and needs no object; the record it points to lasts for the whole run.
const BoardIds* LeaderboardData::Find(std::string_view city) {
  for (const BoardIds& board : kBoards) {
    if (board.city == city) return &board;
  }
  return nullptr;
}

std::span<const BoardIds> LeaderboardData::Boards() { return kBoards; }

std::optional<std::string> LeaderboardData::GetId(std::string_view city) const {
  const BoardIds* board = Find(city);
  if (board == nullptr) {
    m_game.Log("leaderboard_data: no board for " + std::string(city));
    return std::nullopt;
  }
  // The two channel names are tested first because their ids have columns of their own; then comes
  // the m_bGameCircle flag, and the remaining channels get the plain id. For "bali" the answer is
  // "gms_lb_bali" on "googleplay", "paris" on "amazon" and "bali" on "ios".
  const Channel& channel = m_game.channel;
  if (channel.m_channel == "googleplay") return std::string(board->id_gms);
  if (channel.m_channel == "android_gp_lite") return std::string(board->id_gmslite);
  if (channel.m_bGameCircle) return std::string(board->id_gc);
  return std::string(board->id);
}

// The number is not taken as a city number: a caller holding 3 has to go through CityKeyByNum to
// reach the "hawaii" board.
std::optional<std::string> LeaderboardData::GetId(double city) const { return GetId(NumberText(city)); }

}  // namespace racecore
