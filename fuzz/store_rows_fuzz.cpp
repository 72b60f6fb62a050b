// Store rows from the input over a real save: a store file written by a game
// that played a while, with rows added, replaced, retyped or deleted as the
// input says (any section, key, type code and value, names as text or as
// BLOBs). The game loads it with its state's promises kept, and what it then
// saves reads back the same in a fresh session, from a fresh file and from
// this store.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

using namespace racecore::fuzz;
using racecore::headless::Session;

// The real save every input starts from: its bytes and its rows' names.
struct BaseSave {
  // The whole file as it was on disk; each input writes it out again before changing rows.
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> rows;
};

// The inner scope ends the session before the file is read, so the bytes are those left after the
// store closed. They are read before a second SaveStore opens the file to list its rows.
BaseSave MakeBaseSave() {
  const std::string path = ScratchFile("base.db");
  {
    Session session(OptionsOn(path));
    session.Boot();
    session.game.StartTestMode();
    session.Console("crystal", 50.0);
    session.Console("AddCar", std::string("gtr"));
    session.Console("AddVip", 2.0);
    session.game.OnGiftCode("crystal", 20.0);
    session.game.config.SetData(racecore::Config::VIBRATOR_ENABLE, true);
    session.bridge.TournamentStandIn().RequestEventList();
    for (const std::string_view board : {"london", "tokyo", "bali"}) {
      session.game.record_ranking.RequestLeaderboardData(board);
      session.game.record_ranking.RequestSelfRankData(board);
    }
    // The requests above may be answered in later frames, so frames run before the save for their
    // results to be in it.
    session.RunFrames(10);
    session.game.Save();
  }
  BaseSave base;
  std::ifstream in(path, std::ios::binary);
  base.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  double clock = 0;
  racecore::headless::Journal journal(clock);
  racecore::headless::SaveStore store(path, journal);
  for (const auto& [section, entries] : store.ReadAll()) {
    for (const auto& [key, value] : entries.Entries()) base.rows.emplace_back(section, key);
  }
  // PickKey relies on this: with no rows, its size() - 1 would wrap round.
  Expect(!base.rows.empty(), "the base save holds no rows");
  return base;
}

// The static local is built on the first call and kept for the process, so the base game is played
// once and not for each input.
const BaseSave& Base() {
  static const BaseSave base = MakeBaseSave();
  return base;
}

// Owns one prepared statement. A failed prepare leaves the handle null, which sqlite3_finalize
// accepts; copying is deleted because two owners would finalize the same handle twice.
struct Statement {
  explicit Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* handle = nullptr;
};

