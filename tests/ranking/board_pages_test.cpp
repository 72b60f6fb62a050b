// The city board dialog and its chooser on a booted game with the headless
// ranking server: which requests an opening makes, what the rows and the own
// line show, and answers that come late or for another board.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless/ranking.h"
#include "menus/menus_support.h"
#include "ranking/ranking_support.h"
#include "scripts/game.h"
#include "ui/script/city_boards.h"

namespace racecore::ranking_test {
namespace {

using headless::HeadlessWidget;
using headless::ServerRow;
using menus_test::KeyOf;
using menus_test::TextOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One step of game time, in seconds, at 60 frames a second.
constexpr double kFrame = 1.0 / 60;

// Builds a board in rank order with times in milliseconds: by default row 1 has 61100, row 2 has
// 61200 and so on. The player argument is the place of the player's own row, and 0 leaves the
// player off the board.
std::vector<ServerRow> Rows(int count, int player, double first = 61000) {
  std::vector<ServerRow> rows;
  for (int i = 1; i <= count; ++i) {
    rows.push_back({i == player ? std::string(HeadlessRanking::kPlayerName) : "racer_" + std::to_string(i),
                    first + 100.0 * i, i == player});
  }
  return rows;
}

// Starts each test in the lobby with the game's own boards switched on; with m_bLumorixRank off,
// the chooser goes to the store service and this dialog stays closed. Tests give the server a
// board, open the dialog, run frames so that answers arrive, and then read the widgets and the
// host journal.
class BoardDialog : public ::testing::Test {
 protected:
  BoardDialog() : s(menus_test::AtLobby()) { s->game.channel.m_bLumorixRank = true; }

  HeadlessRanking& server() { return s->bridge.RankingStandIn(); }
  // The dialog's script object, for its wait count and for calling its answer handlers directly.
  // The cast is not checked, so the page's behaviour must be a RankList.
  RankList& Dialog() { return *dynamic_cast<RankList*>(s->GetPage("ranklist")->GetBehaviour()); }
  // The journal's present length; passing it to Since later leaves out the calls made before this
  // point.
  std::size_t Mark() const { return s->journal.Calls().size(); }
  // Seconds, unlike the milliseconds of the server rows. Having a best lap is what makes the
  // dialog ask for the own rank as well.
  void SetBestLap(std::string_view city, double seconds) { s->game.record_level.GetCityRecord(city)->time = seconds; }
  // Opens London's board and lets the answers arrive.
  std::size_t Open(std::string_view city = "london") {
    // Taken before the dialog opens, because the requests go out during the opening and the caller
    // wants to count them.
    const std::size_t mark = Mark();
    s->game.ui.ShowLeaderboard(city);
    s->RunFrames(3, kFrame);
    return mark;
  }
  // Keeps only the two ranking request kinds, in the order they were made, so that other host
  // calls do not disturb the comparison.
  std::vector<std::string> Requests(std::size_t mark) {
    std::vector<std::string> lines;
    for (const HostCall& call : Since(*s, mark)) {
      if (call.kind == "top ranks request" || call.kind == "own rank request") lines.push_back(call.kind);
    }
    return lines;
  }
  // Gives the row widgets in display order, or an empty vector when the page has no rank_list. A
  // child of another widget class would appear as a null pointer.
  std::vector<HeadlessWidget*> ShownRows() {
    std::vector<HeadlessWidget*> rows;
    Widget* list = s->GetPage("ranklist")->FindChild("rank_list");
    for (int i = 0; list != nullptr && i < list->ChildCount(); ++i) {
      rows.push_back(dynamic_cast<HeadlessWidget*>(list->ChildAt(i)));
    }
    return rows;
  }

