// Every switch of the native answers against the pages that ask: a video
// request is answered once (finished, cancelled, failed, silent, late,
// twice), an install reward is paid at most once and only as crystals or gold
// of a finite amount of 0 or more, and broken counts are kept in range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "shop/ads_support.h"

namespace racecore::shop_test {
namespace {

using headless::NativeAnswerSwitches;
using headless::VideoAnswer;

// One row holds how the video service behaves, how long the test waits and what the wallet must
// gain. The fields are filled by position, so a new one has to go at the end or every row below
// needs editing.
struct VideoCase {
  // Becomes the end of the test's name through the lambda at the instantiation, so it may hold
  // only letters, digits and underscores and must be unique in the list.
  const char* label;
  std::string channel;
  VideoAnswer answer;
  NativeAnswerSwitches switches;
  int frames;  // frames run after the request
  // The gain over the cash held before the click, not the total.
  double cash;
  int payments;  // openings of the reward dialog (ios) or cash payments
};

class VideoAnswers : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoAnswers, OneVideoRequestIsPaidAtMostOnce) {
  const VideoCase& c = GetParam();
  auto s = WithGames({}, c.channel);
  // The ios video pays gold when the draw is below 0.9.
  s->engine.ScriptDraws({0.5, 0.5, 0.5});
  // Availability, the answer and the switches are all set before the dialog opens, because
  // btn_watch takes input only while a video is available.
  s->bridge.Answers().SetVideoAvailable(true);
  s->bridge.Answers().SetVideoAnswer(c.answer);
  s->bridge.Answers().VideoSwitches() = c.switches;
  s->game.ui.OpenDialog("ad_sns");
  // Read before the click, so each row can state its cash as a difference and need not know the
  // starting wallet.
  const double cash = s->game.currency.m_cash;
  const std::size_t mark = Mark(*s);
  s->Click("ad_sns", "btn_watch");
  // The Late row puts 40 in the second switch and runs exactly 40 frames, so its payment must have
  // landed by the last of them. With fewer frames the wallet would still be unchanged.
  s->RunFrames(c.frames);
  EXPECT_EQ(s->game.currency.m_cash, cash + c.cash);
  std::vector<std::string> opened = menus_test::NamesSince(*s, mark, "open dialog");
  // The payment count is compared for ios rows only. A wp8 row is paid straight into the wallet
  // and must open no pop_get at all.
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "pop_get"), c.channel == "ios" ? c.payments : 0);
  // A request stays armed until it is answered. A failed, cancelled or malformed answer disarms it
  // just as a paid one does, so only the silent row leaves one behind.
  EXPECT_EQ(s->game.currency.ArmedVideoAnswers(), c.switches.silent ? 1 : 0);
  // A second answer to the one request is refused with its line.
  if (c.switches.twice) {
    // The log is read from the mark, so the refusal counted here belongs to this click. Exactly
    // one line is expected, since the first answer is accepted without it.
    const std::vector<std::string> lines = catalogue_test::LogSince(*s, mark);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Video: no video was asked for, nothing paid"), 1);
  }
}

