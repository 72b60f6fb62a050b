#pragma once
// The pages of the guides: the tutorial's gift box "giftbox" (behaviour
// `buycar`) and the guide tips dialog "callbox3" (behaviour `guide_pop`),
// which shows one tip by its GUIDE_ number and whose button takes the player
// to the page the tip is about.

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

// The gift box: the menu tutorial writes the gift's amount after opening it.
class BuyCar : public MenuBehaviour {
 public:
  explicit BuyCar(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // The back key closes the box only once the beginner tutorial is done;
  // every key is taken.
  int EventKeyUp(int key) override;

  int Event_Buycar(const Message& message);

 private:
  Widget* m_st_price_buycar = nullptr;
};

// The guide tips dialog; it keeps its tip between openings.
class GuidePop : public MenuBehaviour, public GuideTipsOps {
 public:
  static constexpr int kGuideCount = 14;

  explicit GuidePop(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // The back key does what the button does; every key is taken.
  int EventKeyUp(int key) override;

  // A number 1 to 14; anything else is refused with one line.
  void SetGuide(int id) override;
  int Event_OK(const Message& message);

  int m_index = 1;

 private:
  // The action of the tip after the dialog closed.
  void Act(int index);
  void GiveM6();

  Widget* m_pane_guide = nullptr;
  Widget* m_st_guide = nullptr;
};

}  // namespace racecore
