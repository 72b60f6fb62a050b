#pragma once
// Helpers of the race screen tests: a booted session with the screens' pages,
// their behaviours by class, controls by name, and the host calls since a mark.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "race/race_support.h"

namespace racecore::screens_test {

using race_test::NamesSince;

class ScreenTest : public race_test::RaceTest {
 protected:
  explicit ScreenTest(headless::PlatformOptions options = {}) : RaceTest(std::move(options)) {}

  // The behaviour of a page as its own class; fails the test when it is another.
  template <class Behaviour>
  Behaviour& Script(std::string_view page) {
    headless::HeadlessPage* holder = s.GetPage(page);
    Behaviour* behaviour = holder != nullptr ? dynamic_cast<Behaviour*>(holder->GetBehaviour()) : nullptr;
    EXPECT_NE(behaviour, nullptr) << page;
    return *behaviour;
  }
  headless::HeadlessWidget& W(std::string_view page, std::string_view control) {
    headless::HeadlessWidget* widget = s.GetControl(page, control);
    EXPECT_NE(widget, nullptr) << page << "." << control;
    return *widget;
  }
  bool Shown(std::string_view page, std::string_view control) { return W(page, control).IsShown(); }
  std::vector<std::string> Since(std::size_t mark, std::string_view kind) const { return NamesSince(s, mark, kind); }
  // Pages opened and closed since the mark: "open window X", "open dialog X", "close X".
  std::vector<std::string> PageChanges(std::size_t mark) const {
    std::vector<std::string> lines;
    for (const headless::HostCall& call : race_test::CallsSince(s, mark)) {
      if (call.kind == "open window" || call.kind == "open dialog" || call.kind == "close") {
        lines.push_back(call.kind + " " + call.name);
      }
    }
    return lines;
  }
  static std::string Code(int code) { return std::to_string(code); }
};

}  // namespace racecore::screens_test
