#include "headless/save_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "headless/journal.h"

namespace racecore::headless {

namespace {

// Stored type codes of the "type" column.
constexpr int kTypeBool = 1;
constexpr int kTypeNumber = 2;
constexpr int kTypeText = 3;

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save ("
    " section TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY (section, key))";

}  // namespace

SaveStore::SaveStore(std::string path, Journal& journal) : m_path(std::move(path)), m_journal(journal) {
  const OpenResult result = Open();
  if (result == OpenResult::kOpen || m_path == ":memory:") return;
  if (result == OpenResult::kUnavailable) {
    // A store that is busy, not a file, or not ours to write is left alone.
    Diagnose("save store: " + m_path + " can't be opened (" + m_error + "), this run keeps its saves in memory");
    m_path = ":memory:";
    Open();
    return;
  }
  // Not a store: keep what was there for whoever wants to look at it, and start afresh.
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = m_path + ".unreadable-" + std::to_string(n);
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(m_path, aside, error);
    if (error) break;
    m_movedAside = aside;
    Diagnose("save store: " + m_path + " is not a readable store, moved to " + aside);
    break;
  }
  if (m_movedAside.empty()) {
    Diagnose("save store: " + m_path + " is not a readable store and could not be moved, saves stay in memory");
    m_path = ":memory:";
  }
  Open();
}

SaveStore::~SaveStore() { sqlite3_close(m_db); }

void SaveStore::Diagnose(const std::string& line) const { m_journal.Add("log", line); }

bool SaveStore::Exec(const char* sql) const {
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    Diagnose(std::string("save store: ") + (message != nullptr ? message : sqlite3_errstr(rc)));
    sqlite3_free(message);
    return false;
  }
  return true;
}

SaveStore::OpenResult SaveStore::Open() {
  sqlite3_close(m_db);
  m_db = nullptr;
  std::error_code error;
  if (m_path != ":memory:" && std::filesystem::exists(m_path, error) &&
      !std::filesystem::is_regular_file(m_path, error)) {
    m_error = "not a file";
    return OpenResult::kUnavailable;
  }
  int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // Another process may hold the store for a moment; wait rather than fail.
    sqlite3_busy_timeout(m_db, 2000);
    // The schema check reads the file, so a file that is not a store fails here.
    rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && Prepare(m_db, "SELECT section, key, type, value FROM save LIMIT 0") == nullptr) {
      rc = SQLITE_NOTADB;  // a database of some other program's making
    }
  }
  if (rc == SQLITE_OK) return OpenResult::kOpen;
  m_error = sqlite3_errstr(rc);
  sqlite3_close(m_db);
  m_db = nullptr;
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::kNotAStore : OpenResult::kUnavailable;
}

bool SaveStore::Write(const StoredSections& sections) {
  if (m_db == nullptr) {
    Diagnose("save store: no store open, nothing saved");
    return false;
  }
  if (!Exec("BEGIN IMMEDIATE")) return false;
  Statement erase = Prepare(m_db, "DELETE FROM save WHERE section = ?1");
  Statement insert = Prepare(m_db, "INSERT INTO save (section, key, type, value) VALUES (?1, ?2, ?3, ?4)");
  bool ok = erase != nullptr && insert != nullptr;
  for (auto it = sections.begin(); ok && it != sections.end(); ++it) {
    const auto& [section, entries] = *it;
    sqlite3_reset(erase.get());
    BindText(erase.get(), 1, section);
    ok = sqlite3_step(erase.get()) == SQLITE_DONE;
    for (auto entry = entries.Entries().begin(); ok && entry != entries.Entries().end(); ++entry) {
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
      ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
  }
  if (!ok) {
    Diagnose(std::string("save store: save failed: ") + sqlite3_errmsg(m_db));
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

StoredSections SaveStore::ReadAll() const {
  StoredSections sections;
  if (m_db == nullptr) return sections;
  Statement select = Prepare(m_db, "SELECT section, key, type, value FROM save ORDER BY section, key");
  if (select == nullptr) {
    Diagnose(std::string("save store: cannot read: ") + sqlite3_errmsg(m_db));
    return sections;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    // By byte count: a text may hold a zero byte.
    const auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(select.get(), i);
      const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), i));
      return text != nullptr ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
    };
    const std::string section = column(0);
    const std::string key = column(1);
    const int type = sqlite3_column_int(select.get(), 2);
    const bool valueIsNull = sqlite3_column_type(select.get(), 3) == SQLITE_NULL;
    Value value;
    if (type == kTypeBool && !valueIsNull) {
      value = sqlite3_column_int(select.get(), 3) != 0;
    } else if (type == kTypeNumber && !valueIsNull) {
      value = sqlite3_column_double(select.get(), 3);
    } else if (type == kTypeText && !valueIsNull) {
      value = column(3);
    } else {
      Diagnose("save store: " + section + " " + key + " has no readable value, skipped");
      continue;
    }
    sections[section].Set(key, std::move(value));
  }
  if (rc != SQLITE_DONE) {
    // Half a save is worse than none: the tables keep their start-up state.
    Diagnose(std::string("save store: reading stopped: ") + sqlite3_errmsg(m_db) + ", nothing loaded");
    return {};
  }
  return sections;
}

}  // namespace racecore::headless
