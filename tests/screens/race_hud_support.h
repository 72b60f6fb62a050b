#pragma once
// Helpers of the loading page and head-up display tests: the page behaviours
// and controls by name, and races started through the loading page or the
// level graph.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "race/race_support.h"
#include "ui/script/hud.h"
#include "ui/script/loading.h"
#include "ui/script/race_controls.h"

namespace racecore::race_test {

// The behaviour of a page as its class, or null.
template <class Behaviour>
Behaviour* PageScript(Session& s, std::string_view page) {
  headless::HeadlessPage* holder = s.GetPage(page);
  return holder != nullptr ? dynamic_cast<Behaviour*>(holder->GetBehaviour()) : nullptr;
}

// The behaviour of a control as its class, or null.
template <class Behaviour>
Behaviour* ControlScript(Session& s, std::string_view page, std::string_view control) {
  headless::HeadlessWidget* widget = s.GetControl(page, control);
  return widget != nullptr ? dynamic_cast<Behaviour*>(widget->GetBehaviour()) : nullptr;
}

// A control of the head-up display.
inline headless::HeadlessWidget& HudControl(Session& s, std::string_view control) {
  headless::HeadlessWidget* widget = s.GetControl("Racing_body", control);
  EXPECT_NE(widget, nullptr) << control;
  return *widget;
}

// The number of host calls of a kind and name since a mark.
inline std::size_t CountSince(const Session& s, std::size_t mark, std::string_view kind, std::string_view name) {
  std::size_t n = 0;
  for (const std::string& got : NamesSince(s, mark, kind)) n += got == name ? 1 : 0;
  return n;
}

}  // namespace racecore::race_test
