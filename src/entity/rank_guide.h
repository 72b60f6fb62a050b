#pragma once
// The ranking guide on the results page "page_winlose", as an event-graph
// node (`tutorial_rank_guide`): the page greyed, the ranking tip in
// "callbox3", then a hand on the upload group and on the leaderboard group,
// each time with only that group usable. The results page does the upload
// and opens the board itself.

#include "host/entity_world.h"

namespace racecore {

class Game;
class Page;
class PageManager;

class TutorialRankGuide : public EntityBehaviour {
 public:
  explicit TutorialRankGuide(Game& game);
  int Init(PlacedEntity& entity) override;
  bool IsGraphNode() const override { return true; }

  void Event_Begin(const Value& value);
  void Event_OpenTalkBox(const Value& value);
  void Event_Upload(const Value& value);
  void Event_CheckRanking(const Value& value);
  // Gives the page back, then lets it grey what this opening can't use.
  void Event_GuideOver(const Value& value);

  PlacedEntity* m_object = nullptr;
  PageManager* m_uiMgr = nullptr;
  Page* m_talkBox = nullptr;

 private:
  Game& m_game;
};

}  // namespace racecore
