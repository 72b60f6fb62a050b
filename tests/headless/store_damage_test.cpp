// Store files damaged past their header, stores of the table as it was
// before it was strict, one owner per store, and a save that outlives its
// process: a damaged store is moved aside with one line, the run saves into
// a fresh one, and the next run loads exactly that save.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/journal.h"
#include "headless/platform.h"
#include "headless/save_store.h"
#include "headless/section_text.h"
#include "headless/store_files.h"
#include "headless/temp_folder.h"

namespace racecore::headless {
namespace {

using testing::Describe;
using testing::Page;
using testing::PageSize;
using testing::RawConnection;
using testing::ReadBytes;
using testing::Section;
using testing::TempFolder;
using testing::WithPage;
using testing::WriteBytes;

struct StoreRig {
  double clock = 0;
  Journal journal{clock};
};

// The store's own log lines.
std::vector<std::string> StoreLines(const Journal& journal) {
  std::vector<std::string> lines;
  for (const std::string& line : journal.NamesOf("log")) {
    if (line.starts_with("save store: ")) lines.push_back(line);
  }
  return lines;
}

// What the fixtures held before they were damaged.
StoredSections Held() {
  return {
      {"config", Section({{"sound", true}, {"volume", 0.35}, {"name", std::string("Fahrer")}})},
      {"currency", Section({{"cash", 250.0}, {"crystal", 100000.0}, {"vip", false}})},
      {"record_racer", Section({{"day", 3.0}, {"paint", std::string("red")}})},
  };
}

// The bytes of a store file that the store itself wrote with these sections.
std::string StoreBytes(const TempFolder& folder, const StoredSections& sections) {
  const std::string path = folder.File("fixture.db");
  {
    StoreRig rig;
    SaveStore store(path, rig.journal);
    EXPECT_TRUE(store.Write(sections));
  }
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// The root page of a table or index of a store file's bytes.
std::size_t RootPage(const TempFolder& folder, const std::string& bytes, const std::string& name) {
  const std::string path = folder.File("root.db");
  WriteBytes(path, bytes);
  std::string page;
  {
    RawConnection db(path);
    page = db.Query(("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'").c_str());
  }
  std::filesystem::remove(path);
  EXPECT_FALSE(page.empty()) << name;
  return page.empty() ? 1 : std::stoul(page);
}

// A store file as the version before the strict table wrote it.
void WriteLooseStore(const std::string& path, const std::vector<const char*>& rows) {
  RawConnection db(path);
  ASSERT_TRUE(
      db.Exec("CREATE TABLE IF NOT EXISTS save ( section TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, "
              "value, PRIMARY KEY (section, key))"));
  for (const char* row : rows) ASSERT_TRUE(db.Exec((std::string("INSERT INTO save VALUES ") + row).c_str())) << row;
}

struct Damage {
  const char* label;
  std::function<std::string(const TempFolder&)> bytes;
};

std::vector<Damage> Damages() {
  return {
      {"a page of the table overwritten",
       [](const TempFolder& folder) {
         const std::string bytes = StoreBytes(folder, Held());
         return WithPage(bytes, RootPage(folder, bytes, "save"), std::string(PageSize(bytes), 'Z'));
       }},
      {"a page of the table zeroed",
       [](const TempFolder& folder) {
         const std::string bytes = StoreBytes(folder, Held());
         return WithPage(bytes, RootPage(folder, bytes, "save"), "");
       }},
      {"a page of the key index overwritten",
       [](const TempFolder& folder) {
         const std::string bytes = StoreBytes(folder, Held());
         return WithPage(bytes, RootPage(folder, bytes, "sqlite_autoindex_save_1"), std::string(PageSize(bytes), 'Z'));
       }},
      {"the file cut after its first page",
       [](const TempFolder& folder) {
         const std::string bytes = StoreBytes(folder, Held());
         return bytes.substr(0, PageSize(bytes));
       }},
      // The key index of an earlier save over the rows of a later one: the
      // row of "day" is missing from the index, which the save's delete
      // goes by.
      {"rows missing from the key index",
       [](const TempFolder& folder) {
         const std::string before = StoreBytes(folder, {{"record_racer", Section({{"paint", std::string("red")}})}});
         const std::string after =
             StoreBytes(folder, {{"record_racer", Section({{"day", 3.0}, {"paint", std::string("red")}})}});
         const std::size_t index = RootPage(folder, after, "sqlite_autoindex_save_1");
         return WithPage(after, index, Page(before, index));
       }},
      // Another program's database holds no save table yet: the check must
      // not wait for the table to be made, or the store takes the save and
      // moves it aside, save and all, at the next open.
      {"a damaged database of another program",
       [](const TempFolder& folder) {
         const std::string path = folder.File("other.db");
         {
           RawConnection db(path);
           EXPECT_TRUE(db.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
           for (int i = 0; i < 100; ++i) {
             EXPECT_TRUE(db.Exec(("INSERT INTO notes (body) VALUES ('" + std::string(200, 'n') + "')").c_str()));
           }
         }
         const std::string bytes = ReadBytes(path);
         std::filesystem::remove(path);
         return WithPage(bytes, RootPage(folder, bytes, "notes"), std::string(PageSize(bytes), 'Z'));
       }},
      // A row named by a BLOB reads back as the same section: it would
      // survive every save and win every load.
      {"a BLOB-named row in a store of the loose table",
       [](const TempFolder& folder) {
         const std::string path = folder.File("loose.db");
         WriteLooseStore(path, {"('currency', 'cash', 2, 250.0)", "(CAST('currency' AS BLOB), 'cash', 2, 999999.0)"});
         std::string bytes = ReadBytes(path);
         std::filesystem::remove(path);
         return bytes;
       }},
  };
}

TEST(DamagedStore, IsMovedAsideAsFoundAndTheRunSavesIntoAFreshStoreThatTheNextRunLoads) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.label);
    TempFolder folder;
    const std::string damaged = damage.bytes(folder);
    const std::string path = folder.File("save.db");
    WriteBytes(path, damaged);
    PlatformOptions options;
    options.savePath = path;

    StoredSections saved;
    {
      Session first(options);
      const std::vector<std::string> lines = StoreLines(first.journal);
      ASSERT_EQ(lines.size(), 1u);
      const std::string aside = first.store.MovedAside();
      ASSERT_FALSE(aside.empty());
      EXPECT_NE(lines[0].find(path + " is not a readable store"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("moved to " + aside), std::string::npos) << lines[0];
      EXPECT_EQ(ReadBytes(aside), damaged) << "kept as it was found";
      EXPECT_TRUE(first.store.Unavailable().empty());

      first.Boot();
      EXPECT_TRUE(first.journal.NamesOf("load section").empty()) << "nothing of the damaged store";
      first.game.StartTestMode();
      first.Console("crystal", std::string("50"));
      saved = first.Stored();
      ASSERT_TRUE(saved.contains("currency"));
      EXPECT_EQ(StoreLines(first.journal).size(), 1u);
    }
    Session next(options);
    EXPECT_TRUE(StoreLines(next.journal).empty());
    EXPECT_TRUE(next.store.MovedAside().empty());
    EXPECT_EQ(Describe(next.Stored()), Describe(saved));
    next.Boot();
    EXPECT_EQ(next.journal.NamesOf("load section").size(), saved.size());
  }
}

// Damage that the open check could not see, because it came later: the
// first read or write that meets it moves the store aside, and what is
// saved from then on is kept.
TEST(DamagedStore, FoundByALaterReadOrWriteIsMovedAsideAndTheSavesGoOn) {
  for (const bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "found by a read" : "found by a write");
    TempFolder folder;
    const std::string path = folder.File("save.db");
    StoreRig rig;
    // A text longer than SQLite keeps in memory, so that it is read from
    // the disk again.
    const StoredSections before{{"long", Section({{"text", std::string(6 << 20, 'x')}})},
                                {"short", Section({{"v", 1.0}})}};
    {
      SaveStore store(path, rig.journal);
      ASSERT_TRUE(store.Write(before));
    }
    SaveStore store(path, rig.journal);
    ASSERT_TRUE(store.MovedAside().empty());
    {
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      const std::size_t page = PageSize(ReadBytes(path));
      file.seekp(static_cast<std::streamoff>(10 * page));
      const std::string junk(50 * page, '\xff');
      file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const StoredSections later{{"long", Section({{"text", std::string("now short")}})},
                               {"short", Section({{"v", 2.0}})}};
    if (readFirst) {
      EXPECT_TRUE(store.ReadAll().empty());
    }
    ASSERT_TRUE(store.Write(later));

    const std::vector<std::string> lines = StoreLines(rig.journal);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_FALSE(store.MovedAside().empty());
    EXPECT_NE(lines[0].find("moved to " + store.MovedAside()), std::string::npos) << lines[0];
    EXPECT_EQ(store.Path(), path);
    EXPECT_EQ(Describe(store.ReadAll()), Describe(later));
  }
}

TEST(DamagedStore, ItsCompanionFilesGoAsideWithIt) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  WriteBytes(path, "not a store");
  WriteBytes(path + "-wal", std::string(5000, 'w'));
  WriteBytes(path + "-journal", std::string(3000, 'j'));
  StoreRig rig;
  std::string aside;
  {
    SaveStore store(path, rig.journal);
    aside = store.MovedAside();
    ASSERT_FALSE(aside.empty());
    ASSERT_TRUE(store.Write(Held()));
  }
  EXPECT_EQ(ReadBytes(aside), "not a store");
  EXPECT_EQ(ReadBytes(aside + "-wal"), std::string(5000, 'w'));
  EXPECT_EQ(ReadBytes(aside + "-journal"), std::string(3000, 'j'));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"save.db", "save.db.unreadable-1", "save.db.unreadable-1-journal",
                                             "save.db.unreadable-1-wal"}));
  SaveStore fresh(path, rig.journal);
  EXPECT_EQ(Describe(fresh.ReadAll()), Describe(Held()));
  EXPECT_EQ(StoreLines(rig.journal).size(), 1u);
}

