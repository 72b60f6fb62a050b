// A store file of any bytes, as a damaged disk or another program may leave
// it. The game starts on it with its state's promises kept; a file the store
// moves aside keeps every byte; what the game then saves reads back the same
// in a fresh session, from a fresh file and from this store.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

using namespace racecore::fuzz;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFile("store.db");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  racecore::headless::StoredSections saved;
  std::string storePath;
  {
    racecore::headless::Session session(OptionsOn(path));
    session.Boot();
    CheckState(session);
    session.RunFrames(2);
    if (const std::string& aside = session.store.MovedAside(); !aside.empty()) {
      Expect(ReadBytes(aside) == bytes, "store: a file moved aside does not hold the bytes it had");
      std::error_code ignored;
      std::filesystem::remove(aside, ignored);
    }
    // A state no start-up gives, so a save the store loses shows.
    session.Console("crystal", 7.0);
    saved = SavedSections(session.game);
    session.bridge.SaveGameState(session.game.SavedTables());
    storePath = session.store.Path();
  }
  CheckRoundTrip(saved);
  // The store kept what it was given, unless it kept the run's saves in memory.
  if (storePath != ":memory:") CheckReadsBack(path, saved, "a save into the store file");
  RemoveStoreFile(path);
  return 0;
}
