/*
 * Turns a text script into checked steps and plays them on a headless session: taps, keys, console
 * commands, waits, expectations and race driving. ParseScript cuts the text into lines and words,
 * and a LineParser fills one ScriptLine from each or says why it is refused; one bad line refuses
 * the whole script. ScriptRunner::Run then journals and performs the lines in order through Step,
 * stopping at the first failure. Errors travel as text, with an empty string for success. A
 * refused script has code 2, a failed step code 1.
 */
#include "headless/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "headless/platform.h"
#include "scripts/util.h"

namespace racecore::headless {

namespace {

using Verb = ScriptLine::Verb;

// The words of one line: blanks separate, a double-quoted text is one word,
// `#` outside quotes ends the line. False when a quote is left open.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& action) {
  // ParseScript reuses both outputs from line to line, so the words are emptied first. The action
  // is written only when the line is sound.
  words.clear();
  std::string word;
  // Kept apart from the word's length, so that "" counts as an empty word. Quotes may also open
  // inside a word: a"b c"d is the one word ab cd.
  bool inWord = false;
  bool quoted = false;
  std::size_t end = line.size();
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') {
      // A # cuts the line even in the middle of a word; its place is kept so that the action
      // leaves the comment out too.
      end = i;
      break;
    }
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is cleared before the next word grows
      // in it.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return false;
  if (inWord) words.push_back(std::move(word));
  // The action is the line as written, quotes included, without its comment and outer blanks. A
  // carriage return from a CRLF file goes as well.
  std::string_view kept = line.substr(0, end);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r')) kept.remove_suffix(1);
  while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t')) kept.remove_prefix(1);
  action = std::string(kept);
  return true;
}

