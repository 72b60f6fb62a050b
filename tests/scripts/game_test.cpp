// The entry points and the operations every module shares: start-up order,
// the repeated game-start request, the save gate, GameStart, analytics
// notices, vibration and the full-screen fades.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "scripts/channel.h"
#include "scripts/config.h"
#include "scripts/system_event.h"
#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// --- Start-up order ---

struct StartUpCase {
  // Names the test, which the channel could not do: it is empty in the plain case, and GoogleTest
  // allows no empty name.
  const char* label;
  // Given to the session when it is built and expected again in the InitChannel log line, which
  // ends in a blank when the channel is empty.
  std::string channel;
  // The text key and the word filter that only the Chinese-store build feeds.
  bool chineseStoreBuild;
  // The page the screen facade opens first.
  std::string firstPage;
};

// Each case type in these tests has its own overload, since GoogleTest picks it by the parameter's
// type to describe a failing case.
void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.label; }

class StartUpOrder : public ::testing::TestWithParam<StartUpCase> {};

// The host calls that make up start-up, with the log lines that mark its
// steps. What the pages do once open (their clips) is theirs.
std::vector<std::string> StartUpSteps(const Session& session, const std::string& channel) {
  // Log lines are chosen by their full text, so the channel's marker has to be built from the
  // case. Other log lines are left out and may change freely.
  const std::set<std::string> markers = {"Global Init", "InitChannel: " + channel, "load file start.",
                                         "load file end."};
  // Host calls are chosen by kind. A start-up step of a kind that is not listed here, such as a
  // clip or music, does not show up in the comparison.
  const std::set<std::string> kinds = {"graphics",    "effects gain", "music gain",  "define text key",
                                       "load",        "load section", "request",     "open window",
                                       "open dialog", "close",        "filter word", "save"};
  std::vector<std::string> steps;
  for (const HostCall& call : session.journal.Calls()) {
    if (call.kind == "log" ? markers.contains(call.name) : kinds.contains(call.kind)) {
      steps.push_back(CallLine(call));
    }
  }
  return steps;
}

