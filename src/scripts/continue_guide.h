#pragma once
// When the garage, shown after the beginner tutorial, runs the continue
// guide instead of its guide chooser: once per player (`m_bFlowGuide`), when
// no sign-in gift is due, the current car can race (owned, not broken, no
// repair running) and the selected career level has a level after it.

namespace racecore {

class Game;

// The continue guide's graph.
inline constexpr const char* kContinueGuideGraph = "eventgraph/guide_continue.xml";

bool ContinueGuideDue(const Game& game);

}  // namespace racecore
