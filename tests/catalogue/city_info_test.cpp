// The city table, its two orders, and the board id of each city on each
// build's ranking back end.

#include "scripts/city_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"

namespace racecore::catalogue_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

// Compares the city table and the leaderboard ids of freshly booted games with values written out
// in the tests. Cities are found by a text key, and their numbers run from 1 to 9 in the order of
// CityNameByNum. The channel given at boot decides which of a city's board ids GetId answers, so
// the board tests boot one session per channel. A lookup that finds nothing gives an empty value
// and writes a single log line, which is counted from a mark taken just before the call.
TEST(CityTable, EachCitysNumberIsItsPlaceInTheNumberOrder) {
  const auto session = Booted("googleplay");
  const CityTable& cities = session->game.CityInfo;
  ASSERT_THAT(cities.Cities(), SizeIs(9));
  for (const City& city : cities.Cities()) {
    SCOPED_TRACE(city.key);
    // These two checks stop the test on failure, because num - 1 is used as an array index right
    // after.
    ASSERT_GE(city.num, 1);
    ASSERT_LE(city.num, 9);
    EXPECT_EQ(CityNameByNum[static_cast<std::size_t>(city.num - 1)], city.key);
    EXPECT_EQ(CityKeyByNum(city.num), city.key);
    // Numbers leave GetCityData as doubles, so the int is widened before the comparison.
    EXPECT_EQ(cities.GetCityData(city.key, "num"), Value(static_cast<double>(city.num)));
  }
  EXPECT_EQ(CityKeyByNum(8), "cairo");
  EXPECT_EQ(cities.GetCityData("cairo", "num"), Value(8.0));
  // 0 and 10 are the nearest numbers outside the range 1 to 9.
  EXPECT_EQ(CityKeyByNum(0), std::nullopt);
  EXPECT_EQ(CityKeyByNum(10), std::nullopt);

  // The room list shows the same nine cities in its own order.
  const std::set<std::string_view> listed(OnlineGameCity.begin(), OnlineGameCity.end());
  const std::set<std::string_view> numbered(CityNameByNum.begin(), CityNameByNum.end());
  // A set drops duplicates, so nine entries mean that no city is listed twice; the comparison of
  // the two sets then ignores their order.
  EXPECT_THAT(listed, SizeIs(9));
  EXPECT_EQ(listed, numbered);
}

TEST(CityTable, GetCityDataReadsEachField) {
  const auto session = Booted("googleplay");
  const CityTable& cities = session->game.CityInfo;
  struct Case {
    const char* city;
    const char* label;
    Value expected;
  };
  const std::vector<Case> cases = {
      {"cairo", "title", std::string("event_city_cairo")},
      {"cairo", "bg", std::string("pic_kailuo")},
      {"cairo", "track", std::string("city_aiji")},
      {"cairo", "pic", std::string("mup_edget")},
      {"cairo", "levelfile", std::string("scene/levels/egypt/egypt.lv")},
      {"cairo", "reflect_tex", std::string("scene/textures/kailuo_fanshe.jpg")},
      {"cairo", "reflectResolution", 128.0},
      {"cairo", "filter_tex", std::string("scene/textures/filter/egypt.tga")},
      // The key "bali" carries the keys of Paris.
      {"bali", "title", std::string("event_city_paris")},
      {"bali", "track", std::string("city_paris")},
      {"bali", "pic", std::string("mup_paris")},
      {"bali", "levelfile", std::string("scene/levels/bali/bali.lv")},
      // Arizona borrows Cairo's textures.
      {"arizona", "reflect_tex", std::string("scene/textures/kailuo_fanshe.jpg")},
      {"arizona", "filter_tex", std::string("scene/textures/filter/egypt.tga")},
      {"tokyo", "levelfile", std::string("scene/levels/japan/japan.lv")},
      {"london", "num", 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cities.GetCityData(c.city, c.label), c.expected) << c.city << " " << c.label;
  }
  // Read straight from the row the field is a plain number, while the same field asked for by
  // label above comes back wrapped in a Value.
  for (const City& city : cities.Cities()) EXPECT_EQ(city.reflectResolution, 128) << city.key;
}

TEST(CityTable, UnknownCityOrFieldAnswersNothingWithOneLine) {
  const auto session = Booted("googleplay");
  // "paris" appears in the title of the city keyed "bali" but is no key itself, and "Cairo" shows
  // that keys are matched by case. The last two pairs have a good city and a bad field.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"paris", "title"}, {"", "title"}, {"Cairo", "num"}, {"cairo", "colour"}, {"cairo", ""}};
  for (const auto& [city, label] : cases) {
    // The mark is renewed for each pair, so a line written for one can't be counted for the next.
    const std::size_t mark = Mark(*session);
    EXPECT_EQ(session->game.CityInfo.GetCityData(city, label), Value()) << city << " " << label;
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1)) << city << " " << label;
  }
}

