// The native stand-ins of cross-promotion, ads, social logins and the cloud
// backup: answers on a later frame under their switches, the promotion keys
// defined by the calls that ask for them, reward marks kept across runs.

#include <gtest/gtest.h>

#include "headless/platform.h"
#include "headless/temp_folder.h"
#include "scripts/system_event.h"

namespace racecore::headless {
namespace {

namespace se = SystemEvent;

TEST(CrossPromoStandIn, KeysComeWithTheGamesAndTheCallsThatAskForThem) {
  Session s;
  HeadlessCrossPromo& promo = s.bridge.CrossPromoStandIn();
  // Games count from 0, so three games define the image keys 0 to 2 and the key ending in 3 must
  // be missing.
  promo.SetPromotedGames(3);
  EXPECT_TRUE(s.pages.HasResourceKey("_game_image_2"));
  EXPECT_FALSE(s.pages.HasResourceKey("_game_image_3"));
  EXPECT_EQ(promo.GetPromoRewardKind(1), "gold");
  EXPECT_EQ(promo.GetPromoRewardKind(3), "") << "a game the list lacks has no reward";
  EXPECT_FALSE(s.pages.HasResourceKey("_moregame_icon_1_"));
  // These icon keys count from 1, so three games give 1 to 3. With default switches they are there
  // as soon as the call returns, without a frame.
  promo.RefreshPromoIcons();
  EXPECT_TRUE(s.pages.HasResourceKey("_moregame_icon_3_"));
  EXPECT_FALSE(s.pages.HasResourceKey("_moregame_icon_4_"));
  // With a delay the poster comes that many frames later.
  promo.Switches().delayFrames = 3;
  promo.RefreshPromoPoster();
  s.RunFrames(2);
  EXPECT_FALSE(s.pages.HasResourceKey("_moregame_image_"));
  s.RunFrames(1);
  EXPECT_TRUE(s.pages.HasResourceKey("_moregame_image_"));
  // A silent service defines nothing.
  promo.Switches() = {};
  promo.Switches().silent = true;
  promo.LoadPromoSheet("moregame.bin");
  s.RunFrames(3);
  // No underscore at the end: this is a different key from the "_moregame_icon_1_" that the
  // refresh above has already defined.
  EXPECT_FALSE(s.pages.HasResourceKey("_moregame_icon_1"));
  EXPECT_FALSE(s.pages.HasResourceKey("_promotion_image_"));
  // This key is set directly, so it appears even though the service is still silent.
  promo.SetNoticeImage(true);
  EXPECT_TRUE(s.pages.HasResourceKey("_promotion_image_"));
}

TEST(CrossPromoStandIn, AnOpenedGameInstallsOnALaterFrameWhenSwitchedOn) {
  Session s;
  HeadlessCrossPromo& promo = s.bridge.CrossPromoStandIn();
  promo.SetPromotedGames(2);
  // Opened while installing is switched off: the opening is recorded, but no number of frames
  // installs the game.
  promo.OpenPromotedGame(1);
  s.RunFrames(2);
  EXPECT_FALSE(promo.IsPromotedGameInstalled(1));
  promo.SetInstallOnOpen(true);
  promo.OpenPromotedGame(1);
  EXPECT_FALSE(promo.IsPromotedGameInstalled(1)) << "never inside the request";
  s.RunFrames(1);
  EXPECT_TRUE(promo.IsPromotedGameInstalled(1));
  // Both openings count, including the one that installed nothing.
  EXPECT_EQ(promo.OpenedGames(), (std::vector<int>{1, 1}));
  EXPECT_EQ(s.journal.NamesOf("promo open"), (std::vector<std::string>{"1", "1"}));
}

TEST(CrossPromoStandIn, RewardMarksLastAcrossRunsOnlyOnceTheHostSettingsAreSaved) {
  testing::TempFolder folder("promo_marks");
  PlatformOptions options;
  options.savePath = (folder.Path() / "save.db").string();
  {
    // The scope ends the first run, so the second session can know just what reached the save
    // file.
    Session s(options);
    s.bridge.CrossPromoStandIn().SetPromotedGames(3);
    s.bridge.CrossPromo().MarkPromoRewardTaken(1, true);
    s.bridge.SaveHostSettings();
    // Made after the save on purpose. It must be lost, which shows that ending a session does not
    // save the marks by itself.
    s.bridge.CrossPromo().MarkPromoRewardTaken(2, true);
  }
  Session s(options);
  // The list of games is set again for this session; the marks are what comes from the file.
  s.bridge.CrossPromoStandIn().SetPromotedGames(3);
  EXPECT_FALSE(s.bridge.CrossPromo().IsPromoRewardTaken(0));
  EXPECT_TRUE(s.bridge.CrossPromo().IsPromoRewardTaken(1));
  EXPECT_FALSE(s.bridge.CrossPromo().IsPromoRewardTaken(2)) << "marked after the last save";
  // A failing service records no mark at all.
  s.bridge.CrossPromoStandIn().Switches().failing = true;
  s.bridge.CrossPromo().MarkPromoRewardTaken(0, true);
  EXPECT_FALSE(s.bridge.CrossPromo().IsPromoRewardTaken(0));
}

TEST(AdStandIn, TheBannerChangesOnALaterFrameUnlessFailingAndInterstitialsAreCounted) {
  Session s;
  HeadlessAds& ads = s.bridge.Ads();
  s.bridge.RequestSystem(se::SE_SHOW_BANNER);
  EXPECT_FALSE(ads.IsBannerShown());
  s.RunFrames(1);
  EXPECT_TRUE(ads.IsBannerShown());
  ads.Switches().failing = true;
  // The hide request fails, so the banner stays up, and the malformed case at the end builds on
  // that.
  s.bridge.RequestSystem(se::SE_HIDE_BANNER);
  s.RunFrames(1);
  EXPECT_TRUE(ads.IsBannerShown());
  // Resets the switches before the next one is set, so that each kind of answer is tried by
  // itself.
  ads.Switches() = {};
  ads.Switches().twice = true;
  s.bridge.RequestSystem(se::SE_SHOW_INTER);
  // One request answered twice counts as two interstitials; the extra frames leave room for both
  // answers.
  s.RunFrames(3);
  EXPECT_EQ(ads.InterstitialsShown(), 2);
  ads.Switches() = {};
  ads.Switches().malformed = true;
  // The banner is still shown from the start of the test, so asking to show it again and finding
  // it hidden proves the opposite was done.
  s.bridge.RequestSystem(se::SE_SHOW_BANNER);
  s.RunFrames(1);
  EXPECT_FALSE(ads.IsBannerShown()) << "a malformed answer does the opposite";
}

TEST(SocialStandIn, LoginStatesAnswerTheAvailabilityRequestsAndChangeOnlyWhenAnswered) {
  Session s;
  EXPECT_FALSE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
  s.bridge.RequestSystem(se::SE_FACEBOOK_LOGIN);
  // The login has been asked for but no frame has run, so the state is still the old one.
  EXPECT_FALSE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
  s.RunFrames(1);
  EXPECT_TRUE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
  s.bridge.Social().Switches().silent = true;
  s.bridge.RequestSystem(se::SE_FACEBOOK_LOGOUT);
  // The logout is never answered, so waiting several frames leaves the login as it was.
  s.RunFrames(3);
  EXPECT_TRUE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
  s.bridge.Social().Switches() = {};
  s.bridge.RequestSystem(se::SE_FACEBOOK_LOGOUT);
  s.RunFrames(1);
  EXPECT_FALSE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
  // A test's own answer still goes first.
  s.bridge.SetAnswer(se::SE_FACEBOOK_AVAILABLE, true);
  EXPECT_TRUE(s.bridge.RequestSystem(se::SE_FACEBOOK_AVAILABLE));
}

TEST(CloudStandIn, RestoreWritesTheBackupBackThenRefusesSavesAndAsksForARestart) {
  Session s;
  s.Boot();
  s.game.StartTestMode();
  s.game.currency.m_crystal = 77;
  // Stores 77 before the backup is requested. The 3 saved afterwards gives the restore something
  // to undo.
  s.game.Save();
  s.bridge.RequestSystem(se::SE_CLOUD_SAVE);
  s.RunFrames(1);
  ASSERT_TRUE(s.bridge.CloudSave().HasBackup());
  s.game.currency.m_crystal = 3;
  s.game.Save();
  s.bridge.RequestSystem(se::SE_CLOUD_RESTORE);
  s.RunFrames(1);
  EXPECT_TRUE(s.bridge.CloudSave().IsRestartRequested());
  // Reads the stored section and not the running game, since the restore changes what is saved.
  EXPECT_EQ(s.Stored().at("currency").GetNumber("crystal"), 77);
  // The running game's state would overwrite what was restored.
  const int saves = s.bridge.SaveCount();
  s.game.Save();
  // The count must not move: a refused save is not counted as one, and the check below shows that
  // the stored 77 survived it.
  EXPECT_EQ(s.bridge.SaveCount(), saves);
  EXPECT_EQ(s.Stored().at("currency").GetNumber("crystal"), 77);
  const std::vector<std::string> lines = s.LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "save refused: the cloud backup was restored, restart to load it"),
            lines.end());
  // A new backup is refused until the restart as well, so the running game can't replace the
  // backup it was just restored from.
  s.bridge.RequestSystem(se::SE_CLOUD_SAVE);
  s.RunFrames(1);
  EXPECT_EQ(s.journal.NamesOf("cloud").back(), "backup refused: restart after the restore first");
}

}  // namespace
}  // namespace racecore::headless
