/*
 * Turns values into text and back without depending on the locale. ValueText sends numbers through
 * NumberText, and ValueNumber sends texts through ParseNumber, so each direction has one rule for
 * numbers. Reading is stricter than writing: "nan" and "inf" can be written but are refused when
 * read.
 */
#include "host/value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace racecore {

std::string NumberText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  if (number == 0) return "0";  // also turns -0 into "0"
  // Every whole number up to 2^53 is exact in a double: all its digits.
  constexpr double kWholeLimit = 9007199254740992.0;
  // The limit is tested first, which keeps the cast to long long within range.
  if (std::abs(number) <= kWholeLimit && number == std::trunc(number)) {
    return std::to_string(static_cast<long long>(number));
  }
  // Anything else with 14 significant digits, as printf's "%.14g" writes it
  // in the C locale, whatever locale the host runs in.
  char buf[64];
  // Fourteen digits hide rounding noise: 0.1 + 0.2 gives "0.3".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::general, 14);
  if (ec != std::errc{}) return "0";
  return std::string(buf, end);
}

std::string ValueText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double d) const { return NumberText(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double out = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "12abc" fails although 12 was parsed. from_chars also
  // accepts "inf" and "nan", hence the finite check.
  if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(out)) {
    return std::nullopt;
  }
  return out;
}

std::optional<double> ValueNumber(const Value& v) {
  if (const double* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d)) return std::nullopt;
    return *d;
  }
  // Booleans and nothing fall through to no number.
  if (const std::string* s = std::get_if<std::string>(&v)) return ParseNumber(*s);
  return std::nullopt;
}

}  // namespace racecore
