#pragma once
// The garage's upgrade page "page_upgrade" (behaviour `upgrade`): one more
// level of top speed, acceleration, NOS or control of the current car, up to
// level 5, for cash or crystals as the car's price lists say, or all four to
// the top at once for crystals; the car's rating, and a crystal for a video
// on some builds.

#include <array>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Upgrade : public MenuBehaviour, public UpgradePageOps {
 public:
  explicit Upgrade(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  void UpdateData() override;
  void UpgradeEffectRespon() override;

  // Row r (1 to 4): the price shown for going on from the row's level, from
  // the list prices at that level; `below` is false at the top level.
  void UpdatePrice(int row, double gold, double crystal, bool below);

  int Event_Speed(const Message&) { return BuyStep(1); }
  int Event_Accl(const Message&) { return BuyStep(2); }
  int Event_Nos(const Message&) { return BuyStep(3); }
  int Event_Ctrl(const Message&) { return BuyStep(4); }
  int Event_UpdateAll(const Message& m);
  int Event_Video(const Message& m);

  // Level and value of rows 1 to 4 as last shown (entry 0 unused).
  std::array<int, 5> m_level{};
  std::array<double, 5> m_value{};

 private:
  int BuyStep(int row);
  // Row r's control "<base><r>".
  Widget* RowControl(const char* base, int row) const;

  std::array<Widget*, 5> m_masks{};
  Widget* m_pane_upgrade_all = nullptr;
  Widget* m_st_price_all = nullptr;
  Widget* m_st_origin_price_all = nullptr;
  Widget* m_st_score_upgrade = nullptr;
  Widget* m_btn_video_upgrade = nullptr;
};

}  // namespace racecore
