#pragma once
// Helpers of the guide tests: a lobby whose player has not finished the
// beginner tutorial, guide nodes made by type and fed inputs as a graph
// does, and the controls of a page that take touches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menus/menus_support.h"
#include "scripts/game.h"

namespace racecore::guides_test {

using namespace racecore::menus_test;
using catalogue_test::LogSince;

// A node of a type from the game's own registry, unbound: the tests fire
// its inputs by port name, as a graph would.
inline std::unique_ptr<EntityBehaviour> MakeNode(Session& s, std::string_view type) {
  auto& registry = s.game.EntityBehaviours();
  if (!registry.Has(type)) {
    ADD_FAILURE() << "no node type " << type;
    return nullptr;
  }
  return registry.Make(type);
}

// The lobby frame on the garage, the player still a beginner.
inline std::unique_ptr<Session> BeginnerLobby() {
  auto s = AtLobby();
  s->game.record_racer.m_tutorial_beginner = false;
  return s;
}

// Names of the visible controls of a page that take touches (input on,
// shown along their chain), below the page root.
inline std::vector<HeadlessWidget*> Touchable(Session& s, std::string_view page) {
  std::vector<HeadlessWidget*> out;
  headless::HeadlessPage* holder = s.GetPage(page);
  if (holder == nullptr) return out;
  holder->Root().Walk([&](HeadlessWidget& w) {
    if (&w != &holder->Root() && w.IsVisible() && w.IsInputEnabled()) out.push_back(&w);
  });
  return out;
}

inline double TintOf(Session& s, std::string_view page, std::string_view control) {
  const HeadlessWidget* w = Control(s, page, control);
  return w != nullptr ? w->Tint()[0] : -1;
}

inline bool InputOf(Session& s, std::string_view page, std::string_view control) {
  const HeadlessWidget* w = Control(s, page, control);
  return w != nullptr && w->IsInputEnabled();
}

// Saves written since a mark.
inline std::size_t SavesSince(const Session& s, std::size_t mark) { return CallsSince(s, mark, "save").size(); }

}  // namespace racecore::guides_test
