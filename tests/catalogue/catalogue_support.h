#pragma once
// Helpers shared by the tests of the game data tables and the screen facade:
// a booted session on a channel, and views of what the host recorded after
// a mark.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"

namespace racecore::catalogue_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

// A session on a channel and language, GlobalInit done.
inline std::unique_ptr<Session> Booted(std::string channel, std::string language = "en") {
  PlatformOptions options;
  options.channel = std::move(channel);
  options.language = std::move(language);
  auto session = std::make_unique<Session>(options);
  session->Boot();
  return session;
}

// A place in the journal: everything recorded from here on is "since" it.
inline std::size_t Mark(const Session& session) { return session.journal.Calls().size(); }

// The calls of one kind recorded since a mark.
inline std::vector<HostCall> CallsSince(const Session& session, std::size_t mark, std::string_view kind) {
  std::vector<HostCall> out;
  const auto& calls = session.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].kind == kind) out.push_back(calls[i]);
  }
  return out;
}

// The names of the calls of one kind recorded since a mark.
inline std::vector<std::string> NamesSince(const Session& session, std::size_t mark, std::string_view kind) {
  std::vector<std::string> names;
  for (const HostCall& call : CallsSince(session, mark, kind)) names.push_back(call.name);
  return names;
}

inline std::vector<std::string> LogSince(const Session& session, std::size_t mark) {
  return NamesSince(session, mark, "log");
}

// Page changes since a mark, as "open window x", "open dialog x", "close x".
inline std::vector<std::string> PageChangesSince(const Session& session, std::size_t mark) {
  std::vector<std::string> lines;
  const auto& calls = session.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    const HostCall& call = calls[i];
    if (call.kind == "open window" || call.kind == "open dialog" || call.kind == "close") {
      lines.push_back(call.kind + " " + call.name);
    }
  }
  return lines;
}

}  // namespace racecore::catalogue_test
