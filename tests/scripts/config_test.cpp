// The player's settings: the saved section, loading with damaged or partial
// sections, the host's volumes and graphics, and a round trip through a
// store file shared by two processes.

#include "scripts/config.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

using Values = std::array<Value, Config::kItemCount>;

// Every setting away from its default, and a second such set that differs
// from the first in every item.
const Values kChanged = {1.0, false, 3.0, 0.25, 0.4, 1.7, true, true, true};
// Items 3 to 6 differ from the defaults as well as from kChanged, so a load that reset a skipped
// item instead of leaving it would be noticed there. The other five equal their defaults.
const Values kOther = {0.0, true, 2.0, 0.8, 0.5, 0.5, false, false, false};
const Values kDefaults = {0.0, true, 1.0, 0.9, 0.7, 1.0, false, false, false};

// Items() counts from 0, while GetData, SetData and the saved keys count from 1. This reads what
// the config holds, which can differ from what the host is using.
Values ItemValues(const Config& config) {
  Values values;
  for (int i = 0; i < Config::kItemCount; ++i) values[static_cast<std::size_t>(i)] = config.Items()[i].value;
  return values;
}

// Sets every item; the volumes as the settings page does, on the host.
void Apply(Session& s, const Values& values) {
  // Item i sits at position i - 1 of the array, here and in the helpers below.
  for (int i = 1; i <= Config::kItemCount; ++i) s.game.config.SetData(i, values[static_cast<std::size_t>(i - 1)]);
  // SetData does not reach the host, and saving takes the volumes from the host. Without these two
  // calls a save after Apply would store the old volumes in place of the given ones. The host's
  // graphics quality is not touched here.
  s.bridge.SetEffectsGain(std::get<double>(values[Config::SOUND_VOLUME - 1]));
  s.bridge.SetMusicGain(std::get<double>(values[Config::MUSIC_VOLUME - 1]));
}

void ExpectOnHost(const Session& s, const Values& values) {
  // The level is kept as a double but the host reports an int, so 3.0 has to be cast to compare
  // with 3. The volumes go the other way and are wrapped in a Value, which compares type as well
  // as number.
  EXPECT_EQ(s.bridge.GraphicsQuality(), static_cast<int>(std::get<double>(values[Config::VISUAL_LEVEL - 1])));
  EXPECT_EQ(Value{s.bridge.GetEffectsGain()}, values[Config::SOUND_VOLUME - 1]);
  EXPECT_EQ(Value{s.bridge.GetMusicGain()}, values[Config::MUSIC_VOLUME - 1]);
}

// Builds the stored form by hand, without Config::Save: a count of 9 and the keys config_1 to
// config_9. It is both the expected result of a save and the sound base that the damaged sections
// start from.
SaveSection SectionOf(const Values& values) {
  SaveSection section;
  section.SetNumber("count", Config::kItemCount);
  for (int i = 1; i <= Config::kItemCount; ++i) {
    section.Set(SaveSection::NumberedKey("config_", i), values[static_cast<std::size_t>(i - 1)]);
  }
  return section;
}

// With nothing saved beforehand, the config items and the host must agree on the defaults once
// Boot returns.
TEST(Settings, DefaultsGoToTheHostAtStartUp) {
  Session s;
  s.Boot();
  EXPECT_EQ(ItemValues(s.game.config), kDefaults);
  ExpectOnHost(s, kDefaults);
}

TEST(Settings, SaveWritesTheCountAndOneKeyPerItem) {
  Session s;
  s.Boot();
  Apply(s, kChanged);
  SaveSection section;
  // Saves into a section of its own, with no store involved. The comparison covers the whole
  // section, so an extra key fails just as a missing one does.
  s.game.config.Save(section);
  // The item names are not stored.
  EXPECT_EQ(section, SectionOf(kChanged));
}

