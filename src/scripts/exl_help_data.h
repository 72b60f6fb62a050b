#pragma once
// The topics of the help page: pairs of text keys, in the order shown.

#include <span>
#include <string_view>

namespace racecore {

struct HelpTopic {
  std::string_view title;
  std::string_view info;
};

// The ten topics in display order.
std::span<const HelpTopic> ExlHelpData();

}  // namespace racecore
