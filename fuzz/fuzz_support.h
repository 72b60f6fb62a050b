#pragma once
// What every fuzz target shares: a scratch folder of its own per process,
// the sections a game saves, the promises the game keeps about its state
// whatever came in, and the check that a save reads back the same in a fresh
// session. A broken promise aborts with one line naming it, so libFuzzer
// reports the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "headless/platform.h"

namespace racecore::fuzz {

// Reports a broken promise on stderr and aborts.
[[noreturn]] void Broken(std::string_view what);
inline void Expect(bool holds, std::string_view what) {
  if (!holds) Broken(what);
}

// RACECORE_FUZZ_VERBOSE=1: the store-rows target prints every statement it
// runs on the store, so an input can be replayed by hand.
bool Verbose();

// A file name in this process's scratch folder (removed when the process
// ends). The file and its journal files are removed first.
std::string ScratchFile(std::string_view name);
// Removes a store file with its journal files.
void RemoveStoreFile(const std::string& path);

// Options of a session without a layout check, on the given store.
headless::PlatformOptions OptionsOn(std::string savePath = ":memory:");

// The sections the game saves now, as the bridge hands them to the store.
headless::StoredSections SavedSections(Game& game);

// The promises on the game's state: a finite wallet, counts and levels in
// their ranges, boards no longer than they are kept, settings in range.
void CheckState(const headless::Session& session);

// Writes the sections into a fresh store file, boots a fresh session on it
// and checks that it saves back exactly those sections.
void CheckRoundTrip(const headless::StoredSections& saved);

// Checks that a fresh session booted on the store file saves back exactly
// these sections (the store gave back what was saved into it).
void CheckReadsBack(const std::string& path, const headless::StoredSections& saved, std::string_view what);

// A value of any kind: nothing, a boolean, any number (NaN, infinities, -0,
// huge and tiny ones) or any text.
Value AnyValue(FuzzedDataProvider& input);
// A number that is mostly an interesting one: whole, fractional, huge,
// negative, NaN or infinite.
double AnyNumber(FuzzedDataProvider& input);
// Text of up to `max` bytes.
std::string AnyText(FuzzedDataProvider& input, std::size_t max = 64);

}  // namespace racecore::fuzz
