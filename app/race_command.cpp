#include "app/race_command.h"

#include <malloc.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/exit_codes.h"
#include "entity/level.h"
#include "headless/platform.h"
#include "scripts/channel.h"
#include "scripts/player/car.h"
#include "scripts/property_car.h"
#include "scripts/ui.h"

namespace racecore::app {

namespace {

using headless::HostCall;
using headless::Session;

constexpr int kScored = kDone;
constexpr double kFrame = 1.0 / 60;
// A race that has no result after this much simulated time has none.
constexpr double kResultLimit = 30 * 60;
// After the score: the result pages until their continue opens the next page,
// at most this long.
constexpr double kAfterScore = 60;
constexpr int kLastRaceType = 5;
// Start-up's splash pages until the title page, at most this long.
constexpr double kSplashLimit = 20;
// Repeated races: the live heap is also told after this race.
constexpr int kHeapMark = 100;

std::string ModeName(int mode) {
  switch (mode) {
    case MODE_NORMAL:
      return "normal";
    case MODE_TIMING:
      return "time trial";
    case MODE_TAOTAI:
      return "elimination";
    case MODE_PK:
      return "head-to-head";
    case MODE_TEST:
      return "test drive";
    case MODE_SPECIFIC:
      return "specific car";
    default:
      return "mode " + std::to_string(mode);
  }
}

bool Owned(const Game& game, int index) {
  const CarRecord* record = game.record_car.GetRecord(index);
  return record != nullptr && record->unlock;
}

// The level's required car or class, met as the career tile meets it: the
// required car when it is owned; for a required class the last owned car
// of that class in catalogue order. The message when it can't be met.
std::optional<std::string> MeetRequirement(Game& game, const LevelRow& row) {
  PropertyCar& cars = game.property_car;
  if (row.m_specificCar > 0) {
    const CarRow* car = cars.Row(row.m_specificCar);
    const std::string name = car != nullptr ? std::string(car->name) : std::to_string(row.m_specificCar);
    if (!Owned(game, row.m_specificCar)) return "the level needs the car " + name + ", which is not owned";
    cars.SetCurCar(row.m_specificCar);
    return std::nullopt;
  }
  if (row.m_carLevelLimit <= 0) return std::nullopt;
  const CarRow* current = cars.Row(cars.GetCurCarIndex());
  if (current != nullptr && current->level == row.m_carLevelLimit) return std::nullopt;
  const std::vector<int> ofClass = cars.GetCarIndexesByRank(row.m_carLevelLimit);
  for (auto it = ofClass.rbegin(); it != ofClass.rend(); ++it) {
    if (Owned(game, *it)) {
      cars.SetCurCar(*it);
      return std::nullopt;
    }
  }
  return "the level needs a car of class " + std::to_string(row.m_carLevelLimit) + ", and none is owned";
}

// What the race run watches from frame to frame to tell the race as it goes.
class RaceWatch {
 public:
  RaceWatch(Session& session, RaceSummary& summary, bool print)
      : m_session(session), m_summary(summary), m_print(print) {}

  void Say(const std::string& text) {
    m_summary.lines.push_back(RaceLine{m_session.clock, text});
    if (m_print) std::printf("%.3f %s\n", m_session.clock, text.c_str());
  }

  // One look after a frame: laps of the player, eliminations, the finish.
  void Look() {
    LevelInfo& info = m_session.game.levelinfo;
    Level* level = info.GetLevelManager();
    Car* player = info.GetPlayer();
    if (level == nullptr || player == nullptr) return;
    if (player->m_Round > m_round) {
      if (player->m_Round >= 2 && !info.m_bOnline) {
        const double total = Get_protection(info.m_timeLapTotal);
        Say("lap " + std::to_string(player->m_Round - 1) + " rank " + std::to_string(player->GetRanking()) + " time " +
            Ui::TimeToString(total - m_lapTotal));
        m_lapTotal = total;
      }
      m_round = player->m_Round;
    }
    for (Car* car : level->m_carList) {
      if (!car->m_bTaotai || std::find(m_out.begin(), m_out.end(), car) != m_out.end()) continue;
      m_out.push_back(car);
      Say("eliminated " + car->m_playerName + " (" + car->m_name + ")" + (car == player ? ", the player" : ""));
    }
    if (player->m_bFinish && !m_finished) {
      m_finished = true;
      Say("finish rank " + std::to_string(player->GetRanking()) + " time " + Ui::TimeToString(info.GetRaceTimer()));
    }
  }

