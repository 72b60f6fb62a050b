#pragma once
// Play scripts: a session driven line by line from a text file, the way a
// tester plays the game. One action a line; `#` starts a comment; a text
// with blanks stands in double quotes.
//
//   tap PAGE CONTROL                 down, a frame, up at the control's centre
//   key CODE | key down CODE | key up CODE
//   console COMMAND [PARAM]
//   wait SECONDS
//   until-open PAGE [SECONDS]        time-out 60 s
//   until-shown PAGE CONTROL [SECONDS]
//   race [SECONDS]                   the race driver: S seconds, or to race over
//   expect open PAGE | expect closed PAGE
//   expect text PAGE CONTROL TEXT    the control's last plain or UTF-8 text, or key
//
// CONTROL may be NAME[N], the Nth shown control of that name in tree order.
// A script is parsed whole before it runs: an unknown verb or page, a bad
// number or a time over a day refuses it before any frame. Each line is
// traced when it runs; tap, key and console lines are followed by a frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace racecore::headless {

class Session;
class HeadlessWidget;

struct ScriptLine {
  enum class Verb {
    Tap,
    Key,
    KeyDown,
    KeyUp,
    Console,
    Wait,
    UntilOpen,
    UntilShown,
    Race,
    ExpectOpen,
    ExpectClosed,
    ExpectText
  };
  int number = 0;  // 1-based line number in the file
  Verb verb = Verb::Wait;
  std::string page;
  std::string control;    // its name, without an index
  int nth = 1;            // NAME[N]: the Nth shown one
  std::string text;       // console command, expected text
  std::string param;      // console parameter
  bool hasParam = false;  // the console line names a parameter
  double seconds = 0;     // wait, time-outs, race length
  bool hasSeconds = false;
  int key = 0;
  // The line as the trace shows it: the action without its comment, and
  // without the player's typed text where the line carries some.
  std::string trace;
};

struct Script {
  std::string file;
  std::vector<ScriptLine> lines;
};

// How a script run ended: 0 done, 1 a step failed, 2 the script was refused.
struct ScriptOutcome {
  int exitCode = 0;
  // One line, "FILE:N: ..." when the run did not end well.
  std::string message;
};

// Parses a whole script. Page names are checked against the session's pages.
// Refusal: exit code 2 and one message naming the line.
std::optional<Script> ParseScript(std::string_view text, std::string_view file, Session& session,
                                  ScriptOutcome& refused);

// Runs a parsed script on a session that has booted. `race` lines call the
// race driver with the seconds (0: to race over); without one they fail.
class ScriptRunner {
 public:
  using RaceDriver = std::function<bool(Session&, double seconds, std::string& failure)>;

  explicit ScriptRunner(Session& session, RaceDriver race = {}) : m_session(session), m_race(std::move(race)) {}

  ScriptOutcome Run(const Script& script);

  // The seconds a frame of a script lasts.
  static constexpr double kFrame = 1.0 / 60;
  // Waits and time-outs end here.
  static constexpr double kMaxSeconds = 86400;
  static constexpr double kDefaultTimeout = 60;
  // The touch id of a script's taps.
  static constexpr int kTouchId = 1;

 private:
  // Empty when the line ran as expected, else what failed ("expected ..., found ...").
  std::string Step(const ScriptLine& line);
  // Down, a frame, up at the control's centre, then a frame; what failed.
  std::string Tap(const ScriptLine& line);
  // The control a line names, without creating one; null with what was found.
  HeadlessWidget* Lookup(const ScriptLine& line, std::string& failure);

  Session& m_session;
  RaceDriver m_race;
};

// The `race` line's driver: from the loading page, start the race when the
// level has loaded, let the intro run and drive the player's car with the
// auto-pilot, for the seconds given or, with 0, until the race is over.
ScriptRunner::RaceDriver ScriptRaceDriver();

}  // namespace racecore::headless
