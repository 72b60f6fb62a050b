/*
 * Reads a widget's layout settings as text, numbers, flags or colours. With no widget or no such
 * key a getter returns its fallback silently; a value that is given but can't be used goes through
 * Refuse, which logs it and names the fallback taken. Refuse uses m_widget directly, so a getter
 * calls it only after its own null test.
 */
#include "ui/controls/properties.h"

#include <cctype>

#include "host/page_manager.h"
#include "host/value.h"
#include "scripts/game.h"

namespace racecore::controls {

bool Properties::Has(std::string_view key) const {
  return m_widget != nullptr && m_widget->GetProperty(key).has_value();
}

std::string Properties::Text(std::string_view key, std::string_view fallback) const {
  if (m_widget == nullptr) return std::string(fallback);
  // A setting given as empty text comes back empty; the fallback stands in only for a missing one.
  if (auto value = m_widget->GetProperty(key)) return *value;
  return std::string(fallback);
}

double Properties::Number(std::string_view key, double fallback) const {
  if (m_widget == nullptr) return fallback;
  const auto value = m_widget->GetProperty(key);
  if (!value) return fallback;
  if (const auto number = ParseNumber(*value)) return *number;
  Refuse(key, *value, NumberText(fallback));
  return fallback;
}

bool Properties::Flag(std::string_view key, bool fallback) const {
  if (m_widget == nullptr) return fallback;
  const auto value = m_widget->GetProperty(key);
  if (!value) return fallback;
  // The match is exact and case-sensitive: "True" or "yes" is refused and gives the fallback.
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  Refuse(key, *value, fallback ? "true" : "false");
  return fallback;
}

std::string Properties::Colour(std::string_view key, std::string_view fallback) const {
  if (m_widget == nullptr) return std::string(fallback);
  const auto value = m_widget->GetProperty(key);
  if (!value) return std::string(fallback);
  bool sound = value->size() == 8;
  // The cast matters because isxdigit is undefined for a negative char. "ff8000" fails on its
  // length, "ff80zz00" on its digits.
  for (const char c : *value) sound = sound && std::isxdigit(static_cast<unsigned char>(c)) != 0;
  if (sound) return *value;
  Refuse(key, *value, fallback);
  return std::string(fallback);
}

void Properties::Refuse(std::string_view key, const std::string& value, std::string_view taken) const {
  m_game.Log("control " + m_widget->WidgetName() + ": property " + std::string(key) + " \"" + value +
             "\" can't be used, " + std::string(taken) + " taken");
}

}  // namespace racecore::controls
