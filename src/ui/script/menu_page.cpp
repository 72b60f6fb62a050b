/*
 * Gives menu page behaviours short ways to their own controls, the sound player and the page
 * manager, turning a missing widget into null or a no-op.
 */
#include "ui/script/menu_page.h"

#include "scripts/game.h"

namespace racecore {

Widget* MenuBehaviour::Child(std::string_view name) const {
  Widget* self = GetWidget();
  return self != nullptr ? self->FindChild(name) : nullptr;
}

void MenuBehaviour::Show(Widget* widget, bool shown) {
  if (widget != nullptr) widget->SetShown(shown);
}

void MenuBehaviour::Sound(const std::string& file) const { m_game.bridge.PlaySoundEffect(file, 0); }

PageManager& MenuBehaviour::Pages() const { return m_game.engine.Pages(); }

}  // namespace racecore
