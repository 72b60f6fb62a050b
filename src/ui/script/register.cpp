#include "ui/script/register.h"

#include <memory>

#include "ui/script/logo.h"
#include "ui/script/race_hud_register.h"

namespace racecore {

void RegisterUiScriptBehaviours(BehaviourRegistry& registry, Game& game) {
  registry.Add("logo", [&game] { return std::make_unique<Logo>(game); });
  RegisterRaceHudBehaviours(registry, game);
}

}  // namespace racecore
