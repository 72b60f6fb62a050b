#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "scripts/exl_help_data.h"

namespace racecore {
namespace {

TEST(HelpData, TenTopicsInOrder) {
  const std::array<HelpTopic, 10> expected{{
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
  const std::span<const HelpTopic> topics = ExlHelpData();
  ASSERT_EQ(topics.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(topics[i].title, expected[i].title) << "topic " << i + 1;
    EXPECT_EQ(topics[i].info, expected[i].info) << "topic " << i + 1;
  }
}

}  // namespace
}  // namespace racecore
