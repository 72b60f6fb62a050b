#include "headless/event_graph.h"

#include <algorithm>

#include "headless/xml_read.h"

namespace racecore::headless {

namespace {

constexpr std::size_t kMaxItems = 4096;
constexpr double kMaxTime = 3600;

// Exactly one of the attributes `nameKey` and `typeKey`.
EntitySelector ReadSelector(const pugi::xml_node& node, const char* nameKey, const char* typeKey, ReadError& error) {
  EntitySelector selector{node.attribute(nameKey).value(), node.attribute(typeKey).value()};
  if (selector.name.empty() == selector.type.empty()) {
    error.Fail(std::string("<") + node.name() + "> needs exactly one of " + nameKey + " and " + typeKey);
  }
  return selector;
}

}  // namespace

std::optional<GraphData> ParseEventGraph(std::string_view text, std::string& why) {
  ReadError error;
  GraphData graph;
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
      if (node.type() != pugi::node_element) continue;
      if (graph.steps.size() + graph.routes.size() >= kMaxItems) {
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
      } else {
        error.Fail("the graph holds <" + std::string(tag) + ">");
      }
    }
  }
  if (error.Failed()) {
    why = error.reason;
    return std::nullopt;
  }
  std::stable_sort(graph.steps.begin(), graph.steps.end(),
                   [](const GraphStep& a, const GraphStep& b) { return a.at < b.at; });
  return graph;
}

}  // namespace racecore::headless
