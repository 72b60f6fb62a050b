// The tournament and ranking services' answers: any sequence of the host
// calls that carry them (events, board rows, positions, ranks, failures),
// with any ids and values, mixed with the requests the pages make, the
// stand-ins' own answers under their switches, and frames. After each call
// the game's state keeps its promises; at the end what the game saves reads
// back the same in a fresh session.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "scripts/city_info.h"

namespace {

using racecore::ServiceRecord;
using racecore::Value;
using racecore::headless::Malformed;
using racecore::headless::RankingAnswers;
using racecore::headless::Session;
using namespace racecore::fuzz;

// Near misses sit beside the usual ids: the empty id, and "ev_london_open_", which differs from
// the first id only by its last underscore, so a lookup that matches on a prefix would show.
constexpr std::array<std::string_view, 9> kEventIds{
    "ev_london_open", "ev_tokyo_car", "ev_hawaii_class", "ev_chicago_ended", "ev_cairo_ended", "ev_new", "", "x",
    "ev_london_open_"};

// The last two entries, "atlantis" and the empty text, keep unlikely board names in the draw
// beside the city names.
constexpr std::array<std::string_view, 11> kBoardIds{"london", "tokyo", "hawaii",  "chicago",  "aomen", "chengdu",
                                                     "bali",   "cairo", "arizona", "atlantis", ""};

constexpr std::array<std::string_view, 16> kEventFields{
    "arena",           "lap",          "reward_first",   "reward_second",
    "reward_third",    "reward_other", "extent",         "car_type_limit",
    "car_level_limit", "title",        "race",           "valid",
    "m_raceIndex",     "m_rewardIcon", "race_over_time", "bUseRob"};

constexpr std::array<std::string_view, 9> kRecordFields{"title", "bNew",     "bOver",     "bRewarded", "pos",
                                                        "score", "car_type", "car_score", "rank"};

constexpr std::array<std::string_view, 8> kRowFields{"score", "car_type", "car_score", "user_name",
                                                     "race",  "valid",    "rob",       "bRob"};

// Parts that the event texts are made of.
constexpr std::array<std::string_view, 16> kParts{"reward", "rank", "crystal", "gold", "0",   "1",     "3", "10",
                                                  "50",     "200",  "999",     "-5",   "2.5", "1e+05", "x", ""};

constexpr std::array<std::string_view, 8> kCities{"london",   "tokyo", "hawaii", "cairo",
                                                  "atlantis", "",      "LONDON", "bali"};
constexpr std::array<std::string_view, 6> kCars{"audi_tt", "gtr", "m6", "aston", "none", ""};

// One value in eight gives free text instead of a pool entry, so ids outside the pools also reach
// the services. The pool is a template parameter because the arrays differ in length.
std::string PickId(FuzzedDataProvider& input, const auto& pool) {
  if (input.ConsumeIntegralInRange<int>(0, 7) == 0) return AnyText(input, 24);
  return std::string(input.PickValueInArray(pool));
}

std::string NumberTextOf(FuzzedDataProvider& input) { return racecore::NumberText(AnyNumber(input)); }

// A "_"-joined text of parts, as prize and extent texts are.
std::string PartText(FuzzedDataProvider& input) {
  // Parts "reward", "1" and "50" give "reward_1_50". The pool holds an empty part too, so
  // "reward", "" and "50" give "reward__50", and a single empty part gives an empty text.
  std::string text;
  const int parts = input.ConsumeIntegralInRange<int>(1, 5);
  for (int i = 0; i < parts; ++i) {
    if (i > 0) text += '_';
    text += input.ConsumeBool() ? std::string(input.PickValueInArray(kParts)) : NumberTextOf(input);
  }
  return text;
}

// Draw 0 gives a value that ignores what the field expects, draw 1 a city or car name where the
// field takes one, and draws 2 and 3 a number in a narrow range for the numeric fields. A field
// without a case of its own gets joined parts, so a "lap" under draw 1 arrives as text.
Value FieldValue(FuzzedDataProvider& input, std::string_view field) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return AnyValue(input);
    case 1:
      if (field == "arena") return std::string(input.PickValueInArray(kCities));
      if (field == "car_type_limit" || field == "car_type") return std::string(input.PickValueInArray(kCars));
      return PartText(input);
    default:
      // The ranges start below zero, so negative laps, levels and scores come up often beside the
      // plausible ones.
      if (field == "lap" || field == "car_level_limit")
        return static_cast<double>(input.ConsumeIntegralInRange<int>(-1, 21));
      if (field == "score" || field == "car_score")
        return static_cast<double>(input.ConsumeIntegralInRange<int>(-10, 400000));
      return PartText(input);
  }
}

