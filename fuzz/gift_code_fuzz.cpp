// Gift codes, as the host hands over a redeemed one: any kind and any value,
// between frames and with the local time moving on or back. The wallet moves
// exactly by what the gift-code rule grants (a code of up to 30 crystals once
// a week), the state keeps its promises, and at the end what the game saves
// reads back the same in a fresh session.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "host/civil_time.h"

namespace {

using racecore::Value;
using namespace racecore::fuzz;

constexpr std::array<std::string_view, 7> kKinds{"crystal", "gold", "vip", "car", "Crystal", "", "crystal "};

// What the wallet is expected to hold, by the rule of the gift codes.
struct Expected {
  double crystal = 0;
  double cash = 0;
  int vip = 0;
  // Per small code: the local time of its last accepted redemption.
  std::map<double, long long> lastGrant;
};

double Bounded(double amount) { return std::clamp(amount, -1e15, 1e15); }

long long Now(const racecore::headless::Session& session) {
  return racecore::ToEpochSeconds(session.bridge.GetLocalTime());
}

void Redeem(racecore::headless::Session& session, Expected& expected, std::string_view kind, const Value& value) {
  session.game.OnGiftCode(kind, value);
  const std::optional<double> amount = racecore::ValueNumber(value);
  if (!amount || *amount <= 0) return;
  if (kind == "crystal") {
    if (*amount <= 30) {
      const auto last = expected.lastGrant.find(*amount);
      if (last != expected.lastGrant.end() && Now(session) - last->second <= 604800) return;
      // A first redemption keeps the time its record was made, which is now.
      expected.lastGrant[*amount] = Now(session);
    }
    expected.crystal = Bounded(expected.crystal + *amount);
  } else if (kind == "gold") {
    expected.cash = Bounded(expected.cash + *amount);
  } else if (kind == "vip") {
    expected.vip = std::min(expected.vip + 1, racecore::Currency::kMaxVip);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  racecore::headless::Session session(OptionsOn());
  session.Boot();
  const bool testMode = input.ConsumeBool();
  if (testMode) session.game.StartTestMode();
  const racecore::Currency& wallet = session.game.currency;
  Expected expected{wallet.m_crystal, wallet.m_cash, wallet.m_vip_lv, {}};
  for (int step = 0; step < 128 && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
        session.RunFrames(input.ConsumeIntegralInRange<int>(1, 10));
        break;
      case 1:
        // Days on, or the clock set back a little.
        session.bridge.AdvanceLocalTime(input.ConsumeIntegralInRange<int>(-86400, 10 * 86400));
        break;
      case 2: {
        const std::string kind = AnyText(input, 12);
        Redeem(session, expected, kind, AnyValue(input));
        break;
      }
      case 3: {
        // Many codes in a row, each of its own value, as a long-running game collects them.
        const std::string_view kind = input.PickValueInArray(kKinds);
        const double first = input.ConsumeIntegralInRange<int>(0, 64) / 2.0;
        const double step = input.ConsumeIntegralInRange<int>(1, 1024) / 1024.0;
        // Each code saves the whole game once saving is open; the long runs go before that.
        const int count = input.ConsumeIntegralInRange<int>(1, testMode ? 4 : 1200);
        for (int i = 0; i < count; ++i) Redeem(session, expected, kind, first + i * step);
        break;
      }
      default: {
        const std::string_view kind = input.PickValueInArray(kKinds);
        // Mostly the small codes the weekly rule is about.
        const Value value = input.ConsumeBool() ? Value{static_cast<double>(input.ConsumeIntegralInRange<int>(0, 40))}
                                                : AnyValue(input);
        Redeem(session, expected, kind, value);
        break;
      }
    }
    Expect(wallet.m_crystal == expected.crystal, "gift codes: crystals differ from what the codes grant");
    Expect(wallet.m_cash == expected.cash, "gift codes: gold differs from what the codes grant");
    Expect(wallet.m_vip_lv == expected.vip, "gift codes: the VIP level differs from what the codes grant");
    CheckState(session);
  }
  CheckRoundTrip(SavedSections(session.game));
  return 0;
}
