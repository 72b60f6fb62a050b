#include "scripts/record_racer.h"

#include "scripts/game.h"

namespace racecore {

void RecordRacer::OnEvent(const ProgressEvent& event) {
  m_game.Log("record_racer OnEvent " + event.name + ": no daily tasks in this build");
}

}  // namespace racecore
