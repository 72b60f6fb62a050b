#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "scripts/exl_help_data.h"

namespace racecore {
namespace {

// What can go wrong in the help table: a key left empty, a title shown over
// another topic's text, or one key used twice.
TEST(HelpData, EveryTopicPairsItsTitleWithItsOwnText) {
  constexpr std::string_view kTitle = "_title";
  constexpr std::string_view kContent = "_content";
  std::set<std::string_view> keys;
  for (const HelpTopic& topic : ExlHelpData()) {
    ASSERT_TRUE(topic.title.ends_with(kTitle)) << topic.title;
    ASSERT_TRUE(topic.info.ends_with(kContent)) << topic.info;
    const std::string_view stem = topic.title.substr(0, topic.title.size() - kTitle.size());
    EXPECT_TRUE(stem.starts_with("help_") && stem.size() > 5) << topic.title;
    EXPECT_EQ(std::string(topic.info), std::string(stem) + std::string(kContent)) << topic.title;
    EXPECT_TRUE(keys.insert(topic.title).second) << topic.title << " used twice";
    EXPECT_TRUE(keys.insert(topic.info).second) << topic.info << " used twice";
  }
  EXPECT_FALSE(keys.empty());
}

}  // namespace
}  // namespace racecore
