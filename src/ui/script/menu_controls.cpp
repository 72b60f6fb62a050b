/*
 * Lets page code operate controls through plain Widget pointers. Each function asks As for the
 * behaviour it needs and forwards the call; a null widget or a wrong kind costs one log line and
 * otherwise does nothing, so callers need no checks of their own.
 */
#include "ui/script/menu_controls.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/controls/buttons.h"
#include "ui/controls/list_items.h"
#include "ui/controls/lists.h"
#include "ui/controls/radios.h"
#include "ui/controls/scrollbar.h"
#include "ui/controls/slider.h"

namespace racecore::menu {

namespace {

// The control's behaviour as that kind, or null with one line naming the operation.
template <class Kind>
Kind* As(Game& game, Widget* widget, std::string_view operation) {
  // A dynamic_cast of a null behaviour gives null, so a widget without behaviour ends in the log
  // line too.
  Kind* kind = widget != nullptr ? dynamic_cast<Kind*>(widget->GetBehaviour()) : nullptr;
  if (kind == nullptr) {
    game.Log(std::string(operation) + ": " + (widget != nullptr ? widget->WidgetName() : std::string("no control")) +
             " is not that kind of control");
  }
  return kind;
}

}  // namespace

void EnableButton(Game& game, Widget* button, bool on) {
  if (auto* kind = As<controls::Button>(game, button, "EnableButton")) kind->EnableButton(on);
}

// Radio buttons come in two kinds tried in turn, which is why As is not used at first: it would
// log a failure for each list radio button.
void SetCheck(Game& game, Widget* radio, bool check, bool post) {
  WidgetBehaviour* behaviour = radio != nullptr ? radio->GetBehaviour() : nullptr;
  if (auto* plain = dynamic_cast<controls::RadioButton*>(behaviour)) {
    plain->SetCheck(check, post);
  } else if (auto* listed = dynamic_cast<controls::ListRadioButton*>(behaviour)) {
    listed->SetCheck(check, post);
  } else {
    // Called only for its log line; the cast has already failed above, so the result is dropped.
    As<controls::RadioButton>(game, radio, "SetCheck");
  }
}

void Check(Game& game, Widget* box, bool checked) {
  if (auto* kind = As<controls::CheckBox>(game, box, "Check")) kind->Check(checked);
}

void SetRatio(Game& game, Widget* slider, double ratio) {
  if (auto* kind = As<controls::Slider>(game, slider, "SetRatio")) kind->SetRatio(ratio);
}

double GetRatio(Game& game, Widget* slider) {
  const auto* kind = As<controls::Slider>(game, slider, "GetRatio");
  // The fallback 0 looks the same as a slider standing at 0; only the log tells them apart.
  return kind != nullptr ? kind->GetRatio() : 0;
}

void CalcLayout(Game& game, Widget* list) {
  if (auto* kind = As<controls::ListBox>(game, list, "CalcLayout")) kind->CalcLayout();
}

void ScrollToPos(Game& game, Widget* list, double pos, double seconds) {
  if (auto* kind = As<controls::ListBox>(game, list, "ScrollToPos")) kind->ScrollToPos(pos, seconds);
}

void LinkScrollBar(Game& game, Widget* list, Widget* bar) {
  auto* box = As<controls::ListBox>(game, list, "SetScrollBar");
  auto* scroll = As<controls::ScrollBarV>(game, bar, "Attach");
  // Both sides are resolved before either is changed, so a wrong control never leaves a one-sided
  // link. If both are wrong, both are logged, each under its own operation name.
  if (box == nullptr || scroll == nullptr) return;
  box->SetScrollBar(bar);
  scroll->Attach(list);
}

void SetListBox(Game& game, Widget* button, Widget* list) {
  // Only the button's kind is checked here; the list is passed on as given.
  if (auto* kind = As<controls::ListItem>(game, button, "SetListBox")) kind->SetListBox(list);
}

}  // namespace racecore::menu
