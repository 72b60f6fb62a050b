// Prizes of an event by position, the labels of its brackets, and paying the
// prize of an ended event once.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "events/events_support.h"
#include "scripts/game.h"

namespace racecore::events_test {
namespace {

// --- Brackets ---

struct PositionCase {
  int pos;
  double amount;
};

TEST_F(EventsTest, PositionsEarnTheAmountOfTheirBracket) {
  events().AddEvent("ev", GoodEvent());
  const PositionCase cases[] = {{1, 300}, {2, 200}, {3, 150},  {4, 100}, {7, 100},  {10, 100}, {11, 50},
                                {50, 50}, {51, 20}, {200, 20}, {201, 1}, {5000, 1}, {0, 1},    {-4, 1}};
  for (const PositionCase& c : cases) EXPECT_EQ(events().GetUserRewards(1, c.pos), c.amount) << "position " << c.pos;

  const std::vector<double> amounts{300, 200, 150, 100, 50, 20};
  const std::vector<std::string> labels{"rank_1", "rank_2", "rank_3", "3-10", "10-50", "50-200"};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(events().GetEventReward(1, k), amounts[static_cast<std::size_t>(k - 1)]) << "bracket " << k;
    EXPECT_EQ(events().GetRewardPos(1, k), labels[static_cast<std::size_t>(k - 1)]) << "bracket " << k;
  }
  EXPECT_EQ(events().GetEventExtentInfo(1, "rank", 2), "50");
}

TEST_F(EventsTest, BracketsOutsideOneToSixAndUnknownEventsAnswerNothingWithOneLine) {
  events().AddEvent("ev", GoodEvent());
  const std::function<bool()> queries[] = {
      [&] { return !events().GetEventReward(1, 0).has_value(); },
      [&] { return !events().GetEventReward(1, 7).has_value(); },
      [&] { return !events().GetRewardPos(1, 0).has_value(); },
      [&] { return !events().GetRewardPos(1, 7).has_value(); },
      [&] { return !events().GetEventReward(2, 1).has_value(); },
      [&] { return !events().GetUserRewards(2, 1).has_value(); },
      [&] { return !events().GetRewardPos(2, 1).has_value(); },
  };
  for (const auto& query : queries) {
    const std::size_t mark = Mark();
    EXPECT_TRUE(query());
    EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  }
}

// --- Paying the prize ---

struct RewardCase {
  const char* label;
  std::string rewardFirst;
  int pos;
  double crystals;
  double cash;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.label; }

class GiveReward : public EventsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(GiveReward, PaysTheBracketsAmountInTheEventsKindAndSaves) {
  const RewardCase& c = GetParam();
  s.game.StartTestMode();
  s.game.currency.m_vip_lv = 3;  // event prizes carry no VIP bonus
  const double crystals = s.game.currency.m_crystal;
  const double cash = s.game.currency.m_cash;
  events().AddEvent("ev", With(With(GoodEvent(), "reward_first", c.rewardFirst), "valid", false));
  events().AddUserSelfRank("ev", static_cast<double>(c.pos));
  const std::size_t mark = Mark();

  events().GiveReward(1);

  EXPECT_EQ(s.game.currency.m_crystal - crystals, c.crystals);
  EXPECT_EQ(s.game.currency.m_cash - cash, c.cash);
  const EventRecord& record = *records().GetRecord("ev");
  EXPECT_TRUE(record.bRewarded);
  EXPECT_TRUE(record.bOver);
  EXPECT_TRUE(events().IsEventRewarded(1));

  const std::vector<HostCall> notices = s.journal.Of("notice");
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().name, "event_get_reward");
  EXPECT_EQ(notices.back().param, Value{c.crystals + c.cash});
  EXPECT_EQ(NamesSince(s, mark, "save"), std::vector<std::string>{"SaveGameState"});
  const SaveSection stored = s.Stored().at("record_event");
  EXPECT_EQ(stored.GetBool("e1bRewarded"), true);
  EXPECT_EQ(stored.GetBool("e1bOver"), true);
}

INSTANTIATE_TEST_SUITE_P(Positions, GiveReward,
                         ::testing::Values(RewardCase{"crystal_first", "300_crystal", 1, 300, 0},
                                           RewardCase{"crystal_seventh", "300_crystal", 7, 100, 0},
                                           RewardCase{"crystal_eleventh", "300_crystal", 11, 50, 0},
                                           RewardCase{"crystal_beyond", "300_crystal", 201, 1, 0},
                                           RewardCase{"crystal_zero", "300_crystal", 0, 1, 0},
                                           RewardCase{"gold_first", "300_gold", 1, 0, 300},
                                           RewardCase{"gold_second", "300_gold", 2, 0, 200},
                                           RewardCase{"gold_bracket_six", "300_gold", 150, 0, 20}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventsTest, AGoldEventShowsTheMoneyIcon) {
  events().AddEvent("ev", With(GoodEvent(), "reward_first", std::string("300_gold")));
  EXPECT_EQ(events().GetEventRewardIcon(1), Value{std::string("dot_money")});
}

TEST_F(EventsTest, ThePrizeIsPaidOnce) {
  s.game.StartTestMode();
  events().AddEvent("ev", GoodEvent());
  events().AddUserSelfRank("ev", 1.0);
  events().GiveReward(1);
  const double crystals = s.game.currency.m_crystal;
  const std::size_t mark = Mark();

  events().GiveReward(1);

  EXPECT_EQ(s.game.currency.m_crystal, crystals);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  EXPECT_TRUE(NamesSince(s, mark, "notice").empty());
  EXPECT_TRUE(NamesSince(s, mark, "save").empty());
  EXPECT_TRUE(NamesSince(s, mark, "open dialog").empty());
}

TEST_F(EventsTest, WithoutAPositionNothingIsPaid) {
  s.game.StartTestMode();
  events().AddEvent("ev", GoodEvent());
  // A position saved earlier is not this run's answer.
  records().SetData("ev", "pos", 1.0);
  const double crystals = s.game.currency.m_crystal;
  const std::size_t mark = Mark();

  events().GiveReward(1);

  EXPECT_EQ(s.game.currency.m_crystal, crystals);
  EXPECT_FALSE(records().GetRecord("ev")->bRewarded);
  EXPECT_FALSE(records().GetRecord("ev")->bOver);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  EXPECT_TRUE(CallsSince(s, mark).size() == 1u) << "nothing shown, sent or saved";
}

TEST_F(EventsTest, WithoutARecordOrEventNothingIsPaid) {
  s.game.StartTestMode();
  events().AddEvent("ev", GoodEvent());
  events().AddUserSelfRank("ev", 1.0);
  records().event_list.clear();
  const double crystals = s.game.currency.m_crystal;
  for (const int index : {1, 2}) {
    const std::size_t mark = Mark();
    events().GiveReward(index);
    EXPECT_EQ(CallsSince(s, mark).size(), 1u) << "one line, nothing else";
  }
  EXPECT_EQ(s.game.currency.m_crystal, crystals);
}

}  // namespace
}  // namespace racecore::events_test
