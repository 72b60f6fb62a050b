#pragma once
// The small dialogs around the title page: the credits "about", which
// scroll by themselves and under a finger; the user agreement "users" in 18
// pages; the carrier's about page "dxabout"; and the quit dialog "quitgame".

#include "ui/script/menu_page.h"

namespace racecore {

class About : public MenuBehaviour {
 public:
  // Scroll units a second of the automatic scroll.
  static constexpr double kSpeed = 40;

  explicit About(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  int Update(double duration) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;

  int Event_Close(const Message& m);

  bool m_bInit = false;
  double m_start = -100;
  double m_speed = kSpeed;
  double m_offset = 0;
  double m_max = 100;
  double m_lastY = 0;

 private:
  void Scroll();

  Widget* m_box_about = nullptr;
  Widget* m_st_product = nullptr;
  Widget* m_st_right = nullptr;
  Widget* m_st_team = nullptr;
};

class Agreement : public MenuBehaviour {
 public:
  static constexpr int kPages = 18;

  explicit Agreement(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void UpdateText();

  int Event_Pre(const Message& m);
  int Event_Next(const Message& m);
  int Event_Close(const Message& m);

  int m_index = 1;
  int m_max = kPages;

 private:
  Widget* m_st_agreement = nullptr;
  Widget* m_st_page_agreement = nullptr;
  Widget* m_btn_pre = nullptr;
  Widget* m_btn_next = nullptr;
};

class DxAbout : public MenuBehaviour {
 public:
  explicit DxAbout(Game& game);

  int EventInit(int /*id*/, double /*p0*/, double /*p1*/) override { return 1; }
  int EventActive() override { return 1; }
  int EventKeyUp(int key) override;

  int Event_Close(const Message& m);
};

class Exit : public MenuBehaviour {
 public:
  explicit Exit(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Exit(const Message& m);
  int Event_Cancel(const Message& m);

 private:
  Widget* m_dt_taskInfo = nullptr;
};

}  // namespace racecore
