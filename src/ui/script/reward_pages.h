#pragma once
// The three small dialogs that hand out or announce rewards: the achievement
// tip "achvtip", which pays each new achievement tier in turn; the seven-day
// sign-in calendar "regbox"; and the received-reward notice
// "dialog_get_crystal", which only shows what was already paid.

#include <array>
#include <string>

#include "ui/script/page_ops.h"
#include "ui/script/shop_page.h"

namespace racecore {

class AchvTip : public ShopBehaviour {
 public:
  explicit AchvTip(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  // Shows the tip of the entry at m_index of the new achievements; closes
  // (paying nothing) when there is none.
  void UpdateAchv();
  int Event_AchvGet(const Message& m);

  // Entry of the new-achievement list shown now, from 1.
  int m_index = 1;

 private:
  // The achievement position of entry m_index, or 0 when the list has none there.
  int Position() const;
  void Finish();

  Widget* m_pane_tip_achv = nullptr;
  Widget* m_st_desc_achv = nullptr;
  Widget* m_st_achv_crystal = nullptr;
  Widget* m_st_achv_vip = nullptr;
  Widget* m_st_achv_vip_crystal = nullptr;
};

class DailyCheckPage : public ShopBehaviour {
 public:
  static constexpr int kDays = 7;

  explicit DailyCheckPage(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventSizeChanged() override;
  int EventKeyUp(int key) override;

  void UpdateInfo();
  int Event_Check(const Message& m);
  int Event_Cancel(const Message& m);

 private:
  std::array<Widget*, kDays> m_day{};
  std::array<Widget*, kDays> m_check{};
  std::array<Widget*, kDays - 1> m_currency{};
  std::array<Widget*, kDays - 1> m_price{};
  Widget* m_focus = nullptr;
  Widget* m_btn_ok = nullptr;
};

class RewardDialog : public ShopBehaviour, public RewardDialogOps {
 public:
  explicit RewardDialog(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void SetReward(std::string_view type, double count) override;
  int Event_Ok(const Message& m);

  std::string m_type = "dot_suij";
  double m_count = 0;

 private:
  Widget* m_icon = nullptr;
  Widget* m_count_label = nullptr;
};

}  // namespace racecore