// strtod stops at the first character it can't use, so its end must be the word's end: 12x is
// refused. It also reads inf and nan, which the finite check turns away. errno is zeroed first
// because strtod sets it on a range error but doesn't clear it on success.
std::optional<double> ParseNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// NAME or NAME[N] with N a whole number from 1.
bool ParseControl(const std::string& word, std::string& name, int& nth) {
  // A bare name counts as the first, so box and box[1] give the same line.
  nth = 1;
  const std::size_t open = word.find('[');
  if (open == std::string::npos) {
    name = word;
    return !name.empty() && word.find(']') == std::string::npos;
  }
  if (open == 0 || word.back() != ']') return false;
  name = word.substr(0, open);
  // In row[12] the bracket is at 3 and the size is 7, so the index is the 2 characters from
  // position 4. With [ at open and ] at the end the length can't fall below 0; row[] gives an
  // empty index, which ParseNumber refuses.
  const std::string index = word.substr(open + 1, word.size() - open - 2);
  const std::optional<double> n = ParseNumber(index);
  // The digit check refuses forms strtod would take, such as 2.0, 1e1 or +2. The upper limit keeps
  // the cast to int in range.
  if (!n || *n < 1 || *n > 1e6 || *n != std::floor(*n) || index.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  nth = static_cast<int>(*n);
  return true;
}

// Console commands whose parameter is text the player typed.
bool IsPrivateCommand(std::string_view command) { return command == "QQ" || command == "Address"; }

// Controls of the prize form that show text the player typed.
bool IsPrivateText(std::string_view page, std::string_view control) {
  // A match shortens the line's trace and the failure text in Step, so both name the control
  // without the expected or found text.
  return page == "duihuan" && (control == "text_qq" || control == "text_address");
}

// Fills one ScriptLine from the words of one line. It needs at least one word, since Parse reads
// the verb unasked; ParseScript skips blank lines before it gets here. It holds references only,
// so words and line must outlive it. A refused line may be half filled, which does no harm because
// ParseScript drops it.
class LineParser {
 public:
  LineParser(Session& session, const std::vector<std::string>& words, ScriptLine& line)
      : m_session(session), m_words(words), m_line(line) {}

  // Empty when the line is sound, else why it is refused.
  std::string Parse() {
    const std::string& verb = m_words[0];
    if (verb == "tap") return Tap();
    if (verb == "key") return Key();
    if (verb == "console") return Console();
    if (verb == "wait") return Wait();
    if (verb == "until-open") return UntilOpen();
    if (verb == "until-shown") return UntilShown();
    if (verb == "race") return Race();
    if (verb == "expect") return Expect();
    return "unknown verb " + verb;
  }

 private:
  // The verb itself isn't counted: tap with a page and a control is three words but two arguments.
  std::string Count(std::size_t least, std::size_t most) const {
    const std::size_t args = m_words.size() - 1;
    if (args < least || args > most) return m_words[0] + ": wrong number of words";
    return {};
  }

  std::string Page(const std::string& word) {
    // The page must be known to the session when the script is parsed, so a misspelt page is
    // refused before any step runs. Whether it is open is asked only when the step runs.
    if (m_session.GetPage(word) == nullptr) return "unknown page " + word;
    m_line.page = word;
    return {};
  }

  std::string Control(const std::string& word) {
    if (!ParseControl(word, m_line.control, m_line.nth)) return "bad control " + word;
    return {};
  }

  std::string Seconds(const std::string& word) {
    const std::optional<double> value = ParseNumber(word);
    if (!value || *value < 0) return "bad number " + word;
    // The limit is applied here because Step later turns the seconds into an int count of frames.
    if (*value > ScriptRunner::kMaxSeconds) return "more than 24 h: " + word;
    m_line.seconds = *value;
    m_line.hasSeconds = true;
    return {};
  }

  std::string Tap() {
    std::string error = Count(2, 2);
    if (error.empty()) error = Page(m_words[1]);
    if (error.empty()) error = Control(m_words[2]);
    m_line.verb = Verb::Tap;
    return error;
  }

  std::string Key() {
    std::size_t at = 1;
    m_line.verb = Verb::Key;
    // Only three words make a held key or a release. With two, the second must be the code, so a
    // lone "key down" is refused as a bad key code.
    if (m_words.size() == 3 && (m_words[1] == "down" || m_words[1] == "up")) {
      m_line.verb = m_words[1] == "down" ? Verb::KeyDown : Verb::KeyUp;
      at = 2;
    } else if (m_words.size() != 2) {
      return "key: wrong number of words";
    }
    const std::optional<double> code = ParseNumber(m_words[at]);
    if (!code || *code < 0 || *code > 65535 || *code != std::floor(*code)) return "bad key code " + m_words[at];
    m_line.key = static_cast<int>(*code);
    return {};
  }

  std::string Console() {
    std::string error = Count(1, 2);
    m_line.verb = Verb::Console;
    if (!error.empty()) return error;
    m_line.text = m_words[1];
    if (m_words.size() == 3) {
      m_line.param = m_words[2];
      m_line.hasParam = true;
    }
    if (IsPrivateCommand(m_line.text)) m_line.trace = "console " + m_line.text;
    return {};
  }

  std::string Wait() {
    m_line.verb = Verb::Wait;
    std::string error = Count(1, 1);
    return error.empty() ? Seconds(m_words[1]) : error;
  }

  std::string UntilOpen() {
    m_line.verb = Verb::UntilOpen;
    // Set before the optional time is read, so a time on the line overwrites the default.
    m_line.seconds = ScriptRunner::kDefaultTimeout;
    std::string error = Count(1, 2);
    if (error.empty()) error = Page(m_words[1]);
    if (error.empty() && m_words.size() == 3) error = Seconds(m_words[2]);
    return error;
  }

  std::string UntilShown() {
    m_line.verb = Verb::UntilShown;
    m_line.seconds = ScriptRunner::kDefaultTimeout;
    std::string error = Count(2, 3);
    if (error.empty()) error = Page(m_words[1]);
    if (error.empty()) error = Control(m_words[2]);
    if (error.empty() && m_words.size() == 4) error = Seconds(m_words[3]);
    return error;
  }

  std::string Race() {
    m_line.verb = Verb::Race;
    std::string error = Count(0, 1);
    // No default is stored here: without a time hasSeconds stays false and Step hands the race
    // driver 0.
    if (error.empty() && m_words.size() == 2) error = Seconds(m_words[1]);
    return error;
  }

  std::string Expect() {
    if (m_words.size() < 2) return "expect: wrong number of words";
    const std::string& what = m_words[1];
    if (what == "open" || what == "closed") {
      m_line.verb = what == "open" ? Verb::ExpectOpen : Verb::ExpectClosed;
      if (m_words.size() != 3) return "expect " + what + ": wrong number of words";
      return Page(m_words[2]);
    }
    if (what == "text") {
      m_line.verb = Verb::ExpectText;
      if (m_words.size() != 5) return "expect text: wrong number of words";
      std::string error = Page(m_words[2]);
      if (error.empty()) error = Control(m_words[3]);
      m_line.text = m_words[4];
      // The trace keeps the control word as written, with any [N], and drops only the expected
      // text.
      if (IsPrivateText(m_line.page, m_line.control)) m_line.trace = "expect text " + m_line.page + " " + m_words[3];
      return error;
    }
    return "unknown expectation " + what;
  }

  Session& m_session;
  const std::vector<std::string>& m_words;
  ScriptLine& m_line;
};

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string_view file, Session& session,
                                  ScriptOutcome& refused) {
  Script script;
  script.file = std::string(file);
  std::vector<std::string> words;
  std::string action;
  int number = 0;
  std::size_t start = 0;
  // The bound includes the size itself, so an empty text gets one pass and yields a script without
  // lines. The checks on end leave the loop after a last line that has no newline.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    // Blank and comment lines count too, so the numbers in messages match the file.
    ++number;
    if (!SplitWords(raw, words, action)) {
      refused = {2, Where(script.file, number) + "a quoted text is not closed"};
      return std::nullopt;
    }
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    ScriptLine line;
    line.number = number;
    // Must come before Parse, which replaces the trace where the line holds private text.
    line.trace = action;
    const std::string error = LineParser(session, words, line).Parse();
    if (!error.empty()) {
      refused = {2, Where(script.file, number) + error};
      return std::nullopt;
    }
    script.lines.push_back(std::move(line));
    if (end == text.size()) break;
  }
  return script;
}

