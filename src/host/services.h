#pragma once
// The online services of the host. Requests go out here; answers come back
// later, never inside the request, as calls into the system's modules.

#include <map>
#include <string>
#include <string_view>

#include "host/value.h"

namespace racecore {

// A record of named fields as a service sends or takes it. What arrives is
// checked where it arrives.
using ServiceRecord = std::map<std::string, Value, std::less<>>;

// Online race events: the event list, each event's board and the player's
// position in it, result uploads and prize claims.
class TournamentService {
 public:
  virtual ~TournamentService() = default;
  // Answered by BeginAddEvent, then one AddEvent per event.
  virtual void RequestEventList() = 0;
  // Answered by BeginAddRankList, then one AddRankList per row, in position order.
  virtual void RequestEventBoard(std::string_view id) = 0;
  // Answered by AddUserSelfRank.
  virtual void RequestEventRank(std::string_view id) = 0;
  // The player's race in an event: best time and car.
  virtual void SubmitEventResult(std::string_view id, const ServiceRecord& result) = 0;
  // A paid prize's claim: the player's QQ number and postal address with the
  // event's title. No answer. The contact details are the player's own: a
  // host sends them over an encrypted link and keeps them nowhere else.
  virtual void SendPrizeClaim(std::string_view qq, std::string_view address, std::string_view title) = 0;
};

// Per-city best-lap boards, on the game's own server or the store's service.
class RankingService {
 public:
  virtual ~RankingService() = default;
  // Posts a score to a board; a score of -1 asks the host to show that
  // board of the store's game service instead.
  virtual void PostBoardScore(std::string_view board, double score) = 0;
  // Answered by one AddRankList per row, in rank order, then RequestOver;
  // or by RequestLeaderboardFail.
  virtual void RequestTopRanks(int count, std::string_view board) = 0;
  // Answered by SetSelfRank, or by RequestSelfRankFail.
  virtual void RequestOwnRank(std::string_view board) = 0;
};

// The maker's other games, as the native side lists them.
class CrossPromoService {
 public:
  virtual ~CrossPromoService() = default;
  // How many games are promoted; 0: nothing to show.
  virtual int CountPromotedGames() const = 0;
  // A promotion notice exists; its picture is the key "_promotion_image_".
  virtual bool HasNoticeImage() const = 0;
  // Opens the store page of a game by its store package id.
  virtual void OpenStorePage(std::string_view id) = 0;

  // Game i (0 to count - 1): its one-time install reward, "crystal" or
  // "gold", and its amount (0: none). Whatever comes is checked by the caller.
  virtual std::string GetPromoRewardKind(int index) const = 0;
  virtual double GetPromoRewardAmount(int index) const = 0;
  // Whether the install reward of game i was paid; the mark lasts across
  // runs once the host's settings are saved.
  virtual bool IsPromoRewardTaken(int index) const = 0;
  virtual void MarkPromoRewardTaken(int index, bool taken) = 0;
  virtual bool IsPromotedGameInstalled(int index) const = 0;
  // Opens the install page of a game (a game index, or a banner or sheet slot).
  virtual void OpenPromotedGame(int number) = 0;
  // Afterwards the keys "_moregame_icon_1_" to "_moregame_icon_4_" show the banner's games.
  virtual void RefreshPromoIcons() = 0;
  // Afterwards the key "_moregame_image_" may exist.
  virtual void RefreshPromoPoster() = 0;
  // Afterwards "_moregame_icon_1", "_moregame_name_1", "_moregame_icon_2" and
  // "_moregame_name_2" may exist. The file is the host's; the caller only names it.
  virtual void LoadPromoSheet(std::string_view file) = 0;
};

}  // namespace racecore
