// The headless native layer: loading and saving through the store, the
// recorded requests, sounds, music and notices, and its settable answers.

#include "headless/bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/journal.h"
#include "headless/platform.h"
#include "headless/save_store.h"
#include "headless/section_text.h"

namespace racecore::headless {
namespace {

using testing::Describe;
using testing::Section;

// A saved table that writes fixed contents and remembers what it was handed.
class CountingTable : public SavedTable {
 public:
  // The order list is held by reference and shared by the tables of a test, which is how their
  // calls can be seen interleaved. It must outlive the table, so the rig is declared before the
  // tables.
  CountingTable(std::string name, std::vector<std::string>& order, SaveSection contents = {})
      : m_name(std::move(name)), m_order(order), m_contents(std::move(contents)) {}

  // Looks at the section before filling it, since afterwards the table's own entries would make it
  // non-empty. One section that arrives with entries turns handedEmpty false for good.
  void Save(SaveSection& tbl) override {
    ++saves;
    handedEmpty = handedEmpty && tbl.Empty();
    for (const auto& [key, value] : m_contents.Entries()) tbl.Set(key, value);
    m_order.push_back("save " + m_name);
  }
  // Keeps a copy of the section for comparison after the load. It does not touch m_contents, so a
  // loaded table does not save what it loaded.
  void Load(const SaveSection& tbl) override {
    ++loads;
    loaded = tbl;
    m_order.push_back("load " + m_name);
  }

  int saves = 0;
  int loads = 0;
  // Every section this table was handed to fill was empty.
  bool handedEmpty = true;
  SaveSection loaded;

