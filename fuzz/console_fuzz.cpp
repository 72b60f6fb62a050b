// Console commands, as the native layer hands them over: any command of the
// console's table or any other text, with any parameter, between frames, in
// any channel. After each command the game's state keeps its promises, the
// log never shows a private parameter, and at the end what the game saves
// reads back the same in a fresh session.

#include <array>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"

namespace {

using racecore::Value;
using namespace racecore::fuzz;

constexpr std::array<std::string_view, 23> kCommands{"crystal",
                                                     "gold",
                                                     "AddCrystal",
                                                     "AddCash",
                                                     "VideoCrystal",
                                                     "AddCar",
                                                     "AddVip",
                                                     "Video",
                                                     "EnableVideoCrystal",
                                                     "EnableVideoBtn",
                                                     "ringing",
                                                     "android_reset",
                                                     "OnModifyName",
                                                     "HideQQ",
                                                     "HideExit",
                                                     "OpenExit",
                                                     "Xiaomi",
                                                     "Rename",
                                                     "IspChannel",
                                                     "yyb",
                                                     "guangdian",
                                                     "QQ",
                                                     "Address"};

constexpr std::array<std::string_view, 11> kChannels{"",
                                                     "ios",
                                                     "wp8",
                                                     "googleplay",
                                                     "ios_tazel",
                                                     "android_gp_lite",
                                                     "amazon",
                                                     "android_lumorix",
                                                     "android_quandor",
                                                     "sorender",
                                                     "nowhere"};

// Texts that some commands look for.
constexpr std::array<std::string_view, 8> kWords{"ok", "ChinaTelecom", "Migu", "audi_tt", "gtr", "m6", "aston", ""};

Value Parameter(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange<int>(0, 4) == 0) return std::string(input.PickValueInArray(kWords));
  return AnyValue(input);
}

// Private texts are shown by length only: no log line written for the command holds the text.
void CheckPrivate(const racecore::headless::Session& session, std::size_t from, std::string_view command,
                  const Value& param) {
  if (command != "QQ" && command != "Address") return;
  const std::string* text = std::get_if<std::string>(&param);
  if (text == nullptr || text->size() < 8) return;
  const auto& calls = session.journal.Calls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].kind == "log" && calls[i].name.find(*text) != std::string::npos) {
      Broken("console: the log shows the private parameter of " + std::string(command));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  racecore::headless::PlatformOptions options = OptionsOn();
  options.channel = std::string(input.PickValueInArray(kChannels));
  racecore::headless::Session session(options);
  session.Boot();
  if (input.ConsumeBool()) session.game.StartTestMode();
  for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        session.RunFrames(input.ConsumeIntegralInRange<int>(1, 120));
        break;
      case 1: {
        const std::string command = AnyText(input, 24);
        session.Console(command, Parameter(input));
        break;
      }
      default: {
        const std::string_view command = input.PickValueInArray(kCommands);
        const Value param = Parameter(input);
        const std::size_t from = session.journal.Calls().size();
        session.Console(command, param);
        CheckPrivate(session, from, command, param);
        break;
      }
    }
    CheckState(session);
  }
  CheckRoundTrip(SavedSections(session.game));
  return 0;
}
