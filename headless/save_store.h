#pragma once
// The save store: SQLite, one row per (section, key) with the value's type.
// A save is one transaction, so an interrupted save leaves the last complete one.

#include <map>
#include <string>

#include "host/save_section.h"

struct sqlite3;

namespace racecore::headless {

class Journal;

using StoredSections = std::map<std::string, SaveSection, std::less<>>;

class SaveStore {
 public:
  // ":memory:" or a file path (created when missing). A file that is not a
  // store is moved aside, never deleted, and the store starts empty; a store
  // that can't be opened (busy, a folder, no access) is left alone and the
  // run keeps its saves in memory.
  SaveStore(std::string path, Journal& journal);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Replaces every section given, all in one transaction. False on failure,
  // with the stored state as it was before.
  bool Write(const StoredSections& sections);
  // Every stored section; empty on a first run.
  StoredSections ReadAll() const;

  const std::string& Path() const { return m_path; }
  // Where an unreadable file was moved, if one was.
  const std::string& MovedAside() const { return m_movedAside; }

 private:
  enum class OpenResult { kOpen, kNotAStore, kUnavailable };
  OpenResult Open();
  bool Exec(const char* sql) const;
  void Diagnose(const std::string& line) const;

  std::string m_path;
  std::string m_movedAside;
  std::string m_error;
  Journal& m_journal;
  sqlite3* m_db = nullptr;
};

}  // namespace racecore::headless
