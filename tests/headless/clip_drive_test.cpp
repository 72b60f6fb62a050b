// Clips that drive descendants (whose end callbacks hear the clip's end) and
// clip events (messages posted from a control at a time inside a clip),
// through their layout attributes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/page_rig.h"

namespace racecore::headless {
namespace {

using testing::PageRig;
using Lines = std::vector<std::string>;

// Plays clips frame by frame and checks what their running time sets off: messages posted by
// events, and end callbacks on the player and the controls it drives. The fixture binds the page
// to a recording behaviour, read through Take, and collects the end callbacks in heard. Take also
// empties the record, so each check sees only what came after the one before. The events below are
// listed as 0.9, 0, 0.5, so the posting order cannot come from the listing.
constexpr const char* kLayout = R"(
<page name="lights" behaviour="rec">
  <widget name="light" kind="pane">
    <clip name="on" length="1" drives="anim dot">
      <event at="0.9" control="dot" message="LATE"/>
      <event at="0" control="dot" message="EARLY"/>
      <event at="0.5" message="SELF"/>
    </clip>
    <widget name="anim" kind="static">
      <widget name="dot" kind="static"/>
    </widget>
    <widget name="other" kind="static"/>
  </widget>
</page>)";

class ClipDriveTest : public ::testing::Test {
 protected:
  ClipDriveTest() {
    rig.Record("rec", {{"dot", 1}, {"light", 1}});
    rig.Layout(kLayout);
    rig.Bind();
    rig.Window("lights");
    rig.Take();
    // "other" gets a callback too although the clip does not drive it; its absence from heard
    // shows that being a descendant is not enough.
    for (const char* name : {"light", "anim", "dot", "other"}) {
      rig.Control("lights", name).SetClipEndCallback([this, name](std::string_view clip) {
        heard.push_back(std::string(name) + " " + std::string(clip));
      });
    }
  }
  PageRig rig;
  Lines heard;
};

// With steps of 0.1, the event at 0 posts in the first frame, the one at 0.5 by the fifth and the
// one at 0.9 by the ninth. The middle one names no control and so posts from the light itself. The
// tenth frame ends the clip.
TEST_F(ClipDriveTest, EventsPostInTimeOrderAndTheEndIsHeardByThePlayerThenItsDrivenOnes) {
  rig.Control("lights", "light").PlayClip("on", false, true);
  rig.Frames(1, 0.1);
  EXPECT_EQ(rig.Take(), Lines{"lights takes dot"});
  rig.Frames(4, 0.1);
  EXPECT_EQ(rig.Take(), Lines{"lights takes light"});
  rig.Frames(4, 0.1);
  EXPECT_EQ(rig.Take(), Lines{"lights takes dot"});
  EXPECT_TRUE(heard.empty());
  rig.Frames(1, 0.1);
  EXPECT_EQ(heard, (Lines{"light on", "anim on", "dot on"}));
  const Lines messages = rig.journal.NamesOf("message");
  EXPECT_EQ(messages.size(), 3u);
}

TEST_F(ClipDriveTest, RestartPostsTheEventsAgainAndASeekPassesOverTheEarlierOnes) {
  HeadlessWidget& light = rig.Control("lights", "light");
  light.PlayClip("on", false, true);
  rig.Frames(6, 0.1);
  // Six frames reach 0.6, which is past the events at 0 and 0.5 but not the one at 0.9.
  EXPECT_EQ(rig.Take().size(), 2u);
  light.PlayClip("on", false, true);
  rig.Frames(1, 0.1);
  EXPECT_EQ(rig.Take(), Lines{"lights takes dot"});
  // Jumps from 0.1 to 0.8, over the event at 0.5. The next frame reaches 0.9, so only the last
  // event posts.
  light.SeekClip(0.8, false);
  rig.Frames(1, 0.1);
  EXPECT_EQ(rig.Take(), Lines{"lights takes dot"});
}

TEST_F(ClipDriveTest, HiddenPlayersPostNothingAndHearNothing) {
  HeadlessWidget& light = rig.Control("lights", "light");
  light.PlayClip("on", false, true);
  light.SetShown(false);
  rig.Take();
  // Twenty frames make 2 seconds, twice the clip's length, so an event or the end would have shown
  // by now.
  rig.Frames(20, 0.1);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_TRUE(heard.empty());
}

TEST(ClipDriveLayout, NamesNotBelowTheClipAndEventsWithoutATimeOrMessageAreDroppedWithALine) {
  struct Case {
    const char* label;
    const char* clip;
  };
  for (const Case& c :
       {Case{"drives a sibling", R"(<clip name="c" drives="side"/>)"},
        Case{"posts from a sibling", R"(<clip name="c"><event at="0.5" control="side" message="M"/></clip>)"},
        Case{"event past the end", R"(<clip name="c" length="1"><event at="2" message="M"/></clip>)"},
        Case{"event without a time", R"(<clip name="c"><event message="M"/></clip>)"},
        Case{"event without a message", R"(<clip name="c"><event at="0.1"/></clip>)"}}) {
    SCOPED_TRACE(c.label);
    PageRig rig;
    // "kid" lies below the control with the clip and "side" beside it, so a clip that names "side"
    // reaches outside its own subtree.
    rig.Layout(std::string(R"(<page name="p"><widget name="w">)") + c.clip +
               R"(<widget name="kid"/></widget><widget name="side"/></page>)");
    // Checked before Bind: the refusal is logged while the layout loads, once per bad entry.
    EXPECT_EQ(rig.LogLines().size(), 1u);
    rig.Bind();
    rig.Window("p");
    rig.Control("p", "w").PlayClip("c", false, true);
    // Runs for 3 seconds so that the event at 2, had it been kept, would have had time to post.
    rig.Frames(30, 0.1);
    EXPECT_EQ(rig.journal.NamesOf("message").size(), 0u);
  }
}

}  // namespace
}  // namespace racecore::headless