TEST(CityTable, YybRetitlesLondonEverywhere) {
  const auto session = Booted("googleplay");
  // The command runs on a game that has already booted, so the change has to reach the live table.
  session->Console("yyb");
  EXPECT_EQ(session->game.CityInfo.GetCityData("london", "title"), Value(std::string("event_city_london_tx")));
  // Both ways of reading a city must agree: by label through GetCityData and by the row that Find
  // returns.
  EXPECT_EQ(session->game.CityInfo.Find("london")->title, "event_city_london_tx");
  EXPECT_EQ(session->game.CityInfo.GetCityData("tokyo", "title"), Value(std::string("event_city_tokyo")));
  // A second game in the same process keeps the shipped title.
  const auto other = Booted("googleplay");
  // The first session is still alive and retitled here, so a table shared between games would show
  // the changed title.
  EXPECT_EQ(other->game.CityInfo.GetCityData("london", "title"), Value(std::string("event_city_london")));
}

// Which of a city's board ids a channel uses.
struct BoardCase {
  const char* channel;
  // A pointer to member picks the column, so one loop can check each channel against its own id
  // with board->*c.id.
  std::string_view BoardIds::*id;
  const char* idName;
};

TEST(Leaderboards, EachChannelUsesItsOwnBoards) {
  const BoardCase cases[] = {
      {"ios", &BoardIds::id, "id"},
      {"wp8", &BoardIds::id, "id"},
      {"android_lumorix", &BoardIds::id, "id"},
      {"googleplay", &BoardIds::id_gms, "id_gms"},
      {"android_gp_lite", &BoardIds::id_gmslite, "id_gmslite"},
      {"amazon", &BoardIds::id_gc, "id_gc"},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " uses " + c.idName);
    // The channel is fixed when a session boots, so each case needs a new one.
    const auto session = Booted(c.channel);
    for (const std::string_view city : CityNameByNum) {
      const BoardIds* board = LeaderboardData::Find(city);
      ASSERT_NE(board, nullptr) << city;
      EXPECT_EQ(session->game.leaderboard_data.GetId(city), std::string(board->*c.id)) << city;
    }
  }
  const auto ios = Booted("ios");
  const auto googleplay = Booted("googleplay");
  // On ios the board id is the city key itself. The next check shows that googleplay differs, so
  // the two columns can't be swapped unnoticed.
  EXPECT_EQ(ios->game.leaderboard_data.GetId("london"), "london");
  EXPECT_NE(googleplay->game.leaderboard_data.GetId("london"), "london");
}

TEST(Leaderboards, BoardIdsAreDistinctPerService) {
  // One set per service: two cities sharing a board would collapse into one entry and leave fewer
  // than nine.
  std::set<std::string_view> own, gms, gmslite, gc;
  for (const std::string_view city : CityNameByNum) {
    const BoardIds* board = LeaderboardData::Find(city);
    ASSERT_NE(board, nullptr) << city;
    // The game's own server names a board by its city key.
    EXPECT_EQ(board->id, city);
    EXPECT_NE(board->id_gms, board->id_gmslite) << city << ": the lite boards are separate";
    for (const char ch : board->id_gc) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << city << ": " << board->id_gc;
    own.insert(board->id);
    gms.insert(board->id_gms);
    gmslite.insert(board->id_gmslite);
    gc.insert(board->id_gc);
  }
  EXPECT_THAT(own, SizeIs(9));
  EXPECT_THAT(gms, SizeIs(9));
  EXPECT_THAT(gmslite, SizeIs(9));
  EXPECT_THAT(gc, SizeIs(9));
}

TEST(Leaderboards, UnknownCityAnswersNothingWithOneLine) {
  // These three channels read three different id columns, so a miss is tried on each of them.
  for (const char* channel : {"ios", "googleplay", "amazon"}) {
    const auto session = Booted(channel);
    const std::size_t mark = Mark(*session);
    EXPECT_EQ(session->game.leaderboard_data.GetId("paris"), std::nullopt) << channel;
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1)) << channel;
  }
}

TEST(Leaderboards, ANumberIsReadAsItsText) {
  // No city key is a number: a city number is not a board.
  const auto session = Booted("ios");
  const std::size_t mark = Mark(*session);
  // 8 is Cairo's number in the city table, yet GetId must not translate it: it looks for a city
  // with the key "8" and finds none.
  EXPECT_EQ(session->game.leaderboard_data.GetId(8.0), std::nullopt);
  const std::vector<std::string> lines = LogSince(*session, mark);
  // Stops the test if the line is missing, since lines[0] is read next.
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_THAT(lines[0], HasSubstr("8"));
  EXPECT_THAT(lines[0], Not(HasSubstr("8.0"))) << "whole numbers print without a decimal point";
}

}  // namespace
}  // namespace racecore::catalogue_test