 private:
  Session& m_session;
  RaceSummary& m_summary;
  bool m_print;
  int m_round = 0;
  double m_lapTotal = 0;
  bool m_finished = false;
  std::vector<Car*> m_out;
};

// The player's hand on the race's screens: the loading page's tap once the
// level has loaded, the pause button and the pause menu's continue at the
// asked race time, and the continue buttons of the result table, the
// results page and the after-race repair page (each time it shows: once on
// its repair pane, once more on its quick upgrade). The race is over for the
// command when the page after those opens: the lobby frame, or after a test
// drive the lobby frame or the car offer.
class ScreenHand {
 public:
  ScreenHand(Session& session, RaceWatch& watch, double pauseAt)
      : m_session(session), m_watch(watch), m_pauseAt(pauseAt) {}

  // One look after a frame.
  void Act() {
    Session& s = m_session;
    if (!m_started && s.IsOpen("start_page") && Shown("start_page", "click_start")) {
      m_started = true;
      // The page starts on a touch anywhere: the tap lands at the screen's centre.
      m_watch.Say("tap start_page");
      s.ui.TapAt(0, Point2{0, 0});
    }
    if (m_pauseAt >= 0 && !m_paused && s.IsOpen("Racing_body") && s.game.levelinfo.GetRaceTimer() >= m_pauseAt) {
      m_paused = true;
      m_watch.Say("tap Racing_body btn_game_pause");
      s.Click("Racing_body", "btn_game_pause");
      m_pauseFrames = kPauseFrames;
    }
    if (m_pauseFrames > 0 && s.IsOpen("page_pause") && --m_pauseFrames == 0) {
      m_watch.Say("tap page_pause btn_continue_pause");
      s.ui.Tap("page_pause", "btn_continue_pause");
    }
    if (!m_tableDone && s.IsOpen("tip_endinf") && Shown("tip_endinf", "btn_continue_end")) {
      m_tableDone = true;
      m_watch.Say("tap tip_endinf btn_continue_end");
      s.ui.Tap("tip_endinf", "btn_continue_end");
    }
    if (!m_resultsDone && s.IsOpen("page_winlose") && Shown("page_winlose", "btn_continue")) {
      m_resultsDone = true;
      m_watch.Say("tap page_winlose btn_continue");
      s.ui.Tap("page_winlose", "btn_continue");
    }
    if (m_resultsDone && s.IsOpen("page_weihu") && Shown("page_weihu", "btn_continue_fix") &&
        TakesInput("page_weihu", "btn_continue_fix")) {
      m_watch.Say("tap page_weihu btn_continue_fix");
      s.ui.Tap("page_weihu", "btn_continue_fix");
    }
  }
  // A page opened after the results page's continue, other than the repair
  // page on the way: the command's race is over.
  void PageOpened(std::string_view page) {
    if (m_resultsDone && page != "page_winlose" && page != "page_weihu") m_over = true;
  }
  bool Over() const { return m_over; }

 private:
  // Frames the pause menu stays open before its continue.
  static constexpr int kPauseFrames = 30;

  bool Shown(std::string_view page, std::string_view control) {
    const headless::HeadlessWidget* widget = m_session.GetControl(page, control);
    return widget != nullptr && widget->IsVisible();
  }
  // The page leaving through its clip has switched its input off.
  bool TakesInput(std::string_view page, std::string_view control) {
    const headless::HeadlessWidget* widget = m_session.GetControl(page, control);
    return widget != nullptr && widget->IsInputEnabled();
  }

  Session& m_session;
  RaceWatch& m_watch;
  double m_pauseAt;
  bool m_started = false;
  bool m_paused = false;
  int m_pauseFrames = 0;
  bool m_tableDone = false;
  bool m_resultsDone = false;
  bool m_over = false;
};

// What the race screens show that the trace tells: an achievement's tip and a
// split against the record, read from their labels once the call that shows
// them is over (the clip starts first, the texts follow).
class ScreenTrace {
 public:
  ScreenTrace(Session& session, RaceWatch& watch) : m_session(session), m_watch(watch) {}

