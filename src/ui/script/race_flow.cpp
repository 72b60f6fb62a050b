/*
 * Plays sound effects through the bridge and looks up a page's controls by name. Callers must
 * check for null: a behaviour without a page gives it silently, a missing control with a log line.
 */
#include "ui/script/race_flow.h"

#include <string>

#include "host/behaviour.h"
#include "host/page_manager.h"
#include "scripts/game.h"

namespace racecore {

void PlaySound(Game& game, std::string_view file) { game.bridge.PlaySoundEffect(file, 0); }

Widget* FindControl(Game& game, const WidgetBehaviour& behaviour, std::string_view name) {
  Widget* page = behaviour.GetWidget();
  if (page == nullptr) return nullptr;
  Widget* control = page->FindChild(name);
  if (control == nullptr) game.Log("page " + page->WidgetName() + " has no control " + std::string(name));
  return control;
}

}  // namespace racecore
