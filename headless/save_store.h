#pragma once
// The save store: SQLite, one row per (section, key) with the value's type.
// A save is one transaction, durable once it returns, so an interrupted save
// leaves the last complete one. One owner at a time holds a store file.

#include <map>
#include <string>

#include "host/save_section.h"

struct sqlite3;

namespace racecore::headless {

class Journal;

using StoredSections = std::map<std::string, SaveSection, std::less<>>;

class SaveStore {
 public:
  // ":memory:" or a file path (created when missing). The file is held for
  // this store alone until it is destroyed, and checked: a file that is not
  // a sound store is moved aside, never deleted, and a fresh store takes its
  // place. A store that can't be opened (held by another owner, a folder, no
  // access) is left alone and the run keeps its saves in memory.
  SaveStore(std::string path, Journal& journal);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Replaces every section given, all in one transaction. False on failure,
  // with the stored state as it was before. A store found damaged is moved
  // aside and the save goes into the fresh store in its place.
  bool Write(const StoredSections& sections);
  // Every stored section; empty on a first run, and empty when the store is
  // found damaged (it is then moved aside as on opening).
  StoredSections ReadAll();

  // The store in use: the file, or ":memory:".
  const std::string& Path() const { return m_path; }
  // Where a damaged file was last moved, if one was.
  const std::string& MovedAside() const { return m_movedAside; }
  // Why the file asked for is not in use and the saves stay in memory;
  // empty while it is in use.
  const std::string& Unavailable() const { return m_unavailable; }

 private:
  enum class OpenResult { kOpen, kDamaged, kHeld, kUnavailable };
  OpenResult Open();
  // The schema, SQLite's integrity check and every row, inside the opening
  // transaction; a store of the table before it was strict is migrated.
  OpenResult Check();
  OpenResult Migrate();
  // The result that a failing SQLite call means, with its message kept.
  OpenResult Failed(int rc);
  void Close(bool damaged);
  // Moves a damaged file aside with its companion files and opens a fresh
  // store in its place; the saves stay in memory when that fails.
  void StartAfresh();
  void KeepInMemory(const std::string& why);
  int Exec(const char* sql) const;
  int WriteOnce(const StoredSections& sections);
  void Diagnose(const std::string& line) const;

  std::string m_path;
  std::string m_movedAside;
  std::string m_unavailable;
  std::string m_error;
  Journal& m_journal;
  sqlite3* m_db = nullptr;
};

}  // namespace racecore::headless
