/*
 * Turns the text of an event graph into a GraphData, or refuses it with a reason. ParseEventGraph
 * walks the root's children once and builds a step, route, node or hook from each element, leaving
 * triggers to ReadTrigger and entity choices to ReadSelector. The helpers report through one
 * shared ReadError rather than by their return values, so reading goes on to the end of the
 * current element and the loop stops before the next. A graph is handed back only if that error
 * was never set, so half-checked values may be filled in on the way.
 */
#include "headless/event_graph.h"

#include <algorithm>
#include <iterator>

#include "headless/xml_read.h"

namespace racecore::headless {

namespace {

// Shared by steps, routes, nodes and hooks together: the 4096th is accepted, the next one refused.
constexpr std::size_t kMaxItems = 4096;
constexpr double kMaxTime = 3600;
// The longest lap a node's span may lie on, in metres.
constexpr double kMaxDistance = 1e6;

// Exactly one of the attributes `nameKey` and `typeKey`.
EntitySelector ReadSelector(const pugi::xml_node& node, const char* nameKey, const char* typeKey, ReadError& error) {
  EntitySelector selector{node.attribute(nameKey).value(), node.attribute(typeKey).value()};
  // Equal emptiness means both are given or neither is. A missing attribute reads as empty text,
  // so entity="" counts as not given.
  if (selector.name.empty() == selector.type.empty()) {
    error.Fail(std::string("<") + node.name() + "> needs exactly one of " + nameKey + " and " + typeKey);
  }
  return selector;
}

struct TriggerName {
  std::string_view name;
  GraphTrigger trigger;
};
constexpr TriggerName kTriggers[] = {
    {"start", GraphTrigger::Start},
    {"timer", GraphTrigger::Timer},
    {"page_opened", GraphTrigger::PageOpened},
    {"page_closed", GraphTrigger::PageClosed},
    {"message", GraphTrigger::Message},
    {"condition", GraphTrigger::Condition},
    {"output", GraphTrigger::Output},
};

// The trigger of an <on> or <end>, with its own attributes; the others of
// the trigger kinds must be absent.
void ReadTrigger(const pugi::xml_node& node, GraphHook& hook, ReadError& error) {
  const std::string_view event = node.attribute("event").value();
  const auto* found =
      std::find_if(std::begin(kTriggers), std::end(kTriggers), [&](const TriggerName& t) { return t.name == event; });
  // A missing event attribute reads as "" and ends here too. Returning early matters, since
  // hook.trigger still holds its default Start and the switch would apply the wrong rules.
  if (found == std::end(kTriggers)) {
    error.Fail(std::string("<") + node.name() + "> has no known event: \"" + std::string(event) + "\"");
    return;
  }
  hook.trigger = found->trigger;
  // Tests presence, not content: even page="" is refused on a start event.
  auto forbid = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (node.attribute(name)) error.Fail(std::string("event ") + std::string(event) + " takes no " + name);
    }
  };
  switch (hook.trigger) {
    case GraphTrigger::Start:
      forbid({"at", "page", "control", "message", "condition", "from", "fromtype", "output"});
      break;
    case GraphTrigger::Timer:
      forbid({"page", "control", "message", "condition", "from", "fromtype", "output"});
      // Only presence is tested, so at="0" is a valid timer.
      if (!node.attribute("at")) error.Fail("event timer needs at");
      hook.at = NumberAttribute(node, "at", 0, 0, kMaxTime, error);
      break;
    case GraphTrigger::PageOpened:
    case GraphTrigger::PageClosed:
      forbid({"at", "control", "message", "condition", "from", "fromtype", "output"});
      hook.page = RequiredText(node, "page", error);
      break;
    case GraphTrigger::Message:
      forbid({"at", "condition", "from", "fromtype", "output"});
      hook.control = RequiredText(node, "control", error);
      hook.page = node.attribute("page").value();
      hook.message = node.attribute("message").value();
      break;
    case GraphTrigger::Condition:
      forbid({"at", "page", "control", "message", "from", "fromtype", "output"});
      hook.condition = RequiredText(node, "condition", error);
      break;
    case GraphTrigger::Output:
      forbid({"at", "page", "control", "message", "condition"});
      // Here from names the entity whose output is awaited, while on a node the same attribute is
      // a distance in metres.
      hook.from = ReadSelector(node, "from", "fromtype", error);
      hook.output = RequiredText(node, "output", error);
      break;
  }
}

}  // namespace

