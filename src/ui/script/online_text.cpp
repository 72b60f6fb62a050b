/*
 * Puts player-typed and served values on widgets and wires the buttons of online rows. The display
 * helpers ignore a null widget, so callers can pass lookup results straight in. The button helpers
 * first ask which kind of behaviour the widget carries, since list buttons and push buttons are
 * driven through different classes.
 */
#include "ui/script/online_text.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/controls/buttons.h"
#include "ui/controls/list_items.h"
#include "ui/script/menu_controls.h"

namespace racecore::online {

void ShowName(Widget* widget, std::string_view text) {
  if (widget == nullptr) return;
  widget->ChangeTextStyleFlags(0, kNameStyle);
  widget->ShowUtf8Text(text);
}

void ShowCarKey(Game& game, Widget* widget, std::string_view car) {
  // The empty view clears the control. Both an empty key and a key the catalogue lacks end there,
  // and the empty test runs first, so the catalogue is not asked about an empty name.
  if (widget == nullptr) return;
  widget->ShowKey(!car.empty() && game.property_car.IsCarExist(car) ? car : std::string_view());
}

void ShowValue(Widget* widget, const Value& value) {
  if (widget == nullptr) return;
  // The number is tried first, so only a value without a numeric reading is shown through
  // ValueText.
  if (const std::optional<double> number = ValueNumber(value)) {
    widget->ShowPlainText(NumberText(*number));
  } else {
    widget->ShowPlainText(ValueText(value));
  }
}

void ShowPosition(Widget* widget, const Value& pos) {
  if (widget == nullptr) return;
  const std::optional<double> number = ValueNumber(pos);
  // Zero, a negative number and a value that is no number all give the dashes.
  widget->ShowPlainText(number && *number > 0 ? NumberText(*number) : std::string("--"));
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      code = lead & 0x07u;
    } else {
      return false;
    }
    // The sequence needs more + 1 bytes, so having only `more` or fewer left means it is cut off.
    // The loop condition keeps i below the size, so the subtraction can't wrap.
    if (text.size() - i <= static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) return false;
      // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
      // 0x20AC.
      code = (code << 6) | (next & 0x3Fu);
    }
    // Well-shaped bytes can still be wrong: E0 80 80 decodes to 0 (overlong), ED A0 80 to 0xD800
    // (a surrogate) and F4 90 80 80 to 0x110000 (too high).
    if ((more == 2 && code < 0x800) || (more == 3 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

void EnableAnyButton(Game& game, Widget* button, bool on) {
  if (button == nullptr) return;
  if (auto* listed = dynamic_cast<controls::ListButton*>(button->GetBehaviour())) {
    listed->Enable(on);
  } else {
    menu::EnableButton(game, button, on);
  }
}

void LinkRowButton(Game& game, Widget* button, Widget* list, Widget* row, int id) {
  if (button == nullptr) return;
  if (auto* listed = dynamic_cast<controls::ListButton*>(button->GetBehaviour())) {
    listed->SetID(id);
    if (list != nullptr) listed->SetListBox(list);
  } else if (auto* plain = dynamic_cast<controls::Button*>(button->GetBehaviour())) {
    plain->SetID(id);
  } else {
    game.Log("row button " + button->WidgetName() + " is no button");
  }
  // This runs for a widget of another kind too, after the log line.
  button->SetMessageOwner(row);
}

}  // namespace racecore::online
