// Level files: what a well-formed file holds, every rule that refuses one,
// and the nine cities' levels the race loads.

#include "headless/level_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "headless/track_path.h"
#include "headless/world.h"
#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::HasSubstr;
using testing::TrackLevel;

// The second argument of TrackLevel lands on the track's second point, so points[1] carries the
// cap of 120 and the jump of 0.8, while points[0] shows that a missing cap reads as 0. Entity 4
// links to itself and listens to itself, because a target must name an entity of the same file and
// this level holds just one.
TEST(LevelFile, ReadsPathsEntitiesPropertiesLinksAndListeners) {
  std::string error;
  const std::optional<LevelData> level = ParseLevelFile(TrackLevel(R"(
    <path name="camera1_pos"><point x="1" y="2" z="3"/><point x="4" y="5" z="6"/></path>
    <entity id="4" type="level" name="ent_level">
      <position x="1" y="2" z="3"/><forward x="0" y="0" z="2"/>
      <property key="Skybox" text="sky.dds"/><property key="n" number="-1.5"/><property key="b" bool="false"/>
      <property key="none"/>
      <link output="Out" target="4" input="In" delay="0.5"/><listener target="4"/>
    </entity>)",
                                                                   R"( cap="120" jump="0.8")"),
                                                        error);
  // A refused file gives an empty optional and leaves its reason in error, so this check has to be
  // fatal: the lines below dereference level.
  ASSERT_TRUE(level) << error;
  const PathData* track = level->FindPath("Railway_path");
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->closed);
  EXPECT_EQ(track->width, 14);
  ASSERT_EQ(track->points.size(), 5u);
  EXPECT_EQ(track->points[1].capKmh, 120);
  EXPECT_EQ(track->points[1].jumpSeconds, 0.8);
  EXPECT_EQ(track->points[0].capKmh, 0);
  ASSERT_NE(level->FindPath("camera1_pos"), nullptr);
  EXPECT_FALSE(level->FindPath("camera1_pos")->closed);
  ASSERT_EQ(level->entities.size(), 1u);
  const EntityData& entity = level->entities[0];
  EXPECT_EQ(entity.id, 4);
  EXPECT_EQ(entity.name, "ent_level");
  EXPECT_EQ(entity.position, (Vector3{1, 2, 3}));
  EXPECT_EQ(entity.forward, (Vector3{0, 0, 1}));  // made a unit direction
  EXPECT_EQ(entity.properties.at("Skybox"), Value(std::string("sky.dds")));
  EXPECT_EQ(entity.properties.at("n"), Value(-1.5));
  EXPECT_EQ(entity.properties.at("b"), Value(false));
  // A property without a value attribute is kept under its key as nothing. Were it dropped, at()
  // would throw here.
  EXPECT_TRUE(IsNothing(entity.properties.at("none")));
  ASSERT_EQ(entity.links.size(), 1u);
  EXPECT_EQ(entity.links[0].delay, 0.5);
  EXPECT_EQ(entity.listeners, std::vector<int>{4});
}

// One file to refuse. The label in what goes into failure messages, and reason is a fragment of
// the expected error, not its full text.
struct BadLevel {
  const char* what;
  std::string text;
  const char* reason;
};

// Builds a level whose track itself may be bad, where TrackLevel puts the bad part beside a good
// track. The attributes replace the default instead of adding to it, so a row that tests the width
// has to repeat closed="true".
std::string Track(const std::string& points, const std::string& attributes = R"(closed="true")") {
  return R"(<level><path name="Railway_path" )" + attributes + ">" + points + "</path></level>";
}

// Three points, the fewest a closed track may have. Closed up they make a lap of 100 + 100 + about
// 141 = 341 m, so a row that puts one more point in front is refused for that point and not for
// the count or the length.
const std::string kSquare = R"(<point x="0" y="0" z="0"/><point x="0" y="0" z="100"/><point x="-100" y="0" z="100"/>)";

