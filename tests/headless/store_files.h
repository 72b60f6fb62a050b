#pragma once
// Store files as the tests damage them: a raw SQLite connection beside the
// store, as another program would hold one, and pages of a file by number.

#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace racecore::headless::testing {

// A second connection to a store file, as another process would hold it.
class RawConnection {
 public:
  explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
  ~RawConnection() { sqlite3_close(m_db); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row, as text; "" when there is none.
  std::string Query(const char* sql) {
    std::string answer;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) answer = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return answer;
  }

 private:
  sqlite3* m_db = nullptr;
};

// The page size an SQLite file's header gives.
inline std::size_t PageSize(const std::string& bytes) {
  const std::size_t size = (static_cast<unsigned char>(bytes.at(16)) << 8) | static_cast<unsigned char>(bytes.at(17));
  return size == 1 ? 65536 : size;
}

// The bytes of page `page` (from 1).
inline std::string Page(const std::string& bytes, std::size_t page) {
  return bytes.substr((page - 1) * PageSize(bytes), PageSize(bytes));
}

// `bytes` with page `page` (from 1) replaced by `content`, cut or filled to a page.
inline std::string WithPage(std::string bytes, std::size_t page, std::string content) {
  const std::size_t size = PageSize(bytes);
  content.resize(size, '\0');
  bytes.replace((page - 1) * size, size, content);
  return bytes;
}

}  // namespace racecore::headless::testing