// A store written before the table was strict, with sound rows, is migrated
// where it is; from then on, as in a fresh store, a row named by anything
// but text can't be written.
TEST(StoreTable, LooseStoreIsMigratedInPlaceAndNoStoreTakesARowNamedByABlob) {
  for (const bool loose : {true, false}) {
    SCOPED_TRACE(loose ? "a store of the loose table" : "a fresh store");
    TempFolder folder;
    const std::string path = folder.File("save.db");
    const StoredSections held{
        {"config", Section({{"sound", true}, {"volume", 0.35}, {"count", 9.0}, {"name", std::string("Fahrer")}})},
        {"currency", Section({{"cash", 250.0}, {"vip", false}})}};
    StoreRig rig;
    if (loose) {
      WriteLooseStore(
          path, {"('config', 'sound', 1, 1)", "('config', 'volume', 2, 0.35)", "('config', 'count', 2, 9.0)",
                 "('config', 'name', 3, 'Fahrer')", "('currency', 'cash', 2, 250.0)", "('currency', 'vip', 1, 0)"});
    } else {
      SaveStore store(path, rig.journal);
      ASSERT_TRUE(store.Write(held));
    }
    {
      SaveStore store(path, rig.journal);
      EXPECT_TRUE(store.MovedAside().empty());
      EXPECT_EQ(Describe(store.ReadAll()), Describe(held));
    }
    EXPECT_TRUE(rig.journal.NamesOf("log").empty());
    {
      RawConnection db(path);
      EXPECT_NE(db.Query("SELECT sql FROM sqlite_schema WHERE name = 'save'").find("STRICT"), std::string::npos);
      EXPECT_FALSE(db.Exec("INSERT INTO save VALUES (CAST('currency' AS BLOB), 'cash', 2, 1.0)"));
      EXPECT_FALSE(db.Exec("INSERT INTO save VALUES ('currency', CAST('gold' AS BLOB), 2, 1.0)"));
      EXPECT_FALSE(db.Exec("INSERT INTO save VALUES ('currency', 'gold', 'two', 1.0)"));
    }
    SaveStore again(path, rig.journal);
    EXPECT_EQ(Describe(again.ReadAll()), Describe(held));
    EXPECT_TRUE(rig.journal.NamesOf("log").empty());
  }
}

