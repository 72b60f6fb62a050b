// The console commands of the native layer, as one table of cases: what each
// command changes, what it writes to the log, which host calls it makes and
// whether it saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scripts/channel.h"
#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

using FlagChange = std::function<void(ChannelFlags&)>;

// One console command together with what it is expected to do. ConsoleTable boots a fresh Session
// for each case, opens the save gate unless told otherwise, runs arrange, applies flags to a copy
// of the channel flags and then sends the command. Log lines and host calls are compared from that
// moment on, while saves looks at the whole store. The defaults are strict: a case that names
// nothing but a command and a parameter demands no flag change, no host call besides log lines and
// no save, so the other fields loosen that or add to it.
struct ConsoleCase {
  // Becomes the last part of the test name, so it must be unique in the table and hold just ASCII
  // letters, digits and underscores; GoogleTest refuses to run otherwise.
  const char* label;
  std::string command;
  Value param;
  // StartTestMode first, so that a save, if the command makes one, is stored.
  bool gateOpen = true;
  // Runs before the command (open the head-up display, ...).
  std::function<void(Session&)> arrange = nullptr;
  // What the command changes in the channel flags; everything else holds.
  FlagChange flags = nullptr;
  // Log lines that follow the echo of the command, in this order (others may
  // come between them).
  std::vector<std::string> lines = {};
  // The number of log lines after the echo, where it is fixed.
  std::optional<int> lineCount = std::nullopt;
  // Log lines that must not be written.
  std::vector<std::string> absent = {};
  // The host calls other than log lines, exactly; nothing when not checked.
  std::optional<std::vector<std::string>> hostCalls = std::vector<std::string>{};
  // Compared with whether the store holds a section after the command, so arrange must not save by
  // itself. With gateOpen false it stays false even for a command that goes through the save
  // routine, as Video_ok_before_the_tutorial_is_done shows.
  bool saves = false;
  // Runs after the common comparisons, on the session the command left, for state that no other
  // field covers, such as a balance or a shown control.
  std::function<void(Session&)> check = nullptr;
  // Text the player typed: the log names the command and the text's length only.
  bool typedText = false;
  // An amount that is read as a number: none of what a non-number makes the
  // same command write is written.
  bool acceptedAmount = false;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ConsoleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.label; }

// Builds a text parameter. Cases that send a number write Value{50.0} instead, and the table keeps
// both forms apart because the amount commands have to accept either.
Value Text(const char* text) { return Value{std::string(text)}; }

// Takes a pointer to member, so one helper serves any bool flag. Both arguments are captured by
// copy, because the returned function is called later, when the case runs.
FlagChange Set(bool ChannelFlags::*field, bool value) {
  return [field, value](ChannelFlags& f) { f.*field = value; };
}

// The index counts from 1, as the command's parameter does, while the array counts from 0:
// VideoBtn(2) sets m_bVideoBtnShow[1]. An index of 0 is not allowed, since index - 1 is cast to an
// unsigned type and would become a huge subscript.
FlagChange VideoBtn(int index) {
  return [index](ChannelFlags& f) { f.m_bVideoBtnShow[static_cast<std::size_t>(index - 1)] = true; };
}

// Puts the session into the state that ringing and android_reset react to, by opening the page
// directly and not by starting a race. The page must be known after Boot, because the result of
// FindPage is dereferenced at once.
void OpenHud(Session& s) { s.pages.OpenAsWindow(*s.pages.FindPage("Racing_body")); }

// Leaves a page that was opened once and is closed now. The case using it expects the same single
// log line as in the menus, so a display left over from a finished race must not count as a race
// in progress.
void OpenAndCloseHud(Session& s) {
  OpenHud(s);
  s.pages.ClosePage(*s.pages.FindPage("Racing_body"));
}

// Spelled exactly as HostCallLines renders the call, since PausedByTheHud looks for it by
// comparing whole strings.
const std::string kPauseClick = "message Racing_body.btn_game_pause BN_CLICK";

