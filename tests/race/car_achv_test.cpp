// Race achievements counted for the player (count, NOS, voice, tip), what
// counts while the car drives itself, split times shown on the head-up
// display, the debug win and the race result the race manager keeps.

#include <memory>
#include <string>
#include <vector>

#include "race/car_support.h"
#include "scripts/levelinfo.h"
#include "ui/script/page_ops.h"

namespace racecore::race_test {
namespace {

// A head-up display behaviour that notes what it is asked to show.
class NotedHud : public WidgetBehaviour, public RaceHudOps {
 public:
  // Copies the key into a string of its own, so the note stays valid after the caller's text is
  // gone.
  void ShowTip(std::string_view key) override { tips.emplace_back(key); }
  // Keeps both times of a call together, so a test can tell which record split was shown beside
  // which race split.
  void OpenCheckPointTime(double split, double recordSplit) override { splits.push_back({split, recordSplit}); }
  void UpdateCtrl() override {}
  std::vector<std::string> tips;
  std::vector<std::pair<double, double>> splits;
};

class CarAchvTest : public CarTest {
 protected:
  // Puts a noting display on the race page and returns it. The page owns the object from then on,
  // so the reference holds only while the page keeps this behaviour.
  NotedHud& Hud() {
    auto hud = std::make_unique<NotedHud>();
    // Taken before the move, which leaves hud empty.
    NotedHud& noted = *hud;
    s.GetPage("Racing_body")->SetBehaviour(std::move(hud));
    return noted;
  }
};

struct AchvCase {
  std::string_view name;
  // The NOS that one count of the achievement adds.
  double nos;
};

TEST_F(CarAchvTest, AnAchievementCountsAddsItsNosAndShowsItsSymbolAsATip) {
  NotedHud& hud = Hud();
  // A voice marked as playing keeps the achievements from starting their own. The voice test below
  // clears the same flag.
  LevelOf(s)->m_bVoicePlaying = true;
  const AchvCase cases[] = {{AR_PERFECT_ROUND, 100}, {AR_CRASH_COMBO_3, 45}, {AR_CRASH_COMBO_5, 60},
                            {AR_DANGER_DRIVE, 4},    {AR_SAFE_DRIVE, 25},    {AR_FLY, 10},
                            {AR_PERFECT_DRIFT, 10},  {AR_GOOD_RUSH, 0}};
  for (const AchvCase& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Cleared for each case, so the sum checked below belongs to this achievement alone.
    player->m_nosIncre = 0;
    info().AddAchv(c.name);
    // The second call tells adding from setting: AR_CRASH_COMBO_3 must reach 2 * 45 = 90.
    // AR_GOOD_RUSH adds no NOS but is still counted and shown.
    info().AddAchv(c.name);
    EXPECT_EQ(Achv(c.name), 2);
    EXPECT_EQ(player->m_nosIncre, 2 * c.nos);
    EXPECT_EQ(hud.tips.back(), c.name);
  }
}

TEST_F(CarAchvTest, AnUnknownAchievementIsOneLineAndNothingElse) {
  NotedHud& hud = Hud();
  const std::size_t mark = Mark();
  info().AddAchv("AR_NOTHING");
  EXPECT_EQ(LogsSince(s, mark), std::vector<std::string>{"!!!!error!!!!!!no such achvName:AR_NOTHING"});
  // The name is turned down before anything is stored, so the list gets no entry for it.
  EXPECT_TRUE(info().m_achvList.empty());
  EXPECT_TRUE(hud.tips.empty());
}

TEST_F(CarAchvTest, WhileThePlayerDrivesItselfOnlyRaceOverAchievementsAndTheHelmetCount) {
  LevelOf(s)->m_bVoicePlaying = true;
  // Self-driving blocks what the player would have to earn by driving, here the safe drive, but
  // the race results and the helmet still count.
  player->m_bAutoDrive = true;
  for (const std::string_view name : {AR_SAFE_DRIVE, AR_RACEOVER_WIN, AR_RACEOVER_CHAMPION, AR_GOLD_ARMET}) {
    info().AddAchv(name);
  }
  EXPECT_EQ(Achv(AR_SAFE_DRIVE), 0);
  EXPECT_EQ(Achv(AR_RACEOVER_WIN), 1);
  EXPECT_EQ(Achv(AR_RACEOVER_CHAMPION), 1);
  EXPECT_EQ(Achv(AR_GOLD_ARMET), 1);
}

TEST_F(CarAchvTest, ANearMissAndAFlyingAchievementPlayTheirVoices) {
  struct VoiceCase {
    std::string_view name;
    std::string_view group;
  };
  for (const VoiceCase& c : {VoiceCase{AR_DANGER_DRIVE, "voice_danger"}, VoiceCase{AR_FLY, "voice_fly"},
                             VoiceCase{AR_PERFECT_DRIFT, "voice_fly"}}) {
    SCOPED_TRACE(std::string(c.name));
    // Cleared for each case, so a voice from the case before can't count as still playing.
    LevelOf(s)->m_bVoicePlaying = false;
    // Draws of 0 take the chance out of the choice and lead to the first file of the group.
    s.engine.ScriptDraws({0, 0});
    const std::size_t mark = Mark();
    info().AddAchv(c.name);
    EXPECT_EQ(NamesSince(s, mark, "sound"), std::vector<std::string>{std::string(VoiceGroup(c.group)[0].file)});
  }
}

TEST_F(CarAchvTest, TheTipShowsOnTheHeadUpDisplayWithoutALogLine) {
  LevelOf(s)->m_bVoicePlaying = true;
  const std::size_t mark = Mark();
  info().AddAchv(AR_SAFE_DRIVE);
  EXPECT_TRUE(LogsSince(s, mark).empty());
  // No noting display is installed here, so the key has to arrive at the page's own tip control.
  EXPECT_EQ(s.GetControl("Racing_body", "st_tip")->Key(), AR_SAFE_DRIVE);
  EXPECT_EQ(Achv(AR_SAFE_DRIVE), 1);
}

TEST_F(CarAchvTest, ASplitShowsTheLevelRecordsSplitAndNoneBeyondTheEighth) {
  NotedHud& hud = Hud();
  info().m_Mode = MODE_TIMING;
  info().m_Round = 9;
  // Only the first split gets a record time, so the first entry must show 12.5 beside the race
  // time of 11.
  info().GetRecord()->time_point[0] = 12.5;
  LevelOf(s)->m_raceTimer = Set_protection(11);
  player->GetCheckPoint1();
  // Five rounds of these two checkpoints bring ten splits, two more than the record has places
  // for.
  for (int k = 0; k < 5; ++k) {
    player->GetCheckPoint2();
    player->GetCheckPoint3();
  }
  ASSERT_EQ(hud.splits.size(), 10u);
  EXPECT_EQ(hud.splits[0], std::make_pair(11.0, 12.5));
  // The ninth split is still shown with its race time, but has no record to compare with and gets
  // 0.
  EXPECT_EQ(hud.splits[8], std::make_pair(11.0, 0.0));
}

TEST_F(CarAchvTest, TheDebugWinOwnsCarThreeAtFullLifeAndFinishesThePlayer) {
  CarRecord& car3 = *s.game.record_car.GetRecord(3);
  // Starts locked and nearly worn out, so both the ownership and the full life must come from
  // TestWin.
  car3.unlock = false;
  car3.life = 1;
  info().TestWin();
  EXPECT_TRUE(car3.unlock);
  EXPECT_EQ(car3.life, s.game.property_car.Row(3)->max_life);
  EXPECT_TRUE(player->m_bFinish);
  // A finished player is handed to the automatic driving, so the car goes on without input.
  EXPECT_TRUE(player->m_bAutoDrive);
}

TEST_F(CarAchvTest, TheRaceResultKeepsTheTimeAndThePlayersRank) {
  // The rank is read from the car's body when the race finishes, while the time is the one passed
  // in.
  body->liveRank = 2;
  info().FinishGame(83.25);
  EXPECT_EQ(info().m_raceTimer, 83.25);
  EXPECT_EQ(info().m_raceRank, 2);
}

}  // namespace
}  // namespace racecore::race_test
