/*
 * Turns pugixml attributes into typed values, with faults gathered in one ReadError that the
 * caller passes through a run of reads. A failed read still returns a usable value and doesn't
 * stop the run, so the caller must check Failed() before trusting what it got. The first fault's
 * reason is the one kept, so the order of reads decides which is reported.
 */
#include "headless/xml_read.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace racecore::headless {

namespace {

std::string Where(const pugi::xml_node& node, const char* name) { return std::string("<") + node.name() + "> " + name; }

}  // namespace

std::string RequiredText(const pugi::xml_node& node, const char* name, ReadError& error) {
  // pugixml gives an empty string for an absent attribute, so absent and empty are refused alike.
  const std::string text = node.attribute(name).value();
  if (text.empty()) error.Fail(Where(node, name) + " is missing");
  return text;
}

double NumberAttribute(const pugi::xml_node& node, const char* name, double fallback, double low, double high,
                       ReadError& error) {
  const pugi::xml_attribute attribute = node.attribute(name);
  // The fallback is returned as given, without a check against low and high.
  if (!attribute) return fallback;
  const std::optional<double> number = ParseNumber(attribute.value());
  if (!number || *number < low || *number > high) {
    error.Fail(Where(node, name) + " is not a number from " + NumberText(low) + " to " + NumberText(high));
    return fallback;
  }
  return *number;
}

int IntAttribute(const pugi::xml_node& node, const char* name, int low, int high, ReadError& error) {
  const std::string_view text = node.attribute(name).value();
  int out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it can't use, so the end check refuses "12x", which
  // would otherwise read as 12. It takes no leading space or plus sign either.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || out < low || out > high) {
    error.Fail(Where(node, name) + " is not a whole number from " + std::to_string(low) + " to " +
               std::to_string(high));
    return low;
  }
  return out;
}

bool BoolAttribute(const pugi::xml_node& node, const char* name, bool fallback, ReadError& error) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  const std::string_view text = attribute.value();
  if (text == "true") return true;
  if (text == "false") return false;
  error.Fail(Where(node, name) + " is neither true nor false");
  return fallback;
}

Value TypedValue(const pugi::xml_node& node, ReadError& error) {
  const bool hasNumber = static_cast<bool>(node.attribute("number"));
  const bool hasBool = static_cast<bool>(node.attribute("bool"));
  const bool hasText = static_cast<bool>(node.attribute("text"));
  // Presence is counted, not content: text="" counts as a value and yields an empty string, while
  // a node with none of the three yields an empty Value.
  if (static_cast<int>(hasNumber) + static_cast<int>(hasBool) + static_cast<int>(hasText) > 1) {
    error.Fail(std::string("<") + node.name() + "> gives more than one value");
    return {};
  }
  if (hasNumber) {
    return NumberAttribute(node, "number", 0, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                           error);
  }
  if (hasBool) return BoolAttribute(node, "bool", false, error);
  if (hasText) return std::string(node.attribute("text").value());
  return {};
}

void OnlyAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> names, ReadError& error) {
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    bool known = false;
    for (const std::string_view name : names) known = known || name == attribute.name();
    // Refusing unknown names catches a misspelt optional attribute, which would otherwise quietly
    // read as its fallback.
    if (!known) error.Fail(std::string("<") + node.name() + "> has unknown attribute " + attribute.name());
  }
}

bool ParseDocument(std::string_view text, pugi::xml_document& doc, const char* root, ReadError& error) {
  // load_buffer parses a copy, so doc stays valid after the caller's text is gone.
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    error.Fail(std::string("not well-formed XML (") + parsed.description() + " at byte " +
               std::to_string(parsed.offset) + ")");
    return false;
  }
  // pugixml accepts several top-level elements, so they are counted here: <a/><b/> gives 2 and is
  // refused even when root is "a".
  int elements = 0;
  for (const pugi::xml_node& child : doc.children()) elements += child.type() == pugi::node_element ? 1 : 0;
  const pugi::xml_node first = doc.document_element();
  if (elements != 1 || std::string_view(first.name()) != root) {
    error.Fail(std::string("the root element is not <") + root + ">");
    return false;
  }
  return true;
}

}  // namespace racecore::headless