// An event as the service sends it: a seeded one with some fields changed,
// or one made of fields alone.
ServiceRecord EventData(FuzzedDataProvider& input, Session& session) {
  ServiceRecord data;
  const auto& events = session.bridge.TournamentStandIn().Events();
  if (!events.empty() && input.ConsumeBool()) {
    data = events[input.ConsumeIntegralInRange<std::size_t>(0, events.size() - 1)].data;
  }
  // Zero changes sends the record as it is. A field can be drawn more than once, and then its last
  // change stands.
  const int changes = input.ConsumeIntegralInRange<int>(0, 6);
  for (int i = 0; i < changes; ++i) {
    const std::string field(input.PickValueInArray(kEventFields));
    if (input.ConsumeIntegralInRange<int>(0, 5) == 0) {
      data.erase(field);
    } else {
      data[field] = FieldValue(input, field);
    }
  }
  return data;
}

// Starts from a complete row and makes up to four changes, one in five of them a removal. Rows
// thus stay close to well-formed, with a field missing or holding another type here and there.
ServiceRecord BoardRow(FuzzedDataProvider& input) {
  ServiceRecord row{{"score", 61000.0},
                    {"car_type", std::string("audi_tt")},
                    {"car_score", 55.0},
                    {"user_name", std::string("driver")},
                    {"race", std::string("1")}};
  const int changes = input.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < changes; ++i) {
    const std::string field(input.PickValueInArray(kRowFields));
    if (input.ConsumeIntegralInRange<int>(0, 4) == 0) {
      row.erase(field);
    } else {
      row[field] = FieldValue(input, field);
    }
  }
  return row;
}

