#pragma once
// The lobby frame "Racing_model": three tabs whose sub-pages open as windows
// inside it (career "Shenya", racer info "page_inf", shop "iapshop"), a back
// button that the shown sub-page answers, the wallet labels and the racer
// tab's red dot. Every opening starts on the career's garage view.

#include <string>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class GameLobby : public MenuBehaviour, public LobbyOps {
 public:
  explicit GameLobby(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  int EventKeyUp(int key) override;
  int Update(double duration) override;
  int EventSizeChanged() override;

  void ShowPage(std::string_view name) override;
  void RefreshUnlock() override {}
  Widget* CareerTab() const override { return m_btn_career; }

  int Event_Career(const Message& m);
  int Event_Racer(const Message& m);
  int Event_Market(const Message& m);
  int Event_OpenVIP(const Message& m);

  Page* m_cur_page = nullptr;
  std::string m_name;
  Widget* m_btn_career = nullptr;

 private:
  Widget* m_btn_return_lobby = nullptr;
  Widget* m_btn_market = nullptr;
  Widget* m_st_dot_info = nullptr;
  Widget* m_st_star = nullptr;
  Widget* m_st_cash = nullptr;
  Widget* m_st_crystal = nullptr;
};

}  // namespace racecore