ScriptOutcome ScriptRunner::Run(const Script& script) {
  for (const ScriptLine& line : script.lines) {
    // Journalled before the step runs, so a failing line is still in the journal, ahead of
    // whatever it caused.
    m_session.journal.Add("script", std::to_string(line.number) + ": " + line.trace);
    const std::string failure = Step(line);
    if (!failure.empty()) return {1, Where(script.file, line.number) + failure};
  }
  return {};
}

// Finds the control a line names, or returns null with the reason in failure.
HeadlessWidget* ScriptRunner::Lookup(const ScriptLine& line, std::string& failure) {
  HeadlessPage* page = m_session.GetPage(line.page);
  if (page == nullptr) {
    failure = "expected page " + line.page + ", found none";
    return nullptr;
  }
  // Of the verbs that look up a control, only "expect text" comes this way, and it accepts a
  // hidden control. Taps, waits for a shown control and any N above 1 count shown ones below.
  if (line.nth == 1 && line.verb != Verb::UntilShown && line.verb != Verb::Tap) {
    if (HeadlessWidget* found = page->Root().Find(line.control)) return found;
    failure = "expected control " + line.control + " on " + line.page + ", found none";
    return nullptr;
  }
  // The Nth shown one of that name, in tree order.
  int seen = 0;
  HeadlessWidget* nth = nullptr;
  HeadlessWidget* any = nullptr;
  page->Root().Walk([&](HeadlessWidget& w) {
    if (nth != nullptr || &w == &page->Root() || w.WidgetName() != line.control) return;
    if (any == nullptr) any = &w;
    // Hidden controls don't raise the count: with one hidden and two shown of the name, N = 2
    // picks the last. The walk can't be stopped from here, so the first check ignores the rest
    // once one is found.
    if (w.IsVisible() && ++seen == line.nth) nth = &w;
  });
  if (nth != nullptr) return nth;
  if (any == nullptr) {
    failure = "expected control " + line.control + " on " + line.page + ", found none";
  } else {
    failure = "expected " + std::to_string(line.nth) + " shown " + line.control + " on " + line.page + ", found " +
              std::to_string(seen);
  }
  return nullptr;
}

