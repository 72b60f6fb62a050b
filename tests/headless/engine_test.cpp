// The headless engine: its random source, its frame clock and its log.

#include "headless/engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "headless/journal.h"
#include "headless/pages.h"
#include "headless/platform.h"
#include "headless/world.h"
#include "scripts/test_support.h"

namespace racecore::headless {
namespace {

// An engine with only what it needs around it.
struct EngineRig {
  explicit EngineRig(std::uint64_t seed) : engine(journal, pages, world, seed, clock) {}

  double clock = 0;
  Journal journal{clock};
  HeadlessPageManager pages{journal, "", "en"};
  HeadlessWorld world{journal, 1};
  HeadlessEngine engine;
};

std::vector<double> Draws(HeadlessEngine& engine, int count) {
  std::vector<double> draws;
  for (int i = 0; i < count; ++i) draws.push_back(engine.RandomUnit());
  return draws;
}

// The draws of a known seed, so that a change of generator, of its seeding or
// of the bits a draw keeps shows.
TEST(HeadlessEngine, AKnownSeedGivesKnownDraws) {
  EngineRig rig(42);
  EXPECT_EQ(Draws(rig.engine, 5), (std::vector<double>{
                                      0x1.82a3befaddcbcp-1,  // 0.75515553295453897
                                      0x1.472f1f73724ap-1,   // 0.63903139385469743
                                      0x1.81192cfe1cbcfp-1,  // 0.75214520074802660
                                      0x1.171621fc50d68p-3,  // 0.13627268363243705
                                      0x1.ce79451c9a6c3p-1,  // 0.90326896642837828
                                  }));
  // The 64-bit Mersenne Twister on its default seed 5489 gives
  // 9981545732273789042 as its 10000th number; a draw keeps its top 53 bits.
  EngineRig standard(5489);
  for (int i = 1; i < 10000; ++i) standard.engine.RandomUnit();
  EXPECT_EQ(standard.engine.RandomUnit(), static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

// The start of the program's trace on a known seed: the start request, the
// splash page for three seconds, then the title page.
TEST(HeadlessEngine, TheProgramsTraceStartsAsKnown) {
  scripts_test::ScratchDir dir;
  ASSERT_EQ(dir.RunProgram("--seed 1 --seconds 5"), 0);
  const std::vector<std::string> expected{
      "0.000 request 12 SE_GAME_START",
      "0.000 open window lxlogo",
      "3.000 close lxlogo",
      "3.000 open window startgame",
  };
  std::vector<std::string> start = dir.ProgramOutput();
  if (start.size() > expected.size()) start.resize(expected.size());
  EXPECT_EQ(start, expected);
}

TEST(HeadlessEngine, DifferentSeedsGiveDifferentDraws) {
  const std::array<std::uint64_t, 4> seeds{0, 1, 2, 0xFFFFFFFFFFFFFFFFull};
  std::vector<std::vector<double>> sequences;
  for (const std::uint64_t seed : seeds) {
    EngineRig rig(seed);
    sequences.push_back(Draws(rig.engine, 20));
  }
  for (std::size_t a = 0; a < sequences.size(); ++a) {
    for (std::size_t b = a + 1; b < sequences.size(); ++b) {
      EXPECT_NE(sequences[a], sequences[b]) << "seeds " << seeds[a] << " and " << seeds[b];
    }
  }
}

TEST(HeadlessEngine, DrawsAreInUnitIntervalAndSpreadOverIt) {
  EngineRig rig(7);
  constexpr int kDraws = 100000;
  constexpr int kBuckets = 10;
  std::array<int, kBuckets> buckets{};
  for (int i = 0; i < kDraws; ++i) {
    const double draw = rig.engine.RandomUnit();
    ASSERT_GE(draw, 0.0);
    ASSERT_LT(draw, 1.0);
    ++buckets[static_cast<std::size_t>(draw * kBuckets)];
  }
  // A source that leaves part of the interval out (a bad shift or scale)
  // shows up as a nearly empty tenth.
  for (int b = 0; b < kBuckets; ++b) {
    EXPECT_GT(buckets[static_cast<std::size_t>(b)], kDraws / kBuckets * 9 / 10) << "tenth " << b;
  }
}

TEST(HeadlessEngine, ScriptedDrawsComeFirstInOrderThenTheSeededSource) {
  EngineRig scripted(9);
  EngineRig plain(9);
  scripted.engine.ScriptDraws({0.25, 0.0, 0.999});
  scripted.engine.ScriptDraws({0.5});  // appended behind the first script
  EXPECT_EQ(scripted.engine.ScriptedDrawsLeft(), 4u);

  EXPECT_EQ(Draws(scripted.engine, 4), (std::vector<double>{0.25, 0.0, 0.999, 0.5}));
  EXPECT_EQ(scripted.engine.ScriptedDrawsLeft(), 0u);
  // Scripted draws take nothing from the seeded source.
  EXPECT_EQ(Draws(scripted.engine, 10), Draws(plain.engine, 10));
}

TEST(HeadlessEngine, ScriptAddedMidwayInterruptsTheSeededSource) {
  EngineRig scripted(3);
  EngineRig plain(3);
  const std::vector<double> before = Draws(scripted.engine, 2);
  scripted.engine.ScriptDraws({0.125});
  EXPECT_EQ(scripted.engine.RandomUnit(), 0.125);
  std::vector<double> seeded = before;
  for (const double draw : Draws(scripted.engine, 3)) seeded.push_back(draw);
  EXPECT_EQ(seeded, Draws(plain.engine, 5));
}

TEST(HeadlessEngine, LogLinesLandInTheJournalInOrder) {
  EngineRig rig(1);
  rig.engine.Log("first line");
  rig.engine.Log("");
  rig.engine.Log("third line");
  EXPECT_EQ(rig.journal.NamesOf("log"), (std::vector<std::string>{"first line", "", "third line"}));
  for (const HostCall& call : rig.journal.Calls()) EXPECT_EQ(call.kind, "log");
}

TEST(HeadlessEngine, ClockAdvancesOnlyWithFrames) {
  Session session;
  session.Boot();
  // Start-up, draws, log lines, page calls and console commands take no time.
  session.engine.RandomUnit();
  session.engine.Log("before any frame");
  session.pages.OpenAsWindow(*session.pages.FindPage("about"));
  session.Console("no_such_command");
  EXPECT_EQ(session.engine.Clock(), 0.0);
  EXPECT_EQ(session.journal.Calls().back().time, 0.0);

  session.Frame(0.25);
  EXPECT_EQ(session.engine.Clock(), 0.25);
  session.RunFrames(3, 0.5);
  EXPECT_EQ(session.engine.Clock(), 1.75);

  // Nothing between frames moves it either, and the journal stamps with it.
  session.engine.Log("after frames");
  session.engine.RandomUnit();
  EXPECT_EQ(session.engine.Clock(), 1.75);
  EXPECT_EQ(session.journal.Calls().back().name, "after frames");
  EXPECT_EQ(session.journal.Calls().back().time, 1.75);
}

}  // namespace
}  // namespace racecore::headless
