/*
 * Serves random draws from the scripted queue until it is empty, then from the seeded generator,
 * and passes log lines to the journal.
 */
#include "headless/engine.h"

#include <string>

namespace racecore::headless {

HeadlessEngine::HeadlessEngine(Journal& journal, PageManager& pages, EntityWorld& world, std::uint64_t seed,
                               double& clock)
    : m_journal(journal), m_pages(pages), m_world(world), m_random(seed), m_clock(clock) {}

void HeadlessEngine::Log(std::string_view line) { m_journal.Add("log", line); }

double HeadlessEngine::RandomUnit() {
  // A scripted draw leaves the generator untouched, so the seeded sequence resumes where it stood.
  if (!m_scripted.empty()) {
    const double draw = m_scripted.front();
    m_scripted.pop_front();
    return draw;
  }
  // 53 random bits: the same draws on every standard library.
  return static_cast<double>(m_random() >> 11) * 0x1.0p-53;
}

void HeadlessEngine::ScriptDraws(std::initializer_list<double> draws) {
  m_scripted.insert(m_scripted.end(), draws.begin(), draws.end());
}

}  // namespace racecore::headless