// The head-up display took the click as its own pause button: the world
// paused, the display closed and the pause menu asked for.
void PausedByTheHud(Session& s) {
  // Reads the whole journal, because a check receives the session but not the mark; the click
  // found below takes the mark's place as the starting point.
  const std::vector<std::string> calls = HostCallLines(s.journal.Calls());
  const auto click = std::find(calls.begin(), calls.end(), kPauseClick);
  // Without the click the next search would start at the end and report a second, misleading
  // failure. The ASSERT leaves just this helper; the calling test goes on.
  ASSERT_NE(click, calls.end());
  // Searching from the click onward demands the right order: a world paused before the click would
  // not be found.
  EXPECT_NE(std::find(click, calls.end(), "pause world PauseWorld"), calls.end());
  EXPECT_FALSE(s.IsOpen("Racing_body"));
}
// IsSubsequence keeps this order, so the payout has to be logged before the save starts. The two
// save lines are written even while the gate is closed, which is why the case before the tutorial
// expects the same list and differs in its host calls and in saves.
const std::vector<std::string> kSaved = {"video ok", "save file start.", "save file end."};

// Arms the payout. Video with "ok" and VideoCrystal pay after this request; without it they log
// one refusal and leave the balance and the store alone.
void AskVideo(Session& s) { s.game.currency.RequestVideo(); }

// The log lines that follow the echo of one command on a fresh game.
std::vector<std::string> LinesAfterEcho(const std::string& command, const Value& param) {
  // A separate game, so that the amount and the save of the case under test cannot influence what
  // the rejected command writes.
  Session s;
  s.Boot();
  // Opens the gate as the case does by default, so that the two runs differ in the parameter and
  // not in their state.
  s.game.StartTestMode();
  const std::size_t mark = s.journal.Calls().size();
  s.Console(command, param);
  std::vector<std::string> lines = LogLines(CallsSince(s, mark));
  // The echo carries the parameter, so it says nothing about how the amount was read and is
  // dropped. The test for empty is needed because erasing begin() of an empty vector is undefined.
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// Walks lines once, looking for each wanted line behind the match before it. In the lines A, X, B
// the list {A, B} is found and {B, A} is not. An empty list is found in anything, so a case
// without lines passes this comparison.
bool IsSubsequence(const std::vector<std::string>& wanted, const std::vector<std::string>& lines) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    // Steps over the match, so that a line wanted twice must also be written twice.
    ++at;
  }
  return true;
}

// Holds no state: the Session is built in the test body, so nothing one command does reaches the
// next case.
class ConsoleTable : public ::testing::TestWithParam<ConsoleCase> {};

// The comparisons are mostly EXPECT, so one run of a failing case shows its differences together.
// ASSERT is kept for the places where going on would read an empty list or check nothing.
TEST_P(ConsoleTable, Command) {
  const ConsoleCase& c = GetParam();
  Session s;
  s.Boot();
  // Test mode marks the beginner tutorial as done, which a save needs to reach the host. It stores
  // nothing itself, so the store is still empty when the command runs.
  if (c.gateOpen) s.game.StartTestMode();
  if (c.arrange) c.arrange(s);
  // A copy, taken after arrange and before the command: flags that Boot or arrange set count as
  // given, and the case's change touches the copy and not the running game.
  ChannelFlags expected = s.game.channel;
  if (c.flags) c.flags(expected);
  // Calls up to here come from Boot, test mode and arrange. Taking the mark any earlier would mix
  // their log lines with the command's, and the echo would no longer be first.
  const std::size_t mark = s.journal.Calls().size();

  s.Console(c.command, c.param);

  const std::vector<HostCall> calls = CallsSince(s, mark);
  std::vector<std::string> lines = LogLines(calls);
  ASSERT_FALSE(lines.empty()) << "every command is logged first";
  // Has to be a copy, since the erase on the next line shifts the second string into the slot a
  // reference would point to.
  const std::string echo = lines.front();
  lines.erase(lines.begin());

  // The exact wording of the echo is left open here. For the parameter 12345678901 it must start
  // with QQ and contain 11, the text's length.
  if (c.typedText) {
    const std::string typed = ValueText(c.param);
    EXPECT_TRUE(echo.starts_with(c.command)) << echo;
    EXPECT_NE(echo.find(std::to_string(typed.size())), std::string::npos) << "names the length: " << echo;
    // Goes through the host calls as well as the log lines, so the text may not turn up in the
    // name of either. An empty text is found in any string, so a typedText case needs a parameter
    // that is not empty.
    for (const HostCall& call : calls) {
      EXPECT_EQ(call.name.find(typed), std::string::npos) << "shows the typed text: " << CallLine(call);
    }
  } else {
    // The blank after the command is expected whatever the parameter is, also for an empty text.
    EXPECT_EQ(echo, c.command + " " + ValueText(c.param));
  }

  EXPECT_TRUE(IsSubsequence(c.lines, lines)) << ::testing::PrintToString(lines);
  // The echo is already gone from lines, so a count of 0 means that the command wrote nothing of
  // its own.
  if (c.lineCount) {
    EXPECT_EQ(static_cast<int>(lines.size()), *c.lineCount) << ::testing::PrintToString(lines);
  }
  // Compares whole lines; a longer line that merely contains the unwanted text does not count.
  for (const std::string& line : c.absent) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 0) << line;
  }
  // An empty list is compared too. It is the default and demands that the command makes no host
  // call; where calls are listed, their order and repeats matter.
  if (c.hostCalls) {
    EXPECT_EQ(HostCallLines(calls), *c.hostCalls);
  }
  // A new Session has nothing stored, so a section found now was written by the command.
  EXPECT_EQ(!s.Stored().empty(), c.saves);
  // Runs for cases without a flags function too, where it shows that a command with another
  // purpose left the channel flags as they were.
  ExpectFlags(s.game.channel, expected);
  if (c.check) c.check(s);

  // Sends the same command with a text that is no number and collects what it writes. None of
  // those lines may appear in the accepted run. The wording of the diagnostic is thus learned from
  // the game and not fixed in the table.
  if (c.acceptedAmount) {
    const std::vector<std::string> rejection = LinesAfterEcho(c.command, Text("not a number"));
    // An empty list would let the loop below pass without comparing a single line.
    ASSERT_FALSE(rejection.empty());
    for (const std::string& line : rejection) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 0) << "read as a non-number: " << line;
    }
  }
}

