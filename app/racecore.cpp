// racecore: the game on the headless platform, for designers and testers.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "app/lan_command.h"
#include "app/race_command.h"
#include "headless/platform.h"
#include "headless/script.h"
#include "scripts/channel.h"
#include "scripts/system_event.h"

namespace {

using racecore::app::kRefused;
using racecore::app::Refuse;
using racecore::headless::HostCall;

// kRefused: a run refused before it began (a bad option, an unknown channel,
// a store that can't be opened or is held, a script that can't be read).
// A script step that did not find what it expected.
constexpr int kScriptFailed = 1;

struct RunOptions {
  std::string channel;
  std::string language = "en";
  double seconds = 5;
  std::uint64_t seed = 1;
  std::string save;
  int days = 0;
  std::vector<std::string> console;
  std::string script;
  bool testMode = false;
  bool verbose = false;
  // Promoted games the cross-promotion lists (game 0 installed); below 0: none set.
  int promoGames = -1;
  // How rewarded videos are answered: ok, cancel, fail, none (no video can
  // play and requests go unanswered) or twice.
  std::string video;
};

// The platform's video answers as the option names them.
void SetUpVideo(racecore::headless::HeadlessBridge& bridge, const std::string& video) {
  using racecore::headless::VideoAnswer;
  if (video.empty()) return;
  racecore::headless::NativeAnswers& answers = bridge.Answers();
  answers.SetVideoAvailable(video != "none");
  answers.VideoSwitches().silent = video == "none";
  answers.VideoSwitches().twice = video == "twice";
  answers.SetVideoAnswer(video == "cancel" ? VideoAnswer::Other
                         : video == "fail" ? VideoAnswer::Failed
                                           : VideoAnswer::Watched);
}

// One trace line for a host call, or "" when the trace leaves it out.
std::string TraceLine(const HostCall& call, bool verbose) {
  if (call.kind == "open window" || call.kind == "open dialog" || call.kind == "close" || call.kind == "music" ||
      call.kind == "sound" || call.kind == "showroom" || call.kind == "effect") {
    return call.kind + " " + call.name;
  }
  if (call.kind == "request") {
    const int code = static_cast<int>(std::get<double>(call.param));
    return "request " + std::to_string(code) + " " + std::string(racecore::SystemEventName(code));
  }
  if (call.kind == "notice") {
    return racecore::IsNothing(call.param) ? "notice " + call.name
                                           : "notice " + call.name + " " + racecore::ValueText(call.param);
  }
  if (call.kind == "store" || call.kind == "script" || call.kind == "answer" || call.kind == "prize claim" ||
      call.kind == "promo open") {
    return call.kind + " " + call.name;
  }
  if (call.kind == "log" && verbose) return "log " + call.name;
  return {};
}

void Print(const HostCall& call, bool verbose) {
  const std::string line = TraceLine(call, verbose);
  if (line.empty()) return;
  std::printf("%.3f %s\n", call.time, line.c_str());
}

int Run(const RunOptions& options) {
  racecore::headless::PlatformOptions platform;
  platform.channel = options.channel;
  platform.language = options.language;
  platform.seed = options.seed;
  platform.savePath = options.save.empty() ? ":memory:" : options.save;

  racecore::headless::Session session(platform);
  // The person asked for that file: a run that can't keep its saves there
  // doesn't pretend to.
  if (!session.store.Unavailable().empty()) {
    return Refuse("save store " + options.save + " " + session.store.Unavailable());
  }
  // A script is read and checked whole before the game starts.
  std::optional<racecore::headless::Script> script;
  if (!options.script.empty()) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) return Refuse("--script: cannot read " + options.script);
    std::stringstream text;
    text << in.rdbuf();
    racecore::headless::ScriptOutcome refused;
    script = racecore::headless::ParseScript(text.str(), options.script, session, refused);
    if (!script) {
      std::fprintf(stderr, "%s\n", refused.message.c_str());
      return refused.exitCode;
    }
  }
  // What the host noted while it was being built (a save file moved aside, a
  // bad layout) comes first, then everything as it happens.
  for (const HostCall& call : session.journal.Calls()) Print(call, options.verbose);
  session.journal.SetListener([&](const HostCall& call) { Print(call, options.verbose); });
  if (options.promoGames >= 0) {
    racecore::headless::HeadlessCrossPromo& promo = session.bridge.CrossPromoStandIn();
    promo.SetPromotedGames(options.promoGames);
    if (!promo.Games().empty()) promo.Games()[0].installed = true;
  }
  SetUpVideo(session.bridge, options.video);
  // Later days are set before start-up: the profile's day change runs at load.
  session.bridge.AdvanceLocalTime(options.days * 86400.0);
  session.Boot();
  if (options.testMode) session.game.StartTestMode();
  for (const std::string& line : options.console) {
    const std::size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::string param = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    session.Console(command, param);
  }
  if (script) {
    racecore::headless::ScriptRunner runner(session, racecore::headless::ScriptRaceDriver());
    const racecore::headless::ScriptOutcome outcome = runner.Run(*script);
    if (outcome.exitCode != 0) {
      std::fprintf(stderr, "%s\n", outcome.message.c_str());
      return outcome.exitCode == kScriptFailed ? kScriptFailed : kRefused;
    }
  }
  session.RunSeconds(options.seconds);

  for (const auto& [section, entries] : session.Stored()) {
    for (const auto& [key, value] : entries.Entries()) {
      std::printf("saved %s %s = %s\n", section.c_str(), key.c_str(), racecore::ValueText(value).c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"racecore: the racing game's logic on the headless platform"};
  app.require_subcommand(1);

  RunOptions options;
  CLI::App* run = app.add_subcommand("run", "boot the game, run it for a while and print what the host saw");
  CLI::Option* channel = run->add_option("--channel", options.channel, "store-channel name of the build");
  run->add_option("--language", options.language, "language code")->capture_default_str();
  CLI::Option* seconds = run->add_option("--seconds", options.seconds,
                                         "seconds of 60 fps frames to run (after the script: 0 unless given)")
                             ->capture_default_str()
                             ->check(CLI::Range(0.0, 24.0 * 3600));
  run->add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
  run->add_option("--days", options.days, "days the local time lies after its fixed start, set before start-up")
      ->capture_default_str()
      ->check(CLI::Range(0, 36500));
  run->add_option("--save", options.save, "SQLite file that keeps the saved game (created when missing)");
  run->add_option("--console", options.console, "console command after start-up: \"COMMAND [PARAM]\"");
  run->add_option("--script", options.script, "play script to run after start-up (see README)");
  run->add_flag("--test-mode", options.testMode, "start test mode after start-up");
  run->add_flag("--verbose", options.verbose, "also print the log lines");
  run->add_option("--promo-games", options.promoGames,
                  "promoted games the cross-promotion lists, 0 to 100 (game 0 installed)")
      ->check(CLI::Range(0, 100));
  run->add_option("--video", options.video, "how rewarded videos are answered: ok, cancel, fail, none, twice")
      ->check(CLI::IsMember({"ok", "cancel", "fail", "none", "twice"}));

  racecore::app::RaceOptions raceOptions;
  CLI::App* race = racecore::app::AddRaceCommand(app, raceOptions);
  racecore::app::LanOptions lanOptions;
  CLI::App* lan = racecore::app::AddLanCommand(app, lanOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  }
  if (race->parsed()) return racecore::app::RunRace(raceOptions);
  if (lan->parsed()) return racecore::app::RunLan(lanOptions);
  if (!run->parsed()) return 0;
  if (!options.script.empty() && seconds->count() == 0) options.seconds = 0;
  if (channel->count() > 0 && !racecore::IsChannel(options.channel)) {
    return Refuse("--channel: no channel is named \"" + options.channel + "\"");
  }
  return Run(options);
}
