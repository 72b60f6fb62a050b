// The racecore program refuses what it can't do as asked: a bad option, a
// channel the channel table doesn't name, a store it can't open or that
// another run holds. Each is one message and exit code 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scripts/test_support.h"

extern char** environ;

namespace racecore::scripts_test {
namespace {

// The exit code of a run by ScratchDir::RunProgram; -1 when it didn't exit.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(Program, RefusesWhatItCantDoAsAskedWithOneMessageAndExitCode2) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("folder.db"));
  const std::vector<std::string> refused{
      "--bogus",
      "--seconds",
      "--seconds -1",
      "--seconds lots",
      "--days 36501",
      "--seed x",
      "--channel nowhere",
      "--channel ''",
      "--channel IOS",
      "--channel android_mm",
      "--save " + Quoted(dir.File("folder.db")),
      "--save " + Quoted(dir.File("no such folder/save.db")),
  };
  for (const std::string& args : refused) {
    SCOPED_TRACE(args);
    EXPECT_EQ(ExitCode(dir.RunProgram(args)), 2);
    const std::vector<std::string> lines = dir.ProgramOutput();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("racecore: ")) << lines[0];
  }
  // No command, or one the program doesn't have.
  for (const char* args : {"", "fly", "--bogus run"}) {
    SCOPED_TRACE(args);
    const std::string command =
        std::string("'") + RACECORE_APP + "' " + args + " > '" + dir.File("out.txt").string() + "' 2>&1";
    EXPECT_EQ(ExitCode(std::system(command.c_str())), 2);
    const std::vector<std::string> lines = dir.ProgramOutput();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("racecore: ")) << lines[0];
  }
  // Every channel of the table runs.
  for (const char* channel :
       {"ios", "wp8", "googleplay", "ios_tazel", "android_gp_lite", "amazon", "android_lumorix", "android_quandor"}) {
    EXPECT_EQ(ExitCode(dir.RunProgram(std::string("--seconds 0 --channel ") + channel)), 0) << channel;
  }
}

// Whether another connection holds the store file: a read of it finds it locked.
bool Held(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool held = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    held = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_BUSY;
  }
  sqlite3_close(db);
  return held;
}

// A run of the program in the background, its output into a file.
class Background {
 public:
  Background(const std::vector<std::string>& args, const std::filesystem::path& output) {
    std::vector<char*> argv;
    std::vector<std::string> words{RACECORE_APP, "run"};
    words.insert(words.end(), args.begin(), args.end());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_pid, RACECORE_APP, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Background() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      Wait();
    }
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  bool Started() const { return m_pid > 0; }
  bool Finished() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_status = status;
    m_pid = -1;
    return true;
  }
  void Signal(int signal) const {
    if (m_pid > 0) ::kill(m_pid, signal);
  }
  // Its exit code, once it ended.
  int Wait() {
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid) {
      m_status = status;
      m_pid = -1;
    }
    return ExitCode(m_status);
  }

 private:
  pid_t m_pid = -1;
  int m_status = 0;
};

TEST(Program, SecondRunOnAStoreThatARunHoldsSaysSoAndExits2) {
  ScratchDir dir;
  const std::filesystem::path store = dir.File("save.db");
  // The first run is stopped while it holds its store; a run that ended too
  // soon to be caught holding it is started again.
  std::unique_ptr<Background> first;
  for (int attempt = 0; attempt < 5 && first == nullptr; ++attempt) {
    auto run = std::make_unique<Background>(std::vector<std::string>{"--seconds", "86400", "--save", store.string()},
                                            dir.File("first.txt"));
    ASSERT_TRUE(run->Started());
    while (!run->Finished() && !Held(store)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    run->Signal(SIGSTOP);
    if (!run->Finished() && Held(store)) first = std::move(run);
  }
  ASSERT_NE(first, nullptr) << "the first run was never seen holding its store";

  EXPECT_EQ(ExitCode(dir.RunProgram("--seconds 1 --save " + Quoted(store))), 2);
  EXPECT_EQ(dir.ProgramOutput(),
            std::vector<std::string>{"racecore: save store " + store.string() + " is held by another owner"});

  // Killed where it stands, the owner lets go of its store, and the store is sound.
  first->Signal(SIGKILL);
  first->Wait();
  EXPECT_EQ(ExitCode(dir.RunProgram("--verbose --seconds 1 --save " + Quoted(store))), 0);
  for (const std::string& line : dir.ProgramOutput()) EXPECT_EQ(line.find("save store:"), std::string::npos) << line;
}

// A damaged store doesn't stop a run: it is moved aside, the run saves into
// a fresh store, and the next run loads that save.
TEST(Program, DamagedStoreIsMovedAsideAndTheRunGoesOn) {
  ScratchDir dir;
  const std::filesystem::path store = dir.File("save.db");
  {
    std::ofstream out(store);
    out << "SQLite format 3" << std::string(5000, '\x7f');
  }
  const std::string save = "--seconds 0.1 --save " + Quoted(store);
  ASSERT_EQ(ExitCode(dir.RunProgram("--verbose --test-mode --console 'crystal 50' " + save)), 0);
  std::vector<std::string> firstSaved;
  int moved = 0;
  for (const std::string& line : dir.ProgramOutput()) {
    if (line.find("log save store: " + store.string() + " is not a readable store") != std::string::npos) ++moved;
    if (line.starts_with("saved ")) firstSaved.push_back(line);
  }
  EXPECT_EQ(moved, 1);
  EXPECT_FALSE(firstSaved.empty());
  EXPECT_TRUE(std::filesystem::exists(store.string() + ".unreadable-1"));

  ASSERT_EQ(ExitCode(dir.RunProgram("--verbose " + save)), 0);
  std::vector<std::string> nextSaved;
  for (const std::string& line : dir.ProgramOutput()) {
    EXPECT_EQ(line.find("save store:"), std::string::npos) << line;
    if (line.starts_with("saved ")) nextSaved.push_back(line);
  }
  EXPECT_EQ(nextSaved, firstSaved);
}

}  // namespace
}  // namespace racecore::scripts_test
