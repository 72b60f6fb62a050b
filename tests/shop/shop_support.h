#pragma once
// Helpers of the shop and offer page tests: the menu helpers, and a few
// views of a page's controls and its behaviour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "menus/menus_support.h"

namespace racecore::shop_test {

using namespace menus_test;  // NOLINT: the menu helpers are this suite's vocabulary
using catalogue_test::LogSince;

// The behaviour of a page as its class; null (and a test failure) when the
// page has another or none.
template <class Behaviour>
Behaviour* BehaviourOf(Session& s, std::string_view page) {
  headless::HeadlessPage* holder = s.GetPage(page);
  auto* found = holder != nullptr ? dynamic_cast<Behaviour*>(holder->GetBehaviour()) : nullptr;
  if (found == nullptr) ADD_FAILURE() << "page " << page << " has not the expected behaviour";
  return found;
}

// A button's input is on (EnableButton true) and shown.
inline bool Enabled(Session& s, std::string_view page, std::string_view control) {
  const HeadlessWidget* widget = Control(s, page, control);
  return widget != nullptr && widget->IsInputEnabled();
}

// The number of sounds of that file since a mark.
inline std::size_t SoundsSince(const Session& s, std::size_t mark, std::string_view file) {
  const std::vector<std::string> sounds = NamesSince(s, mark, "sound");
  return static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), std::string(file)));
}

}  // namespace racecore::shop_test