// Reaches the comparisons as text in the echo, never as a number, because a NaN is unequal even to
// itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Commands whose module another part of the game provides are checked only
// for what they must not do here: change flags or save.
INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleTable,
    ::testing::Values(
        ConsoleCase{.label = "unknown_command_only_logs", .command = "Teleport", .param = Text("here"), .lineCount = 0},
        ConsoleCase{.label = "names_are_case_sensitive", .command = "hideexit", .param = Text(""), .lineCount = 0},
        ConsoleCase{.label = "EnableVideoCrystal",
                    .command = "EnableVideoCrystal",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bVideoCrystal, true),
                    .lineCount = 0},

        ConsoleCase{.label = "EnableVideoBtn_2",
                    .command = "EnableVideoBtn",
                    .param = Text("2"),
                    .flags = VideoBtn(2),
                    .lineCount = 0,
                    .check = [](Session& s) { EXPECT_TRUE(s.game.channel.VideoBtnShow(2)); }},
        ConsoleCase{.label = "EnableVideoBtn_4",
                    .command = "EnableVideoBtn",
                    .param = Text("4"),
                    .flags = VideoBtn(4),
                    .lineCount = 0},
        ConsoleCase{.label = "EnableVideoBtn_as_number",
                    .command = "EnableVideoBtn",
                    .param = Value{1.0},
                    .flags = VideoBtn(1),
                    .lineCount = 0},
        ConsoleCase{.label = "EnableVideoBtn_0", .command = "EnableVideoBtn", .param = Text("0")},
        ConsoleCase{.label = "EnableVideoBtn_5", .command = "EnableVideoBtn", .param = Text("5")},
        ConsoleCase{.label = "EnableVideoBtn_not_a_number", .command = "EnableVideoBtn", .param = Text("x")},
        ConsoleCase{.label = "EnableVideoBtn_fraction", .command = "EnableVideoBtn", .param = Text("2.5")},

        ConsoleCase{.label = "ringing_in_a_race",
                    .command = "ringing",
                    .param = Text(""),
                    .arrange = OpenHud,
                    .lines = {"page_pause"},
                    .hostCalls = std::nullopt,
                    .check = PausedByTheHud},
        ConsoleCase{.label = "ringing_in_the_menus", .command = "ringing", .param = Text(""), .lineCount = 1},
        ConsoleCase{.label = "ringing_after_the_race",
                    .command = "ringing",
                    .param = Text(""),
                    .arrange = OpenAndCloseHud,
                    .lineCount = 1},
        ConsoleCase{.label = "android_reset_in_a_race",
                    .command = "android_reset",
                    .param = Text(""),
                    .arrange = OpenHud,
                    .lines = {"page_pause"},
                    .hostCalls = std::nullopt,
                    .check = PausedByTheHud},
        ConsoleCase{
            .label = "android_reset_in_the_menus", .command = "android_reset", .param = Text(""), .lineCount = 1},

        ConsoleCase{.label = "OnModifyName",
                    .command = "OnModifyName",
                    .param = Text(""),
                    .lineCount = 0,
                    .hostCalls = std::vector<std::string>{"root message OnModifyName"}},
        ConsoleCase{.label = "HideQQ",
                    .command = "HideQQ",
                    .param = Text(""),
                    .lineCount = 0,
                    .check =
                        [](Session& s) {
                          EXPECT_FALSE(s.GetControl("about", "kftext_2")->IsShown());
                          // The neighbouring control must stay visible, so hiding the whole row of
                          // texts would fail.
                          EXPECT_TRUE(s.GetControl("about", "kftext_1")->IsShown());
                        }},
        ConsoleCase{.label = "HideExit",
                    .command = "HideExit",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bExitPage, false),
                    .lineCount = 0},
        ConsoleCase{
            .label = "OpenExit",
            .command = "OpenExit",
            .param = Text(""),
            .hostCalls = std::vector<std::string>{"open dialog quitgame", "play clip quitgame.quitgame ani_in"}},
        ConsoleCase{.label = "Xiaomi",
                    .command = "Xiaomi",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bXiaomi, true),
                    .lineCount = 0},
        ConsoleCase{.label = "guangdian",
                    .command = "guangdian",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bdian, true),
                    .lineCount = 0},
        ConsoleCase{.label = "Rename",
                    .command = "Rename",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bRename, true),
                    .hostCalls = std::nullopt},
        ConsoleCase{.label = "yyb",
                    .command = "yyb",
                    .param = Text(""),
                    .flags = Set(&ChannelFlags::m_bTencent, true),
                    .lineCount = 0,
                    .check =
                        [](Session& s) {
                          // Stops the check on a missing entry, because the next line dereferences
                          // the result.
                          ASSERT_NE(s.game.CityInfo.Find("london"), nullptr);
                          EXPECT_EQ(s.game.CityInfo.Find("london")->title, "event_city_london_tx");
                          // A second city keeps its usual title, which rules out a suffix added to
                          // the whole table.
                          EXPECT_EQ(s.game.CityInfo.Find("tokyo")->title, "event_city_tokyo");
                        }},

        ConsoleCase{.label = "IspChannel_ChinaTelecom",
                    .command = "IspChannel",
                    .param = Text("ChinaTelecom"),
                    .flags =
                        [](ChannelFlags& f) {
                          // Set changes one flag, and this parameter changes two, so the case
                          // brings its own function. Migu changes just the exit page, while
                          // ChinaUnicom and ChinaMobile change neither.
                          f.m_bExitPage = false;
                          f.m_bAiyouxi = true;
                        },
                    .hostCalls = std::nullopt},
        ConsoleCase{.label = "IspChannel_Migu",
                    .command = "IspChannel",
                    .param = Text("Migu"),
                    .flags = Set(&ChannelFlags::m_bExitPage, false),
                    .lineCount = 0},
        ConsoleCase{
            .label = "IspChannel_ChinaUnicom", .command = "IspChannel", .param = Text("ChinaUnicom"), .lineCount = 0},
        ConsoleCase{
            .label = "IspChannel_ChinaMobile", .command = "IspChannel", .param = Text("ChinaMobile"), .lineCount = 0},

        ConsoleCase{
            .label = "QQ", .command = "QQ", .param = Text("12345678901"), .hostCalls = std::nullopt, .typedText = true},
        ConsoleCase{.label = "Address",
                    .command = "Address",
                    .param = Text("221B Baker Street, London"),
                    .hostCalls = std::nullopt,
                    .typedText = true},

        ConsoleCase{.label = "Video_ok_saves",
                    .command = "Video",
                    .param = Text("ok"),
                    .arrange = AskVideo,
                    .lines = kSaved,
                    .hostCalls = std::vector<std::string>{"save SaveGameState"},
                    .saves = true},
        ConsoleCase{.label = "Video_ok_before_the_tutorial_is_done",
                    .command = "Video",
                    .param = Text("ok"),
                    .gateOpen = false,
                    .arrange = AskVideo,
                    .lines = kSaved},
        ConsoleCase{.label = "Video_cancel",
                    .command = "Video",
                    .param = Text("cancel"),
                    .arrange = AskVideo,
                    .absent = {"video ok", "save file start."}},
        ConsoleCase{.label = "Video_empty",
                    .command = "Video",
                    .param = Text(""),
                    .arrange = AskVideo,
                    .absent = {"video ok", "save file start."}},
        // An answer that no request armed pays nothing and saves nothing.
        ConsoleCase{.label = "Video_ok_unasked",
                    .command = "Video",
                    .param = Text("ok"),
                    .lines = {"Video: no video was asked for, nothing paid"},
                    .lineCount = 1},
        ConsoleCase{.label = "VideoCrystal_unasked",
                    .command = "VideoCrystal",
                    .param = Text(""),
                    .lines = {"VideoCrystal: no video was asked for, nothing paid"},
                    .lineCount = 1,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999); }},

        // Amounts that are no finite number: one diagnostic line, nothing else.
        ConsoleCase{.label = "crystal_not_a_number", .command = "crystal", .param = Text("lots"), .lineCount = 1},
        ConsoleCase{.label = "crystal_infinite_text", .command = "crystal", .param = Text("inf"), .lineCount = 1},
        ConsoleCase{.label = "crystal_nan_number", .command = "crystal", .param = Value{kNaN}, .lineCount = 1},
        ConsoleCase{.label = "gold_empty", .command = "gold", .param = Text(""), .lineCount = 1},
        ConsoleCase{.label = "AddCrystal_not_a_number", .command = "AddCrystal", .param = Text("50x"), .lineCount = 1},
        ConsoleCase{
            .label = "AddCrystal_out_of_range", .command = "AddCrystal", .param = Text("1e400"), .lineCount = 1},
        ConsoleCase{.label = "AddCash_not_a_number", .command = "AddCash", .param = Text("x"), .lineCount = 1},
        ConsoleCase{.label = "AddVip_not_a_number", .command = "AddVip", .param = Text("x"), .lineCount = 1},

        // Amounts as numbers or as text.
        ConsoleCase{.label = "crystal_number_50",
                    .command = "crystal",
                    .param = Value{50.0},
                    .lines = {"Add Crystal 50"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "crystal_text_50",
                    .command = "crystal",
                    .param = Text("50"),
                    .lines = {"Add Crystal 50"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "crystal_fraction",
                    .command = "crystal",
                    .param = Text("12.5"),
                    .lines = {"Add Crystal 12.5"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999 + 12.5); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "gold_number_50",
                    .command = "gold",
                    .param = Value{50.0},
                    .lines = {"Add Gold 50"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, 9999999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "gold_text_with_blanks",
                    .command = "gold",
                    .param = Text(" 50 "),
                    .lines = {"Add Gold 50"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, 9999999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "AddCrystal_text_50",
                    .command = "AddCrystal",
                    .param = Text("50"),
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "AddCash_text_50",
                    .command = "AddCash",
                    .param = Text("50"),
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, 9999999 + 50); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "AddVip_text_3",
                    .command = "AddVip",
                    .param = Text("3"),
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 3); },
                    .acceptedAmount = true},
        ConsoleCase{.label = "VideoCrystal",
                    .command = "VideoCrystal",
                    .param = Text(""),
                    .arrange = AskVideo,
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, 99999 + 1); }},
        ConsoleCase{.label = "AddCar",
                    .command = "AddCar",
                    .param = Text("camaro"),
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_TRUE(s.game.record_car.IsGetCar("camaro")); }},
        ConsoleCase{.label = "AddCar_unknown",
                    .command = "AddCar",
                    .param = Text("car_03"),
                    .lines = {"GetRecordByName null:car_03"},
                    .hostCalls = std::nullopt,
                    .saves = true,
                    .check = [](Session& s) { EXPECT_EQ(s.game.record_car.GetOwnerCarCount(), 0); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::scripts_test
