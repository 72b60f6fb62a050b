/*
 * Drives one Game with no screen or device: it wires journal, pages, world, engine, store and
 * bridge together, then moves them on frame by frame from one shared clock. Time passes in Frame,
 * which RunFrames, RunSeconds, RunUntil and the waits built on them end up calling. Service
 * answers and room messages come in ahead of the game's update, the pages and the world follow,
 * and the rooms send their state last. Construct the session, call Boot, then run frames;
 * StartRace adds the loading of a level. Lookups answer null, false or 0 when nothing is found, so
 * callers must test the result.
 */
#include "headless/platform.h"

#include <cmath>
#include <limits>

#include "scripts/player/car.h"

namespace racecore::headless {

std::string DefaultLayoutDir() { return RACECORE_ASSETS_DIR "/ui"; }

std::string WidgetLayoutDir() { return RACECORE_ASSETS_DIR "/ui/widgets"; }

namespace {

// The menu guides' conditions: the current car owned; its repair running or
// done; that, with the maintenance guide done (the guided repair's text is
// due); the maintenance guide done with no repair text up (the repair
// guide's end).
std::optional<bool> MenuGuideCondition(Game& game, std::string_view name) {
  const CarRecord* car = game.record_car.GetRecord(game.property_car.GetCurCarIndex());
  // The fix flag or a life above 0 is enough; a car with fix unset and life 0 has not started, and
  // neither has a missing record.
  const bool started = car != nullptr && (car->fix || car->life > 0);
  const bool maintained = game.record_racer.m_bGuide_maintain;
  if (name == "current_car_owned") return car != nullptr && car->unlock;
  if (name == "repair_started") return started;
  if (name == "repair_guided") return started && maintained;
  if (name == "repair_texts_over") {
    Page* text = game.engine.Pages().FindPage("CheckInfo");
    return maintained && (text == nullptr || !text->IsOpen());
  }
  // Nothing, unlike false, tells the caller that the name itself is unknown.
  return std::nullopt;
}

}  // namespace

std::optional<bool> GraphCondition(Game& game, std::string_view name) {
  if (name == "tutorial_beginner_done") return game.record_racer.m_tutorial_beginner;
  if (name == "race_over") return game.levelinfo.m_bRaceOver;
  if (name == "tutorial_pause") return game.levelinfo.m_bTutorialPause;
  return MenuGuideCondition(game, name);
}

// The initialisers run in the header's declaration order, which this list follows. Clock and
// journal carry their own initialisers there and come first, so both exist when pages, world and
// engine take references to them. Moving a member in the header can break this.
Session::Session(PlatformOptions options)
    : pages(journal, options.channel, options.language),
      world(journal, options.seed, options.assetDir.empty() ? DefaultAssetDir() : options.assetDir),
      engine(journal, pages, world, options.seed, clock),
      store(options.savePath, journal),
      bridge(journal, store, world, clock),
      game(engine, bridge) {
  pages.SetStrict(options.strict);
  pages.LoadLayouts(options.layoutDir.empty() ? DefaultLayoutDir() : options.layoutDir);
  if (options.widgetLayouts) pages.LoadLayouts(WidgetLayoutDir());
  // One call binds both layout sets, so it has to come after the last LoadLayouts.
  pages.BindAndInit(game.Behaviours());
  bridge.RankingStandIn().Attach(game);
  bridge.TournamentStandIn().Attach(game);
  bridge.CrossPromoStandIn().Attach(pages, store);
  world.SetBehaviours(game.EntityBehaviours());
  // The world has its own enum for page events, so the kind is translated here; whatever is
  // neither Opened nor Closed arrives as Message. Capturing this is sound because a Session can be
  // neither copied nor assigned.
  pages.SetObserver([this](HeadlessPageManager::PageEventKind kind, std::string_view page, std::string_view control,
                           std::string_view message) {
    using Kind = HeadlessWorld::PageEventKind;
    const Kind heard = kind == HeadlessPageManager::PageEventKind::Opened   ? Kind::Opened
                       : kind == HeadlessPageManager::PageEventKind::Closed ? Kind::Closed
                                                                            : Kind::Message;
    world.HearPageEvent(heard, page, control, message);
  });
  world.SetConditions([this](std::string_view name) { return GraphCondition(game, name); });
  bridge.RoomsStandIn().AttachDevice(game, pages, world);
  if (options.lanHub != nullptr) bridge.RoomsStandIn().JoinHub(*options.lanHub);
}

// The graph nodes and the level scene go first, while the game their
// behaviours know is alive.
Session::~Session() {
  // Members are destroyed in reverse order of declaration, so game would be gone before world if
  // this were left to their own destructors.
  world.StopGraphs();
  world.Unload();
}

void Session::Boot() { game.GlobalInit(); }

bool Session::CheckFrameLength(double duration, std::string_view caller) {
  // Written so that NaN fails too.
  if (duration >= 0 && duration <= kMaxFrameLength) return true;
  engine.Log(std::string(caller) + ": frame length " + NumberText(duration) + " s is not within 0 to " +
             NumberText(kMaxFrameLength) + " s, no frame run");
  return false;
}

void Session::Frame(double duration) {
  // Checked before anything moves: the clock, and the local time with it.
  if (!CheckFrameLength(duration, "Frame")) return;
  engine.AdvanceClock(duration);
  // Service answers reach the game at the start of a frame, before it updates.
  bridge.RankingStandIn().Tick();
  bridge.TournamentStandIn().Tick();
  bridge.TickServices();
  DeliverNativeAnswers();
  // Runs before the game's update, so messages from other devices act on this same frame.
  bridge.RoomsStandIn().BeginFrame(clock);
  game.GlobalUpdate(duration);
  pages.Update(duration);
  world.Frame(duration);
  // Runs after the world's step, so the car states and inputs sent to other devices are those of
  // the finished frame.
  bridge.RoomsStandIn().EndFrame(clock);
}

void Session::DeliverNativeAnswers() {
  for (NativeAnswers::Pending& answer : bridge.Answers().TakeDue()) {
    if (answer.video) {
      // A video's answer is traced with its text; a typed text never is.
      const bool shown = answer.command.starts_with("Video") && !IsNothing(answer.param);
      journal.Add("answer", shown ? answer.command + " " + ValueText(answer.param) : answer.command);
      game.OnConsole(answer.command, answer.param);
      continue;
    }
    // The name is stored before the message goes out, so a page reading it in its handler finds
    // the new one. A malformed answer leaves the old name alone and is marked by NaN as the first
    // parameter, where a good one carries 0.
    if (!answer.malformed) bridge.SetPlayerDisplayName(answer.newName);
    pages.PostRootMessage(answer.command, answer.malformed ? std::numeric_limits<double>::quiet_NaN() : 0, 0);
  }
}

void Session::RunFrames(int count, double duration) {
  // Checking once here gives a bad length one log line instead of one for each frame. A count of 0
  // or less returns first, without a line.
  if (count <= 0 || !CheckFrameLength(duration, "RunFrames")) return;
  for (int i = 0; i < count; ++i) Frame(duration);
}

void Session::RunSeconds(double seconds, double duration) {
  if (!CheckFrameLength(duration, "RunSeconds")) return;
  // NaN fails every comparison; a zero length makes no count of frames.
  const double frames = seconds / duration + 0.5;
  // The upper bound also guards the cast below: turning a double too large for int into one is
  // undefined.
  if (!(seconds >= 0 && duration > 0 && frames < static_cast<double>(std::numeric_limits<int>::max()))) {
    engine.Log("RunSeconds: " + NumberText(seconds) + " s in frames of " + NumberText(duration) +
               " s is no number of frames, nothing run");
    return;
  }
  // The added half rounds to the nearest count: 1.25 s in frames of 0.5 s gives 2.5 + 0.5 = 3
  // frames, and a span under half a frame gives none.
  RunFrames(static_cast<int>(frames), duration);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds runs no frame, and maxFrames 0 just tests it. A refused length still answers with the
// condition as it stands.
bool Session::RunUntil(const std::function<bool()>& condition, int maxFrames, double duration) {
  if (!CheckFrameLength(duration, "RunUntil")) return condition();
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Frame(duration);
  }
  return condition();
}

bool Session::RunUntilOpen(std::string_view page, int maxFrames) {
  return RunUntil([&] { return IsOpen(page); }, maxFrames);
}

bool Session::RunUntilLoaded(int maxFrames) {
  return RunUntil([&] { return world.IsLoaded() && !world.IsLoading(); }, maxFrames);
}

bool Session::StartRace(int maxFrames) {
  game.levelinfo.StartLevel();
  // Neither loading nor loaded after StartLevel means no level was begun, so waiting would only
  // use up maxFrames.
  if (!world.IsLoading() && !world.IsLoaded()) return false;
  if (!RunUntilLoaded(maxFrames)) {
    world.Log("StartRace: the level did not load within " + std::to_string(maxFrames) + " frames");
    return false;
  }
  return world.RunEventGraph(kLevelGraph);
}

bool Session::PressNos() {
  HeadlessEntity* player = world.Named("Player");
  // A missing entity, one without a script and one whose script is no Car all end as null and
  // share the refusal below.
  auto* car = player != nullptr ? dynamic_cast<Car*>(player->Script()) : nullptr;
  if (car == nullptr) {
    world.Log("PressNos: there is no player's car");
    return false;
  }
  car->OnNos();
  return true;
}

int Session::FireInput(std::string_view entity, std::string_view input, const Value& value) {
  HeadlessEntity* target = world.Named(entity);
  if (target == nullptr) {
    world.Log("no entity named " + std::string(entity) + " for input " + std::string(input));
    return 0;
  }
  return world.FireInput(*target, input, value);
}

int Session::FireInput(int entity, std::string_view input, const Value& value) {
  HeadlessEntity* target = world.Entity(entity);
  if (target == nullptr) {
    world.Log("no entity " + std::to_string(entity) + " for input " + std::string(input));
    return 0;
  }
  return world.FireInput(*target, input, value);
}

HeadlessVehicle* Session::Body(std::string_view name) {
  HeadlessEntity* entity = world.Named(name);
  return entity != nullptr ? entity->Vehicle() : nullptr;
}

HeadlessVehicle* Session::Body(int id) {
  HeadlessEntity* entity = world.Entity(id);
  return entity != nullptr ? entity->Vehicle() : nullptr;
}

DriverInput* Session::PlayerDriver() {
  HeadlessVehicle* body = Body("Player");
  return body != nullptr ? &body->Driver() : nullptr;
}

void Session::Console(std::string_view command, const Value& param) { game.OnConsole(command, param); }

HeadlessWidget* Session::GetControl(std::string_view page, std::string_view control) {
  HeadlessPage* p = pages.GetPage(page);
  return p != nullptr ? p->Root().Find(control) : nullptr;
}

// True means the message was posted, not that something handled it. Whether the page is open is
// not looked at.
bool Session::Click(std::string_view page, std::string_view control) {
  HeadlessWidget* widget = GetControl(page, control);
  if (widget == nullptr) return false;
  widget->PostMessage("BN_CLICK", 0, 0);
  return true;
}

bool Session::IsOpen(std::string_view page) {
  HeadlessPage* p = pages.GetPage(page);
  return p != nullptr && p->IsOpen();
}

void Session::Resize(double scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    journal.Add("log", "Resize: scale " + NumberText(scale) + " refused");
    return;
  }
  // The scales go in first, so a page reading its scale while it handles the size change gets the
  // new one.
  pages.SetAllScales(scale);
  pages.SizeChanged();
}

}  // namespace racecore::headless
