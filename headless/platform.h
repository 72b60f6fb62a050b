#pragma once
// The headless platform: engine, native bridge, save store and pages in one
// object, with the frame loop and the driver API that tests and the
// command-line program use to run a Game.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "headless/bridge.h"
#include "headless/engine.h"
#include "headless/journal.h"
#include "headless/pages.h"
#include "headless/save_store.h"
#include "headless/ui_driver.h"
#include "headless/world.h"
#include "scripts/game.h"

namespace racecore::headless {

struct PlatformOptions {
  std::string channel = "";
  std::string language = "en";
  std::uint64_t seed = 1;
  // ":memory:" or a file.
  std::string savePath = ":memory:";
  // Page layouts; the project's assets/ui by default.
  std::string layoutDir;
  // Level files and event graphs (scene/, eventgraph/); the project's assets by default.
  std::string assetDir;
  bool strict = false;
  // Also builds the test layouts of the widget library (assets/ui/widgets).
  bool widgetLayouts = false;
};

// The folder of the project's page layouts.
std::string DefaultLayoutDir();
// The folder of the widget library's test layouts, loaded by tests and benchmarks only.
std::string WidgetLayoutDir();

// The game-state conditions event graphs may wait for, by name: the state
// now, or nothing for a name this table lacks.
std::optional<bool> GraphCondition(Game& game, std::string_view name);

// One Game on its own headless platform. Pages are built and bound, and
// their controls initialised, on construction; Boot() then calls GlobalInit.
class Session {
 public:
  explicit Session(PlatformOptions options = {});
  // The level scene goes first, while the game its behaviours know is alive.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The longest frame the platform runs, in seconds: one day. A host hands
  // over a long frame after the game sat in the background overnight; a
  // longer one is a broken length, not a frame.
  static constexpr double kMaxFrameLength = 86400;

  // GlobalInit.
  void Boot();
  // One frame of the given length: service answers that fall due,
  // GlobalUpdate, page updates, clips, then the world: graph timers, the
  // vehicle step, entity updates. A length that is not a number or lies
  // outside 0 to kMaxFrameLength is refused with one log line: no frame, the
  // clock untouched.
  void Frame(double duration);
  // Frames of one length; a bad length is refused once, with one line.
  void RunFrames(int count, double duration = 1.0 / 60);
  // As many frames of the length as make up the seconds, rounded; a bad
  // length, a span that is not a time or needs too many frames runs nothing.
  void RunSeconds(double seconds, double duration = 1.0 / 60);
  // Runs frames until the condition holds; false when it never did within maxFrames.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60, double duration = 1.0 / 60);
  bool RunUntilOpen(std::string_view page, int maxFrames = 60 * 60);

  // Runs frames until the level scene has loaded and its entities are
  // bound; false when that didn't happen within maxFrames.
  bool RunUntilLoaded(int maxFrames = 600);
  // Starts the selected race as the loading page does: the race manager's
  // StartLevel, frames until the level has loaded, then the level's event
  // graph. False, with one line, when the level did not load within
  // maxFrames; the graph's own refusals write theirs.
  bool StartRace(int maxFrames = 600);
  static constexpr std::string_view kLevelGraph = "eventgraph/level.xml";

  void Console(std::string_view command, const Value& param = std::string());
  // Fires an input of an entity, found by registered name or by id, as a
  // link would; the behaviour's answer (0 when nothing took it).
  int FireInput(std::string_view entity, std::string_view input, const Value& value = {});
  int FireInput(int entity, std::string_view input, const Value& value = {});
  // Vehicle bodies by registered name ("Player") or entity id; null when none.
  HeadlessVehicle* Body(std::string_view name);
  HeadlessVehicle* Body(int id);
  // The driver of the player's car, the body named "Player"; null while there is none.
  DriverInput* PlayerDriver();
  // Presses the NOS button of the player's car, as the race screen's button
  // does; false, with one line, while there is no player's car.
  bool PressNos();
  // Posts BN_CLICK from a control, as a tap on it would.
  bool Click(std::string_view page, std::string_view control);
  // The screen changes size: every page takes the layout-to-screen scale,
  // then the open pages hear EventSizeChanged. A scale that is not a
  // positive number is refused with one line.
  void Resize(double scale);

  HeadlessPage* GetPage(std::string_view name) { return pages.GetPage(name); }
  HeadlessWidget* GetControl(std::string_view page, std::string_view control);
  bool IsOpen(std::string_view page);
  // What the store holds now.
  StoredSections Stored() { return store.ReadAll(); }
  // Log lines written so far.
  std::vector<std::string> LogLines() const { return journal.NamesOf("log"); }

  // Declared in dependency order. The game clock: the engine advances it,
  // the journal stamps with it, the local time runs with it.
  double clock = 0;
  Journal journal{clock};
  HeadlessPageManager pages;
  HeadlessWorld world;
  HeadlessEngine engine;
  SaveStore store;
  HeadlessBridge bridge;
  Game game;
  // Touches and keys on the open pages; a drag's frames are session frames.
  UiDriver ui{pages, [this](double seconds) { Frame(seconds); }};

 private:
  // The native layer's video and rename answers that fall due this frame.
  void DeliverNativeAnswers();
  // False, with one log line naming the caller, for a frame length the
  // platform does not run.
  bool CheckFrameLength(double duration, std::string_view caller);
};

}  // namespace racecore::headless