// A name as text, or now and then as a BLOB of the same bytes.
void BindName(FuzzedDataProvider& input, sqlite3_stmt* statement, int index, const std::string& name) {
  // SQLite never treats a BLOB as equal to a text, even with the same bytes. A delete bound this
  // way misses the text row, and an insert adds a row beside it instead of replacing it.
  if (input.ConsumeIntegralInRange<int>(0, 15) == 0) {
    sqlite3_bind_blob(statement, index, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_text(statement, index, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  }
}

void BindValue(FuzzedDataProvider& input, sqlite3_stmt* statement, int index) {
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      sqlite3_bind_int64(statement, index, input.ConsumeIntegral<long long>());
      break;
    case 1:
    case 2:
      // SQLite stores a NaN bound as a double as NULL.
      sqlite3_bind_double(statement, index, AnyNumber(input));
      break;
    case 3: {
      const std::string text = input.ConsumeBool() ? racecore::NumberText(AnyNumber(input)) : AnyText(input, 32);
      // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. It is needed here because
      // the local text is gone before the statement is stepped.
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case 4: {
      const std::string blob = AnyText(input, 16);
      sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(statement, index);
      break;
  }
}

// A key of the save, one with another number in it, or any text.
std::string PickKey(FuzzedDataProvider& input, const BaseSave& base, std::string& section) {
  // The row gives both names, and section is set on each path, even when the key is then replaced.
  const auto& [rowSection, rowKey] = base.rows[input.ConsumeIntegralInRange<std::size_t>(0, base.rows.size() - 1)];
  section = rowSection;
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: {
      std::string key = rowKey;
      const std::size_t digit = key.find_first_of("0123456789");
      if (digit == std::string::npos) return key;
      const std::size_t end = key.find_first_not_of("0123456789", digit);
      // Only the first run of digits changes: "lap12_3" with 7 becomes "lap7_3". When the digits
      // reach the end, npos replaces the rest, so "car5" with 40 becomes "car40".
      return key.replace(digit, end == std::string::npos ? std::string::npos : end - digit,
                         std::to_string(input.ConsumeIntegralInRange<int>(0, 120)));
    }
    case 1:
      return AnyText(input, 24);
    default:
      return rowKey;
  }
}

void ApplyRows(FuzzedDataProvider& input, sqlite3* db, const BaseSave& base) {
  // The parameters are numbered, so section, key and type bind at 1, 2 and 3 in whichever
  // statement uses them, even in the retype, where ?3 comes first in the text.
  Statement upsert(db, "INSERT OR REPLACE INTO save (section, key, type, value) VALUES (?1, ?2, ?3, ?4)");
  Statement erase(db, "DELETE FROM save WHERE section = ?1 AND key = ?2");
  Statement eraseSection(db, "DELETE FROM save WHERE section = ?1");
  Statement retype(db, "UPDATE save SET type = ?3 WHERE section = ?1 AND key = ?2");
  for (int op = 0; op < 48 && input.remaining_bytes() > 0; ++op) {
    std::string section;
    std::string key = PickKey(input, base, section);
    // One time in ten the key goes under another section name, where the game may not look for it.
    if (input.ConsumeIntegralInRange<int>(0, 9) == 0) section = AnyText(input, 16);
    // Mostly a code from 1 to 3, and one time in eight any int, so codes the loader does not know
    // turn up too.
    const int type = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegral<int>()
                                                                  : input.ConsumeIntegralInRange<int>(1, 3);
    sqlite3_stmt* statement = nullptr;
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        statement = erase.handle;
        BindName(input, statement, 1, section);
        BindName(input, statement, 2, key);
        break;
      case 1:
        statement = eraseSection.handle;
        BindName(input, statement, 1, section);
        break;
      case 2:
        statement = retype.handle;
        BindName(input, statement, 1, section);
        BindName(input, statement, 2, key);
        sqlite3_bind_int(statement, 3, type);
        break;
      default:
        statement = upsert.handle;
        BindName(input, statement, 1, section);
        BindName(input, statement, 2, key);
        sqlite3_bind_int(statement, 3, type);
        BindValue(input, statement, 4);
        break;
    }
    // A statement that SQLite refuses leaves the rows alone and the loop goes on; the result code
    // is only printed.
    const int rc = sqlite3_step(statement);
    if (Verbose()) {
      // The expanded text contains the bound values, so it is made before they are cleared. SQLite
      // allocates it, so sqlite3_free has to release it.
      char* sql = sqlite3_expanded_sql(statement);
      std::fprintf(stderr, "store rows: %s -> %s\n", sql != nullptr ? sql : "?", sqlite3_errstr(rc));
      sqlite3_free(sql);
    }
    // A stepped statement must be reset before it can be bound again. The reset keeps the old
    // values, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BaseSave& base = Base();
  const std::string path = ScratchFile("rows.db");
  {
    // Truncating and rewriting the file removes whatever the previous input left in it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(base.bytes.data(), static_cast<std::streamsize>(base.bytes.size()));
  }
  FuzzedDataProvider input(data, size);
  {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      Broken("the base save can't be opened");
    }
    // One transaction covers all the changes, so they reach the file in a single commit.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    ApplyRows(input, db, base);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The statements were finalized when ApplyRows returned, which sqlite3_close needs to succeed.
    // The connection closes before the session opens the same file.
    sqlite3_close(db);
  }
  racecore::headless::StoredSections saved;
  {
    Session session(OptionsOn(path));
    session.Boot();
    CheckState(session);
    session.RunFrames(2);
    CheckState(session);
    // A state this load did not give, so a save the store loses shows.
    session.Console("crystal", 7.0);
    // The expected sections are taken before the write, and the session ends with this scope,
    // before CheckReadsBack opens the file.
    saved = SavedSections(session.game);
    session.bridge.SaveGameState(session.game.SavedTables());
  }
  CheckRoundTrip(saved);
  CheckReadsBack(path, saved, "a save into the store it was loaded from");
  RemoveStoreFile(path);
  return 0;
}
