// The screen facade: the first page of each build, the facade's tints, the
// reward dialog and the city boards, and the quit dialog command.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"
#include "scripts/system_event.h"
#include "ui/script/page_ops.h"

namespace racecore::catalogue_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Boots headless sessions for different builds, calls the screen facade, and checks the outcome in
// the session's journal of host calls and in the widgets themselves. The first part runs one boot
// test for each channel and language pair and follows the pages to the title. The later tests take
// a mark after booting and read only what was recorded since, because the boot itself opens pages.
// The board and reward tests also put small recording behaviours on the dialogs, to see what a
// dialog had been given by the time it became active.
struct FirstPageCase {
  const char* channel;
  const char* language;
  // The windows in the order they open, the first page first, until the title.
  std::vector<std::string> windows;
  // True where booting must define the text key event_city_cairo as "Nairobi".
  bool nairobi;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FirstPageCase& c, std::ostream* os) { *os << c.channel << "/" << c.language; }

class FirstPage : public ::testing::TestWithParam<FirstPageCase> {};

TEST_P(FirstPage, OpensTheBuildsFirstPageThenReachesTheTitle) {
  const FirstPageCase& c = GetParam();
  PlatformOptions options;
  options.channel = c.channel;
  options.language = c.language;
  // The session is built by hand instead of through Booted, because the language and the sign-in
  // answer must both be in place before Boot runs.
  const auto session = std::make_unique<Session>(options);
  // Signed in to the store's game service: the title asks for no sign-in.
  session->bridge.SetAnswer(SystemEvent::SE_GOOGLEPLUS_AVAILABLE, true);
  session->Boot();

  // GlobalInit opens exactly one page.
  EXPECT_THAT(PageChangesSince(*session, 0), ElementsAre("open window " + c.windows.front()));
  EXPECT_TRUE(session->IsOpen(c.windows.front()));

  // Long enough for the longest chain, jk_box and then lxlogo, to play out. A longer splash clip
  // may need more time here.
  session->RunSeconds(10);
  EXPECT_THAT(NamesSince(*session, 0, "open window"), ElementsAreArray(c.windows));
  EXPECT_TRUE(session->IsOpen("startgame"));
  // Opening a window closes nothing, so a single open page means that the splash pages closed
  // themselves on the way.
  EXPECT_THAT(session->pages.OpenPages(), SizeIs(1));

  std::vector<HostCall> defined;
  // Other text keys may be defined during the boot, so the calls are narrowed to this one before
  // they are counted.
  for (const HostCall& call : CallsSince(*session, 0, "define text key")) {
    if (call.name == "event_city_cairo") defined.push_back(call);
  }
  if (c.nairobi) {
    ASSERT_THAT(defined, SizeIs(1));
    EXPECT_EQ(defined[0].name, "event_city_cairo");
    EXPECT_EQ(defined[0].param, Value(std::string("Nairobi")));
    EXPECT_EQ(session->pages.TextKeys().at("event_city_cairo"), "Nairobi");
  } else {
    EXPECT_THAT(defined, IsEmpty()) << "only the Kenya build renames Cairo";
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, FirstPage,
                         ::testing::Values(FirstPageCase{"ios", "en", {"lxlogo", "startgame"}, false},
                                           FirstPageCase{"ios", "chs", {"lxlogo", "startgame"}, false},
                                           FirstPageCase{"googleplay", "en", {"startgame"}, false},
                                           FirstPageCase{"android_gp_lite", "en", {"startgame"}, false},
                                           FirstPageCase{"amazon", "en", {"startgame"}, false},
                                           FirstPageCase{
                                               "android_lumorix", "chs", {"jk_box", "lxlogo", "startgame"}, false},
                                           FirstPageCase{"android_lumorix", "en", {"lxlogo", "startgame"}, false},
                                           FirstPageCase{"android_quandor", "en", {"lxlogo", "startgame"}, true}),
                         [](const ::testing::TestParamInfo<FirstPageCase>& info) {
                           // The suffix becomes part of the test name, for example
                           // "android_gp_lite_en". GoogleTest accepts only letters, digits and
                           // underscores there and needs every name to be unique, so a channel
                           // with a hyphen or a repeated pair would break the suite.
                           return std::string(info.param.channel) + "_" + info.param.language;
                         });

// Tints are compared exactly, component by component. The facade's grey takes the first three down
// to 0.3 and leaves the fourth at 1; it is not the 0.4 that a Button's own EnableButton applies.
constexpr std::array<double, 4> kOn{1, 1, 1, 1};
constexpr std::array<double, 4> kOff{0.3, 0.3, 0.3, 1};

// Every widget of a subtree has this tint and input state.
void ExpectSubtree(headless::HeadlessWidget& top, const std::array<double, 4>& tint, bool input) {
  // Tint and input are checked together on each widget visited, and the widget's name in the
  // message tells which one differs.
  top.Walk([&](headless::HeadlessWidget& w) {
    EXPECT_EQ(w.Tint(), tint) << w.WidgetName();
    EXPECT_EQ(w.IsInputEnabled(), input) << w.WidgetName();
  });
}

class Facade : public ::testing::Test {
 protected:
  std::unique_ptr<Session> session = Booted("googleplay");
  // Bound to the session above, so the session must stay declared first: members are initialised
  // in order of declaration.
  Ui& ui = session->game.ui;
};

TEST_F(Facade, EnableButtonGreysTheControlAndItsChildrenOnly) {
  // This build goes straight to startgame, so jk_box is not open here; the facade has to reach the
  // controls of a closed page as well.
  headless::HeadlessPage& page = *session->GetPage("jk_box");
  headless::HeadlessWidget& pane = *page.Root().Find("pane_jk");
  // The child matters: without one, the subtree checks could not show that the grey is passed
  // down.
  ASSERT_THAT(pane.Children(), SizeIs(1));

  ui.EnableButton("jk_box", "pane_jk", false);
  ExpectSubtree(pane, kOff, false);
  EXPECT_EQ(page.Root().Tint(), kOn) << "the page above the control keeps its tint";
  EXPECT_TRUE(page.Root().IsInputEnabled());

  ui.EnableButton("jk_box", "pane_jk", true);
  ExpectSubtree(pane, kOn, true);
}

TEST_F(Facade, ShowButtonKeepsTheGreyWhenHidingAndRestoresFullColourWhenShowing) {
  headless::HeadlessWidget& pane = *session->GetControl("jk_box", "pane_jk");
  ui.EnableButton("jk_box", "pane_jk", false);

  ui.ShowButton("jk_box", "pane_jk", false);
  EXPECT_FALSE(pane.IsShown());
  pane.Walk([&](headless::HeadlessWidget& w) { EXPECT_EQ(w.Tint(), kOff) << w.WidgetName(); });

  // Showing brings back full colour although EnableButton(true) was never called. Callers who want
  // a shown but grey control must grey it again afterwards. The input state is not checked here.
  ui.ShowButton("jk_box", "pane_jk", true);
  EXPECT_TRUE(pane.IsShown());
  pane.Walk([&](headless::HeadlessWidget& w) { EXPECT_EQ(w.Tint(), kOn) << w.WidgetName(); });
}

TEST_F(Facade, EnablePageCoversTheWholePage) {
  headless::HeadlessPage& page = *session->GetPage("startgame");
  ui.EnablePage("startgame", false);
  ExpectSubtree(page.Root(), kOff, false);
  ui.EnablePage("startgame", true);
  ExpectSubtree(page.Root(), kOn, true);

  // A control greyed on its own comes back with its page.
  ui.EnableButton("startgame", "btn_start", false);
  // EnablePage does not remember which controls were greyed one by one; it sets the whole tree to
  // the same state.
  ui.EnablePage("startgame", true);
  ExpectSubtree(page.Root(), kOn, true);
}

TEST_F(Facade, SymbolAndFontColourReachTheControl) {
  ui.SetSymbol("startgame", "btn_start", "icon_start");
  EXPECT_EQ(session->GetControl("startgame", "btn_start")->Key(), "icon_start");
  ui.SetFontColor(ui.GetButton("startgame", "btn_start"), Color::RED);
  EXPECT_EQ(session->GetControl("startgame", "btn_start")->TextColor(), (std::array<double, 3>{1, 0, 0}));

  const std::size_t mark = Mark(*session);
  // A null button is tolerated: the call leaves one log line and returns.
  ui.SetFontColor(nullptr, Color::GREEN);
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
}

TEST_F(Facade, GetPageIsTheSameObjectOpenOrNot) {
  Page* closed = ui.GetPage("quitgame");
  ASSERT_NE(closed, nullptr);
  EXPECT_FALSE(closed->IsOpen());
  // OpenDialog and Close return the page they acted on, and the pointer must be the one GetPage
  // gave while the page was closed. Callers may therefore keep a page pointer across opening and
  // closing.
  EXPECT_EQ(ui.OpenDialog("quitgame"), closed);
  EXPECT_EQ(ui.GetPage("quitgame"), closed);
  EXPECT_EQ(ui.Close("quitgame"), closed);
  EXPECT_FALSE(closed->IsOpen());

  const std::size_t mark = Mark(*session);
  EXPECT_EQ(ui.GetPage("no_such_page"), nullptr);
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
}

TEST(FacadeBoards, WithoutTheOwnRankingPageTheStoreShowsTheBoard) {
  // Each channel is paired with a pointer to the BoardIds member that holds its store's id, so one
  // loop can read a different column of the same board entry.
  const std::vector<std::pair<const char*, std::string_view BoardIds::*>> cases = {
      {"googleplay", &BoardIds::id_gms},
      {"android_gp_lite", &BoardIds::id_gmslite},
      {"amazon", &BoardIds::id_gc},
  };
  for (const auto& [channel, id] : cases) {
    SCOPED_TRACE(channel);
    const auto session = Booted(channel);
    // This flag selects the route: when false, ShowLeaderboard goes to the store; when true, it
    // uses the ranklist page.
    ASSERT_FALSE(session->game.channel.m_bLumorixRank);
    const std::size_t mark = Mark(*session);
    session->game.ui.ShowLeaderboard("bali");
    const std::vector<HostCall> posted = CallsSince(*session, mark, "board score");
    ASSERT_THAT(posted, SizeIs(1));
    // Reads the id through the member pointer; for "amazon" this is the id_gc of the bali entry.
    EXPECT_EQ(posted[0].name, LeaderboardData::Find("bali")->*id);
    // Guards against the city name being passed on untranslated, which the line above would miss
    // if the table held that same name.
    EXPECT_NE(posted[0].name, "bali");
    EXPECT_EQ(posted[0].param, Value(-1.0)) << "-1 asks to show the board, not to post";
    EXPECT_THAT(PageChangesSince(*session, mark), IsEmpty());
  }
}

TEST(FacadeBoards, OwnRankingPageWithoutItsBehaviourWritesOneLineAndOpensNothing) {
  const auto session = Booted("ios");
  ASSERT_TRUE(session->game.channel.m_bLumorixRank);
  // A plain WidgetBehaviour does not implement LeaderboardDialogOps, so the page exists but cannot
  // be told which board to show. The request must then stop before opening, and must not fall back
  // to the store.
  session->GetPage("ranklist")->SetBehaviour(std::make_unique<WidgetBehaviour>());
  const std::size_t mark = Mark(*session);
  session->game.ui.ShowLeaderboard("bali");
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
  EXPECT_THAT(PageChangesSince(*session, mark), IsEmpty());
  EXPECT_THAT(CallsSince(*session, mark, "board score"), IsEmpty());
}

// A board dialog that keeps the id it was given.
class BoardDialog : public WidgetBehaviour, public LeaderboardDialogOps {
 public:
  // Keeps every id, not just the last, so that the test can also tell a single call from a
  // repeated one.
  void SetLeaderboardId(std::string_view id) override { ids.emplace_back(id); }
  int EventActive() override {
    // Copies the id at the moment of activation. Had the page been opened before the id was set,
    // this would stay empty although ids is filled later.
    idWhenOpened = ids.empty() ? "" : ids.back();
    return 1;
  }
  std::vector<std::string> ids;
  std::string idWhenOpened;
};

TEST(FacadeBoards, OwnRankingPageGetsTheBoardBeforeItOpens) {
  const auto session = Booted("ios");
  headless::HeadlessPage& ranklist = session->pages.AddPage("ranklist");
  auto dialog = std::make_unique<BoardDialog>();
  // The reference is taken before ownership moves to the page; it stays valid while the page keeps
  // this behaviour.
  BoardDialog& seen = *dialog;
  ranklist.SetBehaviour(std::move(dialog));

  const std::size_t mark = Mark(*session);
  session->game.ui.ShowLeaderboard("bali");
  EXPECT_THAT(seen.ids, ElementsAre("bali"));
  EXPECT_EQ(seen.idWhenOpened, "bali");
  EXPECT_THAT(PageChangesSince(*session, mark), ElementsAre("open dialog ranklist"));
  EXPECT_THAT(CallsSince(*session, mark, "board score"), IsEmpty());
}

// A reward dialog that keeps what it was given.
class RewardDialog : public WidgetBehaviour, public RewardDialogOps {
 public:
  void SetReward(std::string_view type, double count) override {
    // Copied into an own string, since a string_view need not outlive the call.
    kind = std::string(type);
    amount = count;
  }
  int EventActive() override {
    // Kept apart from kind, because kind alone would look right even if the reward were set after
    // opening.
    kindWhenOpened = kind;
    return 1;
  }
  std::string kind;
  double amount = 0;
  std::string kindWhenOpened;
};

TEST(FacadeReward, WithoutTheDialogsBehaviourNothingOpens) {
  const auto session = Booted("googleplay");
  // The page is added without a behaviour that takes a reward, so ShowReward finds the page but
  // has nobody to give the reward to.
  session->pages.AddPage("dialog_get_crystal");
  const std::size_t mark = Mark(*session);
  session->game.ui.ShowReward("crystal", 20);
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
  EXPECT_THAT(PageChangesSince(*session, mark), IsEmpty());
}

TEST(FacadeReward, TheDialogGetsKindAndAmountThenOpens) {
  const auto session = Booted("googleplay");
  headless::HeadlessPage& page = session->pages.AddPage("dialog_get_crystal");
  auto dialog = std::make_unique<RewardDialog>();
  RewardDialog& seen = *dialog;
  page.SetBehaviour(std::move(dialog));

  const std::size_t mark = Mark(*session);
  // Gold goes through the page named dialog_get_crystal too; the kind is told to the dialog and
  // does not choose the page.
  session->game.ui.ShowReward("gold", 1500);
  EXPECT_EQ(seen.kind, "gold");
  EXPECT_EQ(seen.amount, 1500);
  EXPECT_EQ(seen.kindWhenOpened, "gold") << "the reward is set before the dialog activates";
  EXPECT_THAT(PageChangesSince(*session, mark), ElementsAre("open dialog dialog_get_crystal"));
  EXPECT_TRUE(session->IsOpen("startgame")) << "a dialog opens above the window";
}

TEST(FacadeConsole, OpenExitOpensTheQuitDialogAboveTheWindow) {
  const auto session = Booted("googleplay");
  const std::size_t mark = Mark(*session);
  session->Console("OpenExit");
  // The single entry also shows that the title was neither closed nor opened again.
  EXPECT_THAT(PageChangesSince(*session, mark), ElementsAre("open dialog quitgame"));
  EXPECT_TRUE(session->IsOpen("quitgame"));
  EXPECT_TRUE(session->IsOpen("startgame"));
}

}  // namespace
}  // namespace racecore::catalogue_test
