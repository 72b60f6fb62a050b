/*
 * Boots a headless session and runs ten frames, checking no results.
 */
#include <gtest/gtest.h>

#include "headless/platform.h"

TEST(Smoke, Boots) {
  racecore::headless::Session s;
  s.Boot();
  s.RunFrames(10);
}