TEST(LevelFile, RefusesEveryMalformedFileWithItsReason) {
  // Several rows sit on a limit. A volume from 5 to 5 is empty because its end must lie beyond its
  // start, and one from 390 to 401 runs 1 m past the 400 m lap. The path given twice needs just
  // one extra Railway_path, as TrackLevel already brings the first.
  const std::vector<BadLevel> cases = {
      {"not XML", "<level><path", "not well-formed"},
      {"empty", "", "not well-formed"},
      {"another root", "<scene/>", "root element"},
      {"two roots", TrackLevel("") + "<level/>", "root element"},
      {"no track", "<level/>", "no closed path Railway_path"},
      {"open track", Track(kSquare, R"(closed="false")"), "no closed path"},
      {"two-point track", Track(R"(<point x="0" y="0" z="0"/><point x="0" y="0" z="50"/>)"), "fewer than 3"},
      {"short track", Track(R"(<point x="0" y="0" z="0"/><point x="0" y="0" z="1"/><point x="1" y="0" z="1"/>)"),
       "shorter"},
      {"NaN coordinate", Track(R"(<point x="nan" y="0" z="0"/>)" + kSquare), "<point> x"},
      {"huge coordinate", Track(R"(<point x="1e300" y="0" z="0"/>)" + kSquare), "<point> x"},
      {"text coordinate", Track(R"(<point x="left" y="0" z="0"/>)" + kSquare), "<point> x"},
      {"zero cap", Track(R"(<point x="5" y="0" z="0" cap="0"/>)" + kSquare), "cap"},
      {"negative jump", Track(R"(<point x="5" y="0" z="0" jump="-1"/>)" + kSquare), "jump"},
      {"unknown point attribute", Track(R"(<point x="5" y="0" z="0" speed="3"/>)" + kSquare), "unknown attribute"},
      {"width", Track(kSquare, R"(closed="true" width="0")"), "width"},
      {"closed not boolean", Track(kSquare, R"(closed="yes")"), "closed"},
      {"nameless path", TrackLevel(R"(<path><point x="0" y="0" z="0"/><point x="1" y="0" z="0"/></path>)"),
       "<path> name"},
      {"path given twice", TrackLevel(R"(<path name="Railway_path" closed="true">)" + kSquare + "</path>"), "twice"},
      {"one-point camera path", TrackLevel(R"(<path name="cam"><point x="0" y="0" z="0"/></path>)"), "fewer than 2"},
      {"stray element in a path", Track(kSquare + "<curve/>"), "holds <curve>"},
      {"stray element", TrackLevel("<zone/>"), "holds <zone>"},
      {"entity without id", TrackLevel(R"(<entity type="level"/>)"), "<entity> id"},
      {"entity id 0", TrackLevel(R"(<entity id="0" type="level"/>)"), "<entity> id"},
      {"entity id too big", TrackLevel(R"(<entity id="10000" type="level"/>)"), "<entity> id"},
      {"fractional id", TrackLevel(R"(<entity id="1.5" type="level"/>)"), "<entity> id"},
      {"entity without type", TrackLevel(R"(<entity id="1"/>)"), "<entity> type"},
      {"id given twice", TrackLevel(R"(<entity id="1" type="a"/><entity id="1" type="b"/>)"), "id 1 is given twice"},
      {"name given twice", TrackLevel(R"(<entity id="1" type="a" name="x"/><entity id="2" type="b" name="x"/>)"),
       "name x is given twice"},
      {"two positions", TrackLevel(R"(<entity id="1" type="a"><position/><position/></entity>)"), "two positions"},
      {"no forward direction", TrackLevel(R"(<entity id="1" type="a"><forward x="0" y="0" z="0"/></entity>)"),
       "no forward"},
      {"property twice", TrackLevel(R"(<entity id="1" type="a"><property key="k"/><property key="k"/></entity>)"),
       "property k twice"},
      {"property of two values",
       TrackLevel(R"(<entity id="1" type="a"><property key="k" number="1" text="1"/></entity>)"), "more than one"},
      {"bad boolean", TrackLevel(R"(<entity id="1" type="a"><property key="k" bool="1"/></entity>)"), "bool"},
      {"infinite number", TrackLevel(R"(<entity id="1" type="a"><property key="k" number="inf"/></entity>)"), "number"},
      {"link to a missing entity",
       TrackLevel(R"(<entity id="1" type="a"><link output="o" target="2" input="i"/></entity>)"), "missing entity 2"},
      {"link without input", TrackLevel(R"(<entity id="1" type="a"><link output="o" target="1"/></entity>)"),
       "<link> input"},
      {"negative delay",
       TrackLevel(R"(<entity id="1" type="a"><link output="o" target="1" input="i" delay="-1"/></entity>)"), "delay"},
      {"missing listener", TrackLevel(R"(<entity id="1" type="a"><listener target="3"/></entity>)"),
       "missing listener 3"},
      {"stray element in an entity", TrackLevel(R"(<entity id="1" type="a"><box/></entity>)"), "holds <box>"},
      {"empty volume", TrackLevel(R"(<entity id="1" type="a"><volume from="5" to="5"/></entity>)"),
       "volume that ends before it begins"},
      {"volume without span", TrackLevel(R"(<entity id="1" type="a"><volume/></entity>)"),
       "volume that ends before it begins"},
      {"volume lanes reversed",
       TrackLevel(R"(<entity id="1" type="a"><volume from="1" to="5" laneFrom="2" laneTo="-2"/></entity>)"),
       "lanes end before they begin"},
      {"volume past the lap", TrackLevel(R"(<entity id="1" type="a"><volume from="390" to="401"/></entity>)"),
       "volume beyond the end of Railway_path"},
      {"two volumes",
       TrackLevel(R"(<entity id="1" type="a"><volume from="1" to="2"/><volume from="3" to="4"/></entity>)"),
       "has two volumes"},
      {"volume stray attribute", TrackLevel(R"(<entity id="1" type="a"><volume from="1" to="2" at="3"/></entity>)"),
       "unknown attribute at"},
  };
  for (const BadLevel& bad : cases) {
    // Made anew for each row, so a reason left by an earlier row can't satisfy this one. The
    // checks below are not fatal, so one failing row doesn't hide the rest.
    std::string error;
    EXPECT_FALSE(ParseLevelFile(bad.text, error)) << bad.what;
    EXPECT_THAT(error, HasSubstr(bad.reason)) << bad.what;
  }
}