  std::unique_ptr<Session> s;
};

TEST_F(BoardDialog, APlayerInTheTopFiftyAsksForBothAtEveryOpening) {
  server().SetBoard("london", Rows(60, 12));
  SetBestLap("london", 75);
  // The second pass opens the board with rows and rank already cached; place 12 is within the top
  // fifty, so both are asked for again.
  for (int opening = 0; opening < 2; ++opening) {
    const std::size_t mark = Open();
    EXPECT_THAT(Requests(mark), ElementsAre("top ranks request", "own rank request")) << opening;
    EXPECT_EQ(TextOf(*s, "ranklist", "st_rank_player"), "12");
    EXPECT_FALSE(s->IsOpen("loading"));
    s->game.ui.Close("ranklist");
  }
}

TEST_F(BoardDialog, APlayerFarDownWithAListHeldAsksForNothing) {
  // Place 300 is below the fifty rows the dialog lists. The first opening fills the cache, and the
  // second must be served from it alone.
  server().SetBoard("london", Rows(400, 300));
  SetBestLap("london", 75);
  Open();
  EXPECT_EQ(TextOf(*s, "ranklist", "st_rank_player"), "300");
  s->game.ui.Close("ranklist");
  const std::size_t mark = Mark();
  s->game.ui.ShowLeaderboard("london");
  EXPECT_FALSE(s->IsOpen("loading"));
  // Checked before a frame has run, so these rows and the rank below can only come from the cache.
  EXPECT_EQ(ShownRows().size(), 50u);
  EXPECT_EQ(TextOf(*s, "ranklist", "st_rank_player"), "300");
  s->RunFrames(3, kFrame);
  EXPECT_THAT(Requests(mark), IsEmpty());
  // With nothing asked there is nothing to wait for, which is also why the loading page stayed
  // closed.
  EXPECT_EQ(Dialog().m_RequestCount, 0);
}

TEST_F(BoardDialog, WithoutABestLapTheOwnLineShowsDashesAndOnlyTheTopListIsAsked) {
  // The player has neither a row on the server nor a best lap in the records, so a request for the
  // own rank would have no purpose.
  server().SetBoard("london", Rows(60, 0));
  const std::size_t mark = Open();
  EXPECT_THAT(Requests(mark), ElementsAre("top ranks request"));
  EXPECT_EQ(TextOf(*s, "ranklist", "st_rank_player"), "----");
  EXPECT_EQ(TextOf(*s, "ranklist", "st_time_player"), "0:00:00");
  // The heading is compared by its text key, which comes from the city table, and not by the
  // translated words.
  EXPECT_EQ(KeyOf(*s, "ranklist", "st_city_rank"), s->game.CityInfo.Find("london")->title);
}

TEST_F(BoardDialog, RowsShowPlaceNameAsPlainTextTimeAndCupsOnThePodium) {
  std::vector<ServerRow> rows = Rows(5, 0, 70000);
  // A player name that looks like a resource path must be drawn letter by letter and not looked up
  // as a text key or an asset. The time is 65432 ms, that is 1 minute, 5 seconds and 43
  // hundredths, hence 1:05:43 below; it stays first because the other rows start at 70200.
  rows[0] = {"scene/effects/boom.zdx", 65432, false};
  server().SetBoard("london", rows);
  Open();
  const std::vector<HeadlessWidget*> shown = ShownRows();
  ASSERT_EQ(shown.size(), 5u);
  HeadlessWidget* first = shown[0];
  EXPECT_EQ(first->Find("rankItem_time")->PlainText(), "1:05:43");
  EXPECT_EQ(first->Find("rankItem_num")->PlainText(), "1");
  HeadlessWidget* name = first->Find("rankItem_name");
  EXPECT_EQ(name->Utf8Text(), "scene/effects/boom.zdx");
  EXPECT_EQ(name->NewKey(), "");
  EXPECT_EQ(name->Key(), "");
  // The mask tests this one bit, so the widget may carry other style flags too.
  EXPECT_EQ(name->TextStyleFlags() & 65536u, 65536u);
  std::vector<std::string> cups;
  for (HeadlessWidget* row : shown) {
    HeadlessWidget* cup = row->Find("rankItem_cup");
    // A hidden cup becomes "-", so one list checks both which cup a place has and that places 4
    // and 5 show none.
    cups.push_back(cup->IsShown() ? cup->Key() : "-");
  }
  EXPECT_THAT(cups, ElementsAre("rank_lv1", "rank_lv2", "rank_lv3", "-", "-"));
}

TEST_F(BoardDialog, WithoutAnAnswerTheCacheShowsAfterTenSeconds) {
  server().SetAnswers(headless::RankingAnswers::kSilent);
  // The best lap makes the dialog send both requests, which gives the wait count of 2 below.
  SetBestLap("london", 75);
  s->game.ui.ShowLeaderboard("london");
  EXPECT_TRUE(s->IsOpen("loading"));
  EXPECT_EQ(Dialog().m_RequestCount, 2);
  // The two runs straddle the limit: at 9.9 seconds the dialog still waits, and at 10.1 it has
  // given up.
  s->RunSeconds(9.9, kFrame);
  EXPECT_TRUE(s->IsOpen("loading"));
  s->RunSeconds(0.2, kFrame);
  EXPECT_FALSE(s->IsOpen("loading"));
  // Giving up also clears the wait count, although neither answer came.
  EXPECT_EQ(Dialog().m_RequestCount, 0);
  EXPECT_TRUE(s->GetPage("ranklist")->FindChild("rank_list")->IsShown());
}

TEST_F(BoardDialog, AnswersNeverCountBelowNoneAndAnotherBoardsChangeNothing) {
  server().SetBoard("london", Rows(10, 4));
  server().SetBoard("tokyo", Rows(30, 2));
  SetBestLap("london", 75);
  SetBestLap("tokyo", 75);
  // Tokyo is opened first so that both boards are cached while London is the one on screen. The
  // boards differ in rank (2 and 4) and in length (30 and 10 rows), so anything leaking from Tokyo
  // would show.
  Open("tokyo");
  s->game.ui.Close("ranklist");
  Open("london");
  ASSERT_EQ(Dialog().m_RequestCount, 0);
  const std::string rank = TextOf(*s, "ranklist", "st_rank_player");
  const std::size_t rows = ShownRows().size();
  // Late answers about Tokyo, and answers nobody waits for.
  Dialog().OnRefreshLeaderboard("tokyo");
  Dialog().OnRefreshSelfRank("tokyo");
  Dialog().OnRefreshSelfRank("london");
  // London's own answers are already counted, so these extra ones would take the count to -1 or
  // lower if it were not held at 0.
  Dialog().OnLeaderboardFailed();
  EXPECT_EQ(Dialog().m_RequestCount, 0);
  EXPECT_EQ(TextOf(*s, "ranklist", "st_rank_player"), rank);
  EXPECT_EQ(ShownRows().size(), rows);
  EXPECT_EQ(rank, "4");
  EXPECT_EQ(rows, 10u);
  // A fresh opening waits for both again, from none.
  server().SetAnswers(headless::RankingAnswers::kSilent);
  s->game.ui.Close("ranklist");
  s->game.ui.ShowLeaderboard("london");
  EXPECT_EQ(Dialog().m_RequestCount, 2);
}

TEST_F(BoardDialog, ARenameShowsTheNewNameAndLeavesTheMessageToOthers) {
  Open();
  // The escaped bytes are one three-byte UTF-8 character, which shows that names outside ASCII
  // reach the label whole.
  s->bridge.Answers().SetNewName("Renamed \xE2\x98\x85");
  Widget* rename = s->GetPage("ranklist")->FindChild("btn_modify_rank");
  // The assert ends the test here when the button is missing, before the pointer is used.
  ASSERT_NE(rename, nullptr);
  const std::size_t mark = Mark();
  rename->PostMessage("BN_CLICK", 0, 0);
  EXPECT_THAT(menus_test::RequestsSince(*s, mark), ElementsAre(26));
  s->RunFrames(2, kFrame);
  auto* name = menus_test::Control(*s, "ranklist", "st_name_player");
  EXPECT_EQ(name->Utf8Text(), "Renamed \xE2\x98\x85");
  menus_test::Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("ranklist"));
}

// --- The chooser ---

class Chooser : public BoardDialog {
 protected:
  // Opens the chooser and clicks one of its buttons. A failed assert leaves only this helper, not
  // the calling test, so the caller's checks still run after it.
  void Choose(std::string_view button) {
    s->game.ui.OpenDialog("sns_rank");
    Widget* control = s->GetPage("sns_rank")->FindChild(button);
    ASSERT_NE(control, nullptr) << button;
    control->PostMessage("BN_CLICK", 0, 0);
  }
};

TEST_F(Chooser, EachCityButtonOpensItsBoard) {
  // Button names and board ids need not match: the Paris button leads to "bali" and the Macau
  // button to "aomen". The id on the right is the one the cache and the server use.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"btn_paris_ld", "bali"}, {"btn_macau_ld", "aomen"}, {"btn_london_ld", "london"}, {"btn_cairo_ld", "cairo"}};
  for (const auto& [button, board] : cases) {
    const std::size_t mark = Mark();
    Choose(button);
    EXPECT_FALSE(s->IsOpen("sns_rank"));
    EXPECT_TRUE(s->IsOpen("ranklist"));
    EXPECT_EQ(Dialog().m_leaderboard_id, board);
    // The matcher wants exactly one sound, so a second click sound from the opening board would
    // fail here.
    EXPECT_THAT(menus_test::NamesSince(*s, mark, "sound"), ElementsAre("audio/menu_click24.ogg"));
    // Closed again so that the next round's IsOpen check cannot be met by this round's page.
    s->game.ui.Close("ranklist");
  }
}

TEST_F(Chooser, WithoutTheOwnBoardsTheStoreServiceShowsTheCity) {
  s->game.channel.m_bLumorixRank = false;
  const std::size_t mark = Mark();
  Choose("btn_paris_ld");
  EXPECT_FALSE(s->IsOpen("ranklist"));
  const auto posted = menus_test::CallsSince(*s, mark, "board score");
  ASSERT_EQ(posted.size(), 1u);
  // No lap is posted here: a score of -1 is the request to show the store's board.
  EXPECT_EQ(posted[0].param, Value{-1.0});
}

TEST_F(Chooser, KenyaAndTencentBuildsOfferEightCitiesAndTheirLondonTitle) {
  // Both switches are set together and before the dialog opens, so the checks below hold for the
  // combination.
  s->game.channel.m_bKenya = true;
  s->Console("yyb", std::string());
  s->game.ui.OpenDialog("sns_rank");
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(menus_test::Shown(*s, "sns_rank", "week" + std::to_string(i))) << i;
  // This ninth city has no place among the eight shown as week1 to week8.
  EXPECT_FALSE(menus_test::Shown(*s, "sns_rank", "btn_arizona_ld"));
  EXPECT_EQ(KeyOf(*s, "sns_rank", "event_city_london_2"), "event_city_london_tx");
  EXPECT_EQ(KeyOf(*s, "sns_rank", "gptext2_5_1_2_1_2_1_2"), "event_city_london_tx");
  menus_test::Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("sns_rank"));
}

TEST_F(Chooser, OtherBuildsShowTheUsualLondonTitleAndAllNineCities) {
  s->game.ui.OpenDialog("sns_rank");
  // Without the switches these two widgets are the other way round from the test above: the
  // Arizona button is shown and week1 is hidden.
  EXPECT_TRUE(menus_test::Shown(*s, "sns_rank", "btn_arizona_ld"));
  EXPECT_FALSE(menus_test::Shown(*s, "sns_rank", "week1"));
  EXPECT_EQ(KeyOf(*s, "sns_rank", "event_city_london_2"), "event_city_london");
}

}  // namespace
}  // namespace racecore::ranking_test
