#pragma once
// The headless engine: seeded random source with an optional scripted queue
// of draws, a clock that advances only with frames, the captured log and the
// entity world.

#include <cstdint>
#include <deque>
#include <random>

#include "headless/journal.h"
#include "host/engine_services.h"

namespace racecore::headless {

class HeadlessEngine : public EngineServices {
 public:
  // The clock is the session's, shared with the journal's time stamps.
  HeadlessEngine(Journal& journal, PageManager& pages, EntityWorld& world, std::uint64_t seed, double& clock);

  void Log(std::string_view line) override;
  double RandomUnit() override;
  double Clock() const override { return m_clock; }
  bool IsEditor() const override { return false; }
  PageManager& Pages() override { return m_pages; }
  EntityWorld& World() override { return m_world; }

  // Draws handed out before the seeded source, in order (for tests).
  void ScriptDraws(std::initializer_list<double> draws);
  std::size_t ScriptedDrawsLeft() const { return m_scripted.size(); }

  void AdvanceClock(double seconds) { m_clock += seconds; }
  // Starts the seeded source afresh (races repeated in one run).
  void Reseed(std::uint64_t seed) { m_random.seed(seed); }

 private:
  Journal& m_journal;
  PageManager& m_pages;
  EntityWorld& m_world;
  std::mt19937_64 m_random;
  std::deque<double> m_scripted;
  double& m_clock;
};

}  // namespace racecore::headless
