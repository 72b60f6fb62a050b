/*
 * Plays the server side of online events in memory, from seeded events to delivered answers. A
 * request is journalled and queued with a due frame; Tick takes out what is due and passes it to
 * the attached game's events manager. Submitted results change the player's entry on an event, so
 * later board and rank answers show them. Faults are put into copies while answering, which leaves
 * the stored events intact.
 */
#include "headless/tournament.h"

#include <algorithm>
#include <array>

#include "scripts/game.h"

namespace racecore::headless {

namespace {

constexpr std::array<std::string_view, 8> kBoardCars{"audi_tt", "porsche", "camaro",   "gtr",
                                                     "audi",    "m6",      "maserati", "aston"};

// One row of the seed table, expanded by FromSeed into a full event with generated racers.
struct Seed {
  const char* id;
  const char* title;
  const char* arena;
  int lap;
  const char* carLimit;
  int classLimit;
  const char* kind;
  bool running;
  int others;
  int playerPosition;  // 0: no entry
};

constexpr std::array<Seed, 5> kSeeds{{
    {"ev_london_open", "London Open", "london", 3, "", 0, "crystal", true, 59, 12},
    {"ev_tokyo_car", "T\xC5\x8Dky\xC5\x8D GT-R Cup", "tokyo", 2, "gtr", 0, "crystal", true, 0, 0},
    {"ev_hawaii_class", "Hawaii Class B", "hawaii", 4, "", 2, "gold", true, 6, 0},
    {"ev_chicago_ended", "Chicago Night", "chicago", 3, "", 0, "gold", false, 6, 3},
    {"ev_cairo_ended", "Cairo Dunes", "cairo", 1, "none", 0, "crystal", false, 59, 45},
}};

// Board times: entry i of the others is i seconds behind a lap minute per lap.
double BaseScore(int lap) { return 60000.0 * lap; }

ServerEvent FromSeed(const Seed& seed) {
  ServerEvent event;
  event.id = seed.id;
  const bool gold = std::string_view(seed.kind) == "gold";
  const std::string kind = std::string("_") + seed.kind;
  event.data = {
      {"race", std::string("1")},
      {"title", std::string(seed.title)},
      {"car_type_limit", std::string(seed.carLimit)},
      {"car_level_limit", static_cast<double>(seed.classLimit)},
      {"arena", std::string(seed.arena)},
      {"lap", static_cast<double>(seed.lap)},
      {"reward_first", (gold ? "3000" : "300") + kind},
      {"reward_second", (gold ? "2000" : "200") + kind},
      {"reward_third", (gold ? "1000" : "150") + kind},
      {"reward_other", std::string("reward_100_50_20")},
      {"race_over_time", std::string(seed.running ? "2027-02-01 00:00" : "2026-12-01 00:00")},
      {"extent", std::string("rank_10_50_200")},
      {"valid", seed.running},
      {"bUseRob", false},
  };
  const double base = BaseScore(seed.lap);
  // With 3 laps the base is 180000, so racer 1 scores 181000 and racer 59 scores 239000. Cars
  // rotate through the eight names from index 1, and car_score stays within 50 to 89.
  for (int i = 1; i <= seed.others; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    event.others.push_back({
        {"score", base + 1000.0 * i},
        {"car_type", std::string(kBoardCars[static_cast<std::size_t>(i) % kBoardCars.size()])},
        {"car_score", 50.0 + (i * 7) % 40},
        {"user_name", "driver_" + number},
        {"race", std::string("1")},
        {"valid", true},
        {"rob", false},
    });
  }
  // The extra 500 puts the player between two racers, clear of a tie. Position 12 over 3 laps
  // gives 180000 + 11000 + 500 = 191500, behind racer 11 at 191000 and ahead of racer 12 at
  // 192000.
  if (seed.playerPosition > 0) {
    event.player = ServiceRecord{
        {"score", base + 1000.0 * (seed.playerPosition - 1) + 500},
        {"car_type", std::string("audi_tt")},
        {"car_score", 60.0},
    };
  }
  return event;
}

// A missing or non-numeric score counts as 0, so such an entry sorts ahead of every positive time.
double ScoreOf(const ServiceRecord& entry) {
  const auto it = entry.find("score");
  return it == entry.end() ? 0 : ValueNumber(it->second).value_or(0);
}

}  // namespace

HeadlessTournament::HeadlessTournament(Journal& journal) : m_journal(journal) {
  for (const Seed& seed : kSeeds) m_events.push_back(FromSeed(seed));
}

// The pointer leads into the event vector: adding or clearing events can leave it dangling, so use
// it at once.
ServerEvent* HeadlessTournament::FindEvent(std::string_view id) {
  const auto it = std::find_if(m_events.begin(), m_events.end(), [&](const ServerEvent& e) { return e.id == id; });
  return it == m_events.end() ? nullptr : &*it;
}

void HeadlessTournament::PutEvent(ServerEvent event) {
  // Replacing in place keeps the event's position in the list answer. A fault set for this id
  // stays in force, as faults are stored apart from the events.
  if (ServerEvent* same = FindEvent(event.id)) {
    *same = std::move(event);
    return;
  }
  m_events.push_back(std::move(event));
}

void HeadlessTournament::SetMalformed(std::string id, Malformed kind) {
  if (kind == Malformed::kNone) {
    m_malformed.erase(id);
    return;
  }
  m_malformed.insert_or_assign(std::move(id), kind);
}

Malformed HeadlessTournament::FaultOf(std::string_view id) const {
  const auto it = m_malformed.find(id);
  return it == m_malformed.end() ? Malformed::kNone : it->second;
}

// Sorts a copy, so the stored entries keep their order; the stable sort also keeps racers with
// equal scores in that order.
std::vector<ServiceRecord> HeadlessTournament::Board(const ServerEvent& event) const {
  std::vector<ServiceRecord> board = event.others;
  std::stable_sort(board.begin(), board.end(),
                   [](const ServiceRecord& a, const ServiceRecord& b) { return ScoreOf(a) < ScoreOf(b); });
  if (event.player) {
    // The stored entry lacks the fields that the other rows carry, so they are filled in on this
    // copy.
    ServiceRecord row = *event.player;
    row["user_name"] = std::string(kPlayerName);
    row["race"] = std::string("1");
    row["valid"] = true;
    row["rob"] = false;
    const auto at = std::upper_bound(board.begin(), board.end(), ScoreOf(row),
                                     [](double score, const ServiceRecord& entry) { return score < ScoreOf(entry); });
    board.insert(at, std::move(row));
  }
  return board;
}

// Counts entries at or below the player's score instead of building the board. The comparison must
// match the upper_bound in Board, or rank and row would disagree on ties: with 191500, eleven
// racers are ahead and the result is 12.
int HeadlessTournament::PlayerPosition(const ServerEvent& event) const {
  if (!event.player) return 0;
  const double score = ScoreOf(*event.player);
  const auto ahead = std::count_if(event.others.begin(), event.others.end(),
                                   [&](const ServiceRecord& entry) { return ScoreOf(entry) <= score; });
  return static_cast<int>(ahead) + 1;
}

// --- Requests ---

void HeadlessTournament::Queue(Request request, std::string id) {
  // A request made while silent is dropped, not held back: ending the silence later does not bring
  // its answer.
  if (m_silent) return;
  // The due frame is fixed here, so a later change of delay leaves waiting requests alone. With a
  // delay of 1, a request made at frame 10 is due at 11.
  m_pending.push_back({m_frame + m_delay, request, std::move(id)});
}

void HeadlessTournament::RequestEventList() {
  m_journal.Add("event list request", "");
  Queue(Request::kList, {});
}

void HeadlessTournament::RequestEventBoard(std::string_view id) {
  m_journal.Add("event board request", std::string(id));
  Queue(Request::kBoard, std::string(id));
}

void HeadlessTournament::RequestEventRank(std::string_view id) {
  m_journal.Add("event rank request", std::string(id));
  Queue(Request::kRank, std::string(id));
}

void HeadlessTournament::SubmitEventResult(std::string_view id, const ServiceRecord& result) {
  m_journal.Add("event result", std::string(id));
  // Kept before any check, so the results list also holds those refused or slower than the best.
  m_results.emplace_back(std::string(id), result);
  ServerEvent* event = FindEvent(id);
  const auto score = result.find("score");
  const std::optional<double> ms = score == result.end() ? std::nullopt : ValueNumber(score->second);
  // Needs a known event and a numeric score above zero; otherwise the player's entry stays
  // unchanged.
  if (event == nullptr || !ms || *ms <= 0) {
    m_journal.Add("event result refused", std::string(id));
    return;
  }
  // The server keeps the player's best time only.
  if (event->player && ScoreOf(*event->player) <= *ms) return;
  // Starts a new record rather than patching the old one, so a car field absent from this result
  // does not linger from an earlier run. Fields other than the score and the two below are
  // dropped.
  ServiceRecord best{{"score", *ms}};
  for (const std::string_view field : {"car_type", "car_score"}) {
    if (const auto it = result.find(field); it != result.end()) best.emplace(std::string(field), it->second);
  }
  event->player = std::move(best);
}

void HeadlessTournament::SendPrizeClaim(std::string_view qq, std::string_view address, std::string_view title) {
  // The journal names the event only: the contact details stay with the claim.
  m_journal.Add("prize claim", std::string(title));
  m_claims.push_back({std::string(qq), std::string(address), std::string(title)});
}

// --- Answers ---

void HeadlessTournament::Tick() {
  ++m_frame;
  // Answers may make the game ask again; those requests wait for a later frame.
  std::vector<Pending> due;
  // The stable partition keeps request order on both sides, even where changed delays gave an
  // earlier request the same or an earlier due frame.
  const auto split =
      std::stable_partition(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.due <= m_frame; });
  // Due requests leave the queue before the first is answered, because an answer can lead to
  // Queue, and its push_back would invalidate iterators into the pending vector.
  due.assign(std::make_move_iterator(m_pending.begin()), std::make_move_iterator(split));
  m_pending.erase(m_pending.begin(), split);
  for (const Pending& pending : due) Answer(pending);
}

