#pragma once
// A level tile of the career's level list (a copy of the template
// "levelitem", each with its own behaviour): mode, city, required car or
// class, lock, stars, helmet and best result, and the start button. Beside
// it the required-car dialog "callbox2", which sends the player back to the
// garage with a fitting car on show.

#include <array>
#include <string>

#include "ui/script/menu_page.h"

namespace racecore {

class LevelItem : public MenuBehaviour {
 public:
  explicit LevelItem(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;

  void SetIdentity(int type, int index);
  // The tutorials' pointing hand on this tile, or not.
  void FocusSelf(bool focus);
  // Draws the tile open or locked.
  void Unlock(bool open);

  int Event_CareerStart(const Message& m);

  int m_type = 1;
  int m_index = 1;

 private:
  double Field(std::string_view label) const;
  std::string Text(std::string_view label) const;
  void StartRace(bool notice);

  Widget* m_btn_career_start = nullptr;
  Widget* m_li_mode = nullptr;
  Widget* m_li_type = nullptr;
  Widget* m_li_city = nullptr;
  Widget* m_li_new = nullptr;
  Widget* m_li_car = nullptr;
  Widget* m_car_level = nullptr;
  Widget* m_li_unlock = nullptr;
  Widget* m_li_unlock_star = nullptr;
  Widget* m_li_record = nullptr;
  Widget* m_li_record_desc = nullptr;
  std::array<Widget*, 3> m_li_star{};
  Widget* m_helmet = nullptr;
  Widget* m_dt_unlockinfo = nullptr;
  Widget* m_hand = nullptr;
};

class CarConfirm : public MenuBehaviour {
 public:
  explicit CarConfirm(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Confirm(const Message& m);

  int m_car_index = 0;
  int m_car_level = 0;

 private:
  Widget* m_title = nullptr;
  Widget* m_name = nullptr;
};

}  // namespace racecore
