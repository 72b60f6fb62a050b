#pragma once
// Small helpers for the wallet, car and level record tests: a started game on
// a fresh headless platform, what it would store, a second game started on
// stored sections, and counts over the recorded host calls.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "headless/platform.h"
#include "scripts/test_support.h"

namespace racecore::economy_test {

using headless::PlatformOptions;
using headless::Session;
using headless::StoredSections;

inline PlatformOptions OnChannel(std::string channel) {
  PlatformOptions options;
  options.channel = std::move(channel);
  return options;
}

// A game after GlobalInit.
inline std::unique_ptr<Session> Started(PlatformOptions options = {}) {
  auto session = std::make_unique<Session>(std::move(options));
  session->Boot();
  return session;
}

// A game after GlobalInit and StartTestMode, so that every Save reaches the store.
inline std::unique_ptr<Session> StartedForSaving(PlatformOptions options = {}) {
  auto session = Started(std::move(options));
  session->game.StartTestMode();
  return session;
}

// What the game would store now, whatever the save gate says.
inline StoredSections Snapshot(Game& game) {
  StoredSections sections;
  for (const SavedTableEntry& entry : game.SavedTables()) {
    SaveSection section;
    entry.table->Save(section);
    sections.insert_or_assign(std::string(entry.section), std::move(section));
  }
  return sections;
}

// A game started on a store that already holds these sections.
inline std::unique_ptr<Session> StartedOn(const StoredSections& sections, PlatformOptions options = {}) {
  auto session = std::make_unique<Session>(std::move(options));
  session->store.Write(sections);
  session->Boot();
  return session;
}

// A game started on what another game would store now.
inline std::unique_ptr<Session> Reloaded(Game& game, PlatformOptions options = {}) {
  return StartedOn(Snapshot(game), std::move(options));
}

inline SaveSection Section(std::initializer_list<std::pair<std::string, Value>> entries) {
  SaveSection section;
  for (const auto& [key, value] : entries) section.Set(key, value);
  return section;
}

inline int LogsWith(const Session& session, std::string_view text) {
  const std::vector<std::string> lines = session.LogLines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != line.npos; }));
}

inline int CallsNamed(const Session& session, std::string_view kind, std::string_view name) {
  const std::vector<std::string> names = session.journal.NamesOf(kind);
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

inline int Saves(const Session& session) { return session.bridge.SaveCount(); }

// A store file of its own for one test, in a folder removed afterwards.
using scripts_test::ScratchDir;

}  // namespace racecore::economy_test