TEST_P(StartUpOrder, RecordsTheHostCallsInOrder) {
  const StartUpCase& c = GetParam();
  Session s(OnChannel(c.channel));
  s.Boot();

  // First run: nothing stored, so no table is loaded and the settings keep
  // their defaults on the host.
  std::vector<std::string> expected = {
      "log Global Init", "graphics 1", "effects gain 0.9", "music gain 0.7", "log InitChannel: " + c.channel,
  };
  // The position matters, as expected is built in the order of the calls: the text key comes after
  // the channel is set up and before the load starts.
  if (c.chineseStoreBuild) expected.push_back("define text key sorender");
  expected.insert(expected.end(), {"log load file start.", "load LoadGameState", "log load file end.", "request 12",
                                   "open window " + c.firstPage});
  // The title's first activation on a Google-Plus build asks whether the
  // player is signed in, and offers the sign-in when not.
  if (c.firstPage == "startgame" && (c.channel == "googleplay" || c.channel == "android_gp_lite")) {
    expected.insert(expected.end(), {"request 6", "open dialog google_plus"});
  }
  if (c.chineseStoreBuild) {
    // The words come last, after the first page has been opened, with one call for each entry.
    for (const std::string_view word : BannedWords()) expected.push_back("filter word " + std::string(word));
  }
  // Compares the two complete lists, so a step that is missing, doubled or out of place fails.
  EXPECT_EQ(StartUpSteps(s, c.channel), expected);

  if (c.chineseStoreBuild) {
    // Fatal, because at() on the next line throws for a missing key.
    ASSERT_TRUE(s.pages.TextKeys().contains("sorender"));
    EXPECT_EQ(s.pages.TextKeys().at("sorender"), "libs/libpelkarn.so");
    EXPECT_EQ(s.game.ui_sound.music_main_page, "audio/main_ck.ogg");
    // Every entry in list order, repeats included.
    const std::vector<std::string> words(BannedWords().begin(), BannedWords().end());
    EXPECT_EQ(s.bridge.FilterWords(), words);
  } else {
    EXPECT_TRUE(s.pages.TextKeys().empty());
    EXPECT_EQ(s.game.ui_sound.music_main_page, "audio/high-speed.ogg");
    EXPECT_TRUE(s.bridge.FilterWords().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, StartUpOrder,
                         ::testing::Values(StartUpCase{"plain", "", false, "lxlogo"},
                                           StartUpCase{"android_lumorix", "android_lumorix", true, "lxlogo"},
                                           StartUpCase{"googleplay", "googleplay", false, "startgame"}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- The repeated game-start request ---

struct RepeatCase {
  const char* label;
  std::string channel;
  // The length of one frame in seconds, the same for the whole run.
  double frame;
  // Long enough to run past the last repeat, so that one too many would be seen: 80 frames of 0.5
  // s make 40 s, while the last repeat is due at 30 s.
  int frames;
  // Frame numbers (from 1, counted after start-up) that send a repeat.
  std::vector<int> repeatFrames;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.label; }

// Every(4, 3) gives 4, 8, 12. Counting starts at 1 because the frames are numbered from 1.
std::vector<int> Every(int step, int count) {
  std::vector<int> frames;
  for (int k = 1; k <= count; ++k) frames.push_back(step * k);
  return frames;
}

class GameStartRepeat : public ::testing::TestWithParam<RepeatCase> {};

// The game-start requests sent so far; the pages may send other requests.
std::vector<HostCall> GameStartRequests(const Session& s) {
  std::vector<HostCall> requests;
  for (const HostCall& call : s.journal.Of("request")) {
    // The event is written as a double so that it compares equal to the numeric Value kept in the
    // journal. Brace initialisation refuses a conversion that would lose precision.
    if (call.param == Value{double{SystemEvent::SE_GAME_START}}) requests.push_back(call);
  }
  return requests;
}

TEST_P(GameStartRepeat, FollowsTheScheduleAndStops) {
  const RepeatCase& c = GetParam();
  Session s(OnChannel(c.channel));
  s.Boot();
  // This first request does not belong to the repeats. It stays at index 0 of the final list,
  // which is why the comparison of the stamps reads requests[i + 1].
  ASSERT_EQ(GameStartRequests(s).size(), 1u) << "one request at start-up";

  std::vector<int> repeatFrames;
  for (int frame = 1; frame <= c.frames; ++frame) {
    // Counting before and after a single frame ties each repeat to the frame that sent it; a total
    // alone would not show a repeat that came early or late.
    const std::size_t before = GameStartRequests(s).size();
    s.Frame(c.frame);
    const std::size_t sent = GameStartRequests(s).size() - before;
    // Two requests in one frame are reported without ending the run. The frame is still entered
    // once, so the list below stays comparable with the expected one.
    if (sent > 1) ADD_FAILURE() << sent << " requests in frame " << frame;
    if (sent > 0) repeatFrames.push_back(frame);
  }
  EXPECT_EQ(repeatFrames, c.repeatFrames);

  const std::vector<HostCall> requests = GameStartRequests(s);
  // The stamps are the frame times: each repeat at its frame's end.
  ASSERT_EQ(requests.size(), c.repeatFrames.size() + 1);
  for (std::size_t i = 0; i < c.repeatFrames.size(); ++i) {
    // With 0.5 s frames the first repeat is due at 4 * 0.5 = 2 s and the fifteenth at 60 * 0.5 =
    // 30 s. The tolerance takes up the rounding that builds up when many frame times are added.
    EXPECT_NEAR(requests[i + 1].time, c.repeatFrames[i] * c.frame, 1e-6) << "repeat " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Schedules, GameStartRepeat,
                         ::testing::Values(
                             // 2 s of 0.5 s frames: the fourth frame, then every fourth, the 15th at 30 s.
                             RepeatCase{"half_second_frames", "android_lumorix", 0.5, 80, Every(4, 15)},
                             // 60 fps for 40 s: 16 requests in all, the last at 30 s.
                             RepeatCase{"sixty_fps", "android_lumorix", 1.0 / 60, 2400, Every(120, 15)},
                             // 0.3 s frames overshoot 2 s by 0.1 s; the overshoot is not carried,
                             // so every repeat takes seven frames (a carried one would come sooner).
                             RepeatCase{"overshoot_not_carried", "android_lumorix", 0.3, 140, Every(7, 15)},
                             RepeatCase{"ios", "ios", 0.5, 80, {}}, RepeatCase{"plain", "", 0.5, 80, {}},
                             RepeatCase{"android_quandor", "android_quandor", 0.5, 80, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- The save gate ---

TEST(SaveGate, NothingIsStoredBeforeTheBeginnerTutorialIsDone) {
  Session s;
  s.Boot();
  // The premise of the test: the tutorial flag is what keeps the gate closed.
  ASSERT_FALSE(s.game.record_racer.m_tutorial_beginner);
  // Without an armed request the command below would log a refusal and not come to its save, and
  // the two counts at the end would be 1.
  s.game.currency.RequestVideo();
  const std::size_t mark = s.journal.Calls().size();

  s.game.Save();
  s.Console("Video", std::string("ok"));  // a command that saves

  EXPECT_TRUE(s.Stored().empty());
  EXPECT_EQ(s.bridge.SaveCount(), 0);
  EXPECT_TRUE(HostCallLines(CallsSince(s, mark)).empty());
  const std::vector<std::string> lines = LogLines(CallsSince(s, mark));
  // One pair of lines comes from Save and one from the command. A closed gate holds back the host
  // call but not the lines around it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "save file start."), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "save file end."), 2);
}

TEST(SaveGate, AfterTestModeEverySavedTableIsStored) {
  Session s;
  s.Boot();
  // Taken before test mode starts, so that its own log line is part of the steps compared below.
  const std::size_t mark = s.journal.Calls().size();
  s.game.StartTestMode();
  EXPECT_TRUE(s.game.record_racer.m_tutorial_beginner);
  EXPECT_TRUE(s.Stored().empty()) << "test mode opens the gate but saves nothing by itself";

  s.game.Save();

  // The start and end lines frame the host's save.
  std::vector<std::string> steps;
  for (const HostCall& call : CallsSince(s, mark)) {
    // Keeps each host call whatever its kind, so an unexpected one fails the comparison. Of the
    // log, just the lines about test mode and saving are kept.
    if (call.kind != "log" || call.name == "StartTestMode." || call.name.starts_with("save file")) {
      steps.push_back(CallLine(call));
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"log StartTestMode.", "log save file start.", "save SaveGameState",
                                             "log save file end."}));

  const headless::StoredSections stored = s.Stored();
  std::vector<std::string> sections;
  for (const auto& [name, section] : stored) sections.push_back(name);
  // Order counts here too: SavedTableNames has to give the names in the order in which the stored
  // sections are walked.
  EXPECT_EQ(sections, SavedTableNames(s.game));
  EXPECT_EQ(stored.at("config").Size(), 10u) << "count and config_1 to config_9";
}

TEST(SaveGate, ASaveReplacesTheSectionStoredBefore) {
  Session s;
  s.Boot();
  SaveSection old;
  old.SetNumber("count", 12);
  old.SetNumber("config_12", 3);
  old.SetText("stale", "x");
  // Written after Boot, so the game has not loaded these values. They could be there after the
  // save only if the new section were merged into the old one.
  ASSERT_TRUE(s.store.Write({{"config", old}}));

  s.game.StartTestMode();
  s.game.Save();

  const SaveSection config = s.Stored().at("config");
  EXPECT_FALSE(config.Has("stale"));
  EXPECT_FALSE(config.Has("config_12"));
  // The old count was 12. A 9 shows that the number was written anew along with the settings it
  // counts.
  EXPECT_EQ(config.GetNumber("count"), 9);
}

// --- GameStart ---

struct Promotion {
  // Section and key together address one remote value, such as price and lan.
  std::string section;
  std::string key;
  double value;
};

// The remote values are placed in the bridge before Boot, but the change and the limit describe
// what GameStart does with them. The test therefore takes its starting point between the two
// calls.
struct GameStartCase {
  const char* label;
  std::string channel;
  std::vector<Promotion> promotions;
  // The change GameStart makes to the flags that start-up left.
  std::function<void(ChannelFlags&)> change;
  // The limit expected after GameStart. It is 2, the default, where the remote value is not taken
  // over.
  int lanStartLimit;
  std::string music;
};

void PrintTo(const GameStartCase& c, std::ostream* os) { *os << c.label; }

class GameStartTest : public ::testing::TestWithParam<GameStartCase> {};

// The flags that the release switch turns on. It edits the expected copy, so a flag not named here
// has to keep the value start-up gave it.
void Released(ChannelFlags& f) {
  f.m_bLeaderboard = true;
  f.m_bRate = true;
  f.m_bRateGift = true;
  f.m_bLumorixRank = true;
  f.m_bPromotionButton = true;
  f.m_bMultiPlayer = true;
  f.m_bMoreGame = true;
}

// A real function that does nothing, because the test calls change without asking whether it is
// set, and calling an empty std::function throws.
void Unchanged(ChannelFlags&) {}

TEST_P(GameStartTest, PlaysTheMenuMusicAndAppliesRemoteValues) {
  const GameStartCase& c = GetParam();
  Session s(OnChannel(c.channel));
  for (const Promotion& p : c.promotions) s.bridge.SetPromotionValue(p.section, p.key, p.value);
  s.Boot();
  // Copied after Boot, so that flags the channel set-up switched on are not taken for the work of
  // GameStart.
  ChannelFlags expected = s.game.channel;
  c.change(expected);
  const int defaultLimit = s.game.record_racer.m_lan_start_limit;
  // The default must differ from the 5 and the 3 that some cases expect, or a limit that was never
  // applied would pass there.
  ASSERT_EQ(defaultLimit, 2);

  const std::size_t before = s.journal.Of("music").size();
  s.game.GameStart();

  std::vector<HostCall> music = s.journal.Of("music");
  // Drops the music calls made up to GameStart, so that start-up may play something without
  // disturbing the count of one.
  music.erase(music.begin(), music.begin() + static_cast<std::ptrdiff_t>(before));
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].name, c.music);
  EXPECT_EQ(music[0].param, Value{-1.0}) << "looped";
  ExpectFlags(s.game.channel, expected);
  // On android_lumorix a remote 3.7 gives 3, the fraction being cut off, while 0 and an unset
  // value keep the default. The plain and googleplay cases keep 2 although 5 is offered.
  EXPECT_EQ(s.game.record_racer.m_lan_start_limit, c.lanStartLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, GameStartTest,
    ::testing::Values(
        GameStartCase{
            "plain", "", {{"release", "state", 1}, {"price", "lan", 5}}, Unchanged, 2, "audio/high-speed.ogg"},
        GameStartCase{"ios_released", "ios", {{"release", "state", 1}}, Released, 2, "audio/high-speed.ogg"},
        GameStartCase{"ios_release_state_zero", "ios", {{"release", "state", 0}}, Unchanged, 2, "audio/high-speed.ogg"},
        GameStartCase{"ios_release_state_unset", "ios", {}, Unchanged, 2, "audio/high-speed.ogg"},
        // Only the app-store build has the release switch.
        GameStartCase{"amazon_released", "amazon", {{"release", "state", 1}}, Unchanged, 2, "audio/high-speed.ogg"},
        GameStartCase{"googleplay_released",
                      "googleplay",
                      {{"release", "state", 1}, {"price", "lan", 5}},
                      Unchanged,
                      2,
                      "audio/high-speed.ogg"},
        GameStartCase{
            "android_lumorix_lan_limit", "android_lumorix", {{"price", "lan", 5}}, Unchanged, 5, "audio/main_ck.ogg"},
        GameStartCase{"android_lumorix_lan_limit_zero",
                      "android_lumorix",
                      {{"price", "lan", 0}},
                      Unchanged,
                      2,
                      "audio/main_ck.ogg"},
        GameStartCase{"android_lumorix_lan_limit_unset", "android_lumorix", {}, Unchanged, 2, "audio/main_ck.ogg"},
        GameStartCase{"android_lumorix_lan_limit_fraction",
                      "android_lumorix",
                      {{"price", "lan", 3.7}},
                      Unchanged,
                      3,
                      "audio/main_ck.ogg"},
        GameStartCase{"android_lumorix_released",
                      "android_lumorix",
                      {{"release", "state", 1}},
                      Unchanged,
                      2,
                      "audio/main_ck.ogg"}),
    [](const auto& info) { return std::string(info.param.label); });

// Converting a floating-point value that does not fit into an integer is undefined in C++, so 1e12
// and infinity have to be limited first. The upper bound is left open: the test asks for more than
// the default 2, which a negative or ignored value would miss.
TEST(GameStartLanLimit, RemoteValuesOutOfRangeGiveAPositiveLimit) {
  for (const double remote : {1e12, std::numeric_limits<double>::infinity()}) {
    Session s(OnChannel("android_lumorix"));
    s.bridge.SetPromotionValue("price", "lan", remote);
    s.Boot();
    s.game.GameStart();
    EXPECT_GT(s.game.record_racer.m_lan_start_limit, 2) << remote;
  }
}

// --- EventNotice ---

struct NoticeCase {
  const char* label;
  std::string name;
  // An empty optional stands for a call without a parameter, which differs from a Value holding 0
  // or an empty text.
  std::optional<Value> param;
  // The whole line, with two blanks before "p:". A whole number is written without decimals, so
  // 3.0 appears as 3, while 12.5 keeps its fraction.
  std::string logLine;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.label; }

class EventNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(EventNoticeTest, SendsTheNoticeAndLogsIt) {
  const NoticeCase& c = GetParam();
  Session s;
  s.Boot();
  const std::size_t mark = s.journal.Calls().size();

  if (c.param) {
    s.game.EventNotice(c.name, *c.param);
  } else {
    s.game.EventNotice(c.name);
  }

  const std::vector<HostCall> calls = CallsSince(s, mark);
  std::vector<HostCall> notices;
  for (const HostCall& call : calls) {
    if (call.kind == "notice") notices.push_back(call);
  }
  // Fatal, as the lines below read the first element.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].name, c.name);
  // A parameter, also 0 or "", goes with the notice; none means the plain notice.
  EXPECT_EQ(notices[0].param, c.param.value_or(Value{}));
  // The list has one entry, so a second log line from the same call fails as well.
  EXPECT_EQ(LogLines(calls), std::vector<std::string>{c.logLine});
}

INSTANTIATE_TEST_SUITE_P(
    Notices, EventNoticeTest,
    ::testing::Values(NoticeCase{"number_zero", "checkIn", Value{0.0}, "Send Notice:checkIn  p:0"},
                      NoticeCase{"empty_text", "checkIn", Value{std::string()}, "Send Notice:checkIn  p:"},
                      NoticeCase{"whole_number", "event_result", Value{3.0}, "Send Notice:event_result  p:3"},
                      NoticeCase{"fraction", "event_get_reward", Value{12.5}, "Send Notice:event_get_reward  p:12.5"},
                      NoticeCase{"joined_text", "race_begin", Value{std::string("1_5")},
                                 "Send Notice:race_begin  p:1_5"},
                      NoticeCase{"without_parameter", "enter_garage", std::nullopt, "Send Notice:enter_garage"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Vibrator ---

TEST(Vibrator, AsksTheHostOnlyWhenTheSettingIsOn) {
  Session s;
  s.Boot();
  ASSERT_FALSE(s.game.config.GetBool(Config::VIBRATOR_ENABLE)) << "off by default";
  const std::size_t mark = s.journal.Calls().size();

  s.game.Vibrator();
  EXPECT_TRUE(HostCallLines(CallsSince(s, mark)).empty());

  // Switched on after a first call, so Vibrator has to read the setting each time and may not keep
  // the value it found at start-up.
  s.game.config.SetData(Config::VIBRATOR_ENABLE, true);
  s.game.Vibrator();
  EXPECT_EQ(HostCallLines(CallsSince(s, mark)), std::vector<std::string>{"request 3"});

  s.game.config.SetData(Config::VIBRATOR_ENABLE, false);
  s.game.Vibrator();
  // The mark has not moved, so the one request from before is still in the list; a call that
  // ignored the setting would make it two.
  EXPECT_EQ(HostCallLines(CallsSince(s, mark)), std::vector<std::string>{"request 3"});
}

// --- Fades ---

struct FadeCase {
  const char* label;
  // Names the page and also the control on it that plays the clips, hence the doubled name in the
  // expected lines.
  std::string page;
  std::string inClip;
  std::string outClip;
  // Pointers to member functions let one test body drive both the black and the white pair. At the
  // call the parentheses in (s.game.*c.fadeIn)() are needed, because a call binds tighter than the
  // .* operator.
  void (Game::*fadeIn)();
  void (Game::*fadeOut)();
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.label; }

class Fades : public ::testing::TestWithParam<FadeCase> {};

// The calls since the mark that concern one page.
std::vector<std::string> CallsOnPage(const Session& s, std::size_t mark, const std::string& page) {
  std::vector<std::string> lines;
  for (const HostCall& call : CallsSince(s, mark)) {
    // A call concerns the page itself or a control on it, which is named page.control. The dot in
    // the prefix keeps out another page whose name merely begins with the same letters.
    if (call.kind != "log" && (call.name == page || call.name.starts_with(page + "."))) {
      lines.push_back(CallLine(call));
    }
  }
  return lines;
}

// The names of the open pages, bottom to top.
std::vector<std::string> OpenNames(const Session& s) {
  std::vector<std::string> names;
  for (const headless::HeadlessPage* page : s.pages.OpenPages()) names.push_back(page->WidgetName());
  return names;
}

TEST_P(Fades, FadeInOpensOnceAndFadeOutLeavesThePageOpen) {
  const FadeCase& c = GetParam();
  Session s;
  s.Boot();
  // Both prefixes end in a blank, and the clip's name is appended where a line is compared.
  const std::string clip = "play clip " + c.page + "." + c.page + " ";
  const std::string end = "clip end " + c.page + "." + c.page + " ";

  std::size_t mark = s.journal.Calls().size();
  std::vector<std::string> open = OpenNames(s);
  // With no page open beforehand, the later comparison could not show that the fade leaves the
  // pages under it alone.
  ASSERT_FALSE(open.empty());
  (s.game.*c.fadeIn)();
  EXPECT_EQ(CallsOnPage(s, mark, c.page), (std::vector<std::string>{"open window " + c.page, clip + c.inClip}));
  // The fade covers what was open and closes none of it.
  open.push_back(c.page);
  EXPECT_EQ(OpenNames(s), open);
  // Looks at the journal from the beginning, not just from the mark, so start-up may not have
  // closed a page either.
  EXPECT_TRUE(s.journal.NamesOf("close").empty());

  const double started = s.clock;
  // Half of the 0.5 s clip, so the second fade-in arrives while the first is still playing.
  s.RunSeconds(0.25);

  // Already shown: not opened again, the clip goes to the open page.
  mark = s.journal.Calls().size();
  (s.game.*c.fadeIn)();
  EXPECT_EQ(CallsOnPage(s, mark, c.page), std::vector<std::string>{clip + c.inClip});

  // Played once, not looped, and not restarted by the second fade: it ends
  // once, a clip length (0.5 s) after the first.
  mark = s.journal.Calls().size();
  // A looped clip would end again within this second. A restarted one would also end once, but at
  // 0.25 + 0.5 = 0.75 s after the start, which the time comparison below tells apart.
  s.RunSeconds(1);
  EXPECT_EQ(CallsOnPage(s, mark, c.page), std::vector<std::string>{end + c.inClip});
  const std::vector<HostCall> ends = s.journal.Of("clip end");
  ASSERT_FALSE(ends.empty());
  EXPECT_NEAR(ends.back().time - started, 0.5, 1e-6);

  mark = s.journal.Calls().size();
  (s.game.*c.fadeOut)();
  // Outlasts the fade-out clip, so both its start and its end are in the list.
  s.RunSeconds(1);
  EXPECT_EQ(CallsOnPage(s, mark, c.page), (std::vector<std::string>{clip + c.outClip, end + c.outClip}));
  EXPECT_TRUE(s.IsOpen(c.page)) << "whoever faded out closes the page";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Fades,
    ::testing::Values(FadeCase{"black", "blackscreen", "blackIn", "blackOut", &Game::BlackIn, &Game::BlackOut},
                      FadeCase{"white", "whitescreen", "whiteIn", "whiteOut", &Game::WhiteIn, &Game::WhiteOut}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::scripts_test
