#pragma once
// The career page: the behaviour of the root control "page_shenya" of
// "Shenya". Three views, one at a time: the garage, the class page and the
// level list of one class; it builds every level tile once per run. Beside
// it the class unlock page "unlock_level", which opens a locked class for
// crystals.

#include <array>
#include <vector>

#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Career : public MenuBehaviour, public CareerOps {
 public:
  static constexpr int kClassCount = 5;

  explicit Career(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  int EventKeyUp(int key) override;
  int Update(double duration) override;

  void InitLevels() override;
  Widget* GetLevelItem(int type, int index) const override;
  void ResetPage() override { m_cur_page = nullptr; }
  void ShowCareer(int index) override;
  void UpdateTypePage() override;
  int Event_Return(const Message& m) override;

  int Event_Select_Car(const Message& m);
  int Event_Lan_Network(const Message& m);
  int Event_Career1(const Message&) { return OpenClass(1); }
  int Event_Career2(const Message&) { return OpenClass(2); }
  int Event_Career3(const Message&) { return OpenClass(3); }
  int Event_Career4(const Message&) { return OpenClass(4); }
  int Event_Career5(const Message&) { return OpenClass(5); }
  int Event_Left(const Message& m);
  int Event_Right(const Message& m);
  // A clip of the level view ended: the arrows' follow-up clip.
  void Event_AnimOver(std::string_view clip);

  bool m_init = false;
  bool m_first = true;
  int m_TypeCount = kClassCount;
  Widget* m_cur_page = nullptr;
  int m_index = 1;
  // By class 1 to 5, the tiles by level number from 1 (entry 0 unused).
  std::array<std::vector<Widget*>, kClassCount + 1> m_career_items{};
  std::array<int, kClassCount + 1> m_progress_total{};

 private:
  int OpenClass(int index);
  bool CurrentCarOwned() const;
  void Caption(std::string_view key) const;
  void ShowClassPage();
  void ShowGarage();
  // Plays an arrow's clip on the level view, then its follow-up clip.
  void PlayArrow(std::string_view clip);

  Widget* m_garage = nullptr;
  Widget* m_page_career_type = nullptr;
  Widget* m_page_career_level = nullptr;
  Widget* m_pane_level_misc = nullptr;
  Widget* m_career_list = nullptr;
  Widget* m_career_scrollbar = nullptr;
  Widget* m_levelitem = nullptr;
  Widget* m_xuang_focus = nullptr;
  Widget* m_st_type_level = nullptr;
  Widget* m_st_star_level = nullptr;
  Widget* m_btn_left_career = nullptr;
  Widget* m_btn_right_career = nullptr;
  Widget* m_st_career = nullptr;
};

class UnlockLevel : public MenuBehaviour, public ClassUnlockOps {
 public:
  explicit UnlockLevel(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  void SetTypeIndex(int index) override;

  int Event_Unlock(const Message& m);
  int Event_Close(const Message& m);

  // Crystals that open class 1 to 5 (entry 0 unused).
  static constexpr std::array<int, 6> m_pirce{0, 20, 50, 100, 150, 200};
  int m_index = 1;

 private:
  Widget* m_pane_unlocklevel = nullptr;
  Widget* m_st_price_unlock = nullptr;
  Widget* m_Unlock_condition = nullptr;
};

}  // namespace racecore