TEST(Settings, SaveStoresTheVolumesTheHostHasNow) {
  Session s;
  s.Boot();
  // The settings page changes the host's volume directly; the items still
  // hold what they held.
  s.bridge.SetMusicGain(0.4);
  s.bridge.SetEffectsGain(0.1);
  // Proves that item and host differ before the save (0.7 against 0.4). If they already agreed,
  // the checks below could not tell which of them was stored.
  ASSERT_EQ(s.game.config.GetData(Config::MUSIC_VOLUME), Value{0.7});
  s.game.StartTestMode();
  s.game.Save();

  const SaveSection stored = s.Stored().at("config");
  EXPECT_EQ(stored.GetNumber("config_5"), 0.4);
  EXPECT_EQ(stored.GetNumber("config_4"), 0.1);
  // Saving also copies the host's volume back into the item, which moves from 0.7 to 0.4.
  EXPECT_EQ(s.game.config.GetData(Config::MUSIC_VOLUME), Value{0.4});
}

TEST(Settings, SetDataAppliesNothingToTheHost) {
  Session s;
  s.Boot();
  // The number of calls so far serves as a mark; CallsSince then gives what the host was asked
  // after it.
  const std::size_t mark = s.journal.Calls().size();
  s.game.config.SetData(Config::CAMERA_MODE, 1.0);
  s.game.config.SetData(Config::VISUAL_LEVEL, 3.0);
  s.game.config.SetData(Config::MUSIC_VOLUME, 0.2);
  // The journal holds log lines too, so an empty result means that SetData neither changes the
  // host nor reports anything for a valid index.
  EXPECT_TRUE(CallsSince(s, mark).empty());
  EXPECT_EQ(s.game.config.GetData(Config::CAMERA_MODE), Value{1.0});
  // The item was given 3.0, yet the host still runs at the default level 1.
  EXPECT_EQ(s.bridge.GraphicsQuality(), 1);
  EXPECT_EQ(s.bridge.GetMusicGain(), 0.7);
}

TEST(Settings, AnIndexOutsideTheNineReadsNothing) {
  Session s;
  s.Boot();
  // 0 and 10 lie just outside the valid range of 1 to 9, and -1 covers negative numbers.
  for (const int index : {0, 10, -1}) {
    const std::size_t mark = s.journal.Calls().size();
    EXPECT_TRUE(IsNothing(s.game.config.GetData(index))) << index;
    // The mark is taken again for each index, so this demands one log line per bad read. SetData
    // comes after the check, so that anything it logs is not counted.
    EXPECT_EQ(LogLines(CallsSince(s, mark)).size(), 1u) << index;
    s.game.config.SetData(index, 1.0);
  }
  // None of the three writes landed in a neighbouring item.
  EXPECT_EQ(ItemValues(s.game.config), kDefaults);
}

TEST(Settings, RoundTripThroughTheStoreAppliesToTheHost) {
  ScratchDir dir;
  PlatformOptions options;
  options.savePath = dir.File("save.db").string();
  {
    // The inner block ends the first session before the second one opens the same file, so the
    // values can only travel through the store.
    Session first(options);
    first.Boot();
    Apply(first, kChanged);
    first.game.StartTestMode();
    first.game.Save();
  }
  Session second(options);
  second.Boot();
  EXPECT_EQ(ItemValues(second.game.config), kChanged);
  ExpectOnHost(second, kChanged);

  // The loaded values reach the host inside the load, after the defaults.
  std::vector<std::string> steps;
  for (const HostCall& call : second.journal.Calls()) {
    // Keeps just the calls whose order matters and drops the rest, so unrelated start-up calls may
    // change freely. The ending "gain" matches both "effects gain" and "music gain".
    if ((call.kind == "load section" && call.name == "config") || call.kind == "graphics" ||
        call.kind.ends_with("gain") || call.name == "load file end.") {
      steps.push_back(CallLine(call));
    }
  }
  EXPECT_EQ(steps,
            (std::vector<std::string>{"graphics 1", "effects gain 0.9", "music gain 0.7", "load section config",
                                      "graphics 3", "effects gain 0.25", "music gain 0.4", "log load file end."}));
}

// --- Loading partial and damaged sections ---

struct LoadCase {
  // Also used as the test name, so it must be unique and made of letters, digits and underscores.
  const char* label;
  // A function, so the section is built inside the running test, whereas the expected values are
  // already worked out in the table row.
  std::function<SaveSection()> section;
  Values after;
  // Diagnostic lines the load writes.
  int diagnostics;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }

class SettingsLoad : public ::testing::TestWithParam<LoadCase> {};

