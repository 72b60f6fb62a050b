/*
 * Binds four behaviour names to their classes in one registry, all of them working on the same
 * game object, so each string here is the key its class goes by.
 */
#include "ui/script/garage_register.h"

#include <memory>
#include <string>
#include <utility>

#include "host/behaviour.h"
#include "ui/add_behaviour.h"
#include "ui/script/garage.h"
#include "ui/script/paint.h"
#include "ui/script/upgrade.h"

namespace racecore {

void RegisterGarageBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<Garage>(registry, "garage", game);
  AddGameBehaviour<Paint>(registry, "paint", game);
  AddGameBehaviour<PaintConfirm>(registry, "paintconfirm", game);
  AddGameBehaviour<Upgrade>(registry, "upgrade", game);
}

}  // namespace racecore
