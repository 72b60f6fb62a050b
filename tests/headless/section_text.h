#pragma once
// Saved sections as text, one value a line with its type, so that a failed
// comparison shows what differs, and a number read back as text (or the other
// way round) differs.

#include <string>
#include <utility>

#include "headless/save_store.h"
#include "host/save_section.h"

namespace racecore::headless::testing {

inline SaveSection Section(std::initializer_list<std::pair<std::string, Value>> entries) {
  SaveSection section;
  for (const auto& [key, value] : entries) section.Set(key, value);
  return section;
}

inline std::string Describe(const SaveSection& section, const std::string& name = "") {
  std::string out;
  for (const auto& [key, value] : section.Entries()) {
    const char* type = std::holds_alternative<bool>(value)     ? "bool"
                       : std::holds_alternative<double>(value) ? "number"
                                                               : "text";
    out += "[" + name + "] [" + key + "] " + type + " [" + ValueText(value) + "]\n";
  }
  return out;
}

inline std::string Describe(const StoredSections& sections) {
  std::string out;
  for (const auto& [name, section] : sections) out += Describe(section, name);
  return out;
}

}  // namespace racecore::headless::testing