// A save has reached the disk when it returns: the owner killed without
// closing its store, the next owner reads it back.
TEST(StoreDurability, SaveOutlivesItsProcessBeingKilled) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  EXPECT_EXIT(
      {
        StoreRig owner;
        SaveStore store(path, owner.journal);
        if (store.Write(Held())) std::raise(SIGKILL);
        std::exit(1);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_TRUE(std::filesystem::exists(path + "-wal")) << "the store was never closed";
  StoreRig rig;
  SaveStore store(path, rig.journal);
  EXPECT_TRUE(store.MovedAside().empty());
  EXPECT_EQ(Describe(store.ReadAll()), Describe(Held()));
  EXPECT_TRUE(rig.journal.NamesOf("log").empty());
}

// A second game on a store file that a first one holds plays on with its
// saves in memory; the file keeps the owner's saves alone.
TEST(HeldStore, GameOnAHeldStoreKeepsItsSavesInMemoryWithOneLine) {
  TempFolder folder;
  PlatformOptions options;
  options.savePath = folder.File("save.db");
  auto owner = std::make_unique<Session>(options);
  owner->Boot();
  owner->game.StartTestMode();
  owner->Console("crystal", std::string("50"));
  const StoredSections ownerSaved = owner->Stored();
  ASSERT_FALSE(ownerSaved.empty());
  {
    Session second(options);
    const std::vector<std::string> lines = StoreLines(second.journal);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is held by another owner, this run keeps its saves in memory"), std::string::npos)
        << lines[0];
    second.Boot();
    second.game.StartTestMode();
    second.Console("crystal", std::string("70"));
    EXPECT_NE(Describe(second.Stored()), Describe(ownerSaved)) << "its own saves, in memory";
    EXPECT_EQ(StoreLines(second.journal).size(), 1u);
  }
  EXPECT_EQ(Describe(owner->Stored()), Describe(ownerSaved));
  owner.reset();
  Session next(options);
  EXPECT_TRUE(StoreLines(next.journal).empty());
  EXPECT_EQ(Describe(next.Stored()), Describe(ownerSaved));
}

}  // namespace
}  // namespace racecore::headless
