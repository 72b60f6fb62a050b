#include "headless/save_store.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "headless/journal.h"

// The save table is a strict table, which SQLite knows from 3.37 on.
static_assert(SQLITE_VERSION_NUMBER >= 3037000, "the save store needs SQLite 3.37 or later");

namespace racecore::headless {

namespace {

// Stored type codes of the "type" column.
constexpr int kTypeBool = 1;
constexpr int kTypeNumber = 2;
constexpr int kTypeText = 3;

// The save table. Strict, so a section or key that is not text (a BLOB that
// reads back as the same name) can't be written: the save's delete would
// never find such a row, and the load would let it win.
constexpr const char* kSchema =
    "CREATE TABLE save (section TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value ANY,"
    " PRIMARY KEY (section, key)) STRICT";
// The table of stores written before it was strict, as SQLite keeps its declaration.
constexpr std::string_view kLooseSchema =
    "CREATE TABLE save ( section TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY (section, key))";

// Files SQLite keeps beside a store: they belong to it wherever it goes.
constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-journal", "-shm"};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// By byte count: a text may hold a zero byte.
std::string ColumnText(sqlite3_stmt* statement, int i) {
  const unsigned char* text = sqlite3_column_text(statement, i);
  const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, i));
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

// A result that says the file is damaged or not a database at all.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's own words for a fault, on one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

bool RowNamesAreText(sqlite3_stmt* statement) {
  return sqlite3_column_type(statement, 0) == SQLITE_TEXT && sqlite3_column_type(statement, 1) == SQLITE_TEXT;
}

}  // namespace

SaveStore::SaveStore(std::string path, Journal& journal) : m_path(std::move(path)), m_journal(journal) {
  const OpenResult result = Open();
  if (result == OpenResult::kOpen || m_path == ":memory:") return;
  if (result == OpenResult::kHeld) {
    KeepInMemory("is held by another owner");
  } else if (result == OpenResult::kUnavailable) {
    // A store that is not a file or not ours to write is left alone.
    KeepInMemory("can't be opened (" + m_error + ")");
  } else {
    StartAfresh();
  }
}

SaveStore::~SaveStore() { Close(false); }

void SaveStore::Diagnose(const std::string& line) const { m_journal.Add("log", line); }

