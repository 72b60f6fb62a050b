#pragma once
// Event graphs (assets/eventgraph/*.xml): timed steps that fire an input of
// an entity, and routes that lead an entity's output to another's input while
// the graph runs. Read from XML; a file that breaks any rule is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"

namespace racecore::headless {

// Which entities a step or a route end means: the one registered under a
// name, or every entity of a type (in id order).
struct EntitySelector {
  std::string name;
  std::string type;
};

// At `at` seconds after the graph starts, fire `input` with `value`.
struct GraphStep {
  double at = 0;
  EntitySelector target;
  std::string input;
  Value value;
};

// While the graph runs, `output` of `from` reaches `input` of `to` after
// `delay` seconds (0: at once).
struct GraphRoute {
  EntitySelector from;
  std::string output;
  EntitySelector to;
  std::string input;
  double delay = 0;
};

// A whole event graph file.
struct GraphData {
  // Level-scene graphs stop when the level unloads; menu graphs run on.
  bool levelScene = true;
  // In the order of their times; steps of equal time in file order.
  std::vector<GraphStep> steps;
  std::vector<GraphRoute> routes;
};

inline constexpr std::size_t kMaxGraphBytes = 1u << 20;

// Parses and checks an event graph; nothing, with the reason in `error`,
// when any rule is broken.
std::optional<GraphData> ParseEventGraph(std::string_view text, std::string& error);

}  // namespace racecore::headless