void HeadlessTournament::Answer(const Pending& pending) {
  // Indexed by the Request value, so the names must stay in the order of that enum.
  constexpr std::array<std::string_view, 3> kNames{"event list", "event board", "event rank"};
  const std::string name(kNames[static_cast<std::size_t>(pending.request)]);
  // Read on the answer frame, so switching failure on after a request still makes it fail. The
  // request is used up, as it is when no game is attached.
  if (m_failing) {
    m_journal.Add(name + " failed", pending.id);
    return;
  }
  if (m_game == nullptr) {
    m_journal.Add(name + " undelivered", pending.id);
    return;
  }
  switch (pending.request) {
    case Request::kList:
      AnswerList();
      break;
    case Request::kBoard:
      AnswerBoard(pending.id);
      break;
    case Request::kRank:
      AnswerRank(pending.id);
      break;
  }
}

void HeadlessTournament::AnswerList() {
  m_journal.Add("event list answer", "", static_cast<double>(m_events.size()));
  EventsManager& events = m_game->events_manager;
  // Opens the list before any event is added, and does so even when there are no events.
  events.BeginAddEvent();
  for (const ServerEvent& event : m_events) {
    // The fault goes into this copy, so clearing it restores the true data in the next answer.
    ServiceRecord data = event.data;
    switch (FaultOf(event.id)) {
      case Malformed::kBadCity:
        data["arena"] = std::string("atlantis");
        break;
      case Malformed::kNoLaps:
        data["lap"] = 0.0;
        break;
      case Malformed::kFractionLaps:
        data["lap"] = 2.5;
        break;
      case Malformed::kBadAmount:
        data["reward_second"] = std::string("x_crystal");
        break;
      case Malformed::kDescendingExtent:
        data["extent"] = std::string("rank_200_50_10");
        break;
      // Row and position faults do not concern the list; AnswerBoard and AnswerRank apply them.
      default:
        break;
    }
    events.AddEvent(event.id, data);
  }
}

