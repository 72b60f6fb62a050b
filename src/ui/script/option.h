#pragma once
// The settings dialog "option": sound, control, help and about tabs, each a
// pane attached into "pane_option"; every control writes a setting at once,
// and closing saves when something changed and reports the steering mode.
// Beside it the help list, which builds its rows once per run.

#include <map>
#include <string>

#include "ui/script/menu_page.h"

namespace racecore {

class Option : public MenuBehaviour {
 public:
  explicit Option(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventSizeChanged() override;
  int EventKeyUp(int key) override;

  // Fills the dialog from the settings; an opening also forgets whether
  // anything changed, a size change keeps it.
  void UpdateInfo(bool opening);
  // Applies a graphics level; true when it differs from the stored one.
  bool SetGraphic(int level);
  void UpdateGraphic(int level);
  void UpdateVibrator(bool on);
  void UpdateBlur(bool on);
  void UpdateFilter(bool on);
  void HideAll();

  // The slider position 0 to 1 that shows a stored sensitivity, and the
  // sensitivity a position stores.
  static double AcclRatio(double scaler);
  static double AcclScaler(double ratio);

  int Event_Close(const Message& m);
  int Event_Sound(const Message& m);
  int Event_Control(const Message& m);
  int Event_Tutorial(const Message& m);
  int Event_Aboud(const Message& m);
  int Event_High(const Message& m);
  int Event_Mid(const Message& m);
  int Event_Low(const Message& m);
  int Event_SoundVolume(const Message& m);
  int Event_MusicVolume(const Message& m);
  int Event_VibratorOn(const Message& m);
  int Event_VibratorOff(const Message& m);
  int Event_BlurOn(const Message& m);
  int Event_BlurOff(const Message& m);
  int Event_FilterOn(const Message& m);
  int Event_FilterOff(const Message& m);
  int Event_Accl(const Message& m);
  int Event_Touch(const Message& m);
  int Event_AcclScaler(const Message& m);

  bool m_bSave = false;

 private:
  void Attach(Widget* pane);
  void Pair(std::string_view on, std::string_view off, bool value);
  void SteeringTags(bool tilt);
  int Graphic(int level);
  // A control found at initialisation: panes are detached and attached
  // again, and a detached pane is out of the page's reach.
  Widget* Control(std::string_view name) const;

  std::map<std::string, Widget*, std::less<>> m_controls;

  Widget* m_pane_option = nullptr;
  Widget* m_pane_sound = nullptr;
  Widget* m_pane_control = nullptr;
  Widget* m_pane_tutorial = nullptr;
  Widget* m_pane_about = nullptr;
  Widget* m_btn_sound_option = nullptr;
  Widget* m_btn_about_option = nullptr;
  Widget* m_sld_sound = nullptr;
  Widget* m_sld_music = nullptr;
  Widget* m_sld_accl = nullptr;
  Widget* m_st_tag_accl = nullptr;
  Widget* m_st_tag_touch = nullptr;
};

class HelpList : public MenuBehaviour {
 public:
  explicit HelpList(Game& game) : MenuBehaviour(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;

  bool m_bInit = false;

 private:
  Widget* m_list_help = nullptr;
  Widget* m_li_help = nullptr;
};

}  // namespace racecore
