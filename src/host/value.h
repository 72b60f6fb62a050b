#pragma once
// Untyped values that cross the boundary between the system and its host:
// saved values, console parameters, message parameters, entity port values.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace racecore {

// Nothing, a boolean, a number or a text.
using Value = std::variant<std::monostate, bool, double, std::string>;

inline bool IsNothing(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// The one rule for turning a number into text: a whole number up to 2^53 in
// all its digits ("250", "100000", "-3"), any other finite number with 14
// significant digits ("0.1", "0.33333333333333", "1e+16"), -0 as "0", and
// "nan", "inf", "-inf" for the rest.
std::string NumberText(double number);

// A value as text: numbers through NumberText, booleans as "true"/"false",
// nothing as the empty text.
std::string ValueText(const Value& v);

// A value read as a finite number, whether it came as a number or as text
// (surrounding blanks allowed); nothing for anything else.
std::optional<double> ValueNumber(const Value& v);

// Parses a whole text as a finite number; nothing when it is not one.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace racecore