void HeadlessTournament::AnswerBoard(const std::string& id) {
  const ServerEvent* event = FindEvent(id);
  if (event == nullptr) {
    m_journal.Add("event board unknown", id);
    return;
  }
  std::vector<ServiceRecord> board = Board(*event);
  // Spoiled after sorting: the unreadable score lands on the leading row without changing the
  // order or the row count.
  if (FaultOf(id) == Malformed::kBadBoardRow && !board.empty()) board.front()["score"] = std::string("x");
  m_journal.Add("event board answer", id, static_cast<double>(board.size()));
  EventsManager& events = m_game->events_manager;
  events.BeginAddRankList(id);
  for (const ServiceRecord& row : board) events.AddRankList(id, row);
}

void HeadlessTournament::AnswerRank(const std::string& id) {
  const ServerEvent* event = FindEvent(id);
  if (event == nullptr) {
    m_journal.Add("event rank unknown", id);
    return;
  }
  // The value is normally a number, 0 when the player has no entry; the fault makes it text
  // instead.
  const Value pos = FaultOf(id) == Malformed::kBadPosition ? Value{std::string("x")}
                                                           : Value{static_cast<double>(PlayerPosition(*event))};
  m_journal.Add("event rank answer", id, pos);
  m_game->events_manager.AddUserSelfRank(id, pos);
}

}  // namespace racecore::headless
