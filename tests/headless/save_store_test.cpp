// The SQLite save store: what goes in comes out with its type, a save is one
// transaction, a store has one owner at a time, and a file that is not a
// store is kept aside, never lost.

#include "headless/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless/journal.h"
#include "headless/section_text.h"
#include "headless/store_files.h"
#include "headless/temp_folder.h"

namespace racecore::headless {
namespace {

using testing::Describe;
using testing::RawConnection;
using testing::ReadBytes;
using testing::Section;
using testing::TempFolder;
using testing::WriteBytes;

// Every kind of value a saved table writes.
StoredSections Sample() {
  // Several entries are chosen because they are easily mistaken for another type or cut short. The
  // texts "1" and "true" must not return as a number or a bool, and 9.0 must remain a number.
  // "with_nul" passes its length, 4 + 1 + 5 = 10, since a string built from the bare literal would
  // stop at the zero byte.
  return {
      {"config", Section({{"sound", true},
                          {"vibrate", false},
                          {"volume", 0.35},
                          {"count", 9.0},
                          {"zero", 0.0},
                          {"below", -2.5},
                          {"big", 123456789012345.0},
                          {"tiny", 1e-300},
                          {"name", std::string("Fahrer \xe8\xbb\x8a\xe6\x89\x8b")},
                          {"empty", std::string()},
                          {"digits", std::string("1")},
                          {"word_true", std::string("true")},
                          {"with_nul", std::string("left\0right", 10)}})},
      {"wallet", Section({{"gold", 250.0}, {"it's", std::string("quote ' and \"")}})},
      {"a section with spaces", Section({{"k", 1.0}})},
  };
}

// The journal is built from the clock, and members are initialised in the order they are declared,
// so the clock has to stay first.
struct StoreRig {
  double clock = 0;
  Journal journal{clock};
};

TEST(HeadlessSaveStore, InMemoryRoundTripKeepsEveryValueWithItsType) {
  StoreRig rig;
  SaveStore store(":memory:", rig.journal);
  EXPECT_TRUE(store.ReadAll().empty());
  ASSERT_TRUE(store.Write(Sample()));
  // Describe writes the type beside each value, so a value that returns with the right text but
  // the wrong type still fails.
  EXPECT_EQ(Describe(store.ReadAll()), Describe(Sample()));
  // Opening, writing and reading without trouble logs nothing, which lets other tests count log
  // lines exactly.
  EXPECT_TRUE(rig.journal.NamesOf("log").empty());
}

TEST(HeadlessSaveStore, FileRoundTripReadsBackInANewStore) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  StoreRig rig;
  {
    // The scope closes this store before the next one opens. Were it still alive it would own the
    // file, and the second store would fall back to memory and read nothing.
    SaveStore store(path, rig.journal);
    ASSERT_TRUE(store.Write(Sample()));
  }
  SaveStore reopened(path, rig.journal);
  EXPECT_EQ(Describe(reopened.ReadAll()), Describe(Sample()));
  EXPECT_TRUE(reopened.MovedAside().empty());
  EXPECT_TRUE(rig.journal.NamesOf("log").empty());
}

TEST(HeadlessSaveStore, SaveReplacesTheKeysOfItsSectionsAndLeavesOtherSectionsAlone) {
  StoreRig rig;
  SaveStore store(":memory:", rig.journal);
  ASSERT_TRUE(store.Write({{"config", Section({{"old_key", 1.0}, {"kept_key", 2.0}})},
                           {"wallet", Section({{"gold", 100.0}, {"vip", true}})}}));
  // Names just "config", so "old_key" must vanish from it while "wallet", absent from this call,
  // keeps both its keys.
  ASSERT_TRUE(store.Write({{"config", Section({{"kept_key", 3.0}, {"new_key", std::string("n")}})}}));

  const StoredSections expected{{"config", Section({{"kept_key", 3.0}, {"new_key", std::string("n")}})},
                                {"wallet", Section({{"gold", 100.0}, {"vip", true}})}};
  EXPECT_EQ(Describe(store.ReadAll()), Describe(expected));
}

TEST(HeadlessSaveStore, ValueOfAnotherTypeUnderTheSameKeyReplacesTheOld) {
  StoreRig rig;
  SaveStore store(":memory:", rig.journal);
  ASSERT_TRUE(store.Write({{"s", Section({{"k", 1.0}})}}));
  ASSERT_TRUE(store.Write({{"s", Section({{"k", std::string("1")}})}}));
  // The type word is what tells the text 1 from the number 1 that stood here before. A single line
  // also shows that the old value was replaced and not kept beside the new one.
  EXPECT_EQ(Describe(store.ReadAll()), "[s] [k] text [1]\n");
  ASSERT_TRUE(store.Write({{"s", Section({{"k", true}})}}));
  EXPECT_EQ(Describe(store.ReadAll()), "[s] [k] bool [true]\n");
}

TEST(HeadlessSaveStore, WriteFailingHalfwayLeavesThePreviousSaveWhole) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  StoreRig rig;
  const StoredSections before{{"alpha", Section({{"v", 1.0}, {"only_before", true}})}, {"beta", Section({{"v", 1.0}})}};
  {
    // Closed again at the end of the scope, because the raw connection below can't work on the
    // file while a store owns it.
    SaveStore store(path, rig.journal);
    ASSERT_TRUE(store.Write(before));
  }
  {
    // Refuse rows of "beta": the save has already replaced "alpha" by then.
    RawConnection other(path);
    // The trigger is stored in the database file, so it still applies once a store opens the file
    // again. In SQLite, ABORT undoes just the failing statement and leaves the transaction open,
    // so the store has to roll back the rows of "alpha" itself.
    ASSERT_TRUE(
        other.Exec("CREATE TRIGGER refuse_beta BEFORE INSERT ON save WHEN NEW.section = 'beta' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  {
    SaveStore store(path, rig.journal);
    // The added trigger must not make the file count as something other than a store; if it were
    // moved aside, the write below would meet no trigger.
    ASSERT_TRUE(store.MovedAside().empty());
    EXPECT_FALSE(store.Write({{"alpha", Section({{"v", 2.0}})}, {"beta", Section({{"v", 2.0}})}}));
    // "only_before" is the telling key: replacing "alpha" drops it, so it is here again just if
    // the whole save was undone.
    EXPECT_EQ(Describe(store.ReadAll()), Describe(before));
    // The failed save is reported by one line, not one for each section or row.
    EXPECT_EQ(rig.journal.NamesOf("log").size(), 1u);

    // Nothing is left half open: a save the trigger allows goes through.
    ASSERT_TRUE(store.Write({{"alpha", Section({{"v", 3.0}})}}));
  }
  SaveStore reader(path, rig.journal);
  // "alpha" comes from the later save and has lost "only_before", while "beta" still holds 1 from
  // the first save.
  EXPECT_EQ(Describe(reader.ReadAll()), Describe({{"alpha", Section({{"v", 3.0}})}, {"beta", Section({{"v", 1.0}})}}));
}

// One owner per store file: while one store has it, no other connection
// reads or writes it, and a second store keeps its saves in memory.
TEST(HeadlessSaveStore, StoreHasOneOwnerAndASecondOneKeepsItsSavesInMemory) {
  TempFolder folder;
  const std::string path = folder.File("new.db");
  ASSERT_FALSE(std::filesystem::exists(path));
  StoreRig rig;
  // Held by pointer so that the owner can be destroyed in the middle of the test, which is what
  // gives the file up.
  auto first = std::make_unique<SaveStore>(path, rig.journal);
  // The constructor already creates the file, before anything is written.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(first->ReadAll().empty());
  const StoredSections saved{{"config", Section({{"v", 1.0}})}};
  ASSERT_TRUE(first->Write(saved));
  {
    RawConnection other(path);
    // Both a read and a write are tried, since a lock that shut out writers alone would let the
    // read through.
    EXPECT_FALSE(other.Exec("SELECT count(*) FROM save"));
    EXPECT_FALSE(other.Exec("DELETE FROM save"));
  }
  {
    // A journal of its own keeps the refusal out of the first rig's log, which must still be empty
    // at the end.
    StoreRig secondRig;
    SaveStore second(path, secondRig.journal);
    const std::vector<std::string> logs = secondRig.journal.NamesOf("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(path + " is held by another owner"), std::string::npos) << logs[0];
    EXPECT_EQ(second.Unavailable(), "is held by another owner");
    // Path tells where the saves really go, not the path that was asked for.
    EXPECT_EQ(second.Path(), ":memory:");
    EXPECT_TRUE(second.ReadAll().empty()) << "nothing of the owner's saves";
    // The fallback is a working store: it takes a save and reads it back for as long as it lives.
    ASSERT_TRUE(second.Write({{"wallet", Section({{"gold", 7.5}})}}));
    EXPECT_EQ(Describe(second.ReadAll()), Describe({{"wallet", Section({{"gold", 7.5}})}}));
  }
  // The "wallet" written to the second store must not have reached the owner's file.
  EXPECT_EQ(Describe(first->ReadAll()), Describe(saved));
  EXPECT_TRUE(first->Unavailable().empty());

  // The owner gone, the next store owns the file and reads what it saved.
  first.reset();
  SaveStore next(path, rig.journal);
  EXPECT_TRUE(next.Unavailable().empty());
  EXPECT_EQ(next.Path(), path);
  EXPECT_EQ(Describe(next.ReadAll()), Describe(saved));
  EXPECT_TRUE(rig.journal.NamesOf("log").empty());
}

// Stores named ":memory:" share that name but no database, so two can be open at once without one
// refusing the other as a second owner.
TEST(HeadlessSaveStore, InMemoryStoresAreEachTheirOwn) {
  StoreRig rig;
  SaveStore first(":memory:", rig.journal);
  SaveStore second(":memory:", rig.journal);
  ASSERT_TRUE(first.Write({{"config", Section({{"v", 1.0}})}}));
  EXPECT_TRUE(second.ReadAll().empty());
  ASSERT_TRUE(second.Write({{"wallet", Section({{"gold", 2.0}})}}));
  EXPECT_EQ(Describe(first.ReadAll()), Describe({{"config", Section({{"v", 1.0}})}}));
}

// The bytes of an SQLite database that holds a "save" table of another shape.
std::string ForeignDatabaseBytes(const TempFolder& folder) {
  // The result is a sound SQLite file whose table even has the store's table name, so it can be
  // told from a store just by the table's columns.
  const std::string path = folder.File("foreign.db");
  {
    // The connection is closed before the bytes are read, so that what it wrote is in the file by
    // then.
    RawConnection db(path);
    db.Exec("CREATE TABLE save (player TEXT, score INTEGER)");
    db.Exec("INSERT INTO save VALUES ('someone', 12)");
  }
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST(HeadlessSaveStore, FileThatIsNotAStoreIsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  TempFolder folder;
  std::string binary;
  // A fixed formula gives the same bytes on each run, starting 7, 138, 13. As 131 is odd, the 256
  // byte values each turn up once in every 256 steps, zero bytes included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  // The cases get steadily closer to a real store: text, noise, a correct 16-byte SQLite header
  // followed by garbage, and a valid database with a different table. The header needs its length
  // given because its last byte is zero.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain words", "this is not a save file, it is a note\n"},
      {"binary bytes", binary},
      {"damaged database header", std::string("SQLite format 3\0", 16) + std::string(200, '\xff')},
      {"database of another program", ForeignDatabaseBytes(folder)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const std::string path = folder.File("save.db");
    WriteBytes(path, bytes);
    StoreRig rig;
    {
      SaveStore store(path, rig.journal);
      ASSERT_FALSE(store.MovedAside().empty());
      EXPECT_NE(store.MovedAside(), path);
      // Equal bytes show that the file was set aside before the store wrote anything to it.
      EXPECT_EQ(ReadBytes(store.MovedAside()), bytes);

      const std::vector<std::string> logs = rig.journal.NamesOf("log");
      ASSERT_EQ(logs.size(), 1u);
      // The log line names the new place, so that whoever reads it can find the old file.
      EXPECT_NE(logs[0].find(store.MovedAside()), std::string::npos) << logs[0];

      EXPECT_TRUE(store.ReadAll().empty());
      ASSERT_TRUE(store.Write({{"config", Section({{"v", 1.0}})}}));
      // Clears the folder for the next case, which uses the same path again.
      std::filesystem::remove(store.MovedAside());
    }
    // The fresh store took the old file's place.
    SaveStore reopened(path, rig.journal);
    EXPECT_TRUE(reopened.MovedAside().empty());
    EXPECT_EQ(Describe(reopened.ReadAll()), Describe({{"config", Section({{"v", 1.0}})}}));
    // Still the one line from the first opening: the fresh file is accepted without a word.
    EXPECT_EQ(rig.journal.NamesOf("log").size(), 1u);
    // The store is still open here, and the next case writes its own bytes to this path.
    std::filesystem::remove(path);
  }
}

TEST(HeadlessSaveStore, FileMovedAsideEarlierIsNeverOverwritten) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  StoreRig rig;
  WriteBytes(path, "first damaged file");
  std::string firstAside;
  {
    SaveStore store(path, rig.journal);
    // Copied out because the store is gone after this scope, while its name is needed for the
    // comparison below.
    firstAside = store.MovedAside();
  }
  WriteBytes(path, "second damaged file");
  // The file set aside first is still in the folder, so the store has to choose another name for
  // this one.
  SaveStore store(path, rig.journal);
  ASSERT_FALSE(firstAside.empty());
  ASSERT_FALSE(store.MovedAside().empty());
  EXPECT_NE(store.MovedAside(), firstAside);
  EXPECT_EQ(ReadBytes(firstAside), "first damaged file");
  EXPECT_EQ(ReadBytes(store.MovedAside()), "second damaged file");
}

TEST(HeadlessSaveStore, EmptyFileIsAFreshStoreAndStaysInPlace) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  // SQLite takes a file of zero bytes for an empty database, so there is nothing in it to keep
  // aside.
  WriteBytes(path, "");
  StoreRig rig;
  {
    SaveStore store(path, rig.journal);
    EXPECT_TRUE(store.MovedAside().empty());
    EXPECT_TRUE(rig.journal.NamesOf("log").empty());
    EXPECT_TRUE(store.ReadAll().empty());
    EXPECT_TRUE(store.Write({{"config", Section({{"v", 1.0}})}}));
  }
  // Closed, the store is its one file again: the log went into it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace racecore::headless

namespace racecore::headless {
namespace {

using testing::TempFolder;

// A store that can't be opened now is not a broken store: it stays where it
// is, and the run keeps its saves in memory.
TEST(HeadlessSaveStore, StoreThatCantBeOpenedIsLeftAloneAndTheRunSavesInMemory) {
  struct Case {
    const char* label;
    bool folder;  // the path names a folder instead of a file
  };
  for (const Case c : {Case{"a folder", true}, Case{"a store held by another writer", false}}) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = folder.File("save.db");
    // Declared outside the branch and before the store under test, so the lock lasts until that
    // store has been destroyed.
    std::unique_ptr<RawConnection> holder;
    if (c.folder) {
      std::filesystem::create_directory(path);
    } else {
      {
        // Makes a real store first, so that the lock is the one thing wrong with the file. It must
        // close before the raw connection can take that lock.
        StoreRig first;
        SaveStore store(path, first.journal);
        ASSERT_TRUE(store.Write({{"config", {}}}));
      }
      holder = std::make_unique<RawConnection>(path);
      // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement.
      // It is kept until the connection closes, as nothing commits.
      ASSERT_TRUE(holder->Exec("BEGIN EXCLUSIVE"));
    }
    StoreRig rig;
    SaveStore store(path, rig.journal);
    EXPECT_TRUE(store.MovedAside().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    // The path must still be what it was: a folder stays a folder and a file stays a file.
    EXPECT_EQ(c.folder, std::filesystem::is_directory(path));
    EXPECT_EQ(rig.journal.NamesOf("log").size(), 1u);
    EXPECT_TRUE(store.Write({{"config", testing::Section({{"v", 1.0}})}}));
    EXPECT_EQ(store.ReadAll().size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      // Checks the folder itself and not just what the store reports. It searches the full path,
      // so the temporary folder's own name must not contain the word either.
      EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace racecore::headless
