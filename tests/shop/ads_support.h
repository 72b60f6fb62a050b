#pragma once
// Helpers of the ad, cross-promotion and social dialog tests: a session at
// the title page with promoted games of the test's choice.

#include <memory>
#include <string>
#include <vector>

#include "headless/cross_promo.h"
#include "menus/menus_support.h"
#include "ui/adpop/pop_pages.h"

namespace racecore::shop_test {

using headless::PromotedGame;
using menus_test::AtTitle;
using menus_test::Control;
using menus_test::Key;
using menus_test::KeyOf;
using menus_test::Mark;
using menus_test::MenuOptions;
using menus_test::PageChangesSince;
using menus_test::RequestsSince;
using menus_test::Session;
using menus_test::Shown;
using menus_test::Tap;
using menus_test::TextOf;

// The title page up on a channel, the given games listed and the pop-up's
// list switched on (the remote release state above 0).
inline std::unique_ptr<Session> WithGames(std::vector<PromotedGame> games, std::string channel = "") {
  MenuOptions options;
  options.channel = std::move(channel);
  auto s = AtTitle(options);
  s->bridge.CrossPromoStandIn().SetGames(std::move(games));
  s->bridge.SetPromotionValue("release", "state", 1);
  return s;
}

inline adpop::PopMain& PopMainOf(Session& s) {
  return *dynamic_cast<adpop::PopMain*>(s.GetPage("pop_main")->GetBehaviour());
}

// The rows the list shows now, in order.
inline std::vector<headless::HeadlessWidget*> ListedRows(Session& s) {
  headless::HeadlessWidget* list = Control(s, "pop_main", "list_reward");
  return list != nullptr ? list->Children() : std::vector<headless::HeadlessWidget*>{};
}

// The row template: the page's own child of that name (rows share its name).
inline headless::HeadlessWidget* TemplateOf(Session& s) {
  for (headless::HeadlessWidget* child : s.GetPage("pop_main")->Root().Children()) {
    if (child->WidgetName() == "bkg_pop_get_reward") return child;
  }
  ADD_FAILURE() << "pop_main has no row template beside its list";
  return nullptr;
}

}  // namespace racecore::shop_test
