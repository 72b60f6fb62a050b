#pragma once
// The title page "startgame": builds the career once per run, leads a new
// player into the tutorial race and everybody else into the lobby frame,
// shows the side buttons as the channel flags say, and applies one exit rule
// to the back key and the cancel button.

#include <string>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class StartGame : public MenuBehaviour, public TitlePageOps {
 public:
  explicit StartGame(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  void UpdateLogo() override;
  void UpdateAiyouxi() override;
  void UpdatePromotion();
  // Opens the quit dialog or asks the host to end the app.
  void OnExit();

  int Event_Start(const Message& m);
  int Event_Option(const Message& m);
  int Event_Rate(const Message& m);
  int Event_Leaderboard(const Message& m);
  int Event_Cancel(const Message& m);
  int Event_Sns(const Message& m);
  int Event_Twitter(const Message& m);
  int Event_Facebook(const Message& m);
  int Event_Racing2(const Message& m);
  int Event_Racing1(const Message& m);
  int Event_Support(const Message& m);
  int Event_dxAbout(const Message& m);
  int Event_MoreGame(const Message& m);
  int Event_Promotion(const Message& m);
  int Event_Cloud(const Message& m);
  int Event_Agree(const Message& m);
  int Event_AgreeIcon(const Message& m);

  // The store pages of the maker's two other games.
  static constexpr std::string_view kRacing1Store = "com.racecore.racing1";
  static constexpr std::string_view kRacing2Store = "com.racecore.racing2";

  bool m_bFirst = false;
  bool m_bFirstStart = false;
  bool m_promoton_show = false;
  bool m_bagree = true;
  std::string m_logo_effect;

 private:
  void DrawAgreement();
  int CountPromotedGames() const;

  Widget* m_eff_gamelogo = nullptr;
  Widget* m_btn_start = nullptr;
  Widget* m_btn_rate = nullptr;
  Widget* m_st_desc_rate = nullptr;
  Widget* m_st_crystal_rate = nullptr;
  Widget* m_btn_leaderboard = nullptr;
  Widget* m_btn_cancel = nullptr;
  Widget* m_btn_sns = nullptr;
  Widget* m_pane_sns = nullptr;
  Widget* m_btn_promotion = nullptr;
  Widget* m_btn_more_game = nullptr;
  Widget* m_btn_support = nullptr;
  Widget* m_btn_dx_about = nullptr;
  Widget* m_btn_cloud = nullptr;
  Widget* m_box_christmas = nullptr;
  Widget* m_lite_logo_1 = nullptr;
  Widget* m_jkts_3 = nullptr;
  Widget* m_btn_agree5525 = nullptr;
  Widget* m_dot_gou1_1 = nullptr;
};

}  // namespace racecore