// Starts from kOther on both the config and the host, so that an item taken from the section
// differs visibly from one left alone. Load is called directly with the section, which keeps the
// store out of it.
TEST_P(SettingsLoad, ReadsWhatIsUsableAndAppliesIt) {
  const LoadCase& c = GetParam();
  Session s;
  s.Boot();
  Apply(s, kOther);
  const SaveSection section = c.section();
  // Taken after Apply and after the section is built, so neither can add to the diagnostics
  // counted below.
  const std::size_t mark = s.journal.Calls().size();

  s.game.config.Load(section);

  EXPECT_EQ(ItemValues(s.game.config), c.after);
  ExpectOnHost(s, c.after);
  // Load also makes graphics and volume calls, so the journal is narrowed to log lines before
  // counting.
  EXPECT_EQ(static_cast<int>(LogLines(CallsSince(s, mark)).size()), c.diagnostics)
      << ::testing::PrintToString(LogLines(CallsSince(s, mark)));
}

// kChanged for the items given, kOther for the rest.
Values Mixed(std::initializer_list<int> changed) {
  // Mixed({2, 7}) gives false for item 2 and true for item 7, with the other seven from kOther.
  Values values = kOther;
  for (const int i : changed) values[static_cast<std::size_t>(i - 1)] = kChanged[static_cast<std::size_t>(i - 1)];
  return values;
}

SaveSection WithCount(Value count) {
  // All nine item keys stay in place, so the count alone decides how many are read. With 5.0,
  // config_6 is present but ignored, and item 6 keeps 0.5.
  SaveSection section = SectionOf(kChanged);
  section.Set("count", std::move(count));
  return section;
}

SaveSection OnlyItems(std::initializer_list<int> items) {
  // No count is written, which makes the load go by the keys it finds.
  SaveSection section;
  for (const int i : items) {
    section.Set(SaveSection::NumberedKey("config_", i), kChanged[static_cast<std::size_t>(i - 1)]);
  }
  return section;
}

