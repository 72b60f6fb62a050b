// Drifts of the player's car (perfect above 150 km/h, NOS while they last,
// rated inside a curve zone) and flights over jumps (label, air seconds by
// ground contact or by the landing event, NOS per second).

#include "race/car_support.h"
#include "scripts/levelinfo.h"

namespace racecore::race_test {
namespace {

// Cases here start with the player already racing, which CarTest alone leaves undone.
// CarTest::SetUp has to run first, because it is what finds `player`.
class CarDriftTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    player->RaceBegin(true);
  }
  // State 0 begins a drift and state 1 ends it.
  void Drift(int state) { Raise(*player, "OnDrift", static_cast<double>(state), 0.0); }
};

TEST_F(CarDriftTest, ADriftBegunAtExactlyOneHundredFiftyIsNotPerfect) {
  // The limit is strict: 150.0 gives a plain drift and 150.01 a perfect one. The end of the first
  // drift leaves the car ready for the second.
  for (const double speed : {150.0, 150.01}) {
    SCOPED_TRACE(speed);
    body->speedKmh = speed;
    Drift(0);
    EXPECT_TRUE(player->m_bInDrift);
    EXPECT_EQ(player->m_bInPerfectDrift, speed > 150);
    // The drift lowers this tuning on the body, and its end must bring back the car's own tuned
    // value, or the car would keep its drift handling.
    EXPECT_EQ(real->Tuning(*carproperty::IdOf("CONTROL_FACTOR")), 0.008);
    EXPECT_TRUE(real->Looks().slots.at("dust_l"));
    Drift(1);
    EXPECT_FALSE(player->m_bInDrift);
    EXPECT_EQ(real->Tuning(*carproperty::IdOf("CONTROL_FACTOR")), player->Tuned("CONTROL_FACTOR"));
    EXPECT_FALSE(real->Looks().slots.at("dust_l"));
    EXPECT_TRUE(real->CarLoops().empty()) << "the skid loop fades";
  }
}

TEST_F(CarDriftTest, APerfectDriftQueuesFifteenNosASecondAtOneHundredFifty) {
  body->speedKmh = 151;
  Drift(0);
  // The drift has to begin above 150 to be perfect, but the rate is checked at exactly 150.
  // Slowing down afterwards is allowed, since only the speed at the start decides.
  body->speedKmh = 150;
  player->m_NosValue = 0;
  s.RunSeconds(1);
  // The queue flows into the tank meanwhile; what came in is the sum of both.
  EXPECT_NEAR(player->m_NosValue + player->m_nosIncre, 15, 1e-9);
  EXPECT_NEAR(player->m_driftTimer, 1, 1e-9);
  Raise(*player, "OnCollision", -1.0, 1.0);
  EXPECT_FALSE(player->m_bInPerfectDrift) << "a collision makes it a plain drift";
}

struct RatingCase {
  const char* what;
  double seconds;  // of perfect drift before the end
  bool inCurve;
  double slip;
  double rated;  // AR_PERFECT_DRIFT counted
  // Tells a drift that was rated from one that was not: the wide slip scores nothing yet clears
  // the timer, while a short drift or one outside a curve leaves it running total in place.
  bool timerCleared;
};

TEST_F(CarDriftTest, ADriftEndIsRatedInACurveZoneAfterOverPointSixSecondsOfPerfectDrift) {
  const RatingCase cases[] = {
      {"0.7 s in a curve", 0.7, true, 0.5, 1, true},
      {"0.5 s is too short", 0.5, true, 0.5, 0, false},
      {"outside a curve zone", 0.7, false, 0.5, 0, false},
      {"slip 0.52 is too wide, rated all the same", 0.7, true, 0.52, 0, true},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE(c.what);
    info().m_achvList.clear();
    // Unrated drifts leave their seconds here, so the second case would hand 0.5 s to the third
    // without this reset.
    player->m_driftTimer = 0;
    player->m_bInTurning = c.inCurve;
    body->slipAngle = c.slip;
    body->headingDeviation = 0.1;
    body->speedKmh = 160;
    Drift(0);
    s.RunSeconds(c.seconds);
    Drift(1);
    EXPECT_EQ(Achv(AR_PERFECT_DRIFT), c.rated);
    EXPECT_EQ(player->m_driftTimer == 0, c.timerCleared);
  }
}

