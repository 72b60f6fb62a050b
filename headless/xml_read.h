#pragma once
// Strict readers of XML attributes shared by the level file and event graph
// readers: a value that is present must be well formed, or the file is
// refused.

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "host/value.h"

namespace racecore::headless {

// Why a file is refused; empty while it is fine.
struct ReadError {
  std::string reason;
  bool Failed() const { return !reason.empty(); }
  // Keeps the first reason only.
  void Fail(std::string why) {
    if (reason.empty()) reason = std::move(why);
  }
};

// The text of a required attribute that must not be empty.
std::string RequiredText(const pugi::xml_node& node, const char* name, ReadError& error);
// A number attribute: `fallback` when absent; finite and within [low, high].
double NumberAttribute(const pugi::xml_node& node, const char* name, double fallback, double low, double high,
                       ReadError& error);
// A required whole number within [low, high].
int IntAttribute(const pugi::xml_node& node, const char* name, int low, int high, ReadError& error);
// "true" or "false"; `fallback` when absent.
bool BoolAttribute(const pugi::xml_node& node, const char* name, bool fallback, ReadError& error);
// The value of exactly one of number=, bool=, text= (none given: nothing).
Value TypedValue(const pugi::xml_node& node, ReadError& error);
// Every attribute of the node is one of the names given.
void OnlyAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> names, ReadError& error);
// Parses a whole buffer; false, with the reason, when it is no well-formed
// document with the root element given.
bool ParseDocument(std::string_view text, pugi::xml_document& doc, const char* root, ReadError& error);

}  // namespace racecore::headless