TEST(LevelFile, RefusesAFileOverItsSizeLimit) {
  std::string error;
  // The text is one byte over the limit and holds nothing but spaces, which is not well-formed XML
  // either. Expecting "larger" shows that the size is the reason reported, not the content.
  EXPECT_FALSE(ParseLevelFile(std::string(kMaxLevelBytes + 1, ' '), error));
  EXPECT_THAT(error, HasSubstr("larger"));
}

// The lap runs from the origin 50 m along +z, turns towards -x and comes back to the origin along
// x = 0. The cap sits on the second point and so governs segment 1, the stretch that leaves that
// point.
TEST(TrackPathGeometry, MeasuresWrapsProjectsAndCapsSegments) {
  std::string error;
  const std::optional<LevelData> level = ParseLevelFile(TrackLevel("", R"( cap="72")"), error);
  ASSERT_TRUE(level) << error;
  const TrackPath track(*level->FindPath("Railway_path"));
  EXPECT_DOUBLE_EQ(track.Length(), 400);
  // The path is 14 m wide, yet this is 6 and not 7, so HalfWidth is not simply half of the width
  // attribute.
  EXPECT_DOUBLE_EQ(track.HalfWidth(), 6);
  // Wrap brings a distance into one lap from either direction: -10 becomes 400 - 10 = 390, and 810
  // loses two laps of 400 to give 10.
  EXPECT_DOUBLE_EQ(track.Wrap(-10), 390);
  EXPECT_DOUBLE_EQ(track.Wrap(810), 10);
  // 100 m is 50 m up the first stretch and 50 m into the second, hence x = -50 and z = 50.
  EXPECT_EQ(track.PointAt(100), (Vector3{-50, 0, 50}));
  EXPECT_EQ(track.DirectionAt(100), (Vector3{-1, 0, 0}));
  EXPECT_EQ(track.SideAt(25), (Vector3{1, 0, 0}));
  // The height of 5 plays no part: z = 40 gives the distance and x = 2 the lateral offset, which
  // is positive on the side that SideAt points to.
  const TrackPath::Projection at = track.Project({2, 5, 40});
  EXPECT_DOUBLE_EQ(at.distance, 40);
  EXPECT_DOUBLE_EQ(at.lateral, 2);
  // Behind the start line, on the closing stretch.
  EXPECT_DOUBLE_EQ(track.Project({-3, 0, -3}).distance, 397);
  EXPECT_DOUBLE_EQ(track.Project({-3, 0, -3}).lateral, -3);
  // The stretch from the second point on is capped at 72 km/h = 20 m/s.
  EXPECT_EQ(track.SegmentAt(100), 1u);
  EXPECT_DOUBLE_EQ(track.CapOf(1), 20);
  // A segment without a cap reports infinity, not the 0 that the parsed point holds, so the
  // smaller of speed and cap is right without a special case.
  EXPECT_TRUE(std::isinf(track.CapOf(0)));
  EXPECT_EQ(track.NextCapped(0), 1u);
  EXPECT_EQ(track.NextCapped(4), 1u);  // round the start line
}

// The nine cities' levels, as the city table names them.
const std::vector<std::string> kCityLevels = {
    "scene/levels/london/london.lv",   "scene/levels/japan/japan.lv", "scene/levels/hawaii/hawaii.lv",
    "scene/levels/chicago/chicago.lv", "scene/levels/aomen/aomen.lv", "scene/levels/chengdu/chengdu.lv",
    "scene/levels/bali/bali.lv",       "scene/levels/egypt/egypt.lv", "scene/levels/arizona/arizona.lv",
};

