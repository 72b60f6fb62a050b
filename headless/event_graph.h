#pragma once
// Event graphs (assets/eventgraph/*.xml): nodes the graph makes and binds by
// type, timed steps that fire an input of an entity, routes that lead an
// entity's output to another's input while the graph runs, hooks that fire an
// input on a trigger (the graph's start, a page opened or closed, a control's
// message, a condition on game state turning true, a timer, an output), and
// ends that stop the graph and free its file. Read from XML; a file that
// breaks any rule is refused.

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

// An entity the graph makes when it starts, bound to the behaviour of its
// type and registered under its name; with a span, a volume over the
// "Railway_path" from `from` to `to` metres after the start line.
struct GraphNode {
  std::string name;
  std::string type;
  bool hasVolume = false;
  double from = 0;
  double to = 0;
  double laneFrom = -100;
  double laneTo = 100;
};

// What sets a hook off.
enum class GraphTrigger { Start, Timer, PageOpened, PageClosed, Message, Condition, Output };

// On its trigger, fire `input` of `to` with `value` after `delay` seconds,
// or (an end) stop the graph.
struct GraphHook {
  GraphTrigger trigger = GraphTrigger::Start;
  // Timer: seconds after the graph starts.
  double at = 0;
  // PageOpened, PageClosed: the page; Message: the control's page, or any.
  std::string page;
  // Message: the control, and its message name or any.
  std::string control;
  std::string message;
  // Condition: its name, as the host's condition table knows it.
  std::string condition;
  // Output: the entity and its port.
  EntitySelector from;
  std::string output;
  bool end = false;
  EntitySelector to;
  std::string input;
  // Nothing: an output's own value, else nothing.
  Value value;
  double delay = 0;
};

// A whole event graph file.
struct GraphData {
  // Level-scene graphs stop when the level unloads; menu graphs run on.
  bool levelScene = true;
  std::vector<GraphNode> nodes;
  // In the order of their times; steps of equal time in file order.
  std::vector<GraphStep> steps;
  std::vector<GraphRoute> routes;
  // In file order.
  std::vector<GraphHook> hooks;
  // A graph with nodes, hooks or routes runs until an end or its unload;
  // one of steps only is over after its last step.
  bool RunsOn() const { return !nodes.empty() || !hooks.empty() || !routes.empty(); }
};

inline constexpr std::size_t kMaxGraphBytes = 1u << 20;

// Parses and checks an event graph; nothing, with the reason in `error`,
// when any rule is broken.
std::optional<GraphData> ParseEventGraph(std::string_view text, std::string& error);

}  // namespace racecore::headless
