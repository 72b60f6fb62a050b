#pragma once
// The headless tournament service: a small in-memory server of online events
// with their boards and the player's best entries. Requests are recorded in
// the journal and answered on a later frame, never inside the request, by
// calling the answers of the attached game's events_manager. Switches make it
// silent, slow, failing or malformed; results and prize claims are kept.
//
// The seeded events (board rows as the board request returns them, the
// player's entry among them):
//   ev_london_open    running, london, 3 laps, no limit, crystal, 60 rows, player 12th
//   ev_tokyo_car      running, tokyo, 2 laps, car "gtr" only, crystal, no rows, player unranked
//   ev_hawaii_class   running, hawaii, 4 laps, class 2 only, gold, 6 rows, player unranked
//   ev_chicago_ended  ended, chicago, 3 laps, no limit, gold, 7 rows, player 3rd
//   ev_cairo_ended    ended, cairo, 1 lap, limits naming nothing, crystal, 60 rows, player 45th
// Every event pays reward_other "reward_100_50_20" over extent "rank_10_50_200".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/journal.h"
#include "host/services.h"

namespace racecore {
class Game;
}

namespace racecore::headless {

// What a malformed answer about one event gets wrong.
enum class Malformed {
  kNone,
  kBadCity,           // arena names no city
  kNoLaps,            // lap 0
  kFractionLaps,      // lap 2.5
  kBadAmount,         // reward_second "x_crystal"
  kDescendingExtent,  // extent "rank_200_50_10"
  kBadBoardRow,       // the first board row's score "x"
  kBadPosition,       // the player's position "x"
};

// One event on the server.
struct ServerEvent {
  std::string id;
  ServiceRecord data;
  // The other racers' best entries, in any order.
  std::vector<ServiceRecord> others;
  // The player's best entry (score, car_type, car_score), when there is one.
  std::optional<ServiceRecord> player;
};

class HeadlessTournament : public TournamentService {
 public:
  // The name under which the player's entry stands on the boards.
  static constexpr std::string_view kPlayerName = "Player";

  explicit HeadlessTournament(Journal& journal);

  // Answers go to this game.
  void Attach(Game& game) { m_game = &game; }
  // One frame: the answers due now are delivered, in request order.
  void Tick();

  void RequestEventList() override;
  void RequestEventBoard(std::string_view id) override;
  void RequestEventRank(std::string_view id) override;
  void SubmitEventResult(std::string_view id, const ServiceRecord& result) override;
  void SendPrizeClaim(std::string_view qq, std::string_view address, std::string_view title) override;

  // --- The server's events ---
  const std::vector<ServerEvent>& Events() const { return m_events; }
  ServerEvent* FindEvent(std::string_view id);
  // Adds an event, or replaces the one of the same id.
  void PutEvent(ServerEvent event);
  void ClearEvents() { m_events.clear(); }
  // The board as answered: every entry by ascending score, the player's
  // after an equal score.
  std::vector<ServiceRecord> Board(const ServerEvent& event) const;
  // The player's position on the board; 0 without an entry.
  int PlayerPosition(const ServerEvent& event) const;

  // --- Switches ---
  // Requests are recorded and never answered.
  void SetSilent(bool on) { m_silent = on; }
  // Answers arrive this many frames after the request (at least 1).
  void SetDelay(int frames) { m_delay = frames < 1 ? 1 : frames; }
  // Requests fail on their answer frame: recorded, and nothing reaches the game.
  void SetFailing(bool on) { m_failing = on; }
  // Answers about the event carry this fault; kNone clears it.
  void SetMalformed(std::string id, Malformed kind);

  // --- What the game sent ---
  const std::vector<std::pair<std::string, ServiceRecord>>& Results() const { return m_results; }
  // A prize claim as it arrived.
  struct Claim {
    std::string qq;
    std::string address;
    std::string title;
  };
  const std::vector<Claim>& Claims() const { return m_claims; }
  // Requests waiting for their answer frame.
  std::size_t PendingAnswers() const { return m_pending.size(); }

 private:
  enum class Request { kList, kBoard, kRank };
  struct Pending {
    long long due = 0;
    Request request = Request::kList;
    std::string id;
  };

  void Queue(Request request, std::string id);
  void Answer(const Pending& pending);
  void AnswerList();
  void AnswerBoard(const std::string& id);
  void AnswerRank(const std::string& id);
  Malformed FaultOf(std::string_view id) const;

  Journal& m_journal;
  Game* m_game = nullptr;
  std::vector<ServerEvent> m_events;
  std::vector<Pending> m_pending;
  long long m_frame = 0;
  bool m_silent = false;
  bool m_failing = false;
  int m_delay = 1;
  std::map<std::string, Malformed, std::less<>> m_malformed;
  std::vector<std::pair<std::string, ServiceRecord>> m_results;
  std::vector<Claim> m_claims;
};

}  // namespace racecore::headless
