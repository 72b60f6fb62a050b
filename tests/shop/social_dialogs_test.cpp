// The social, rating and video dialogs: one-time rewards paid on the touch,
// one video per opening of "ad_sns", the sign-in and cloud requests.

#include <gtest/gtest.h>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "shop/ads_support.h"

namespace racecore::shop_test {
namespace {

// Each button pays 1000 once and shows its check mark. The paid state belongs to the game and not
// to the dialog, so closing and reopening must not bring a reward back.
TEST(SocialDialog, LikeAndFollowPayOnceEachAndStayGreyedInLaterOpenings) {
  auto s = WithGames({});
  const double cash = s->game.currency.m_cash;
  s->game.ui.OpenDialog("ad_sns");
  EXPECT_TRUE(Control(*s, "ad_sns", "btn_like")->IsInputEnabled());
  EXPECT_FALSE(Shown(*s, "ad_sns", "st_like_check"));
  const std::size_t mark = Mark(*s);
  Tap(*s, "ad_sns", "btn_like");
  EXPECT_EQ(s->game.currency.m_cash, cash + 1000);
  EXPECT_FALSE(Control(*s, "ad_sns", "btn_like")->IsInputEnabled());
  EXPECT_TRUE(Shown(*s, "ad_sns", "st_like_check"));
  // A repeated click on the greyed button must add no cash. The wallet is compared again before
  // follow is clicked, so the two rewards cannot be mistaken for each other.
  s->Click("ad_sns", "btn_like");
  EXPECT_EQ(s->game.currency.m_cash, cash + 1000);
  s->Click("ad_sns", "btn_follow");
  EXPECT_EQ(s->game.currency.m_cash, cash + 2000);
  std::vector<int> requests = RequestsSince(*s, mark);
  // The open dialog asks for availability every frame, so the number of these requests depends on
  // the frames run. They are removed so that the rest can be compared as an exact, ordered list.
  std::erase(requests, SystemEvent::SE_VIDEO_AVAILABLE);
  EXPECT_EQ(requests, (std::vector<int>{7, 7, 9}));
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("ad_sns"));
  s->game.ui.OpenDialog("ad_sns");
  EXPECT_FALSE(Control(*s, "ad_sns", "btn_follow")->IsInputEnabled());
  EXPECT_TRUE(Shown(*s, "ad_sns", "st_follow_check"));
}

// The limit lasts for one opening of the dialog: a second click sends nothing and the button stays
// grey even while videos are available, but opening the dialog again allows another request.
TEST(SocialDialog, OneVideoPerOpeningWhateverBecomesAvailable) {
  auto s = WithGames({});
  s->bridge.Answers().SetVideoAvailable(true);
  // A silent service never answers, so the request is still pending at every check below and no
  // payment or answer can change the button.
  s->bridge.Answers().VideoSwitches().silent = true;
  s->game.ui.OpenDialog("ad_sns");
  EXPECT_TRUE(Control(*s, "ad_sns", "btn_watch")->IsInputEnabled());
  EXPECT_FALSE(Shown(*s, "ad_sns", "st_video_sns"));
  std::size_t mark = Mark(*s);
  Tap(*s, "ad_sns", "btn_watch");
  s->Click("ad_sns", "btn_watch");
  // Availability is true in all of these frames, so a button that followed it alone would light up
  // again.
  s->RunFrames(5);
  std::vector<int> requests = RequestsSince(*s, mark);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), SystemEvent::SE_VIDEO), 1);
  EXPECT_TRUE(s->game.currency.m_bVideo);
  EXPECT_FALSE(Control(*s, "ad_sns", "btn_watch")->IsInputEnabled());
  EXPECT_TRUE(Shown(*s, "ad_sns", "st_video_sns"));
  s->game.ui.Close("ad_sns");
  s->game.ui.OpenDialog("ad_sns");
  EXPECT_TRUE(Control(*s, "ad_sns", "btn_watch")->IsInputEnabled());
  // After reopening, the button follows the service again, so one frame with no video available
  // greys it.
  s->bridge.Answers().SetVideoAvailable(false);
  s->RunFrames(1);
  EXPECT_FALSE(Control(*s, "ad_sns", "btn_watch")->IsInputEnabled()) << "availability is asked every frame";
}

struct RateCase {
  const char* label;
  const char* page;
  // The rate and later buttons have different names on the two pages, so each row brings its own.
  const char* rate;
  const char* later;
  bool googlePlus;
  // The total gain after rating twice, not the gain of each time.
  double crystals;
};

class RateDialogs : public ::testing::TestWithParam<RateCase> {};

// Later closes the page without a request. Rating sends its request every time, but pays only the
// first time, and on a build with the Google Plus flag not at all.
TEST_P(RateDialogs, RatingPaysFiveCrystalsOnceExceptOnGooglePlusBuildsLaterChangesNothing) {
  const RateCase& c = GetParam();
  auto s = WithGames({});
  s->game.channel.m_bGooglePlus = c.googlePlus;
  const double crystals = s->game.currency.m_crystal;
  s->game.ui.OpenDialog(c.page);
  std::size_t mark = Mark(*s);
  s->Click(c.page, c.later);
  EXPECT_FALSE(s->IsOpen(c.page));
  EXPECT_TRUE(RequestsSince(*s, mark).empty());
  // Rates twice: the second pass must close the page and send SE_RATE like the first, yet the
  // total stays at 5 crystals.
  for (int i = 0; i < 2; ++i) {
    s->game.ui.OpenDialog(c.page);
    // Set again on each pass after the page has opened, so that the list below must hold exactly
    // the one request of this click.
    mark = Mark(*s);
    s->Click(c.page, c.rate);
    EXPECT_FALSE(s->IsOpen(c.page));
    EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{SystemEvent::SE_RATE});
  }
  EXPECT_EQ(s->game.currency.m_crystal, crystals + c.crystals);
  s->game.ui.OpenDialog(c.page);
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen(c.page));
}

