// Online events through the headless tournament server: the list, boards and
// positions arriving on later frames, results and claims, and a server that
// stays silent, answers late, fails or sends malformed answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "events/events_support.h"
#include "headless/tournament.h"
#include "scripts/game.h"

namespace racecore::events_test {
namespace {

using headless::HeadlessTournament;
using headless::Malformed;

constexpr double kFrame = 1.0 / 60;

const std::vector<std::string> kSeeded{"ev_london_open", "ev_tokyo_car", "ev_hawaii_class", "ev_chicago_ended",
                                       "ev_cairo_ended"};

class ServiceFlow : public EventsTest {
 protected:
  HeadlessTournament& server() { return s.bridge.TournamentStandIn(); }
  TournamentService& service() { return s.bridge.Tournament(); }

  std::vector<std::string> IdsByIndex() {
    std::vector<std::string> ids;
    for (int i = 1; i <= events().GetEventCount(); ++i) ids.push_back(events().GetEventID(i).value_or("?"));
    return ids;
  }

  std::vector<std::string> LinesWith(std::size_t mark, std::string_view part) {
    std::vector<std::string> lines;
    for (const std::string& line : LogsSince(s, mark)) {
      if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  int Index(std::string_view id) { return events().GetEventIndexByID(id).value_or(0); }
};

TEST_F(ServiceFlow, ListThenBoardsAndPositionsArriveOnLaterFrames) {
  const std::size_t mark = Mark();
  service().RequestEventList();
  EXPECT_EQ(events().GetEventCount(), 0) << "nothing inside the request";
  EXPECT_EQ(server().PendingAnswers(), 1u);

  s.Frame(kFrame);
  EXPECT_EQ(IdsByIndex(), kSeeded) << "indexed in arrival order";
  EXPECT_TRUE(LinesWith(mark, "refused").empty());
  // Nothing is rewarded yet: every event asks for its board and position.
  EXPECT_EQ(NamesSince(s, mark, "event board request"), kSeeded);
  EXPECT_EQ(NamesSince(s, mark, "event rank request"), kSeeded);
  EXPECT_TRUE(events().RankList.empty()) << "boards come a frame later";
  EXPECT_TRUE(events().UserSelfRank.empty());

  s.Frame(kFrame);
  const std::vector<int> rows{50, 0, 6, 7, 50};
  const std::vector<int> positions{12, 0, 0, 3, 45};
  for (int i = 1; i <= 5; ++i) {
    const std::string& id = kSeeded[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(events().GetCountInRankList(i), rows[static_cast<std::size_t>(i - 1)]) << id;
    EXPECT_TRUE(events().RankList.contains(id)) << id << ": an empty board is a board";
    EXPECT_EQ(events().GetUserSelfData(i, "pos"), Value{double(positions[static_cast<std::size_t>(i - 1)])}) << id;
    EXPECT_EQ(records().GetRecord(id)->pos, positions[static_cast<std::size_t>(i - 1)]) << id;
  }
  EXPECT_EQ(events().GetPlayerInRankList("ev_chicago_ended", 3)->at("user_name"),
            Value{std::string(HeadlessTournament::kPlayerName)});
  EXPECT_EQ(LinesWith(mark, "row dropped").size(), 20u) << "two boards of 60 rows, kept to 50";
  EXPECT_TRUE(events().IsRewardable(Index("ev_chicago_ended")));
  EXPECT_FALSE(events().IsRewardable(Index("ev_tokyo_car")));
  EXPECT_EQ(server().PendingAnswers(), 0u);
}

TEST_F(ServiceFlow, RivalsFollowTheBoardsAndLimitsThatArrived) {
  service().RequestEventList();
  s.RunFrames(2, kFrame);

  events().GetRivals("ev_chicago_ended");  // 7 rows, the player 3rd
  for (const EventRival& rival : events().PlayerList.at("ev_chicago_ended")) {
    EXPECT_NE(rival.fields.at("user_name"), Value{std::string(HeadlessTournament::kPlayerName)});
    EXPECT_FALSE(rival.fields.contains("bRob"));
  }
  events().GetRivals("ev_tokyo_car");  // no rows, car "gtr" only
  for (const EventRival& rival : events().PlayerList.at("ev_tokyo_car")) {
    EXPECT_EQ(rival.fields.at("car_type"), Value{std::string("gtr")});
    EXPECT_EQ(rival.fields.at("bRob"), Value{true});
  }
  events().GetRivals("ev_hawaii_class");  // 6 rows, class 2 only
  for (const EventRival& rival : events().PlayerList.at("ev_hawaii_class")) {
    const CarRow* car = s.game.property_car.Row(
        *s.game.property_car.GetCarIndexByName(std::get<std::string>(rival.fields.at("car_type"))));
    EXPECT_EQ(car->level, 2);
    EXPECT_EQ(rival.fields.at("bRob"), Value{true});
  }
}

TEST_F(ServiceFlow, AClaimPaysTheEndedEventAndTheNextListSkipsFreshBoards) {
  s.game.StartTestMode();
  service().RequestEventList();
  s.RunFrames(2, kFrame);
  const double cash = s.game.currency.m_cash;

  events().GiveReward(Index("ev_chicago_ended"));  // gold, 3rd
  service().SendPrizeClaim("12345", "1 Road", "Chicago Finals");
  EXPECT_EQ(s.game.currency.m_cash - cash, 1000);
  ASSERT_EQ(server().Claims().size(), 1u);
  EXPECT_EQ(server().Claims()[0].title, "Chicago Finals");

  const std::size_t mark = Mark();
  service().RequestEventList();
  s.Frame(kFrame);
  EXPECT_EQ(events().GetEventCount(), 10) << "the list only grows";
  EXPECT_EQ(Index("ev_london_open"), 6);
  // Boards whose rows came in this run, and the rewarded event, are not asked for again.
  EXPECT_EQ(NamesSince(s, mark, "event board request"), std::vector<std::string>{"ev_tokyo_car"});
  EXPECT_EQ(NamesSince(s, mark, "event rank request"), kSeeded);
}

TEST_F(ServiceFlow, ABetterResultRaisesThePlayersPositionAndAWorseOneKeepsIt) {
  service().RequestEventList();
  s.RunFrames(2, kFrame);
  const std::string id = "ev_london_open";
  ASSERT_EQ(records().GetRecord(id)->pos, 12);

  // The race manager keeps the best time and uploads it, then the position is asked again.
  records().SetData(id, "score", 170000.0);
  service().SubmitEventResult(id, {{"car_type", std::string("gtr")}, {"car_score", 70.0}, {"score", 170000.0}});
  service().RequestEventRank(id);
  s.Frame(kFrame);
  EXPECT_EQ(records().GetRecord(id)->pos, 1);
  EXPECT_EQ(events().GetUserSelfData(1, "pos"), Value{1.0});
  EXPECT_TRUE(events().IsUserInTop50(1));

  service().SubmitEventResult(id, {{"car_type", std::string("gtr")}, {"car_score", 70.0}, {"score", 250000.0}});
  service().RequestEventRank(id);
  service().RequestEventBoard(id);
  s.Frame(kFrame);
  EXPECT_EQ(records().GetRecord(id)->pos, 1);
  EXPECT_EQ(events().GetPlayerInRankList(1, 1)->at("score"), Value{170000.0});
  EXPECT_EQ(server().Results().size(), 2u);
}

// --- Switches ---

TEST_F(ServiceFlow, ASilentServerNeverAnswers) {
  server().SetSilent(true);
  service().RequestEventList();
  s.RunSeconds(12, kFrame);
  EXPECT_EQ(events().GetEventCount(), 0);
  EXPECT_TRUE(s.journal.Of("event list answer").empty());
  EXPECT_EQ(s.journal.Of("event list request").size(), 1u) << "the request is recorded";

  server().SetSilent(false);
  service().RequestEventList();
  s.Frame(kFrame);
  EXPECT_EQ(events().GetEventCount(), 5);
}

TEST_F(ServiceFlow, ADelayedServerAnswersThatManyFramesLater) {
  server().SetDelay(5);
  service().RequestEventList();
  s.RunFrames(4, kFrame);
  EXPECT_EQ(events().GetEventCount(), 0);
  s.Frame(kFrame);
  EXPECT_EQ(events().GetEventCount(), 5);
  s.RunFrames(4, kFrame);
  EXPECT_TRUE(events().RankList.empty());
  s.Frame(kFrame);
  EXPECT_EQ(events().RankList.size(), 5u);
}

TEST_F(ServiceFlow, AFailingServerReachesNothingAndRecovers) {
  server().SetFailing(true);
  const std::size_t mark = Mark();
  service().RequestEventList();
  s.RunFrames(3, kFrame);
  EXPECT_EQ(events().GetEventCount(), 0);
  EXPECT_EQ(NamesSince(s, mark, "event list failed").size(), 1u);
  EXPECT_TRUE(LogsSince(s, mark).empty());

  server().SetFailing(false);
  service().RequestEventList();
  s.RunFrames(2, kFrame);
  EXPECT_EQ(events().GetEventCount(), 5);
  EXPECT_EQ(events().RankList.size(), 5u);
}

// --- Malformed answers ---

struct MalformedCase {
  const char* label;
  Malformed kind;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.label; }

class MalformedEvent : public ServiceFlow, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedEvent, IsRefusedWithOneLineAndTheOthersArrive) {
  server().SetMalformed("ev_tokyo_car", GetParam().kind);
  const std::size_t mark = Mark();
  service().RequestEventList();
  s.RunFrames(2, kFrame);

  EXPECT_EQ(IdsByIndex(),
            (std::vector<std::string>{"ev_london_open", "ev_hawaii_class", "ev_chicago_ended", "ev_cairo_ended"}));
  const std::vector<std::string> lines = LinesWith(mark, "ev_tokyo_car");
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("events_manager AddEvent ev_tokyo_car refused: ")) << lines[0];
  EXPECT_TRUE(records().IsEventNew("ev_tokyo_car"));
  EXPECT_FALSE(events().RankList.contains("ev_tokyo_car"));
  const std::vector<std::string> asked = NamesSince(s, mark, "event rank request");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "ev_tokyo_car"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MalformedEvent,
                         ::testing::Values(MalformedCase{"bad_city", Malformed::kBadCity},
                                           MalformedCase{"laps_zero", Malformed::kNoLaps},
                                           MalformedCase{"laps_fraction", Malformed::kFractionLaps},
                                           MalformedCase{"amount_text", Malformed::kBadAmount},
                                           MalformedCase{"descending_extent", Malformed::kDescendingExtent}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ServiceFlow, AMalformedBoardRowIsRefusedAndTheRestKept) {
  server().SetMalformed("ev_chicago_ended", Malformed::kBadBoardRow);
  const std::size_t mark = Mark();
  service().RequestEventList();
  s.RunFrames(2, kFrame);
  EXPECT_EQ(events().GetCountInRankList(Index("ev_chicago_ended")), 6);
  EXPECT_EQ(LinesWith(mark, "AddRankList ev_chicago_ended").size(), 1u);
}

TEST_F(ServiceFlow, AMalformedPositionIsRefusedAndNothingCanBeClaimed) {
  s.game.StartTestMode();
  server().SetMalformed("ev_cairo_ended", Malformed::kBadPosition);
  const std::size_t mark = Mark();
  service().RequestEventList();
  s.RunFrames(2, kFrame);
  EXPECT_FALSE(events().UserSelfRank.contains("ev_cairo_ended"));
  EXPECT_EQ(LinesWith(mark, "AddUserSelfRank ev_cairo_ended").size(), 1u);

  const double crystals = s.game.currency.m_crystal;
  events().GiveReward(Index("ev_cairo_ended"));
  EXPECT_EQ(s.game.currency.m_crystal, crystals);
  EXPECT_FALSE(events().IsEventRewarded(Index("ev_cairo_ended")));
}

}  // namespace
}  // namespace racecore::events_test