// A missing file gives an empty string and no error of its own. ParseLevelFile then refuses the
// empty text, so the city test still fails, with "not well-formed" as the reason.
std::string ReadAssetText(const std::string& file) {
  std::ifstream in(DefaultAssetDir() + "/" + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the first link with this output, or null. The pointer leads into the entity's own list,
// so it is good only while that entity lives unchanged.
const LinkData* LinkOf(const EntityData& entity, std::string_view output) {
  for (const LinkData& link : entity.links) {
    if (link.output == output) return &link;
  }
  return nullptr;
}

TEST(CityLevels, EachHoldsTheTrackTheLevelItsSixStartPointsAndTheCameraTracks) {
  for (const std::string& file : kCityLevels) {
    SCOPED_TRACE(file);
    std::string error;
    const std::optional<LevelData> level = ParseLevelFile(ReadAssetText(file), error);
    ASSERT_TRUE(level) << error;
    // The result of FindPath needs no null check, because the parser refuses a file without a
    // closed Railway_path.
    const TrackPath track(*level->FindPath("Railway_path"));
    EXPECT_GT(track.Length(), 1000);
    bool capped = false;
    bool jump = false;
    // One capped segment and one jump anywhere on the lap are enough. The cap is tested for being
    // finite since uncapped segments report infinity.
    for (std::size_t s = 0; s < track.SegmentCount(); ++s) {
      capped = capped || std::isfinite(track.CapOf(s));
      jump = jump || track.JumpOf(s) > 0;
    }
    EXPECT_TRUE(capped);
    EXPECT_TRUE(jump);
    for (const char* camera :
         {"camera1_pos", "camera1_target", "camera2_pos", "camera2_target", "camera2_pos_pk", "camera2_target_pk",
          "camera3_pos", "camera3_target", "camera3_pos_pk", "camera3_target_pk", "camera_over_pos",
          "camera_over_target", "camera_fix_pos", "camera_fix_target"}) {
      EXPECT_NE(level->FindPath(camera), nullptr) << camera;
    }
    const EntityData* levelEntity = nullptr;
    // The parser refuses repeated ids, so six keys here mean six separate start points. The
    // pointers lead into level, which outlives the map within this pass of the loop.
    std::map<int, const EntityData*> starts;
    for (const EntityData& entity : level->entities) {
      if (entity.type == "level") levelEntity = &entity;
      if (entity.type == "startpoint") starts[entity.id] = &entity;
    }
    ASSERT_NE(levelEntity, nullptr);
    EXPECT_EQ(levelEntity->name, "ent_level");
    ASSERT_EQ(starts.size(), 6u);
    // Five AI slots, then the player's slot; head-to-head uses two of them.
    std::set<int> aiSlots;
    for (int k = 0; k < 5; ++k) {
      const LinkData* link = LinkOf(*levelEntity, "CAR_NORMAL_MODE_" + std::to_string(k));
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(link->input, "CreateAI");
      EXPECT_EQ(starts.count(link->target), 1u);
      aiSlots.insert(link->target);
    }
    // A set drops repeats, so a size of 5 proves that no two AI cars share a start point. With the
    // player's target outside the set, the six links use up the six start points.
    EXPECT_EQ(aiSlots.size(), 5u);
    const LinkData* player = LinkOf(*levelEntity, "CAR_NORMAL_MODE_5");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->input, "CreatePlayer");
    EXPECT_EQ(aiSlots.count(player->target), 0u);
    // The call to at() throws if the player's link leads to something other than a start point,
    // which fails the test too.
    EXPECT_EQ(starts.at(player->target)->name, "startpoint_player");
    const LinkData* pkAi = LinkOf(*levelEntity, "CAR_PK_MODE_0");
    const LinkData* pkPlayer = LinkOf(*levelEntity, "CAR_PK_MODE_1");
    ASSERT_NE(pkAi, nullptr);
    ASSERT_NE(pkPlayer, nullptr);
    EXPECT_EQ(pkAi->input, "CreateAI");
    EXPECT_EQ(pkPlayer->input, "CreatePlayer");
    EXPECT_NE(pkAi->target, pkPlayer->target);
    // Each start point stands on the road behind the start line, facing along it.
    for (const auto& [id, start] : starts) {
      // A point behind the start line projects to the end of the lap: on a 2000 m track the
      // distance must exceed 1960. One just past the line would give a distance near 0 and fail.
      const TrackPath::Projection at = track.Project(start->position);
      EXPECT_GT(at.distance, track.Length() - 40) << id;
      EXPECT_LE(std::fabs(at.lateral), track.HalfWidth()) << id;
      // Both directions have length 1, so the sum of products below is the cosine of the angle
      // between them. Above 0.99 means the car is turned less than about 8 degrees from the road.
      const Vector3 along = track.DirectionAt(at.distance);
      EXPECT_GT(along.x * start->forward.x + along.y * start->forward.y + along.z * start->forward.z, 0.99) << id;
    }
  }
}

}  // namespace
}  // namespace racecore::headless