INSTANTIATE_TEST_SUITE_P(
    Shop, RateDialogs,
    ::testing::Values(RateCase{"Rate", "rate", "btn_rate_rate", "btn_later_rate", false, 5},
                      RateCase{"RateGooglePlus", "rate", "btn_rate_rate", "btn_later_rate", true, 0},
                      RateCase{"RateStar", "ratestar", "btn_rate_rerate", "btn_close_rerate", false, 5}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SignInDialog, EnterSignsInBackIsLaterAndTheServiceAnswersOnALaterFrame) {
  auto s = WithGames({});
  s->game.ui.OpenDialog("google_plus");
  std::size_t mark = Mark(*s);
  // Code 27 is the back key, which here counts as "later": the dialog closes and nothing is
  // requested.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("google_plus"));
  EXPECT_TRUE(RequestsSince(*s, mark).empty());
  s->game.ui.OpenDialog("google_plus");
  mark = Mark(*s);
  // Code 13 is the enter key, which presses the sign-in button.
  Key(*s, 13);
  EXPECT_FALSE(s->IsOpen("google_plus"));
  EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{SystemEvent::SE_GOOGLEPLUS});
  // Asked before a frame has run, so the service must still say no. The sign-in takes effect on
  // the next frame, and code that reads it straight after the request would see the old state.
  EXPECT_FALSE(s->bridge.RequestSystem(SystemEvent::SE_GOOGLEPLUS_AVAILABLE));
  s->RunFrames(1);
  EXPECT_TRUE(s->bridge.RequestSystem(SystemEvent::SE_GOOGLEPLUS_AVAILABLE));
}

TEST(SocialLogin, TheLoginButtonFollowsTheServiceStateAndInviteNeedsALogin) {
  auto s = WithGames({});
  s->game.ui.OpenDialog("facebooklogin");
  // The dialog reads the login state when a frame runs, so the key and the invite button are
  // checked only after one.
  s->RunFrames(1);
  EXPECT_EQ(KeyOf(*s, "facebooklogin", "st_login"), "fb_login");
  EXPECT_FALSE(Control(*s, "facebooklogin", "btn_invite_fb")->IsInputEnabled());
  std::size_t mark = Mark(*s);
  s->Click("facebooklogin", "btn_login_fb");
  s->RunFrames(2);
  EXPECT_EQ(KeyOf(*s, "facebooklogin", "st_login"), "fb_logout");
  EXPECT_TRUE(Control(*s, "facebooklogin", "btn_invite_fb")->IsInputEnabled());
  s->Click("facebooklogin", "btn_invite_fb");
  EXPECT_EQ(s->bridge.Social().Invites(), 1);
  // A failing service keeps the login as it was.
  s->bridge.Social().Switches().failing = true;
  // The service is logged in at this point, so the same button now asks for a logout. As the
  // service fails, the dialog must go on showing fb_logout.
  s->Click("facebooklogin", "btn_login_fb");
  s->RunFrames(2);
  EXPECT_EQ(KeyOf(*s, "facebooklogin", "st_login"), "fb_logout");
  // The mark was set before the first login click, so one login and one logout are expected over
  // the whole test. The failed logout counts, because the request was sent all the same.
  std::vector<int> requests = RequestsSince(*s, mark);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), SystemEvent::SE_FACEBOOK_LOGIN), 1);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), SystemEvent::SE_FACEBOOK_LOGOUT), 1);
  // Neither the state nor any account data reaches the log.
  for (const std::string& line : s->LogLines()) EXPECT_EQ(line.find("logged"), std::string::npos) << line;
}

// Save and restore share one limit: after either has been asked for, both are refused, and closing
// the dialog does not lift this.
TEST(CloudDialog, OneRequestGreysBothButtonsForTheRestOfTheRun) {
  auto s = WithGames({});
  s->game.ui.OpenDialog("icloud");
  EXPECT_TRUE(Control(*s, "icloud", "btn_icloud_save")->IsInputEnabled());
  const std::size_t mark = Mark(*s);
  s->Click("icloud", "btn_icloud_save");
  s->Click("icloud", "btn_icloud_restore");
  // Only the save is listed, although restore was clicked straight after it with no frame in
  // between. The first click must therefore block the second at once.
  EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{SystemEvent::SE_CLOUD_SAVE});
  Key(*s, 27);
  s->game.ui.OpenDialog("icloud");
  EXPECT_FALSE(Control(*s, "icloud", "btn_icloud_save")->IsInputEnabled());
  EXPECT_FALSE(Control(*s, "icloud", "btn_icloud_restore")->IsInputEnabled());
}

// Sends the same request as the enter key in the google_plus dialog, but without opening that
// dialog.
TEST(SupportDialog, ThePhoneButtonClosesAndAsksForTheSignIn) {
  auto s = WithGames({});
  s->game.ui.OpenDialog("support");
  const std::size_t mark = Mark(*s);
  s->Click("support", "btn_support_phone");
  EXPECT_FALSE(s->IsOpen("support"));
  EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{SystemEvent::SE_GOOGLEPLUS});
}

}  // namespace
}  // namespace racecore::shop_test