 private:
  std::string m_name;
  std::vector<std::string>& m_order;
  SaveSection m_contents;
};

// The bridge on a platform of its own, with an in-memory store.
struct BridgeRig {
  // Must stay the first member: the references below bind to its parts, and members are
  // initialised in the order they are declared.
  Session session;
  SaveStore& store = session.store;
  HeadlessBridge& bridge = session.bridge;
  Journal& journal = session.journal;
  std::vector<std::string> order;
};

TEST(HeadlessBridge, FirstRunWithNothingStoredLoadsNoTable) {
  BridgeRig rig;
  CountingTable config("config", rig.order);
  CountingTable wallet("wallet", rig.order);
  const std::vector<SavedTableEntry> tables{{"config", &config}, {"wallet", &wallet}};
  // With nothing stored, Load is not called at all. A table is not handed an empty section, so it
  // keeps whatever values it started with.
  rig.bridge.LoadGameState(tables);
  EXPECT_EQ(config.loads, 0);
  EXPECT_EQ(wallet.loads, 0);
  EXPECT_TRUE(rig.order.empty());
}

TEST(HeadlessBridge, LoadHandsEachTableItsOwnSectionInTheOrderGiven) {
  BridgeRig rig;
  const SaveSection zetaSection = Section({{"z", 1.0}, {"flag", true}});
  const SaveSection alphaSection = Section({{"a", std::string("text")}});
  // The stored sections and the tables differ both ways: "orphan" has no table, and the table
  // "missing" has no section. Neither may cause a load or disturb the others.
  ASSERT_TRUE(rig.store.Write({{"zeta", zetaSection}, {"alpha", alphaSection}, {"orphan", Section({{"o", 1.0}})}}));

  CountingTable zeta("zeta", rig.order);
  CountingTable missing("missing", rig.order);
  CountingTable alpha("alpha", rig.order);
  // Not in name order: the order given is the load order.
  const std::vector<SavedTableEntry> tables{{"zeta", &zeta}, {"missing", &missing}, {"alpha", &alpha}};
  rig.bridge.LoadGameState(tables);

  // The list given is zeta, missing, alpha. The middle one leaves no entry, and the other two keep
  // their places although alpha comes first by name.
  EXPECT_EQ(rig.order, (std::vector<std::string>{"load zeta", "load alpha"}));
  EXPECT_EQ(Describe(zeta.loaded), Describe(zetaSection));
  EXPECT_EQ(Describe(alpha.loaded), Describe(alphaSection));
  EXPECT_EQ(missing.loads, 0);
}

TEST(HeadlessBridge, SaveHandsEachTableAFreshSectionThatReplacesItsStoredOne) {
  BridgeRig rig;
  ASSERT_TRUE(
      rig.store.Write({{"config", Section({{"stale", 1.0}, {"v", 1.0}})}, {"untouched", Section({{"k", true}})}}));
  // The new contents lack the key "stale" that the stored section has. If the bridge merged key by
  // key, that key would survive the save.
  CountingTable config("config", rig.order, Section({{"v", 2.0}, {"name", std::string("n")}}));
  CountingTable wallet("wallet", rig.order, Section({{"gold", 40.0}}));
  const std::vector<SavedTableEntry> tables{{"config", &config}, {"wallet", &wallet}};

  rig.bridge.SaveGameState(tables);
  // The second save would show a section kept from the first one: it would arrive with "v" and
  // "name" already in it.
  rig.bridge.SaveGameState(tables);

  // Each table starts from nothing every time: not from the stored section,
  // not from what the table before it wrote, not from its previous save.
  EXPECT_EQ(config.saves, 2);
  EXPECT_EQ(wallet.saves, 2);
  EXPECT_TRUE(config.handedEmpty);
  EXPECT_TRUE(wallet.handedEmpty);
  EXPECT_EQ(rig.order, (std::vector<std::string>{"save config", "save wallet", "save config", "save wallet"}));
  // Sections are replaced whole, but only those that have a table in the list. "stale" is gone
  // from config, wallet is new, and "untouched" is still there although no table saved it.
  EXPECT_EQ(Describe(rig.store.ReadAll()),
            Describe(StoredSections{{"config", Section({{"v", 2.0}, {"name", std::string("n")}})},
                                    {"wallet", Section({{"gold", 40.0}})},
                                    {"untouched", Section({{"k", true}})}}));
}

TEST(HeadlessBridge, SavedStateLoadsBackIntoNewTables) {
  BridgeRig rig;
  // False and an empty string are easily mistaken for no value at all, so both must come back as
  // real entries.
  const SaveSection contents = Section({{"sound", false}, {"volume", 0.5}, {"name", std::string()}});
  CountingTable saved("config", rig.order, contents);
  rig.bridge.SaveGameState(std::vector<SavedTableEntry>{{"config", &saved}});

  // Starts with no contents of its own, so whatever it ends up with came from the store.
  CountingTable fresh("config", rig.order);
  rig.bridge.LoadGameState(std::vector<SavedTableEntry>{{"config", &fresh}});
  EXPECT_EQ(fresh.loads, 1);
  EXPECT_EQ(Describe(fresh.loaded), Describe(contents));
}

TEST(HeadlessBridge, AvailabilityAnswersAreFalseUntilSet) {
  BridgeRig rig;
  EXPECT_FALSE(rig.bridge.RequestSystem(7));
  rig.bridge.SetAnswer(7, true);
  // An answer set to false looks the same as none: 8 and 9 both give false below.
  rig.bridge.SetAnswer(8, false);
  EXPECT_TRUE(rig.bridge.RequestSystem(7));
  EXPECT_FALSE(rig.bridge.RequestSystem(8));
  EXPECT_FALSE(rig.bridge.RequestSystem(9));
  // A later answer replaces the earlier one. Setting answers leaves no request in the journal, so
  // the list below holds just the five calls to RequestSystem.
  rig.bridge.SetAnswer(7, false);
  EXPECT_FALSE(rig.bridge.RequestSystem(7));
  // Every request is recorded, answered or not.
  EXPECT_EQ(rig.journal.NamesOf("request"), (std::vector<std::string>{"7", "7", "8", "9", "7"}));
}

TEST(HeadlessBridge, RequestsSoundsMusicAndNoticesAreRecordedInOrder) {
  BridgeRig rig;
  // Drops what the session recorded while it was being set up, so that the calls below start at
  // index 0.
  rig.journal.Clear();
  rig.bridge.RequestSystem(12);
  rig.bridge.PlaySoundEffect("ui_click.wav", 0);
  rig.bridge.PlayMusicTrack("main_page.ogg", -1);
  rig.bridge.SendNotice("open_shop");
  rig.bridge.SendNoticeWithParam("buy_car", 3.0);
  rig.bridge.SendNoticeWithParam("enter_city", std::string("harbour"));

  struct Expected {
    std::string kind;
    std::string name;
    Value param;
  };
  // Numbers are recorded as doubles: request 12 has the name "12" and the param 12.0. A notice
  // sent without a param holds an empty value, which is not the same as the 0.0 of the sound.
  const std::vector<Expected> expected{
      {"request", "12", 12.0},          {"sound", "ui_click.wav", 0.0},
      {"music", "main_page.ogg", -1.0}, {"notice", "open_shop", Value{}},
      {"notice", "buy_car", 3.0},       {"notice", "enter_city", std::string("harbour")},
  };
  const std::vector<HostCall>& calls = rig.journal.Calls();
  // Has to stop the test on a mismatch, because the loop indexes calls by the size of the expected
  // list and could read past its end.
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(calls[i].kind, expected[i].kind);
    EXPECT_EQ(calls[i].name, expected[i].name);
    EXPECT_EQ(calls[i].param, expected[i].param);
  }
}

TEST(HeadlessBridge, PromotionValuesAreNegativeUntilSet) {
  BridgeRig rig;
  // The unset answer is -1, so a caller can tell it from a stored 0.
  EXPECT_EQ(rig.bridge.GetPromotionValue("release", "state"), -1);
  rig.bridge.SetPromotionValue("release", "state", 1);
  rig.bridge.SetPromotionValue("price", "lan", 0);
  EXPECT_EQ(rig.bridge.GetPromotionValue("release", "state"), 1);
  // Zero is a value, not "unset".
  EXPECT_EQ(rig.bridge.GetPromotionValue("price", "lan"), 0);
  // Section and key are looked up together.
  EXPECT_EQ(rig.bridge.GetPromotionValue("release", "lan"), -1);
  EXPECT_EQ(rig.bridge.GetPromotionValue("price", "state"), -1);
  // Setting the same pair again overwrites it, and the fraction is kept: 2.5 comes back and not 2.
  rig.bridge.SetPromotionValue("release", "state", 2.5);
  EXPECT_EQ(rig.bridge.GetPromotionValue("release", "state"), 2.5);
}

TEST(HeadlessBridge, VolumesAndGraphicsQualityAreKeptAsState) {
  BridgeRig rig;
  // The two gains differ, so mixing them up would show. Both are exact in binary, which lets the
  // checks below compare with plain equality.
  rig.bridge.SetEffectsGain(0.25);
  rig.bridge.SetMusicGain(0.75);
  rig.bridge.SetGraphicsQuality(2);
  EXPECT_EQ(rig.bridge.GetEffectsGain(), 0.25);
  EXPECT_EQ(rig.bridge.GetMusicGain(), 0.75);
  EXPECT_EQ(rig.bridge.GraphicsQuality(), 2);

  // Zero must be stored like any other value, and changing the music gain must leave the effects
  // gain at 0.25.
  rig.bridge.SetMusicGain(0);
  rig.bridge.SetGraphicsQuality(0);
  EXPECT_EQ(rig.bridge.GetEffectsGain(), 0.25);
  EXPECT_EQ(rig.bridge.GetMusicGain(), 0);
  EXPECT_EQ(rig.bridge.GraphicsQuality(), 0);
}

}  // namespace
}  // namespace racecore::headless
