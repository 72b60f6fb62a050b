// The help page's topics.
// Data only: the page shows them in this order.

#include "scripts/exl_help_data.h"

#include <array>

namespace racecore {

namespace {

constexpr std::array<HelpTopic, 10> kTopics{{
    {"help_ctrl_title", "help_ctrl_content"},
    {"help_accl_title", "help_accl_content"},
    {"help_touch_title", "help_touch_content"},
    {"help_camera_title", "help_camera_content"},
    {"help_reset_title", "help_reset_content"},
    {"help_nos_title", "help_nos_content"},
    {"help_nos_add_title", "help_nos_add_content"},
    {"help_brake_title", "help_brake_content"},
    {"help_drift_title", "help_drift_content"},
    {"help_car_health_title", "help_car_health_content"},
}};

}  // namespace

std::span<const HelpTopic> ExlHelpData() { return kTopics; }

}  // namespace racecore