std::string ScriptRunner::Step(const ScriptLine& line) {
  std::string failure;
  switch (line.verb) {
    case Verb::Console:
      m_session.Console(line.text, line.hasParam ? Value(line.param) : Value(std::string()));
      m_session.Frame(kFrame);
      return {};
    case Verb::Wait:
      m_session.RunSeconds(line.seconds, kFrame);
      return {};
    case Verb::UntilOpen: {
      // Rounding can make a time of exactly 30 frames divide to slightly over 30, which ceil would
      // turn into 31; taking off 1e-9 keeps it at 30. A page already open passes without running a
      // frame.
      const int frames = static_cast<int>(std::ceil(line.seconds / kFrame - 1e-9));
      if (m_session.IsOpen(line.page)) return {};
      if (m_session.RunUntil([&] { return m_session.IsOpen(line.page); }, frames, kFrame)) return {};
      return "expected open " + line.page + " within " + NumberText(line.seconds) + " s, found closed";
    }
    case Verb::ExpectOpen:
      if (m_session.IsOpen(line.page)) return {};
      return "expected open " + line.page + ", found closed";
    case Verb::ExpectClosed:
      if (!m_session.IsOpen(line.page)) return {};
      return "expected closed " + line.page + ", found open";
    case Verb::ExpectText: {
      HeadlessWidget* widget = Lookup(line, failure);
      if (widget == nullptr) return failure;
      const std::string found = widget->LastText();
      if (found == line.text) return {};
      if (IsPrivateText(line.page, line.control)) return "expected text on " + line.control + ", found another";
      return "expected text \"" + line.text + "\" on " + line.control + ", found \"" + found + "\"";
    }
    case Verb::UntilShown: {
      const int frames = static_cast<int>(std::ceil(line.seconds / kFrame - 1e-9));
      // The page must be open as well, since Lookup alone doesn't ask for that. Its failure text
      // is thrown away, because not finding the control yet is normal while waiting.
      auto shown = [&] {
        std::string ignored;
        HeadlessPage* page = m_session.GetPage(line.page);
        return page != nullptr && page->IsOpen() && Lookup(line, ignored) != nullptr;
      };
      if (shown() || m_session.RunUntil(shown, frames, kFrame)) return {};
      return "expected shown " + line.control + " on " + line.page + " within " + NumberText(line.seconds) +
             " s, found none";
    }
    case Verb::Race: {
      if (!m_race) return "expected a race driver, found none";
      if (!m_race(m_session, line.hasSeconds ? line.seconds : 0, failure)) return failure;
      return {};
    }
    case Verb::Tap:
      return Tap(line);
    case Verb::Key:
      // Down and up both arrive before the same frame. A "key down" line instead leaves the key
      // held over the following lines until its "key up".
      m_session.pages.KeyDown(line.key);
      m_session.pages.KeyUp(line.key);
      m_session.Frame(kFrame);
      return {};
    case Verb::KeyDown:
      m_session.pages.KeyDown(line.key);
      m_session.Frame(kFrame);
      return {};
    case Verb::KeyUp:
      m_session.pages.KeyUp(line.key);
      m_session.Frame(kFrame);
      return {};
  }
  return {};
}

std::string ScriptRunner::Tap(const ScriptLine& line) {
  std::string failure;
  HeadlessPage* page = m_session.GetPage(line.page);
  // A page that isn't open itself still passes when it is shown inside an open one.
  if (!m_session.IsOpen(line.page) && (page == nullptr || !page->IsShownInOpenPage())) {
    return "expected open " + line.page + ", found closed";
  }
  HeadlessWidget* widget = Lookup(line, failure);
  if (widget == nullptr) return failure;
  if (!widget->IsInputEnabled()) return "expected input on " + line.control + ", found it off";
  const Point2 at = widget->ScreenPosition();
  // Tested before any touch is sent, so a refused tap leaves the session as it was.
  HeadlessWidget* hit = m_session.pages.HitTest(at.x, at.y);
  // The touch must land on the control, inside it, or on what holds it (a
  // control of no extent takes no point of its own): anything else covers it.
  if (hit == nullptr || !(hit->IsWithin(*widget) || widget->IsWithin(*hit))) {
    const std::string found =
        hit == nullptr ? std::string("nothing") : hit->Owner().WidgetName() + " " + hit->WidgetName();
    return "expected " + line.control + " at its centre, found " + found;
  }
  // One frame runs with the finger down and one after it lifts. The release uses the saved point
  // and not the widget, which the first frame may have moved or removed.
  m_session.pages.TouchBegin(kTouchId, at.x, at.y);
  m_session.Frame(kFrame);
  m_session.pages.TouchEnd(kTouchId, at.x, at.y);
  m_session.Frame(kFrame);
  return {};
}

// Gives the driver that "race" lines call. With a length it drives for that time and succeeds
// whether or not the race ends; with 0 it drives until the race is over and fails at the longest
// time.
ScriptRunner::RaceDriver ScriptRaceDriver() {
  return [](Session& session, double seconds, std::string& failure) {
    // With no length: until the race is over, at most half an hour.
    constexpr double kLongestRace = 1800;
    const double length = seconds > 0 ? seconds : kLongestRace;
    const double start = session.clock;
    // Half a frame of slack absorbs rounding in the clock: a length of 3 frames stops at 2.5, so
    // exactly 3 run. The loop ends only because Frame moves the session's clock on.
    while (session.clock - start < length - ScriptRunner::kFrame / 2) {
      if (seconds <= 0 && session.game.levelinfo.m_bRaceOver) return true;
      // The player's car drives at full throttle once the level has built it.
      if (DriverInput* driver = session.PlayerDriver()) *driver = DriverInput{true, 1, 0, 0};
      // The input is written again before each frame, and the driver is fetched anew each time
      // because there may be none yet.
      session.Frame(ScriptRunner::kFrame);
    }
    // The race is checked once more, since the last frame may have ended it after the check inside
    // the loop.
    if (seconds > 0 || session.game.levelinfo.m_bRaceOver) return true;
    failure = "expected the race over within " + NumberText(kLongestRace) + " s, found it running";
    return false;
  };
}

}  // namespace racecore::headless
