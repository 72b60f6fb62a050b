// The splash pages: each plays the clip its layout names and hands over to
// the next page when the clip ends, until the title page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"

namespace racecore::catalogue_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The clips played on the splash pages (controls of other pages show their
// first look when they are set up).
std::vector<std::string> SplashClips(const Session& session) {
  std::vector<std::string> clips;
  for (const std::string& clip : NamesSince(session, 0, "play clip")) {
    if (clip.starts_with("lxlogo.") || clip.starts_with("jk_box.")) clips.push_back(clip);
  }
  return clips;
}

TEST(Splash, LogoPlaysItsClipThenOpensTheTitle) {
  const auto session = Booted("ios");
  EXPECT_THAT(SplashClips(*session), ElementsAre("lxlogo.lxlogo ani_logo"));

  session->RunSeconds(2.5);
  EXPECT_THAT(PageChangesSince(*session, 0), ElementsAre("open window lxlogo"));

  session->RunSeconds(0.5);
  session->RunFrames(1);
  EXPECT_THAT(PageChangesSince(*session, 0),
              ElementsAre("open window lxlogo", "close lxlogo", "open window startgame"));
  const std::vector<HostCall> closes = CallsSince(*session, 0, "close");
  ASSERT_THAT(closes, SizeIs(1));
  EXPECT_NEAR(closes[0].time, 3.0, 1.5 / 60) << "the hand-over comes when the 3 s clip ends";
  EXPECT_FALSE(session->IsOpen("lxlogo"));
  EXPECT_TRUE(session->IsOpen("startgame"));

  // Nothing more happens once the title is up.
  const std::size_t mark = Mark(*session);
  session->RunSeconds(10);
  EXPECT_THAT(PageChangesSince(*session, mark), IsEmpty());
}

// The names of the open pages, bottom to top.
std::vector<std::string> OpenNames(const Session& session) {
  std::vector<std::string> names;
  for (const headless::HeadlessPage* page : session.pages.OpenPages()) names.push_back(page->WidgetName());
  return names;
}

TEST(Splash, HealthNoticeChainEndsAtTheTitle) {
  PlatformOptions options;
  options.channel = "android_lumorix";
  options.language = "chs";
  const auto session = std::make_unique<Session>(options);
  // What is open as each page opens: opening closes nothing, so each splash
  // page must have closed itself before it hands over.
  std::vector<std::vector<std::string>> openAtEachOpen;
  session->journal.SetListener([&](const HostCall& call) {
    if (call.kind == "open window" || call.kind == "open dialog") openAtEachOpen.push_back(OpenNames(*session));
  });
  session->Boot();
  // The notice's clip plays on the child its layout names, not on the page.
  EXPECT_THAT(SplashClips(*session), ElementsAre("jk_box.pane_jk ani_jk"));

  ASSERT_TRUE(session->RunUntilOpen("startgame"));
  EXPECT_THAT(PageChangesSince(*session, 0), ElementsAre("open window jk_box", "close jk_box", "open window lxlogo",
                                                         "close lxlogo", "open window startgame"));
  EXPECT_THAT(openAtEachOpen, ElementsAre(ElementsAre("jk_box"), ElementsAre("lxlogo"), ElementsAre("startgame")));
  EXPECT_THAT(OpenNames(*session), ElementsAre("startgame"));

  const std::size_t mark = Mark(*session);
  session->RunSeconds(10);
  EXPECT_THAT(PageChangesSince(*session, mark), IsEmpty());
}

TEST(Splash, ReopenedSplashHandsOverAgain) {
  // Each activation starts the clip again with its own hand-over. The title
  // stays open below the splash, and the hand-over raises it again.
  const auto session = Booted("ios");
  ASSERT_TRUE(session->RunUntilOpen("startgame"));
  const std::size_t mark = Mark(*session);
  session->game.ui.OpenWindow("lxlogo");
  EXPECT_THAT(OpenNames(*session), ElementsAre("startgame", "lxlogo"));
  ASSERT_TRUE(session->RunUntil([&] { return !session->IsOpen("lxlogo"); }));
  EXPECT_THAT(PageChangesSince(*session, mark),
              ElementsAre("open window lxlogo", "close lxlogo", "open window startgame"));
  EXPECT_THAT(OpenNames(*session), ElementsAre("startgame"));
}

TEST(Splash, NextPageThatDoesNotExistClosesWithOneLine) {
  const auto session = Booted("googleplay");
  ASSERT_TRUE(session->pages.LoadLayoutText(R"(<page name="splash_fixture" behaviour="logo">
  <prop key="window" value=""/>
  <prop key="anim" value="ani_fixture"/>
  <prop key="nextstep" value="no_such_page"/>
  <clip name="ani_fixture" length="0.5"/>
</page>)",
                                            "fixture"));
  headless::HeadlessPage& page = *session->GetPage("splash_fixture");
  page.SetBehaviour(session->game.Behaviours().Make("logo"));

  session->game.ui.OpenWindow("splash_fixture");
  const std::size_t mark = Mark(*session);
  session->RunSeconds(1);
  EXPECT_THAT(PageChangesSince(*session, mark), ElementsAre("close splash_fixture"));
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
}

}  // namespace
}  // namespace racecore::catalogue_test
