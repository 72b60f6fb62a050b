/*
 * Helpers shared by the shop dialogs; each checks its widget pointer first and does nothing on
 * null, so callers need no check of their own.
 */
#include "ui/script/shop_page.h"

#include "host/value.h"
#include "scripts/game.h"

namespace racecore {

// Finds the page through the widget, not by a name, so one class can serve several dialogs.
void ShopBehaviour::CloseSelf() const {
  if (Widget* self = GetWidget()) Pages().ClosePage(self->OwnerPage());
}

void ShopBehaviour::Replay(Widget* widget, std::string_view clip) {
  if (widget != nullptr) widget->PlayClip(clip, false, true);
}

void ShopBehaviour::ShowNumber(Widget* widget, double number) {
  if (widget != nullptr) widget->ShowPlainText(NumberText(number));
}

void ShopBehaviour::ShowText(Widget* widget, std::string_view text) {
  if (widget != nullptr) widget->ShowPlainText(text);
}

void ShopBehaviour::ShowKeyOn(Widget* widget, std::string_view key) {
  if (widget != nullptr) widget->ShowKey(key);
}

void ShopBehaviour::Colour(Widget* widget, double r, double g, double b) {
  if (widget != nullptr) widget->SetTextColor(r, g, b);
}

}  // namespace racecore
