// Clips that drive named descendants and post messages at times inside them:
// a driven child hears the end of its parent's clip, and each event posts
// its message once, from its control, when the clip passes its time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless::testing {
namespace {

// Checks the exact frame in which end callbacks and event messages arrive while a clip plays.
// SetUp binds the page to a recording behaviour and empties the record, so each Take returns what
// came since the last one. The tests advance by this step, so ten frames bring a clip of length 1
// to its end.
constexpr double kStep = 0.1;

// Bad entries stand beside good ones: a driven name and an event's control that do not exist, and
// an event at 3 in a clip of length 1. They must be left out without spoiling the rest.
constexpr std::string_view kLayout = R"(
<page name="lights" behaviour="watcher">
  <widget name="pane">
    <clip name="ani_in" length="1" drives="child missing"/>
    <widget name="child"/>
  </widget>
  <widget name="dots">
    <clip name="ani_count" length="1">
      <event at="0.25" control="dot_a" message="SOUND"/>
      <event at="1" control="dot_a" message="RACE_BEGIN"/>
      <event at="0.5" message="SELF"/>
      <event at="0.5" control="nobody" message="LOST"/>
      <event at="3" control="dot_a" message="LATE"/>
    </clip>
    <widget name="dot_a"/>
  </widget>
</page>)";

struct ClipDrives : ::testing::Test {
  void SetUp() override {
    rig.Record("watcher", {{"dot_a", 1}, {"dots", 1}});
    rig.Layout(kLayout);
    rig.Bind();
    rig.Window("lights");
    rig.Take();
  }
  PageRig rig;
};

TEST_F(ClipDrives, ADrivenChildHearsTheEndOfItsParentsClipAfterTheParent) {
  std::vector<std::string> heard;
  rig.Control("lights", "pane").OnClipEnd([&](std::string_view clip) { heard.push_back("pane " + std::string(clip)); });
  rig.Control("lights", "child").OnClipEnd([&](std::string_view clip) {
    heard.push_back("child " + std::string(clip));
  });
  rig.Control("lights", "pane").PlayClip("ani_in", false, true);
  // Nine frames reach 0.9, just short of the end, so nobody may have heard anything yet; the tenth
  // makes the difference.
  rig.Frames(9, kStep);
  EXPECT_TRUE(heard.empty());
  rig.Frames(1, kStep);
  EXPECT_EQ(heard, (std::vector<std::string>{"pane ani_in", "child ani_in"}));
  // Two entries are in the list by now. The second play adds only the parent's, which gives 3; a
  // callback still in place on the child would make it 4.
  rig.Control("lights", "child").ClearClipEnd();
  rig.Control("lights", "pane").PlayClip("ani_in", false, true);
  rig.Frames(10, kStep);
  EXPECT_EQ(heard.size(), 3u) << "a cleared callback hears nothing";
}

TEST_F(ClipDrives, EventsPostOnceFromTheirControlWhenTheClipPassesTheirTime) {
  rig.Control("lights", "dots").PlayClip("ani_count", false, true);
  // Two frames reach 0.2, before the first event at 0.25; the third reaches 0.3 and passes it.
  rig.Frames(2, kStep);
  EXPECT_TRUE(rig.Take().empty());
  rig.Frames(1, kStep);
  EXPECT_EQ(rig.Take(), (std::vector<std::string>{"lights takes dot_a"}));
  // From 0.3 to 0.6 the clip passes 0.5, where two events stand. The one without a control posts
  // from the clip's owner, and the one naming "nobody" posts nothing.
  rig.Frames(3, kStep);
  EXPECT_EQ(rig.Take(), (std::vector<std::string>{"lights takes dots"}));
  rig.Frames(4, kStep);
  EXPECT_EQ(rig.Take(), (std::vector<std::string>{"lights takes dot_a"})) << "the event at the clip's end";
  // The clip has ended and does not loop, so 2 more seconds must not post any event again.
  rig.Frames(20, kStep);
  EXPECT_TRUE(rig.Take().empty());
  const std::vector<std::string> lines = rig.LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("LATE") != std::string::npos; }),
            1)
      << "an event outside the clip is refused with one line";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no control nobody") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace racecore::headless::testing
