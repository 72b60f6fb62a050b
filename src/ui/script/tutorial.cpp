/*
 * Shows one tutorial hint and closes its box when the time is up. EventActive restarts the clock,
 * SetTutorial chooses the text and lifetime, and Update compares the two.
 */
#include "ui/script/tutorial.h"

#include <cmath>
#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/script/race_flow.h"

namespace racecore {

Tutorial::Tutorial(Game& game) : m_game(game) {}

int Tutorial::Init() { return 1; }

int Tutorial::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_desc_tutorial = FindControl(m_game, *this, "st_desc_tutorial");
  for (int i = 0; i < kPictures; ++i) {
    m_pictures[static_cast<std::size_t>(i)] = FindControl(m_game, *this, "st_tutorial" + std::to_string(i + 1));
  }
  return 1;
}

int Tutorial::EventActive() {
  // Every picture shows where the first one is laid out.
  if (const Widget* first = m_pictures[0]) {
    const Point2 at = first->LayoutPosition();
    for (int i = 1; i < kPictures; ++i) {
      if (Widget* picture = m_pictures[static_cast<std::size_t>(i)]) picture->SetLayoutPosition(at.x, at.y);
    }
  }
  m_time = 0;
  return 1;
}

// Takes an index from 1 to 6; any other is logged and the current hint stays. The pictures are
// hidden, leaving just the text.
void Tutorial::SetTutorial(int index, double life) {
  if (index < 1 || index > static_cast<int>(m_desc_symbols.size())) {
    m_game.Log("tutorial SetTutorial: no hint " + std::to_string(index));
    return;
  }
  // NaN, infinite and negative lives become 0, which Update treats as no time limit.
  if (!std::isfinite(life) || life < 0) {
    m_game.Log("tutorial SetTutorial: life " + NumberText(life) + " is no time, the hint stays");
    life = 0;
  }
  m_index = index;
  m_life = life;
  for (Widget* picture : m_pictures) {
    if (picture != nullptr) picture->SetShown(false);
  }
  if (m_st_desc_tutorial != nullptr) m_st_desc_tutorial->ShowKey(m_desc_symbols[static_cast<std::size_t>(index - 1)]);
}

int Tutorial::Update(double duration) {
  if (m_game.engine.IsEditor() || m_life <= 0) return 1;
  m_time += duration;
  // Strictly greater: with a life of 5, the box stays at 5.0 and closes at 5.1.
  if (m_time > m_life) m_game.ui.Close("studybox");
  return 1;
}

}  // namespace racecore