class CarAirTest : public CarDriftTest {
 protected:
  // A flight of `frames` frames of 1/60 s ended by ground contact.
  void FlyToGround(int frames) {
    // The frame that sees the ground counts too: 72 frames are 71 in the air and one on contact,
    // 1.2 s in all. Use more than 30 frames, as contact does not end a shorter flight.
    player->BeginAir(true);
    body->onGround = false;
    Frames(frames - 1);
    body->onGround = true;
    Frames(1);
  }
  // The ground reading returns only after the event, so no frame sees contact and the event alone
  // ends the flight.
  void FlyToImpact(int frames) {
    player->BeginAir(true);
    body->onGround = false;
    Frames(frames);
    Raise(*player, "OnImpact");
    body->onGround = true;
  }
};

TEST_F(CarAirTest, AFlightShowsItsLabelOnlyPastPointTwoSeconds) {
  player->BeginAir(true);
  body->onGround = false;
  Frames(9);  // 0.15 s
  EXPECT_FALSE(player->m_bFlyLabel);
  // 13 frames in all, about 0.217 s, the first check here past the 0.2 s limit.
  Frames(4);
  EXPECT_TRUE(player->m_bFlyLabel);
}

TEST_F(CarAirTest, GroundContactEndsAFlightOnlyPastHalfASecond) {
  player->BeginAir(true);
  // The body still has the ground contact pinned by SetUp. 30 frames are exactly 0.5 s, which is
  // not past the limit; the 31st is.
  Frames(30);
  EXPECT_TRUE(player->m_bInAir) << "on the ground, yet only 0.5 s flown";
  Frames(1);
  EXPECT_FALSE(player->m_bInAir);
}

TEST_F(CarAirTest, FlightsEndedByGroundContactAddUpAndByTheLandingEventKeepTheBest) {
  // 72 / 60 = 1.2 s and 48 / 60 = 0.8 s add up to 2 s. At 25 NOS a second they bring 30 and 20.
  FlyToGround(72);
  FlyToGround(48);
  EXPECT_DOUBLE_EQ(Achv(AR_FLY_TIME), 2);
  EXPECT_NEAR(player->m_NosValue + player->m_nosIncre, 30 + 20, 1e-9);

  info().m_achvList.clear();
  FlyToImpact(72);
  // The shorter flight comes last, so a result of 1.2 shows that the best is kept and not the
  // latest.
  FlyToImpact(48);
  EXPECT_DOUBLE_EQ(Achv(AR_FLY_TIME), 1.2);
}

TEST_F(CarAirTest, NinetyFramesAreOnePointFiveSeconds) {
  FlyToGround(90);
  EXPECT_DOUBLE_EQ(Achv(AR_FLY_TIME), 1.5);
}

TEST_F(CarAirTest, TheCancelEndsTheFlightUnscoredAndKeepsItsClock) {
  player->BeginAir(true);
  body->onGround = false;
  Frames(30);
  player->BeginAir(false);
  EXPECT_FALSE(player->m_bInAir);
  EXPECT_EQ(Achv(AR_FLY_TIME), 0);
  EXPECT_NEAR(player->m_flyTimer, 0.5, 1e-9);
}

TEST_F(CarAirTest, ALanFlightEarnsNoNos) {
  info().m_bOnline = true;
  player->m_NosValue = 0;
  // The air clock runs offline only: a LAN flight ends at the landing event.
  FlyToImpact(72);
  EXPECT_FALSE(player->m_bInAir);
  EXPECT_EQ(player->m_NosValue + player->m_nosIncre, 0);
  EXPECT_TRUE(info().m_achvList.empty());
  info().m_bOnline = false;
}

TEST_F(CarAirTest, OnlyTheRacingPlayerFlies) {
  Car& ai = *GroupCars(s, "AI")[0];
  // The AI car's race is begun first, so its refusal to fly cannot be put down to a race not
  // started.
  ai.RaceBegin(true);
  ai.BeginAir(true);
  EXPECT_FALSE(ai.m_bInAir);
  info().m_bRaceOver = true;
  player->BeginAir(true);
  EXPECT_FALSE(player->m_bInAir);
  info().m_bRaceOver = false;
}

}  // namespace
}  // namespace racecore::race_test
