#pragma once
// Helpers shared by the tests of the foundation modules: a booted session,
// views of the journal, a field-by-field check of the channel flags and a
// scratch folder for store files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "scripts/channel.h"

namespace racecore::scripts_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

inline PlatformOptions OnChannel(std::string channel) {
  PlatformOptions options;
  options.channel = std::move(channel);
  return options;
}

// A call as one line: its kind and name ("request 12", "log Global Init").
inline std::string CallLine(const HostCall& call) { return call.kind + " " + call.name; }

// The journal entries recorded after the first `from` ones.
inline std::vector<HostCall> CallsSince(const Session& session, std::size_t from) {
  const auto& calls = session.journal.Calls();
  if (from >= calls.size()) return {};
  return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
}

// The section names of every saved table of the game, in load order.
inline std::vector<std::string> SavedTableNames(const Game& game) {
  std::vector<std::string> names;
  for (const SavedTableEntry& entry : game.SavedTables()) names.emplace_back(entry.section);
  return names;
}

// The log lines among `calls`, in order.
inline std::vector<std::string> LogLines(const std::vector<HostCall>& calls) {
  std::vector<std::string> lines;
  for (const HostCall& call : calls) {
    if (call.kind == "log") lines.push_back(call.name);
  }
  return lines;
}

// Everything among `calls` that is not a log line, as "kind name".
inline std::vector<std::string> HostCallLines(const std::vector<HostCall>& calls) {
  std::vector<std::string> lines;
  for (const HostCall& call : calls) {
    if (call.kind != "log") lines.push_back(CallLine(call));
  }
  return lines;
}

// Checks every channel flag against an expectation, naming the flag that differs.
inline void ExpectFlags(const ChannelFlags& actual, const ChannelFlags& expected) {
  struct BoolField {
    const char* name;
    bool ChannelFlags::*field;
  };
  using F = ChannelFlags;
  const BoolField bools[] = {
      {"m_bLumorixLogo", &F::m_bLumorixLogo},
      {"m_bExitButton", &F::m_bExitButton},
      {"m_bExitPage", &F::m_bExitPage},
      {"m_bLumorixPush", &F::m_bLumorixPush},
      {"m_bMoreGame", &F::m_bMoreGame},
      {"m_bRate", &F::m_bRate},
      {"m_bRateGift", &F::m_bRateGift},
      {"m_bLeaderboard", &F::m_bLeaderboard},
      {"m_bLumorixRank", &F::m_bLumorixRank},
      {"m_bPromotionButton", &F::m_bPromotionButton},
      {"m_bAppStore", &F::m_bAppStore},
      {"m_bGooglePlus", &F::m_bGooglePlus},
      {"m_bGameCircle", &F::m_bGameCircle},
      {"m_bSnsFbTw", &F::m_bSnsFbTw},
      {"m_bVideo", &F::m_bVideo},
      {"m_bVideoCrystal", &F::m_bVideoCrystal},
      {"m_bShare", &F::m_bShare},
      {"m_bMultiPlayer", &F::m_bMultiPlayer},
      {"m_bNoticeClick", &F::m_bNoticeClick},
      {"m_bIapChina", &F::m_bIapChina},
      {"m_bAiyouxi", &F::m_bAiyouxi},
      {"m_bXiaomi", &F::m_bXiaomi},
      {"m_bRename", &F::m_bRename},
      {"m_bKenya", &F::m_bKenya},
      {"m_bTencent", &F::m_bTencent},
      {"m_bdian", &F::m_bdian},
  };
  EXPECT_EQ(actual.m_channel, expected.m_channel) << "m_channel";
  for (const BoolField& f : bools) EXPECT_EQ(actual.*f.field, expected.*f.field) << f.name;
  for (std::size_t i = 0; i < expected.m_bVideoBtnShow.size(); ++i) {
    EXPECT_EQ(actual.m_bVideoBtnShow[i], expected.m_bVideoBtnShow[i]) << "m_bVideoBtnShow entry " << i + 1;
  }
  EXPECT_EQ(actual.m_priceLevel, expected.m_priceLevel) << "m_priceLevel";
  EXPECT_EQ(actual.m_carprice_Level, expected.m_carprice_Level) << "m_carprice_Level";
}

// A fresh folder for store files and program output, removed afterwards.
// Named after the running test and the process, so parallel runs don't meet.
class ScratchDir {
 public:
  ScratchDir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "racecore-";
    name += info != nullptr ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
    name += "-" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path File(std::string_view name) const { return m_path / name; }

  // Options of a session whose store is the file save.db in this folder.
  PlatformOptions StoreOptions() const {
    PlatformOptions options;
    options.savePath = File("save.db").string();
    return options;
  }

  // Runs the racecore program with these arguments; its output goes to out.txt here.
  int RunProgram(const std::string& args) const {
    const std::string command =
        std::string("'") + RACECORE_APP + "' run " + args + " > '" + File("out.txt").string() + "' 2>&1";
    return std::system(command.c_str());
  }

  // The program's output lines of the last run.
  std::vector<std::string> ProgramOutput() const {
    std::ifstream in(File("out.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace racecore::scripts_test
