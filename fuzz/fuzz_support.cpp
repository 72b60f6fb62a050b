/*
 * Supplies the fuzz targets with arbitrary input values and with the checks that decide whether a
 * game is still in a valid state. CheckState reads a live session group by group and stops at the
 * first rule that fails, which ends the process through Broken. The round trip starts from
 * sections gathered by SavedSections, writes them to a scratch store file, boots a fresh session
 * on that file, checks its state and compares what it would save in turn. The scratch folder is
 * shared by the whole process, so a file name is cleared before it is used again.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

#include "scripts/city_info.h"
#include "tests/headless/temp_folder.h"

namespace racecore::fuzz {

namespace {

// The folder of this process, made on first use and removed, with what it
// holds, when the process ends.
const std::filesystem::path& ScratchFolder() {
  // A function-local static is built once, on the first call. A run that ends through Broken
  // aborts and runs no static destructors, so its scratch files stay on disk.
  static const headless::testing::TempFolder folder("racecore-fuzz");
  // Broken does not return, so callers get a real folder. With an empty path, ScratchFolder() /
  // name would be a relative path and land in the working directory.
  if (folder.Path().empty()) Broken("no scratch folder can be made in the temporary directory");
  return folder.Path();
}

// Puts the kind of the value before its text, so that a message can tell the number 1 from the
// text "1".
std::string Describe(const Value& value) {
  if (IsNothing(value)) return "nothing";
  if (std::holds_alternative<bool>(value)) return "boolean " + ValueText(value);
  if (std::holds_alternative<double>(value)) return "number " + ValueText(value);
  return "text \"" + ValueText(value) + "\"";
}

bool SameValue(const Value& a, const Value& b) {
  const double* x = std::get_if<double>(&a);
  const double* y = std::get_if<double>(&b);
  // Bit for bit, so -0 and 0 or two NaNs count as what they are.
  if (x != nullptr && y != nullptr) return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(*y);
  // Values of different kinds are unequal here, so a number that comes back as the same digits in
  // a text counts as a difference.
  return a == b;
}

// The first difference between what was saved and what came back, or "".
std::string FirstDifference(const headless::StoredSections& saved, const headless::StoredSections& back) {
  // This pass walks the saved side and finds what was lost or altered; what was added is looked
  // for separately, because a walk over the saved side cannot meet it.
  for (const auto& [name, section] : saved) {
    const auto other = back.find(name);
    if (other == back.end()) return "section " + name + " was saved and did not come back";
    for (const auto& [key, value] : section.Entries()) {
      const auto it = other->second.Entries().find(key);
      if (it == other->second.Entries().end()) {
        return name + " " + key + " was saved as " + Describe(value) + " and did not come back";
      }
      if (!SameValue(value, it->second)) {
        return name + " " + key + " was saved as " + Describe(value) + " and came back as " + Describe(it->second);
      }
    }
    // The saved keys have all matched by now, so a key that the saved section lacks is an extra
    // one. Without this loop a load that invents entries would pass.
    for (const auto& [key, value] : other->second.Entries()) {
      if (!section.Has(key)) return name + " " + key + " came back as " + Describe(value) + " but was never saved";
    }
  }
  // The same test one level up: a section that exists only in what came back was not visited by
  // the loop above.
  for (const auto& [name, section] : back) {
    if (!saved.contains(name)) return "section " + name + " came back but was never saved";
  }
  return {};
}

// A range test such as x >= 0 refuses NaN but lets infinity through, which is why the checks below
// pair such tests with this one.
bool Finite(double x) { return std::isfinite(x); }

void CheckCurrency(const Currency& c) {
  Expect(Finite(c.m_star) && Finite(c.m_cash) && Finite(c.m_crystal), "currency: the wallet is not finite");
  Expect(c.m_vip_lv >= 0 && c.m_vip_lv <= Currency::kMaxVip, "currency: VIP level outside 0 to 5");
  for (const GiftCodeRecord& code : c.m_gift_code) {
    Expect(Finite(code.id), "currency: a gift code's id is not finite");
    Expect(code.count >= 0, "currency: a gift code was redeemed a negative number of times");
  }
}

void CheckCars(const Game& game) {
  const RecordCar& cars = game.record_car;
  Expect(static_cast<int>(cars.m_cars.size()) == game.property_car.GetCarCount(),
         "record_car: not one record per catalogue car");
  // Car indexes start at 1, so 0 is refused and the car count itself is the last valid index.
  const int current = game.property_car.GetCurCarIndex();
  Expect(current >= 1 && current <= game.property_car.GetCarCount(), "property_car: the current car is no car");
  for (const CarRecord& r : cars.m_cars) {
    for (const int level : {r.nos, r.speed, r.accl, r.ctrl}) {
      Expect(level >= 1 && level <= MAX_UPGRADE_LEVLE, "record_car: an upgrade level outside 1 to 5");
    }
    Expect(r.color >= 1 && r.color <= CarRecord::kColorCount, "record_car: paint outside 1 to 10");
    Expect(r.colorunlock.size() <= static_cast<std::size_t>(CarRecord::kColorCount),
           "record_car: more paints than a car has");
    // The size is tested before the element is read, and paint was held to 1 or more above, so the
    // index stays inside the list. For paint 3 the list needs at least three entries and
    // colorunlock[2] must be above 0.
    Expect(static_cast<int>(r.colorunlock.size()) >= r.color && r.colorunlock[r.color - 1] > 0,
           "record_car: the selected paint is not unlocked");
    Expect(Finite(r.life) && r.life >= 0, "record_car: life is not a finite number of 0 or more");
    Expect(r.sale >= 0, "record_car: a negative sale count");
  }
}

void CheckLevels(const Game& game) {
  const RecordLevel& levels = game.record_level;
  for (const auto& [type, list] : levels.m_levels) {
    for (const LevelRecord& r : list) {
      Expect(r.star >= 0 && r.star <= 3, "record_level: stars outside 0 to 3");
      Expect(r.helmet == 0 || r.helmet == 1, "record_level: a helmet other than 0 or 1");
      for (const double x : {r.play, r.time, r.rank}) Expect(Finite(x) && x >= 0, "record_level: a negative count");
      for (const double x : r.time_point) Expect(Finite(x) && x >= 0, "record_level: a negative checkpoint time");
      Expect(Finite(r.distance), "record_level: a lead that is not finite");
    }
  }
  // This covers the selected type as well: if GetRaceCount gives 0 for it, no level can be both at
  // least 1 and at most 0, so the check fails.
  Expect(levels.m_sel_level >= 1 && levels.m_sel_level <= game.level_data.GetRaceCount(levels.m_sel_type),
         "record_level: the selected level is not in the catalogue");
  Expect(levels.m_cities.size() == CityNameByNum.size(), "record_level: not one record per city");
  for (const CityRecord& city : levels.m_cities) {
    // Exactly 0 is exempt from the minimum lap time. Any other value must be finite and reach
    // kMinLapTime, so a negative time or NaN fails too.
    Expect(city.time == 0 || (Finite(city.time) && city.time >= RecordLevel::kMinLapTime),
           "record_level: a city lap record shorter than a lap");
  }
}

void CheckRacer(const Game& game) {
  const RecordRacer& racer = game.record_racer;
  Expect(racer.m_task.size() <= static_cast<std::size_t>(DAILY_TASK_COUNT), "record_racer: more than the day's tasks");
  for (const TaskRecord& task : racer.m_task) {
    // The task is looked up by its stored name, and the id found that way must equal the stored
    // id, so a record in which only one of the two changed is caught.
    const TaskKind* kind = game.task_data.Find(task.name);
    Expect(kind != nullptr && game.task_data.GetIdByName(task.name) == task.id,
           "record_racer: a task of no task kind, or its id and name disagree");
    Expect(Finite(task.state) && task.state >= 0, "record_racer: a task's progress is negative");
  }
  Expect(racer.m_achv.size() == AchvOrder().size(), "record_racer: not one record per achievement");
  for (const AchvRecord& achv : racer.m_achv) {
    const AchvKind* kind = game.achv_data.Find(achv.name);
    // The next line dereferences kind, so this relies on Expect not returning when its condition
    // is false.
    Expect(kind != nullptr, "record_racer: an achievement of no kind");
    // The tier count is cast to int so that both sides are signed. With this line and the next, 0
    // <= reward <= level <= tierCount holds: at level 2 a reward of 2 passes and a reward of 3
    // fails.
    Expect(achv.level >= 0 && achv.level <= static_cast<int>(kind->tierCount),
           "record_racer: an achievement past its last tier");
    Expect(achv.reward >= 0 && achv.reward <= achv.level, "record_racer: an achievement paid for tiers not reached");
    Expect(Finite(achv.state) && achv.state >= 0, "record_racer: an achievement's progress is negative");
  }
  Expect(racer.m_dailycheck >= 0 && racer.m_dailycheck <= RecordRacer::kSignInDays,
         "record_racer: sign-in count outside 0 to 7");
  for (const int count : {racer.m_start_count, racer.m_lan_start_count, racer.m_finish_count, racer.m_paint}) {
    Expect(count >= 0, "record_racer: a negative counter");
  }
}

void CheckRanking(const Game& game) {
  const RecordRanking& ranking = game.record_ranking;
  // A set counts an id that the table lists twice only once, so its size can be compared with the
  // number of ranking entries.
  std::set<std::string, std::less<>> boards;
  for (const BoardIds& board : LeaderboardData::Boards()) boards.emplace(board.id);
  // Equal sizes together with the membership test in the loop mean that no board is missing and
  // none is extra; either test alone would miss one of these cases.
  Expect(ranking.m_rank_data.size() == boards.size(), "record_ranking: a board the leaderboard table lacks");
  for (const auto& [id, entry] : ranking.m_rank_data) {
    Expect(boards.contains(id), "record_ranking: a board the leaderboard table lacks");
    Expect(entry.rank >= 0, "record_ranking: a negative rank");
    Expect(entry.list.size() <= static_cast<std::size_t>(ranking.m_rank_count),
           "record_ranking: more rows than a download keeps");
    Expect(entry.count == static_cast<int>(entry.list.size()), "record_ranking: the row count is not the list's");
    // The rows of a download are held in incoming, apart from list, so they need their own limit;
    // index may equal m_rank_count but not pass it.
    Expect(entry.index >= 0 && entry.index <= ranking.m_rank_count &&
               entry.incoming.size() <= static_cast<std::size_t>(ranking.m_rank_count),
           "record_ranking: a download holds more rows than asked for");
    for (const RankRow& row : entry.list) {
      Expect(Finite(row.time) && row.time >= 0, "record_ranking: a row's lap time is no lap time");
    }
  }
}

void CheckEvents(const Game& game) {
  const EventsManager& events = game.events_manager;
  // Collects the indexes seen so far across all events, to find one that is used twice.
  std::set<int> indexes;
  for (const auto& [id, entry] : events.EventList) {
    Expect(entry.m_raceIndex >= 1 && entry.m_raceIndex <= events.RaceCount,
           "events_manager: an event index outside 1 to RaceCount");
    // insert reports false in second when the index is already in the set. With a RaceCount of 3,
    // indexes 1 and 3 pass, while 1 and 1 fail on the second event.
    Expect(indexes.insert(entry.m_raceIndex).second, "events_manager: two events with one index");
    Expect(entry.lap >= 1 && entry.lap <= EventsManager::kMaxLaps, "events_manager: laps outside 1 to 20");
    for (const double amount : entry.prizes.amounts) {
      Expect(Finite(amount) && amount >= 0, "events_manager: a prize that is not an amount of 0 or more");
    }
    Expect(events.LevelList.contains(id), "events_manager: an event without its level row");
  }
  for (const auto& [id, board] : events.RankList) {
    Expect(board.size() <= static_cast<std::size_t>(EventsManager::kMaxBoardRows),
           "events_manager: a board longer than the rows kept");
    for (const ServiceRecord& row : board) {
      // A kept row must come out of CheckBoardRow unchanged, so a row that the check would still
      // alter counts as broken.
      Expect(CheckBoardRow(row) == row, "events_manager: a board row that its own check refuses");
    }
  }
  for (const auto& [id, pos] : events.UserSelfRank) {
    Expect(pos >= -kMaxPosition && pos <= kMaxPosition, "events_manager: a position of more than nine digits");
  }
  for (const auto& [id, rivals] : events.PlayerList) {
    Expect(rivals.size() <= static_cast<std::size_t>(EventsManager::kRivalCount), "events_manager: too many rivals");
  }
  const RecordEvent& records = game.record_event;
  Expect(records.historyPlay >= 0, "record_event: a negative race count");
  for (const auto& [id, record] : records.event_list) {
    // An event without a position passes; the value is read only once the optional is known to
    // hold one.
    Expect(!record.pos || (*record.pos >= -kMaxPosition && *record.pos <= kMaxPosition),
           "record_event: a position of more than nine digits");
    Expect(Finite(record.score) && record.score >= 0, "record_event: a best time that is not 0 or more");
    // Nothing and a boolean are refused here, although Value can hold both.
    Expect(std::holds_alternative<double>(record.car_score) || std::holds_alternative<std::string>(record.car_score),
           "record_event: a car rating that is neither a number nor a text");
  }
}

void CheckConfig(const headless::Session& session) {
  const Config& config = session.game.config;
  // Fetches a setting, insists that it is a finite number and hands it back, so the range tests
  // below need not look at its kind.
  const auto number = [&](int index) {
    const Value value = config.GetData(index);
    const double* n = std::get_if<double>(&value);
    Expect(n != nullptr && Finite(*n), "config: a number setting that is not a finite number");
    return *n;
  };
  const double camera = number(Config::CAMERA_MODE);
  Expect(camera == 0 || camera == 1, "config: camera mode other than 0 or 1");
  const double visual = number(Config::VISUAL_LEVEL);
  // Compared with exact values and not as a range, so that 1.5 fails.
  Expect(visual == 1 || visual == 2 || visual == 3, "config: visual level other than 1, 2 or 3");
  for (const int volume : {Config::SOUND_VOLUME, Config::MUSIC_VOLUME}) {
    const double v = number(volume);
    Expect(v >= 0 && v <= 1, "config: a volume outside 0 to 1");
  }
  // The result is dropped on purpose of the check alone: this setting must be a finite number, but
  // no range is asked of it.
  number(Config::ACCL_SCALER);
  for (const int flag : {Config::ACCL_CONTROL, Config::VIBRATOR_ENABLE, Config::MOTION_BLUR, Config::COLOR_FILTER}) {
    Expect(std::holds_alternative<bool>(config.GetData(flag)), "config: an on/off setting that is not a boolean");
  }
  // The bridge keeps its own quality and gains, so they are tested apart from the settings. Only
  // their ranges are checked, not whether they agree with the config.
  const int quality = session.bridge.GraphicsQuality();
  Expect(quality >= 1 && quality <= 3, "bridge: graphics quality outside 1 to 3");
  for (const double gain : {session.bridge.GetEffectsGain(), session.bridge.GetMusicGain()}) {
    Expect(gain >= 0 && gain <= 1, "bridge: a volume outside 0 to 1");
  }
}

}  // namespace

// Ends the process on a broken rule. The length is passed with %.*s because a string_view need not
// end in a zero byte. The abort is what the fuzzer sees as a crash, so it reports the input that
// led here.
[[noreturn]] void Broken(std::string_view what) {
  std::fprintf(stderr, "racecore fuzz: broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

namespace {
// Only the exact text "1" switches on; an unset variable, "0" or "true" leaves it off.
bool Switch(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}
}  // namespace

bool Verbose() {
  // The environment is read on the first call only, so a later change to the variable has no
  // effect.
  static const bool verbose = Switch("RACECORE_FUZZ_VERBOSE");
  return verbose;
}

void RemoveStoreFile(const std::string& path) {
  std::error_code ignored;
  // The suffixes are those SQLite gives the files it keeps beside a database. They must go along
  // with it, since a leftover journal could be applied to a new file of the same name. The error
  // code overload does not throw, and a file that does not exist is no problem.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

// Returns a path with no store file at it yet. The same name gives the same path, so asking again
// deletes what an earlier caller wrote there.
std::string ScratchFile(std::string_view name) {
  const std::string file = (ScratchFolder() / name).string();
  RemoveStoreFile(file);
  return file;
}

headless::PlatformOptions OptionsOn(std::string savePath) {
  headless::PlatformOptions options;
  options.savePath = std::move(savePath);
  return options;
}

// Gathers in memory what the game would save, without touching a store file. If two tables named
// the same section, the later one would replace the earlier.
headless::StoredSections SavedSections(Game& game) {
  headless::StoredSections sections;
  for (const SavedTableEntry& entry : game.SavedTables()) {
    SaveSection section;
    entry.table->Save(section);
    sections.insert_or_assign(std::string(entry.section), std::move(section));
  }
  return sections;
}

void CheckState(const headless::Session& session) {
  const Game& game = session.game;
  CheckCurrency(game.currency);
  CheckCars(game);
  CheckLevels(game);
  CheckRacer(game);
  CheckRanking(game);
  CheckEvents(game);
  CheckConfig(session);
}

void CheckReadsBack(const std::string& path, const headless::StoredSections& saved, std::string_view what) {
  // Declared outside the block so that the sections outlive the session, which is closed before
  // the comparison.
  headless::StoredSections again;
  {
    headless::Session fresh(OptionsOn(path));
    fresh.Boot();
    // Checked before the comparison, so a file that loads into an invalid state is reported by the
    // rule it breaks and not as a mere difference.
    CheckState(fresh);
    // The loaded game is saved again instead of reading the file directly, so the comparison
    // covers loading as well as writing, and anything that Boot itself changes shows up too.
    again = SavedSections(fresh.game);
  }
  const std::string difference = FirstDifference(saved, again);
  if (!difference.empty()) Broken(std::string(what) + ": " + difference);
}

void CheckRoundTrip(const headless::StoredSections& saved) {
  const std::string path = ScratchFile("round-trip.db");
  {
    // The block closes the store before the fresh session opens the same path. The locals go in
    // reverse order, the store before the journal it was given and the journal before its clock.
    double clock = 0;
    headless::Journal journal(clock);
    headless::SaveStore store(path, journal);
    Expect(store.Write(saved), "a fresh store file refused a save");
  }
  CheckReadsBack(path, saved, "a save loaded in a fresh session");
  RemoveStoreFile(path);
}

// Mixes small integers, wide integers, chosen edge values, fractions, finite doubles and raw bit
// patterns, since uniform bits alone would rarely give a plausible amount. When the input runs
// out, the first case is taken and the result is -10.
double AnyNumber(FuzzedDataProvider& input) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Several entries straddle limits: 2147483647 fits a 32-bit int while 2147483648 and -2147483649
  // do not, and above 9007199254740992 a double can no longer hold every integer.
  static constexpr std::array<double, 24> kEdges{0.0,
                                                 -0.0,
                                                 1,
                                                 -1,
                                                 0.5,
                                                 30,
                                                 30.5,
                                                 604800,
                                                 100000,
                                                 1e15,
                                                 1e16,
                                                 9007199254740992.0,
                                                 2147483647.0,
                                                 2147483648.0,
                                                 -2147483649.0,
                                                 4294967296.0,
                                                 1e300,
                                                 -1e300,
                                                 std::numeric_limits<double>::max(),
                                                 std::numeric_limits<double>::denorm_min(),
                                                 std::numeric_limits<double>::epsilon(),
                                                 std::numeric_limits<double>::quiet_NaN(),
                                                 kInf,
                                                 -kInf};
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return input.ConsumeIntegralInRange<int>(-10, 100);
    case 1:
      return static_cast<double>(input.ConsumeIntegralInRange<long long>(-10000000, 10000000));
    case 2:
      return input.PickValueInArray(kEdges);
    case 3:
      // Eighths from 0 to 500 are exact in binary, so these fractions carry no rounding of their
      // own: 241 gives 30.125.
      return input.ConsumeIntegralInRange<int>(0, 4000) / 8.0;
    case 4:
      return input.ConsumeFloatingPoint<double>();
    default:
      // Any 64 bits are accepted, which also yields infinities, subnormal numbers and NaNs with
      // unusual payloads.
      return std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
  }
}

// The text may be shorter than max or empty, and it can hold zero bytes and bytes that are not
// valid UTF-8.
std::string AnyText(FuzzedDataProvider& input, std::size_t max) { return input.ConsumeRandomLengthString(max); }

// Numbers take two of the six cases and so come up twice as often as each other kind. Exhausted
// input gives nothing, the first case.
Value AnyValue(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return {};
    case 1:
      return input.ConsumeBool();
    case 2:
    case 3:
      return AnyNumber(input);
    case 4: {
      // A number as text, as a native layer may pass it, with blanks around it at times.
      const std::string blank = input.ConsumeBool() ? " " : "";
      // The one blank is used on both sides, so the number has a space before and after it or none
      // at all.
      return blank + NumberText(AnyNumber(input)) + blank;
    }
    default:
      return AnyText(input);
  }
}

}  // namespace racecore::fuzz
