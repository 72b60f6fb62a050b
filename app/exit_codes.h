#pragma once
// The racecore program's exit codes, and the one way a command refuses.

#include <cstdio>
#include <string>

namespace racecore::app {

// The run did its job; it got no result in time; its options were refused.
inline constexpr int kDone = 0;
inline constexpr int kNoResult = 1;
inline constexpr int kRefused = 2;

// One line on standard error, then the refusal's exit code.
inline int Refuse(const std::string& message) {
  std::fprintf(stderr, "racecore: %s\n", message.c_str());
  return kRefused;
}

}  // namespace racecore::app