// One host call or page request; the queries pages make check what they answer.
void Step(FuzzedDataProvider& input, Session& session) {
  racecore::Game& game = session.game;
  racecore::EventsManager& events = game.events_manager;
  racecore::RecordRanking& ranking = game.record_ranking;
  // The draw has 22 outcomes: AddEvent takes two of them and 21 falls to the default. No order is
  // forced between the calls, so rows or a rank can arrive for an event that was never added or
  // begun.
  switch (input.ConsumeIntegralInRange<int>(0, 21)) {
    case 0:
      session.RunFrames(input.ConsumeIntegralInRange<int>(1, 8));
      break;
    case 1:
      events.BeginAddEvent();
      break;
    case 2:
    case 3: {
      // The id is drawn into a local before the call. C++ leaves the evaluation order of arguments
      // open, so drawing both inside the call could read the same input differently under another
      // compiler.
      const std::string id = PickId(input, kEventIds);
      events.AddEvent(id, EventData(input, session));
      break;
    }
    case 4: {
      const std::string id = PickId(input, kEventIds);
      events.AddRecordEvent(id, EventData(input, session));
      break;
    }
    case 5:
      events.BeginAddRankList(PickId(input, kEventIds));
      break;
    case 6: {
      const std::string id = PickId(input, kEventIds);
      // Up to 60 rows go to one id in a single step, so a board can fill quickly; case 18 holds
      // the resulting count to kMaxBoardRows.
      const int rows = input.ConsumeIntegralInRange<int>(1, 60);
      for (int i = 0; i < rows; ++i) events.AddRankList(id, BoardRow(input));
      break;
    }
    case 7: {
      const std::string id = PickId(input, kEventIds);
      events.AddUserSelfRank(id, AnyValue(input));
      break;
    }
    case 8: {
      const std::string id = PickId(input, kBoardIds);
      const int rows = input.ConsumeIntegralInRange<int>(1, 60);
      for (int i = 0; i < rows; ++i) {
        // About half the rows share the name "Racer", so repeated names reach the board. The plain
        // scores rise by 100 a row, from 60000 for row 0 to 60300 for row 3, while the others may
        // be any number.
        const std::string name = input.ConsumeBool() ? "Racer" : AnyText(input, 16);
        ranking.AddRankList(id, name, input.ConsumeBool() ? 60000.0 + i * 100 : AnyNumber(input));
      }
      break;
    }
    case 9: {
      const std::string id = PickId(input, kBoardIds);
      ranking.SetSelfRank(id, AnyNumber(input));
      break;
    }
    case 10: {
      const std::string id = PickId(input, kBoardIds);
      ranking.RequestOver(id, input.ConsumeBool());
      break;
    }
    case 11:
      // Either failure may come with no request waiting, or after the answer has already arrived.
      if (input.ConsumeBool()) {
        ranking.RequestLeaderboardFail();
      } else {
        ranking.RequestSelfRankFail();
      }
      break;
    case 12: {
      const std::string id = PickId(input, kBoardIds);
      if (input.ConsumeBool()) {
        ranking.RequestLeaderboardData(id);
      } else {
        ranking.RequestSelfRankData(id);
      }
      // The id is drawn again, so the update may name another board than the one just requested.
      ranking.RecordUpdate(PickId(input, kBoardIds));
      break;
    }
    case 13:
      session.bridge.TournamentStandIn().RequestEventList();
      break;
    case 14:
      // The draw ends at kExtraRows, so an enumerator with a higher value would never be tried
      // until this bound is moved. kBadPosition bounds the malformed kinds in case 15 in the same
      // way.
      session.bridge.RankingStandIn().SetAnswers(static_cast<RankingAnswers>(
          input.ConsumeIntegralInRange<int>(0, static_cast<int>(RankingAnswers::kExtraRows))));
      session.bridge.RankingStandIn().SetDelay(input.ConsumeIntegralInRange<int>(1, 3));
      break;
    case 15: {
      auto& tournament = session.bridge.TournamentStandIn();
      tournament.SetMalformed(PickId(input, kEventIds), static_cast<Malformed>(input.ConsumeIntegralInRange<int>(
                                                            0, static_cast<int>(Malformed::kBadPosition))));
      tournament.SetDelay(input.ConsumeIntegralInRange<int>(1, 3));
      // Both switches are set anew on each visit, failing with one chance in six and silent with
      // one in eight, so a later visit usually turns them off again.
      tournament.SetFailing(input.ConsumeIntegralInRange<int>(0, 5) == 0);
      tournament.SetSilent(input.ConsumeIntegralInRange<int>(0, 7) == 0);
      break;
    }
    case 16: {
      const std::string id = PickId(input, kEventIds);
      events.GetRivals(id);
      // Only ids in EventList are held to the rival count, because PickId also draws unknown ones.
      // GetRivals has to run first, as the check reads the list it leaves in PlayerList.
      if (events.EventList.contains(id)) {
        Expect(events.PlayerList[id].size() == racecore::EventsManager::kRivalCount,
               "events_manager: an event race without its five rivals");
      }
      break;
    }
    case 17: {
      // The prize is paid once, the amount the player's position earns, in the event's kind.
      const int index = input.ConsumeIntegralInRange<int>(-1, events.GetEventCount() + 1);
      // The index runs from -1 to the count plus 1, so places below and past the list are tried.
      // The flag is read before GiveReward because only its change from false to true marks a
      // payment.
      const bool paidBefore = events.IsEventRewarded(index);
      const racecore::Currency& wallet = game.currency;
      // Copies, since wallet refers to the live balances. They start as the old balances and
      // become the expected ones below; if no payment took place they stay, and the wallet must
      // not have moved.
      double crystal = wallet.m_crystal;
      double cash = wallet.m_cash;
      events.GiveReward(index);
      if (!paidBefore && events.IsEventRewarded(index)) {
        const std::string id = events.GetEventID(index).value_or("");
        // at() throws when the id is missing, so a paid event must have both a rank and an
        // EventList entry. A position that earns nothing gives -1 here, which makes the expected
        // balance differ from an unchanged wallet.
        const double amount = events.GetUserRewards(index, events.UserSelfRank.at(id)).value_or(-1);
        const std::string& kind = events.EventList.at(id).prizes.kind;
        // The balances are compared with ==, so this sum and clamp must reach the same double as
        // the game. With 100 crystals and a prize of 50 it expects 150; with 1e15 - 20 it expects
        // 1e15.
        if (kind == "crystal") crystal = std::clamp(crystal + amount, -1e15, 1e15);
        if (kind == "gold") cash = std::clamp(cash + amount, -1e15, 1e15);
      }
      Expect(wallet.m_crystal == crystal && wallet.m_cash == cash,
             "events_manager: a prize paid other than once, or not what the position earns");
      break;
    }
    case 18: {
      const int index = input.ConsumeIntegralInRange<int>(-1, events.GetEventCount() + 1);
      const int k = input.ConsumeIntegralInRange<int>(-1, 8);
      // No reward is a valid answer for a bad index or bracket. An amount that is given must be
      // finite and not negative, and isfinite also rules out NaN.
      const std::optional<double> reward = events.GetEventReward(index, k);
      Expect(!reward || (std::isfinite(*reward) && *reward >= 0), "events_manager: a bracket pays no amount");
      const std::optional<double> earned = events.GetUserRewards(index, input.ConsumeIntegralInRange<int>(-5, 300));
      Expect(!earned || (std::isfinite(*earned) && *earned >= 0), "events_manager: a position earns no amount");
      // The results of the next calls are dropped: they run to show that no index, bracket or
      // field name makes them fail.
      events.GetRewardPos(index, k);
      events.GetEventExtentInfo(index, input.PickValueInArray(kParts), input.ConsumeIntegralInRange<int>(-2, 5));
      events.GetEventData(index, input.PickValueInArray(kEventFields));
      events.GetEventRewardIcon(index);
      events.GetUserSelfData(index, input.ConsumeBool() ? "pos" : "score");
      events.IsUserInTop50(index);
      events.IsRewardable(index);
      const int count = events.GetCountInRankList(index);
      Expect(count >= 0 && count <= racecore::EventsManager::kMaxBoardRows,
             "events_manager: a board count out of range");
      // Rows are numbered from 1, so count + 1 is the first place past the board and must give no
      // row, also when the board is empty.
      Expect(events.GetPlayerInRankList(index, count + 1) == nullptr, "events_manager: a board row past the board");
      break;
    }
    case 19: {
      const int index = input.ConsumeIntegralInRange<int>(-1, events.GetEventCount() + 1);
      // The range goes below the first rival and past the fifth.
      const int n = input.ConsumeIntegralInRange<int>(-1, 7);
      events.GetRivalData(index, n, input.PickValueInArray(kRowFields));
      events.GetPlayerInEvent(index, n);
      events.GetEventsLevelData(index);
      break;
    }
    case 20: {
      const std::string id = PickId(input, kBoardIds);
      ranking.GetLeaderboardData(id);
      // Ids that never got a rank are asked as well, so a board without one must also answer zero
      // or more.
      Expect(ranking.GetSelfRank(id) >= 0, "record_ranking: a negative rank");
      break;
    }
    default: {
      const std::string id = PickId(input, kEventIds);
      // Writes one field of a record directly, with a value of any type, so a field may hold a
      // type its readers do not expect.
      game.record_event.SetData(id, input.PickValueInArray(kRecordFields), AnyValue(input));
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Each input gets its own session, so nothing carries over and a failing input can be replayed
  // alone.
  Session session(OptionsOn());
  session.Boot();
  // Saving is open, so every answer that saves reaches the store.
  if (input.ConsumeBool()) session.game.StartTestMode();
  // Once the input is used up, the provider answers each ranged draw with its lowest value, so
  // further steps would only repeat case 0. The limit of 96 keeps long inputs quick.
  for (int step = 0; step < 96 && input.remaining_bytes() > 0; ++step) {
    Step(input, session);
    CheckState(session);
  }
  // A few more frames let work left by the last step land before the final check and the save
  // comparison.
  session.RunFrames(3);
  CheckState(session);
  CheckRoundTrip(SavedSections(session.game));
  return 0;
}
