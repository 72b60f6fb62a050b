#pragma once
// The promotion notice "promotion", which shows the native layer's notice
// picture, and the QQ task box "qqbox" of Tencent builds, whose reward is
// taken once its task (level 5 of class 1 played) is done.

#include "ui/script/page_ops.h"
#include "ui/script/shop_page.h"

namespace racecore {

class PromotionPage : public ShopBehaviour {
 public:
  static constexpr const char* kSymbol = "_promotion_image_";

  explicit PromotionPage(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Notice(const Message& m);
  int Event_GetReward(const Message& m);
  int Event_Close(const Message& m);

  // The reward button leads to the QQ task box (else to the native notice).
  bool m_bQQReward = false;

 private:
  Widget* m_btn_notice = nullptr;
  Widget* m_btn_get_reward = nullptr;
  Widget* m_label = nullptr;
};

class Tencent : public ShopBehaviour, public QQTaskOps {
 public:
  explicit Tencent(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void SetJobsDone(bool done) override { m_bJobsDone = done; }

  int Event_Take(const Message& m);
  int Event_Close(const Message& m);

  bool m_bJobsDone = false;

 private:
  Widget* m_info = nullptr;
  Widget* m_button_label = nullptr;
};

}  // namespace racecore
