#include "ui/script/garage_register.h"

#include <memory>
#include <string>
#include <utility>

#include "host/behaviour.h"
#include "ui/script/garage.h"
#include "ui/script/paint.h"
#include "ui/script/upgrade.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterGarageBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<Garage>(registry, "garage", game);
  Add<Paint>(registry, "paint", game);
  Add<PaintConfirm>(registry, "paintconfirm", game);
  Add<Upgrade>(registry, "upgrade", game);
}

}  // namespace racecore