// An empty pair of braces keeps the default switches, with which the answer arrives in the first
// frame: Finished runs 1 frame and already expects 500. The ios rows expect 1000, which depends on
// the scripted draws of 0.5 being below 0.9.
INSTANTIATE_TEST_SUITE_P(
    Shop, VideoAnswers,
    ::testing::Values(VideoCase{"Finished", "wp8", VideoAnswer::Watched, {}, 1, 500, 1},
                      VideoCase{"Cancelled", "wp8", VideoAnswer::Other, {}, 3, 0, 0},
                      VideoCase{"Failed", "wp8", VideoAnswer::Failed, {}, 3, 0, 0},
                      VideoCase{"Silent", "wp8", VideoAnswer::Watched, {true, 1, false, false, false}, 30, 0, 0},
                      VideoCase{"Late", "wp8", VideoAnswer::Watched, {false, 40, false, false, false}, 40, 500, 1},
                      VideoCase{"Twice", "wp8", VideoAnswer::Watched, {false, 1, false, true, false}, 4, 500, 1},
                      VideoCase{"Malformed", "wp8", VideoAnswer::Watched, {false, 1, true, false, false}, 3, 0, 0},
                      VideoCase{"IosFinished", "ios", VideoAnswer::Watched, {}, 1, 1000, 1},
                      VideoCase{"IosTwice", "ios", VideoAnswer::Watched, {false, 1, false, true, false}, 4, 1000, 1},
                      VideoCase{"IosFailed", "ios", VideoAnswer::Failed, {}, 3, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Calls RequestVideo directly, with no dialog open, so the trace is shown to come from the answer
// and not from a page. The whole list is compared, so a second trace line would fail too.
TEST(VideoAnswers, TheAnswerIsTracedAsItArrives) {
  auto s = WithGames({});
  s->bridge.Answers().SetVideoAnswer(VideoAnswer::Other);
  s->game.currency.RequestVideo();
  s->RunFrames(1);
  EXPECT_EQ(s->journal.NamesOf("answer"), std::vector<std::string>{"Video cancel"});
}

// NaN makes every ordering comparison false, so a test such as "amount < 0" does not stop it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity passes a check for 0 or more, so only a check for a finite amount refuses it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The promised reward, the number of clicks on its row and the total gain expected after all of
// them.
struct InstallCase {
  const char* label;
  std::string kind;
  double amount;
  bool marksFail;  // the service goes on saying "not taken"
  int clicks;
  double crystals;
  double cash;
  // True when exactly one "promo mark" entry is expected. False also demands a log line that says
  // nothing was paid.
  bool marked;
};

class InstallAnswers : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallAnswers, OnePaymentOrNoneAndNoCommandRuns) {
  const InstallCase& c = GetParam();
  auto s = WithGames({PromotedGame{c.kind, c.amount, true, false}});
  // With failing marks the service keeps offering the same install, so the game itself must
  // remember that it has paid.
  s->bridge.CrossPromoStandIn().Switches().failing = c.marksFail;
  // Kept to show that the kind is treated as data: the KindAddVip row would raise this level if
  // its text were run as a command.
  const int vip = s->game.currency.m_vip_lv;
  const double crystals = s->game.currency.m_crystal;
  const double cash = s->game.currency.m_cash;
  s->game.ui.OpenDialog("pop_main");
  const std::size_t mark = Mark(*s);
  for (int i = 0; i < c.clicks; ++i) {
    // A row posts its game index; the template's name is every row's.
    headless::HeadlessWidget* row = TemplateOf(*s);
    // Stops the test here, because the next line uses the pointer.
    ASSERT_NE(row, nullptr);
    row->PostMessage("BN_CLICK", 0, 0);
    // Closes the reward dialog so that the next click starts from the same pages as the first.
    s->game.ui.Close("pop_get");
  }
  EXPECT_EQ(s->game.currency.m_crystal, crystals + c.crystals);
  EXPECT_EQ(s->game.currency.m_cash, cash + c.cash);
  EXPECT_EQ(s->game.currency.m_vip_lv, vip) << "the kind never names a command";
  const std::vector<std::string> marks = menus_test::NamesSince(*s, mark, "promo mark");
  // GoldTwice clicks three times against a service that never records the mark, yet one mark and
  // one payment of 50 are all that may appear.
  EXPECT_EQ(marks.size(), c.marked ? 1u : 0u);
  const std::vector<std::string> lines = catalogue_test::LogSince(*s, mark);
  if (!c.marked) {
    // Has to be an ASSERT, since lines[0] is read next. The refusal must be the first line logged
    // after the page has opened.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("nothing paid"), std::string::npos) << lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Shop, InstallAnswers,
                         ::testing::Values(InstallCase{"Crystal", "crystal", 10, false, 1, 10, 0, true},
                                           InstallCase{"AnsweredTwice", "crystal", 10, true, 2, 10, 0, true},
                                           InstallCase{"GoldTwice", "gold", 50, true, 3, 0, 50, true},
                                           InstallCase{"KindAddVip", "AddVip", 3, false, 1, 0, 0, false},
                                           InstallCase{"NegativeAmount", "gold", -5, false, 1, 0, 0, false},
                                           InstallCase{"NaN", "gold", kNaN, false, 1, 0, 0, false},
                                           InstallCase{"Infinite", "crystal", kInf, false, 1, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct CountCase {
  const char* label;
  int count;
  std::size_t rows;
};

class BrokenCounts : public ::testing::TestWithParam<CountCase> {};

// Three games exist, but the service claims another number. The page has to follow the claim only
// within 0..100: -1 lists no rows, and 1000000 lists 100.
TEST_P(BrokenCounts, ACountOutsideTheRangeIsKeptToItWithOneLine) {
  const CountCase& c = GetParam();
  auto s = WithGames(std::vector<PromotedGame>(3));
  s->bridge.CrossPromoStandIn().SetCountAnswer(c.count);
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("pop_main");
  EXPECT_EQ(ListedRows(*s).size(), c.rows);
  const std::vector<std::string> lines = catalogue_test::LogSince(*s, mark);
  // Counted before pop_pic opens, so whatever that page logs is left out of the expected single
  // line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("is kept to 0..100") != std::string::npos; }),
            1);
  // The picture offer needs at least one listed game, so with a count kept to 0 it must stay
  // closed.
  s->game.ui.OpenDialog("pop_pic");
  EXPECT_EQ(s->IsOpen("pop_pic"), c.rows > 0);
  // A row of a game the list does not hold pays nothing.
  ASSERT_NE(TemplateOf(*s), nullptr);
  // With 100 rows the valid indices are 0 to 99, so 100 is the first one past the end. With no
  // rows every index is outside.
  TemplateOf(*s)->PostMessage("BN_CLICK", 100, 0);
  // A fractional index names no row and must not be cut down to row 0.
  TemplateOf(*s)->PostMessage("BN_CLICK", 0.5, 0);
  EXPECT_FALSE(s->IsOpen("pop_get"));
}

INSTANTIATE_TEST_SUITE_P(Shop, BrokenCounts,
                         ::testing::Values(CountCase{"MinusOne", -1, 0}, CountCase{"Million", 1000000, 100}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::shop_test