int SaveStore::Exec(const char* sql) const { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

void SaveStore::Close(bool damaged) {
  if (m_db == nullptr) return;
  // A damaged file is kept as it is: no checkpoint copies the log into it,
  // the log goes aside with it.
  if (damaged) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(m_db);
  m_db = nullptr;
}

SaveStore::OpenResult SaveStore::Failed(int rc) {
  m_error = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (IsDamage(rc)) return OpenResult::kDamaged;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::kHeld;
  return OpenResult::kUnavailable;
}

SaveStore::OpenResult SaveStore::Open() {
  Close(false);
  const bool file = m_path != ":memory:";
  std::error_code error;
  if (file && std::filesystem::exists(m_path, error) && !std::filesystem::is_regular_file(m_path, error)) {
    m_error = "not a file";
    return OpenResult::kUnavailable;
  }
  const auto fail = [&](OpenResult result) {
    Close(result == OpenResult::kDamaged);
    return result;
  };
  int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(Failed(rc));
  if (sqlite3_db_readonly(m_db, "main") == 1) {
    m_error = "not writable";
    return fail(OpenResult::kUnavailable);
  }
  // Another owner may be closing the store just now; wait a moment for it.
  sqlite3_busy_timeout(m_db, 2000);
  // The store's lock is taken now and held until it is closed, so there is
  // one owner at a time; in write-ahead mode SQLite then needs no
  // shared-memory file either.
  if (file && (rc = Exec("PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return fail(Failed(rc));
  if ((rc = Exec("BEGIN EXCLUSIVE")) != SQLITE_OK) return fail(Failed(rc));
  const OpenResult checked = Check();
  if (checked != OpenResult::kOpen) return fail(checked);
  if ((rc = Exec("COMMIT")) != SQLITE_OK) return fail(Failed(rc));
  // After the check, so a damaged file is kept exactly as it was found.
  // A save appends to the write-ahead log and syncs it before it returns.
  if (file && ((rc = Exec("PRAGMA journal_mode = WAL")) != SQLITE_OK ||
               (rc = Exec("PRAGMA synchronous = FULL")) != SQLITE_OK)) {
    return fail(Failed(rc));
  }
  return OpenResult::kOpen;
}

SaveStore::OpenResult SaveStore::Check() {
  // The whole file is checked before anything is written to it, also when it
  // holds no save table yet (a new file, or another program's database).
  bool missing = false;
  bool loose = false;
  {
    Statement table = Prepare(m_db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'save'");
    if (table == nullptr) return Failed(sqlite3_errcode(m_db));
    const int rc = sqlite3_step(table.get());
    if (rc == SQLITE_DONE) {
      missing = true;
    } else if (rc != SQLITE_ROW) {
      return Failed(rc);
    } else {
      const std::string sql = ColumnText(table.get(), 0);
      loose = sql == kLooseSchema;
      if (sql != kSchema && !loose) {
        m_error = "a save table of another program";
        return OpenResult::kDamaged;
      }
    }
  }
  {
    // Damaged pages, and rows missing from the key index or index entries
    // without a row, which the save's delete would miss.
    Statement check = Prepare(m_db, "PRAGMA integrity_check(1)");
    if (check == nullptr) return Failed(sqlite3_errcode(m_db));
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failed(rc);
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      m_error = OneLine(verdict);
      return OpenResult::kDamaged;
    }
  }
  if (missing) {
    const int created = Exec(kSchema);
    return created == SQLITE_OK ? OpenResult::kOpen : Failed(created);
  }
  if (loose) {
    const OpenResult migrated = Migrate();
    if (migrated != OpenResult::kOpen) return migrated;
  }
  // Every row reads, and each is named by text.
  Statement rows = Prepare(m_db, "SELECT section, key, type, value FROM save");
  if (rows == nullptr) return Failed(sqlite3_errcode(m_db));
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (!RowNamesAreText(rows.get())) {
      m_error = "a row whose section or key is not text";
      return OpenResult::kDamaged;
    }
  }
  return rc == SQLITE_DONE ? OpenResult::kOpen : Failed(rc);
}

SaveStore::OpenResult SaveStore::Migrate() {
  // A store of the loose table moves its rows to the strict one. A row whose
  // section or key is not text can't move: such a store is damaged.
  const char* steps[] = {
      "CREATE TEMP TABLE loose_save AS SELECT section, key, type, value FROM save",
      "DROP TABLE save",
      kSchema,
      "INSERT INTO save (section, key, type, value) SELECT section, key, type, value FROM temp.loose_save",
      "DROP TABLE temp.loose_save",
  };
  for (const char* step : steps) {
    const int rc = Exec(step);
    if (rc == SQLITE_OK) continue;
    if ((rc & 0xff) != SQLITE_CONSTRAINT) return Failed(rc);
    m_error = std::string("rows of the wrong type: ") + sqlite3_errmsg(m_db);
    return OpenResult::kDamaged;
  }
  return OpenResult::kOpen;
}

void SaveStore::KeepInMemory(const std::string& why) {
  Diagnose("save store: " + m_path + " " + why + ", this run keeps its saves in memory");
  m_unavailable = why;
  m_path = ":memory:";
  Open();
}

void SaveStore::StartAfresh() {
  const std::string why = m_error;
  Close(true);
  std::error_code error;
  const auto taken = [&](const std::string& name) {
    if (std::filesystem::exists(name, error)) return true;
    for (const std::string_view companion : kCompanions) {
      if (std::filesystem::exists(name + std::string(companion), error)) return true;
    }
    return false;
  };
  std::string aside;
  for (int n = 1; n < 1000 && aside.empty(); ++n) {
    const std::string candidate = m_path + ".unreadable-" + std::to_string(n);
    if (!taken(candidate)) aside = candidate;
  }
  bool moved = !aside.empty();
  // Companions first: a log left behind would be read into the fresh store.
  for (const std::string_view companion : kCompanions) {
    const std::string from = m_path + std::string(companion);
    if (!moved || !std::filesystem::exists(from, error)) continue;
    std::filesystem::rename(from, aside + std::string(companion), error);
    moved = !error;
  }
  if (moved) {
    std::filesystem::rename(m_path, aside, error);
    moved = !error;
  }
  if (!moved) {
    KeepInMemory("is not a readable store (" + why + ") and could not be moved");
    return;
  }
  m_movedAside = aside;
  Diagnose("save store: " + m_path + " is not a readable store (" + why + "), moved to " + aside);
  if (Open() != OpenResult::kOpen) KeepInMemory("can't be opened afresh (" + m_error + ")");
}

int SaveStore::WriteOnce(const StoredSections& sections) {
  int rc = Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    Statement erase = Prepare(m_db, "DELETE FROM save WHERE section = ?1");
    Statement insert = Prepare(m_db, "INSERT INTO save (section, key, type, value) VALUES (?1, ?2, ?3, ?4)");
    rc = erase != nullptr && insert != nullptr ? SQLITE_DONE : sqlite3_errcode(m_db);
    for (auto it = sections.begin(); rc == SQLITE_DONE && it != sections.end(); ++it) {
      const auto& [section, entries] = *it;
      sqlite3_reset(erase.get());
      BindText(erase.get(), 1, section);
      rc = sqlite3_step(erase.get());
      for (auto entry = entries.Entries().begin(); rc == SQLITE_DONE && entry != entries.Entries().end(); ++entry) {
        const auto& [key, value] = *entry;
        sqlite3_reset(insert.get());
        BindText(insert.get(), 1, section);
        BindText(insert.get(), 2, key);
        if (const bool* b = std::get_if<bool>(&value)) {
          sqlite3_bind_int(insert.get(), 3, kTypeBool);
          sqlite3_bind_int(insert.get(), 4, *b ? 1 : 0);
        } else if (const double* d = std::get_if<double>(&value)) {
          sqlite3_bind_int(insert.get(), 3, kTypeNumber);
          sqlite3_bind_double(insert.get(), 4, *d);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
          sqlite3_bind_int(insert.get(), 3, kTypeText);
          BindText(insert.get(), 4, *s);
        } else {
          continue;
        }
        rc = sqlite3_step(insert.get());
      }
    }
    if (rc == SQLITE_DONE) rc = Exec("COMMIT");
  }
  if (rc != SQLITE_OK) {
    m_error = sqlite3_errmsg(m_db);
    if (sqlite3_get_autocommit(m_db) == 0) Exec("ROLLBACK");
  }
  return rc;
}

bool SaveStore::Write(const StoredSections& sections) {
  if (m_db == nullptr) {
    Diagnose("save store: no store open, nothing saved");
    return false;
  }
  int rc = WriteOnce(sections);
  if (IsDamage(rc) && m_path != ":memory:") {
    // What the game saves from now on is kept, in a fresh store.
    StartAfresh();
    if (m_db == nullptr) return false;
    rc = WriteOnce(sections);
  }
  if (rc != SQLITE_OK) {
    Diagnose("save store: save failed: " + m_error);
    return false;
  }
  return true;
}

StoredSections SaveStore::ReadAll() {
  StoredSections sections;
  if (m_db == nullptr) return sections;
  int rc = SQLITE_ROW;
  bool misnamed = false;
  {
    Statement select = Prepare(m_db, "SELECT section, key, type, value FROM save ORDER BY section, key");
    if (select == nullptr) rc = sqlite3_errcode(m_db);
    while (select != nullptr && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (!RowNamesAreText(select.get())) {
        misnamed = true;
        break;
      }
      const std::string section = ColumnText(select.get(), 0);
      const std::string key = ColumnText(select.get(), 1);
      const int type = sqlite3_column_int(select.get(), 2);
      const bool valueIsNull = sqlite3_column_type(select.get(), 3) == SQLITE_NULL;
      Value value;
      if (type == kTypeBool && !valueIsNull) {
        value = sqlite3_column_int(select.get(), 3) != 0;
      } else if (type == kTypeNumber && !valueIsNull) {
        value = sqlite3_column_double(select.get(), 3);
      } else if (type == kTypeText && !valueIsNull) {
        value = ColumnText(select.get(), 3);
      } else {
        Diagnose("save store: " + section + " " + key + " has no readable value, skipped");
        continue;
      }
      sections[section].Set(key, std::move(value));
    }
    if (misnamed) {
      rc = SQLITE_CORRUPT;
      m_error = "a row whose section or key is not text";
    } else if (rc != SQLITE_DONE) {
      m_error = sqlite3_errmsg(m_db);
    }
  }
  if (rc == SQLITE_DONE) return sections;
  if (IsDamage(rc) && m_path != ":memory:") {
    StartAfresh();
    return {};
  }
  // Half a save is worse than none: the tables keep their start-up state.
  Diagnose("save store: reading stopped: " + m_error + ", nothing loaded");
  return {};
}

}  // namespace racecore::headless
