#pragma once
// The unit of storage: one flat key/value table per saved table.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/value.h"

namespace racecore {

// An ordered map from text key to Value. Readers answer nothing when the key
// is missing or holds another type, so a damaged section never reads as data.
class SaveSection {
 public:
  using Map = std::map<std::string, Value, std::less<>>;

  void Set(std::string key, Value value);
  void SetNumber(std::string key, double value) { Set(std::move(key), Value{value}); }
  void SetBool(std::string key, bool value) { Set(std::move(key), Value{value}); }
  void SetText(std::string key, std::string value) { Set(std::move(key), Value{std::move(value)}); }

  // The raw value, or nothing (monostate) when absent.
  const Value& Get(std::string_view key) const;
  bool Has(std::string_view key) const;

  std::optional<double> GetNumber(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::string> GetText(std::string_view key) const;

  // Key made of a prefix and a 1-based number ("config_" 3 -> "config_3").
  static std::string NumberedKey(std::string_view prefix, int number);

  const Map& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }
  std::size_t Size() const { return m_entries.size(); }
  bool operator==(const SaveSection&) const = default;

 private:
  Map m_entries;
};

// A saved table of the player's progress: fills a section when saving and
// reads one back when loading.
class SavedTable {
 public:
  virtual ~SavedTable() = default;
  virtual void Save(SaveSection& tbl) = 0;
  virtual void Load(const SaveSection& tbl) = 0;
};

// A saved table with the name of its section, as handed to the host.
struct SavedTableEntry {
  std::string_view section;
  SavedTable* table;
};

}  // namespace racecore