  void Heard(const HostCall& call) {
    Flush();
    if (call.kind != "play clip") return;
    if (call.name == "Racing_body.tip_ctrl ani_tip") m_tip = true;
    if (call.name == "Racing_body.pane_record_timer ani_jishi") m_split = true;
  }
  void Flush() {
    if (m_tip) {
      m_tip = false;
      m_watch.Say("tip " + Text("st_tip", true));
    }
    if (m_split) {
      m_split = false;
      m_watch.Say("split " + Text("st_timer", false) + " record " + Text("st_timer_record", false));
    }
  }

 private:
  std::string Text(std::string_view control, bool key) {
    const headless::HeadlessWidget* widget = m_session.GetControl("Racing_body", control);
    if (widget == nullptr) return "?";
    return key ? widget->Key() : widget->PlainText();
  }

  Session& m_session;
  RaceWatch& m_watch;
  bool m_tip = false;
  bool m_split = false;
};

// The new player's hand in the tutorial race: it picks the steering when the
// choice opens, reads each hint, and after a moment presses the control the
// hand points at (a NOS button's tap, or a brake pedal held a little). The
// trace tells the graph's inputs and the hints.
class TutorialHand {
 public:
  TutorialHand(Session& session, RaceWatch& watch, bool tilt) : m_session(session), m_watch(watch), m_tilt(tilt) {}

  void Heard(const HostCall& call) {
    if (call.kind == "graph input") m_watch.Say("graph " + call.name);
    if ((call.kind == "open window" || call.kind == "open dialog") && call.name == "studybox") m_hint = true;
  }

  // One look after a frame.
  void Act() {
    Session& s = m_session;
    if (m_hint) {
      m_hint = false;
      const headless::HeadlessWidget* text = s.GetControl("studybox", "st_desc_tutorial");
      m_watch.Say("hint " + (text != nullptr ? text->Key() : std::string("?")));
      m_wait = kReadFrames;
    }
    if (s.IsOpen("study_chaozhuo") && !m_chosen) {
      m_chosen = true;
      const char* choice = m_tilt ? "btn_accl_choose" : "btn_touch_choose";
      m_watch.Say(std::string("tap study_chaozhuo ") + choice);
      s.ui.Tap("study_chaozhuo", choice);
    }
    if (m_held > 0 && --m_held == 0) {
      if (const std::optional<Point2> at = s.ui.CentreOf("Racing_body", m_pedal)) s.ui.TouchEnd(kTouch, *at);
      m_watch.Say("release Racing_body " + m_pedal);
    }
    if (!s.IsOpen("studybox") || m_wait <= 0 || --m_wait > 0) return;
    const std::string control = Pointed();
    if (control.empty()) return;
    if (control.starts_with("ctrl_break")) {
      const std::optional<Point2> at = s.ui.CentreOf("Racing_body", control);
      if (!at) return;
      m_watch.Say("press Racing_body " + control);
      m_pedal = control;
      s.ui.TouchBegin(kTouch, *at);
      m_held = kHoldFrames;
    } else {
      m_watch.Say("tap Racing_body " + control);
      s.ui.Tap("Racing_body", control);
    }
  }

 private:
  // Frames a hint is read before its control is pressed; a pedal's hold.
  static constexpr int kReadFrames = 45;
  static constexpr int kHoldFrames = 20;
  static constexpr int kTouch = 7;

  // The control the shown hand points at, or "".
  std::string Pointed() {
    static constexpr std::pair<std::string_view, std::string_view> kHands[] = {
        {"hand_nos_accl", "btn_nitrogen"},          {"hand_nos_touch_r", "btn_nitrogen_right"},
        {"hand_nos_touch_l", "btn_nitrogen_left"},  {"hand_brake_accl", "ctrl_break"},
        {"hand_brake_touch_r", "ctrl_break_right"}, {"hand_brake_touch_l", "ctrl_break_left"},
    };
    for (const auto& [hand, control] : kHands) {
      const headless::HeadlessWidget* widget = m_session.GetControl("Racing_body", hand);
      if (widget != nullptr && widget->IsVisible()) return std::string(control);
    }
    return {};
  }