std::optional<GraphData> ParseEventGraph(std::string_view text, std::string& why) {
  ReadError error;
  GraphData graph;
  // Checked before parsing, so an oversized text never reaches the XML parser.
  if (text.size() > kMaxGraphBytes) {
    why = "the file is larger than " + std::to_string(kMaxGraphBytes) + " bytes";
    return std::nullopt;
  }
  pugi::xml_document doc;
  if (ParseDocument(text, doc, "eventgraph", error)) {
    const pugi::xml_node root = doc.document_element();
    OnlyAttributes(root, {"scene"}, error);
    const std::string_view scene = root.attribute("scene").as_string("level");
    if (scene == "menu") {
      graph.levelScene = false;
    } else if (scene != "level") {
      error.Fail("scene is neither level nor menu");
    }
    for (const pugi::xml_node& node : root.children()) {
      if (error.Failed()) break;
      // Children that are not elements, such as text, are passed over and do not count towards the
      // limit.
      if (node.type() != pugi::node_element) continue;
      if (graph.steps.size() + graph.routes.size() + graph.nodes.size() + graph.hooks.size() >= kMaxItems) {
        error.Fail("too many steps and routes");
        break;
      }
      const std::string_view tag = node.name();
      if (tag == "step") {
        OnlyAttributes(node, {"at", "entity", "type", "input", "number", "bool", "text"}, error);
        GraphStep step;
        step.at = NumberAttribute(node, "at", 0, 0, kMaxTime, error);
        step.target = ReadSelector(node, "entity", "type", error);
        step.input = RequiredText(node, "input", error);
        step.value = TypedValue(node, error);
        graph.steps.push_back(std::move(step));
      } else if (tag == "route") {
        OnlyAttributes(node, {"from", "fromtype", "output", "to", "totype", "input", "delay"}, error);
        GraphRoute route;
        route.from = ReadSelector(node, "from", "fromtype", error);
        route.output = RequiredText(node, "output", error);
        route.to = ReadSelector(node, "to", "totype", error);
        route.input = RequiredText(node, "input", error);
        route.delay = NumberAttribute(node, "delay", 0, 0, kMaxTime, error);
        graph.routes.push_back(std::move(route));
      } else if (tag == "node") {
        OnlyAttributes(node, {"name", "type", "from", "to", "laneFrom", "laneTo"}, error);
        GraphNode made;
        made.name = RequiredText(node, "name", error);
        made.type = RequiredText(node, "type", error);
        // Either end alone already marks a span, so that a node with only one of them is refused
        // below instead of passing as a node without volume.
        made.hasVolume = static_cast<bool>(node.attribute("from")) || static_cast<bool>(node.attribute("to"));
        if (made.hasVolume) {
          if (!node.attribute("from") || !node.attribute("to")) error.Fail("a node's span needs from and to");
          made.from = NumberAttribute(node, "from", 0, 0, kMaxDistance, error);
          made.to = NumberAttribute(node, "to", 0, 0, kMaxDistance, error);
          made.laneFrom = NumberAttribute(node, "laneFrom", -100, -100, 100, error);
          made.laneTo = NumberAttribute(node, "laneTo", 100, -100, 100, error);
          // Compared only if nothing has failed, so the numbers are known to have been read. Equal
          // ends are refused as well: from 50 to 50 covers nothing.
          if (!error.Failed() && (made.from >= made.to || made.laneFrom >= made.laneTo)) {
            error.Fail("node " + made.name + ": a span begins before it ends");
          }
        } else if (node.attribute("laneFrom") || node.attribute("laneTo")) {
          error.Fail("node " + made.name + ": lanes without a span");
        }
        // Runs before the push, so a node is compared with the earlier ones and not with itself.
        // Names must be unique because each node is registered under its name.
        for (const GraphNode& other : graph.nodes) {
          if (other.name == made.name) error.Fail("two nodes named " + made.name);
        }
        graph.nodes.push_back(std::move(made));
      } else if (tag == "on" || tag == "end") {
        GraphHook hook;
        hook.end = tag == "end";
        // An end takes the trigger attributes alone; its list leaves out the target, input, value
        // and delay.
        if (hook.end) {
          OnlyAttributes(node, {"event", "at", "page", "control", "message", "condition", "from", "fromtype", "output"},
                         error);
        } else {
          OnlyAttributes(node,
                         {"event", "at", "page", "control", "message", "condition", "from", "fromtype", "output", "to",
                          "totype", "input", "number", "bool", "text", "delay"},
                         error);
        }
        ReadTrigger(node, hook, error);
        // For an end the target, input and value keep their empty defaults.
        if (!hook.end) {
          hook.to = ReadSelector(node, "to", "totype", error);
          hook.input = RequiredText(node, "input", error);
          hook.value = TypedValue(node, error);
          hook.delay = NumberAttribute(node, "delay", 0, 0, kMaxTime, error);
        }
        graph.hooks.push_back(std::move(hook));
      } else {
        error.Fail("the graph holds <" + std::string(tag) + ">");
      }
    }
  }
  if (!error.Failed() && !graph.levelScene) {
    for (const GraphNode& node : graph.nodes) {
      if (node.hasVolume) error.Fail("node " + node.name + ": a menu graph has no track for a span");
    }
  }
  if (error.Failed()) {
    // Whatever was read before the failure is dropped with the graph.
    why = error.reason;
    return std::nullopt;
  }
  // Sorting must be stable to keep file order among equal times: steps A at 5, B at 2 and C at 5
  // come out as B, A, C. Routes, nodes and hooks stay in file order.
  std::stable_sort(graph.steps.begin(), graph.steps.end(),
                   [](const GraphStep& a, const GraphStep& b) { return a.at < b.at; });
  return graph;
}

}  // namespace racecore::headless