SaveSection Replacing(std::initializer_list<std::pair<int, Value>> values) {
  // The count stays 9 and the items not named stay valid, so each case shows that one bad value
  // does not stop the others from loading.
  SaveSection section = SectionOf(kChanged);
  for (const auto& [i, value] : values) section.Set(SaveSection::NumberedKey("config_", i), value);
  return section;
}

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The rows fix these rules: a numeric count limits the read, and without one the keys present
// decide. An unusable value leaves the item as it was and logs one line, while a missing key or an
// out-of-range number logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Sections, SettingsLoad,
    ::testing::Values(LoadCase{"whole_section", [] { return SectionOf(kChanged); }, kChanged, 0},
                      LoadCase{"count_5_loads_items_1_to_5", [] { return WithCount(5.0); }, Mixed({1, 2, 3, 4, 5}), 0},
                      LoadCase{"count_0_loads_nothing", [] { return WithCount(0.0); }, kOther, 0},
                      LoadCase{"count_above_9_reads_the_nine",
                               [] {
                                 // The count is cut to nine, and the tenth key is passed over
                                 // without a diagnostic.
                                 SaveSection section = WithCount(12.0);
                                 section.SetNumber("config_10", 4);
                                 return section;
                               },
                               kChanged, 0},
                      LoadCase{"count_missing_reads_the_keys_present",
                               [] {
                                 return OnlyItems({2, 7});
                               },
                               Mixed({2, 7}), 0},
                      LoadCase{"count_not_a_number_reads_the_keys_present",
                               [] {
                                 SaveSection section = OnlyItems({3, 8});
                                 // A count of the wrong type is treated like a missing one and,
                                 // unlike a wrong item, is not reported.
                                 section.SetText("count", "nine");
                                 return section;
                               },
                               Mixed({3, 8}), 0},
                      LoadCase{"count_missing_whole_section",
                               [] {
                                 SaveSection section = SectionOf(kChanged);
                                 section.Set("count", Value{});
                                 return section;
                               },
                               kChanged, 0},
                      LoadCase{"wrong_types_are_skipped",
                               [] {
                                 // Nothing is converted between types: 1.0 and 0.0 are not
                                 // accepted for the true/false items 2 and 7. Four wrong values
                                 // give four diagnostics, and those items keep what kOther gave
                                 // them.
                                 return Replacing({{1, Value{std::string("fast")}},
                                                   {2, Value{1.0}},
                                                   {7, Value{0.0}},
                                                   {9, Value{std::string("")}}});
                               },
                               Mixed({3, 4, 5, 6, 8}), 4},
                      LoadCase{"numbers_that_are_not_finite_are_skipped",
                               [] {
                                 // Both have the right type, so only a check for finite numbers
                                 // stops them. Infinity is skipped and not cut to a limit: item 6
                                 // stays at 0.5 and item 4 at 0.8.
                                 return Replacing({{4, Value{kNaN}}, {6, Value{kInfinity}}});
                               },
                               Mixed({1, 2, 3, 5, 7, 8, 9}), 2},
                      LoadCase{"levels_and_volumes_are_kept_in_range",
                               [] {
                                 // Finite numbers out of range are moved to the nearest limit:
                                 // level 7 becomes 3, volume 1.5 becomes 1 and -0.2 becomes 0.
                                 return Replacing({{3, Value{7.0}}, {4, Value{1.5}}, {5, Value{-0.2}}});
                               },
                               [] {
                                 // This lambda is called on the spot, because the field takes
                                 // finished values and not a function.
                                 Values values = kChanged;
                                 values[Config::VISUAL_LEVEL - 1] = 3.0;
                                 values[Config::SOUND_VOLUME - 1] = 1.0;
                                 values[Config::MUSIC_VOLUME - 1] = 0.0;
                                 return values;
                               }(),
                               0}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Two processes, one store file ---

// The program's "saved config" lines of its last run.
std::vector<std::string> SavedLines(const ScratchDir& dir) {
  std::vector<std::string> lines;
  for (const std::string& line : dir.ProgramOutput()) {
    // The prefix ends in a space, so only lines of the section named exactly "config" are kept.
    if (line.starts_with("saved config ")) lines.push_back(line);
  }
  return lines;
}

// Single quotes keep a path with spaces together as one argument on the command line. The path
// itself must not contain a single quote.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(SettingsStoreFile, WrittenByTheProgramReadByTheGame) {
  ScratchDir dir;
  const std::filesystem::path file = dir.File("save.db");
  // The later steps need the file, so a failed run stops the test here.
  ASSERT_EQ(dir.RunProgram("--test-mode --save " + Quoted(file) + " --seconds 0.1 --console 'AddCash 0'"), 0);
  ASSERT_TRUE(std::filesystem::exists(file));

  PlatformOptions options;
  options.savePath = file.string();
  Session s(options);
  // Read before Boot, so these are the sections exactly as the program left them.
  const headless::StoredSections stored = s.Stored();
  ASSERT_TRUE(stored.contains("config"));
  EXPECT_EQ(stored.at("config"), SectionOf(kDefaults));

  s.Boot();
  // Boot must load every saved table, in the order SavedTableNames gives.
  EXPECT_EQ(s.journal.NamesOf("load section"), SavedTableNames(s.game));
  EXPECT_EQ(ItemValues(s.game.config), kDefaults);
}

TEST(SettingsStoreFile, WrittenByTheGameReadByTheProgram) {
  ScratchDir dir;
  const std::filesystem::path file = dir.File("save.db");
  {
    // This session also closes before the program starts, so the two never hold the file at the
    // same time.
    PlatformOptions options;
    options.savePath = file.string();
    Session s(options);
    s.Boot();
    Apply(s, kChanged);
    s.game.StartTestMode();
    s.game.Save();
  }

  // The program loads the file, applies the settings to its host and saves
  // again: the volumes it saves are the ones it read back from its host.
  ASSERT_EQ(dir.RunProgram("--save " + Quoted(file) + " --seconds 0.1 --test-mode --console 'AddCash 0'"), 0);
  // The order of the lines is part of the check, with count after the numbered keys. Whole numbers
  // are printed without a decimal point, so 1.0 appears as 1.
  EXPECT_EQ(SavedLines(dir), (std::vector<std::string>{
                                 "saved config config_1 = 1",
                                 "saved config config_2 = false",
                                 "saved config config_3 = 3",
                                 "saved config config_4 = 0.25",
                                 "saved config config_5 = 0.4",
                                 "saved config config_6 = 1.7",
                                 "saved config config_7 = true",
                                 "saved config config_8 = true",
                                 "saved config config_9 = true",
                                 "saved config count = 9",
                             }));
}

}  // namespace
}  // namespace racecore::scripts_test