  Session& m_session;
  RaceWatch& m_watch;
  bool m_tilt;
  bool m_chosen = false;
  bool m_hint = false;
  int m_wait = 0;
  int m_held = 0;
  std::string m_pedal;
};

void CollectResults(Game& game, RaceSummary& summary) {
  LevelInfo& info = game.levelinfo;
  if (Level* level = info.GetLevelManager()) {
    level->ReRanking();
    for (std::size_t i = 0; i < level->m_carRankList.size(); ++i) {
      const Car& car = *level->m_carRankList[i];
      const CarRow* row = FindCarRow(car.m_name);
      summary.results.push_back(ResultRow{static_cast<int>(i) + 1, car.m_playerName, car.m_name,
                                          CarClassAndRating(row != nullptr ? row->level : 0, car.m_carRate),
                                          car.m_finishTime, &car == info.GetPlayer()});
    }
  }
  summary.traffic = game.block_car_mgr.Tally();
  summary.items = info.m_itemTally;
  summary.raceTime = info.m_raceTimer;
  summary.rank = info.m_raceRank;
  summary.stars = info.m_raceRate;
  summary.star4 = info.m_bStar4;
  summary.star5 = info.m_bStar5;
  summary.helmet = info.m_bArmet;
  summary.newHelmet = info.m_bNewArmet;
  summary.starPoints = info.m_racePoint;
  summary.totalPoints = info.m_racePointTotal;
  summary.cash = info.m_raceGoldTotal;
  summary.vipBonus = game.vip_info.GetLevelCash(info.m_raceGoldTotal);
  summary.vipLevel = game.currency.m_vip_lv;
  for (const auto& [name, count] : info.m_achvList) summary.achievements.emplace_back(name, count);
  if (const LevelRecord* record = info.GetRecord()) {
    summary.recordStars = record->star;
    summary.recordTime = record->time;
    summary.recordRank = record->rank;
    summary.recordDistance = record->distance;
  }
  if (const CityRecord* city = game.record_level.GetCityRecord(info.m_City)) {
    summary.cityLap = city->time;
    summary.cityCar = city->car;
  }
  summary.walletCash = game.currency.GetCash();
  summary.walletStars = game.currency.GetStar();
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

CLI::App* AddRaceCommand(CLI::App& app, RaceOptions& options) {
  CLI::App* race = app.add_subcommand("race", "race one level with the headless driver and print the result");
  race->add_option("--type", options.type, "race type: 0 test drive, 1 to 5 career class")
      ->capture_default_str()
      ->each([&options](const std::string&) { options.typeGiven = true; });
  race->add_option("--level", options.level, "level number within the race type")
      ->capture_default_str()
      ->each([&options](const std::string&) { options.levelGiven = true; });
  race->add_option("--car", options.car, "key of an owned car to race");
  race->add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
  race->add_option("--channel", options.channel, "store-channel name of the build");
  race->add_option("--save", options.save, "SQLite file that keeps the saved game (created when missing)");
  race->add_flag("--test-mode", options.testMode, "start test mode after start-up");
  race->add_flag("--new-player", options.newPlayer,
                 "race as a new player: the beginner tutorial's race (type 0, level 1) unless --type or --level say "
                 "otherwise, nothing saved");
  race->add_option("--steering", options.steering, "the steering a new player picks in the tutorial")
      ->check(CLI::IsMember({"tilt", "touch"}))
      ->capture_default_str();
  race->add_flag("--json", options.json, "print the race as one JSON document");
  race->add_option("--repeat", options.repeat,
                   "races in one run, race k seeded SEED + (k mod 10), one line each and the live heap")
      ->check(CLI::Range(1, 1000000));
  race->add_option("--pause-at", options.pauseAt,
                   "race time in seconds at which to pause through the race screen and continue");
  return race;
}

namespace {

// The race of the selected level, driven from the loading page to the page
// after the results page's continue. False when it had no result in time.
bool DriveRace(Session& session, const RaceOptions& options, RaceSummary& summary, RaceWatch& watch) {
  Game& game = session.game;
  LevelInfo& info = game.levelinfo;
  bool scored = false;
  double scoredAt = 0;
  bool collected = false;
  ScreenHand hand(session, watch, options.pauseAt);
  ScreenTrace trace(session, watch);
  TutorialHand tutorial(session, watch, options.steering == "tilt");
  session.journal.SetListener([&](const HostCall& call) {
    trace.Heard(call);
    tutorial.Heard(call);
    if (call.kind == "notice" && call.name == "quandor_race_over" && !scored) {
      scored = true;
      scoredAt = session.clock;
    }
    if (call.kind == "open window" || call.kind == "open dialog") {
      watch.Say("page open " + call.name);
      hand.PageOpened(call.name);
    } else if (call.kind == "close") {
      watch.Say("page close " + call.name);
    }
    // The race's results, as the result pages open on them.
    if (!collected && scored && call.kind == "open window" &&
        (call.name == "tip_endinf" || call.name == "page_winlose")) {
      collected = true;
      CollectResults(game, summary);
    }
  });
  const double start = session.clock;
  // The way a player comes to a race: the loading page, which loads the level
  // and starts it on a tap.
  game.ui.OpenWindow("start_page");
  summary.type = options.type;
  summary.level = options.level;
  summary.mode = info.m_Mode;
  summary.city = info.m_City;
  summary.laps = info.m_Round;

  bool driving = false;
  while (!hand.Over()) {
    if (!scored && session.clock - start >= kResultLimit) break;
    if (scored && session.clock - scoredAt >= kAfterScore) break;
    session.Frame(kFrame);
    trace.Flush();
    // The player's car is built by the level graph's first step.
    if (!driving) {
      const Car* player = info.GetPlayer();
      headless::DriverInput* driver = session.PlayerDriver();
      if (player != nullptr && driver != nullptr) {
        *driver = headless::DriverInput{true, 1, 0, 0};
        driving = true;
        summary.car = player->m_name;
        watch.Say("race type " + std::to_string(options.type) + " level " + std::to_string(options.level) + ": " +
                  summary.city + ", " + ModeName(summary.mode) + ", " + std::to_string(summary.laps) +
                  (summary.laps == 1 ? " lap" : " laps") + ", car " + summary.car);
      }
    }
    watch.Look();
    tutorial.Act();
    hand.Act();
  }
  session.journal.SetListener({});
  if (options.newPlayer) {
    const std::size_t stored = session.Stored().size();
    watch.Say(stored == 0 ? "nothing stored" : "stored " + std::to_string(stored) + " sections");
  }
  if (!scored) return false;
  if (!collected) CollectResults(game, summary);
  return true;
}

// Selects the level and meets its car requirement; the refusal's message when it can't.
std::optional<std::string> SelectRace(Game& game, const RaceOptions& options) {
  LevelInfo& info = game.levelinfo;
  info.SelectLevel(options.type, options.level);
  const LevelRow* row = info.GetCurLevel();
  if (row == nullptr) return "--level: level " + std::to_string(options.level) + " can't be selected";
  if (options.type != 0) return MeetRequirement(game, *row);
  return std::nullopt;
}

// Bytes of the heap held now: the allocator's in-use blocks less the freed
// small blocks it keeps for reuse. (Its per-thread cache still counts as in
// use; tools/soak.sh switches that cache off.)
std::size_t LiveHeap() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks - info.fsmblks;
}

// One line of a repeated race: its seed and its result table.
std::string RepeatLine(int race, std::uint64_t seed, const RaceSummary& summary) {
  std::string line = "race " + std::to_string(race) + " seed " + std::to_string(seed) + ": rank " +
                     std::to_string(summary.rank) + ", " + std::to_string(summary.stars) + " stars, time " +
                     Ui::TimeToString(summary.raceTime) + " |";
  for (const ResultRow& row : summary.results) {
    line += " " + std::to_string(row.position) + " " + row.driver + " " + row.car + " " + row.carClass + " " +
            Ui::TimeToString(row.time) + (row.player ? " <" : "") + ";";
  }
  return line;
}

// Races the level `repeat` times in one session: race k on seed S + (k mod
// 10), the current car repaired first, the journal and the log drained after
// each; a line for each race and the live heap after race 100 and the last.
int RepeatRaces(Session& session, const RaceOptions& options) {
  Game& game = session.game;
  for (int k = 1; k <= options.repeat; ++k) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(k % 10);
    session.engine.Reseed(seed);
    session.world.Vehicles().Reseed(seed);
    game.record_car.FixCar(game.property_car.GetCurCarIndex(), true);
    // Whatever the last race left open (the repair page, the lobby) gives way.
    for (const headless::HeadlessPage* page : session.pages.OpenPages()) game.ui.Close(page->WidgetName());
    if (const std::optional<std::string> refused = SelectRace(game, options)) return Refuse(*refused);
    RaceSummary summary;
    RaceWatch watch(session, summary, false);
    const bool scored = DriveRace(session, options, summary, watch);
    // Back to the menus as the repair page's way to the lobby leaves the race.
    game.levelinfo.StopLevel();
    session.Frame(kFrame);
    session.journal.Clear();
    if (!scored) {
      std::fprintf(stderr, "racecore: race %d: no result within 30 simulated minutes\n", k);
      return kNoResult;
    }
    std::printf("%s\n", RepeatLine(k, seed, summary).c_str());
    if (k == kHeapMark || k == options.repeat) std::printf("live heap after race %d: %zu bytes\n", k, LiveHeap());
  }
  return kScored;
}

}  // namespace

int RunRace(const RaceOptions& given) {
  RaceOptions options = given;
  if (options.newPlayer) {
    if (!options.typeGiven) options.type = 0;
    if (!options.levelGiven) options.level = 1;
  }
  if (!options.channel.empty() && !IsChannel(options.channel)) {
    return Refuse("--channel: no channel is named \"" + options.channel + "\"");
  }
  if (options.type < 0 || options.type > kLastRaceType) {
    return Refuse("--type: no race type " + std::to_string(options.type) + " (0 to 5)");
  }
  if (options.repeat > 0 && options.json) return Refuse("--repeat: prints one line a race, not JSON");
  headless::PlatformOptions platform;
  platform.channel = options.channel;
  platform.seed = options.seed;
  platform.savePath = options.save.empty() ? ":memory:" : options.save;
  Session session(platform);
  if (!session.store.Unavailable().empty()) {
    return Refuse("save store " + options.save + " " + session.store.Unavailable());
  }
  Game& game = session.game;
  // Test mode sets the test wallet: on a store that holds a career already,
  // that would throw away what the races before earned.
  const bool savedCareer = !session.Stored().empty();
  session.Boot();
  if (options.testMode && !savedCareer) game.StartTestMode();

  if (options.level < 1 || options.level > game.level_data.GetRaceCount(options.type)) {
    return Refuse("--level: race type " + std::to_string(options.type) + " has no level " +
                  std::to_string(options.level));
  }
  if (!options.car.empty()) {
    const std::optional<int> index = game.property_car.GetCarIndexByName(options.car);
    if (!index) return Refuse("--car: no car is named \"" + options.car + "\"");
    if (!Owned(game, *index)) return Refuse("--car: " + options.car + " is not owned");
    game.property_car.SetCurCar(*index);
  }

  RaceSummary summary;
  RaceWatch watch(session, summary, !options.json && options.repeat == 0);
  if (options.testMode && savedCareer) watch.Say("test mode left off: the saved career goes on");
  if (!game.record_racer.m_tutorial_beginner && !options.newPlayer) {
    game.record_racer.m_tutorial_beginner = true;
    // The results page's ranking guide belongs to the tutorials as well.
    game.record_racer.m_bGuide_rank = true;
    watch.Say("beginner tutorial marked done: the race is saved and has traffic");
  }
  if (const std::optional<std::string> refused = SelectRace(game, options)) return Refuse(*refused);

  // The title page, which the start-up's splash pages lead to, gives way to
  // the race as a level tile does.
  session.RunUntilOpen("startgame", static_cast<int>(kSplashLimit / kFrame));
  game.ui.Close("startgame");
  if (options.repeat > 0) return RepeatRaces(session, options);
  if (!DriveRace(session, options, summary, watch)) {
    std::fprintf(stderr, "racecore: no result within 30 simulated minutes\n");
    return kNoResult;
  }
  if (options.json) {
    std::printf("%s\n", SummaryJson(summary).c_str());
  } else {
    PrintSummary(summary, stdout);
  }
  return kScored;
}

void PrintSummary(const RaceSummary& summary, std::FILE* out) {
  std::fprintf(out, "results:\n");
  for (const ResultRow& row : summary.results) {
    std::fprintf(out, "  %d %-16s %-14s %-8s %s%s\n", row.position, row.driver.c_str(), row.car.c_str(),
                 row.carClass.c_str(), Ui::TimeToString(row.time).c_str(), row.player ? " <" : "");
  }
  const TrafficTally& traffic = summary.traffic;
  std::fprintf(out, "traffic: placed %d, crashes %d, handed back %d, most on the road %d\n", traffic.placed,
               traffic.crashes, traffic.handedBack, traffic.mostOnRoad);
  const RaceItemTally& items = summary.items;
  std::fprintf(out, "items: nos %d (+%s NOS), pads %d, blocks %d, coins %d (gold %d)\n", items.nos,
               NumberText(items.nosAmount).c_str(), items.pads, items.blocks, items.coins, items.gold);
  std::fprintf(out, "payout:\n");
  std::fprintf(out, "  rank %d, %d stars, race time %s\n", summary.rank, summary.stars,
               Ui::TimeToString(summary.raceTime).c_str());
  std::fprintf(out, "  bonus goals: star 4 %s, star 5 %s\n", YesNo(summary.star4).c_str(),
               YesNo(summary.star5).c_str());
  std::fprintf(out, "  helmet: %s\n", summary.newHelmet ? "won" : (summary.helmet ? "won before" : "no"));
  std::fprintf(out, "  points: %s for the stars, %s in all\n", NumberText(summary.starPoints).c_str(),
               NumberText(summary.totalPoints).c_str());
  std::fprintf(out, "  cash: %s + %s VIP %d bonus\n", NumberText(summary.cash).c_str(),
               NumberText(summary.vipBonus).c_str(), summary.vipLevel);
  std::string achievements;
  for (const auto& [name, count] : summary.achievements) {
    const std::string amount = name == AR_FLY_TIME ? " " + NumberText(count) + " s" : " x" + NumberText(count);
    achievements += (achievements.empty() ? "" : ", ") + name + amount;
  }
  std::fprintf(out, "  achievements: %s\n", achievements.empty() ? "none" : achievements.c_str());
  std::fprintf(out, "  level record: %s stars, best time %s, best rank %s, best distance %s\n",
               NumberText(summary.recordStars).c_str(), Ui::TimeToString(summary.recordTime).c_str(),
               NumberText(summary.recordRank).c_str(), NumberText(summary.recordDistance).c_str());
  std::fprintf(out, "  city best lap: %s (%s)\n", Ui::TimeToString(summary.cityLap).c_str(), summary.cityCar.c_str());
  std::fprintf(out, "  wallet: cash %s, stars %s\n", NumberText(summary.walletCash).c_str(),
               NumberText(summary.walletStars).c_str());
}

std::string SummaryJson(const RaceSummary& summary) {
  nlohmann::ordered_json doc;
  doc["race"] = {
      {"type", summary.type}, {"level", summary.level}, {"mode", summary.mode}, {"mode_name", ModeName(summary.mode)},
      {"city", summary.city}, {"laps", summary.laps},   {"car", summary.car}};
  doc["lines"] = nlohmann::ordered_json::array();
  for (const RaceLine& line : summary.lines) doc["lines"].push_back({{"time", line.time}, {"text", line.text}});
  doc["results"] = nlohmann::ordered_json::array();
  for (const ResultRow& row : summary.results) {
    doc["results"].push_back({{"position", row.position},
                              {"driver", row.driver},
                              {"car", row.car},
                              {"class", row.carClass},
                              {"time", row.time},
                              {"player", row.player}});
  }
  const TrafficTally& traffic = summary.traffic;
  doc["traffic"] = {{"placed", traffic.placed},
                    {"crashes", traffic.crashes},
                    {"handed_back", traffic.handedBack},
                    {"most_on_road", traffic.mostOnRoad}};
  const RaceItemTally& items = summary.items;
  doc["items"] = {{"nos", items.nos},       {"nos_amount", items.nosAmount}, {"pads", items.pads},
                  {"blocks", items.blocks}, {"coins", items.coins},          {"gold", items.gold}};
  doc["race_time"] = summary.raceTime;
  nlohmann::ordered_json achievements = nlohmann::ordered_json::object();
  for (const auto& [name, count] : summary.achievements) achievements[name] = count;
  doc["payout"] = {{"rank", summary.rank},
                   {"stars", summary.stars},
                   {"star4", summary.star4},
                   {"star5", summary.star5},
                   {"helmet", summary.helmet},
                   {"new_helmet", summary.newHelmet},
                   {"star_points", summary.starPoints},
                   {"points", summary.totalPoints},
                   {"cash", summary.cash},
                   {"vip_bonus", summary.vipBonus},
                   {"vip_level", summary.vipLevel},
                   {"achievements", achievements}};
  doc["records"] = {{"level_stars", summary.recordStars}, {"level_time", summary.recordTime},
                    {"level_rank", summary.recordRank},   {"level_distance", summary.recordDistance},
                    {"city_lap", summary.cityLap},        {"city_car", summary.cityCar}};
  doc["wallet"] = {{"cash", summary.walletCash}, {"stars", summary.walletStars}};
  return doc.dump(2);
}

}  // namespace racecore::app
