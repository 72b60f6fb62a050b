// Console commands, as the native layer hands them over: any command of the
// console's table or any other text, with any parameter, between frames, in
// any channel. After each command the game's state keeps its promises, the
// log never shows a private parameter, and at the end what the game saves
// reads back the same in a fresh session.

#include <algorithm>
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

struct Wallet {
  double star;
  double cash;
  double crystal;
  int vip;
  bool operator==(const Wallet&) const = default;
};

Wallet WalletOf(const racecore::Currency& c) { return {c.m_star, c.m_cash, c.m_crystal, c.m_vip_lv}; }

double Bounded(double amount) { return std::clamp(amount, -1e15, 1e15); }

// What a command does to the wallet: the amount commands add their number,
// the VIP command raises the level by its count up to 5, a video answer that
// a request armed pays what its channel pays (the crystal answer one
// crystal), one that nothing armed pays nothing, every other command pays nothing.
void CheckWallet(const Wallet& before, const Wallet& after, std::string_view command, const Value& param, int armed) {
  if (command == "Video" && armed > 0) return;
  Wallet expected = before;
  const std::optional<double> amount = racecore::ValueNumber(param);
  if ((command == "crystal" || command == "AddCrystal") && amount) expected.crystal = Bounded(before.crystal + *amount);
  if ((command == "gold" || command == "AddCash") && amount) expected.cash = Bounded(before.cash + *amount);
  if (command == "VideoCrystal" && armed > 0) expected.crystal = Bounded(before.crystal + 1);
  if (command == "AddVip" && amount) {
    expected.vip = std::clamp(before.vip + racecore::ClampToInt(*amount, 0, racecore::Currency::kMaxVip), 0,
                              racecore::Currency::kMaxVip);
  }
  Expect(after == expected, "console: " + std::string(command) + " " + racecore::ValueText(param) +
                                " changed the wallet by something else than it says");
}

bool IsCommand(std::string_view name) { return std::find(kCommands.begin(), kCommands.end(), name) != kCommands.end(); }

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
      case 2:
        // A page asks for a video: one answer is armed (the native side answers on a later frame).
        session.game.currency.RequestVideo();
        break;
      case 1: {
        // A command the console doesn't know changes nothing that is saved.
        const std::string command = AnyText(input, 24);
        const Value param = Parameter(input);
        const racecore::headless::StoredSections before = SavedSections(session.game);
        session.Console(command, param);
        Expect(IsCommand(command) || SavedSections(session.game) == before,
               "console: the unknown command " + command + " changed the saved state");
        break;
      }
      default: {
        const std::string_view command = input.PickValueInArray(kCommands);
        const Value param = Parameter(input);
        const std::size_t from = session.journal.Calls().size();
        const Wallet before = WalletOf(session.game.currency);
        const int armed = session.game.currency.ArmedVideoAnswers();
        session.Console(command, param);
        CheckPrivate(session, from, command, param);
        CheckWallet(before, WalletOf(session.game.currency), command, param, armed);
        break;
      }
    }
    CheckState(session);
  }
  CheckRoundTrip(SavedSections(session.game));
  return 0;
}
