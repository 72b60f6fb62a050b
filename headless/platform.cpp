#include "headless/platform.h"

namespace racecore::headless {

std::string DefaultLayoutDir() { return RACECORE_ASSETS_DIR "/ui"; }

Session::Session(PlatformOptions options)
    : pages(journal, options.channel, options.language),
      engine(journal, pages, world, options.seed, clock),
      store(options.savePath, journal),
      bridge(journal, store, world, clock),
      game(engine, bridge) {
  pages.SetStrict(options.strict);
  pages.LoadLayouts(options.layoutDir.empty() ? DefaultLayoutDir() : options.layoutDir);
  pages.BindAndInit(game.Behaviours());
  bridge.RankingStandIn().Attach(game);
  bridge.TournamentStandIn().Attach(game);
}

void Session::Boot() { game.GlobalInit(); }

void Session::Frame(double duration) {
  engine.AdvanceClock(duration);
  // Service answers reach the game at the start of a frame, before it updates.
  bridge.RankingStandIn().Tick();
  bridge.TournamentStandIn().Tick();
  game.GlobalUpdate(duration);
  pages.Update(duration);
}

void Session::RunFrames(int count, double duration) {
  for (int i = 0; i < count; ++i) Frame(duration);
}

void Session::RunSeconds(double seconds, double duration) {
  const int frames = static_cast<int>(seconds / duration + 0.5);
  RunFrames(frames, duration);
}

bool Session::RunUntil(const std::function<bool()>& condition, int maxFrames, double duration) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Frame(duration);
  }
  return condition();
}

bool Session::RunUntilOpen(std::string_view page, int maxFrames) {
  return RunUntil([&] { return IsOpen(page); }, maxFrames);
}

void Session::Console(std::string_view command, const Value& param) { game.OnConsole(command, param); }

HeadlessWidget* Session::GetControl(std::string_view page, std::string_view control) {
  HeadlessPage* p = pages.GetPage(page);
  return p != nullptr ? p->Root().Find(control) : nullptr;
}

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

}  // namespace racecore::headless
