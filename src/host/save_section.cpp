/*
 * Keeps a key in the map only while it holds a real value, and lets the typed readers treat a
 * missing key and a wrong type alike, since both fail the same type check on what Get answers.
 */
#include "host/save_section.h"

#include <cmath>

namespace racecore {

void SaveSection::Set(std::string key, Value value) {
  // Storing nothing removes the key, so Has and Size count only real values.
  if (IsNothing(value)) {
    m_entries.erase(key);
    return;
  }
  m_entries.insert_or_assign(std::move(key), std::move(value));
}

namespace {
// Get returns a reference, so its answer for a missing key must outlive the call.
const Value kNothing{};
}  // namespace

const Value& SaveSection::Get(std::string_view key) const {
  const auto it = m_entries.find(key);
  return it == m_entries.end() ? kNothing : it->second;
}

bool SaveSection::Has(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

std::optional<double> SaveSection::GetNumber(std::string_view key) const {
  const double* d = std::get_if<double>(&Get(key));
  // A stored nan or infinity reads as absent.
  if (d == nullptr || !std::isfinite(*d)) return std::nullopt;
  return *d;
}

std::optional<bool> SaveSection::GetBool(std::string_view key) const {
  const bool* b = std::get_if<bool>(&Get(key));
  if (b == nullptr) return std::nullopt;
  return *b;
}

std::optional<std::string> SaveSection::GetText(std::string_view key) const {
  const std::string* s = std::get_if<std::string>(&Get(key));
  if (s == nullptr) return std::nullopt;
  return *s;
}

std::string SaveSection::NumberedKey(std::string_view prefix, int number) {
  std::string key(prefix);
  key += std::to_string(number);
  return key;
}

}  // namespace racecore
