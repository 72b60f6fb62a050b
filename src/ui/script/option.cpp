/*
 * Runs the settings dialog and fills the help list. Opening or resizing goes through UpdateInfo,
 * which copies the stored settings into the controls. From then on each handler writes its setting
 * straight away, redraws the affected controls where needed and sets m_bSave, which Event_Close
 * checks before saving. The four tab panes are attached one at a time into the option pane, so
 * their widgets are looked up once in EventInit and kept. The help list clones its template row
 * for each topic on its first activation.
 */
#include "ui/script/option.h"

#include <algorithm>
#include <cmath>

#include "scripts/exl_help_data.h"
#include "scripts/game.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

// Control finds only the names listed here. A control that the code starts to look up that way
// needs an entry too, or it comes back null.
constexpr std::string_view kControls[] = {
    "pane_option",       "pane_sound_option", "pane_control_option", "pane_tutorial_option",
    "pane_about_option", "btn_sound_option",  "btn_about_option",    "sld_sound",
    "sld_music",         "sld_accl",          "st_tag_accl",         "st_tag_touch",
    "btn_high_option",   "btn_mid_option",    "btn_low_option",      "btn_vibrator_on",
    "btn_vibrator_off",  "btn_blur_on",       "btn_blur_off",        "btn_filter_on",
    "btn_filter_off",
};

}  // namespace

Option::Option(Game& game) : MenuBehaviour(game) {
  On("btn_close_option", &Option::Event_Close);
  On("btn_sound_option", &Option::Event_Sound);
  On("btn_control_option", &Option::Event_Control);
  On("btn_tutorial_option", &Option::Event_Tutorial);
  On("btn_about_option", &Option::Event_Aboud);
  On("btn_high_option", &Option::Event_High);
  On("btn_mid_option", &Option::Event_Mid);
  On("btn_low_option", &Option::Event_Low);
  On("sld_sound", &Option::Event_SoundVolume);
  On("sld_music", &Option::Event_MusicVolume);
  On("btn_vibrator_on", &Option::Event_VibratorOn);
  On("btn_vibrator_off", &Option::Event_VibratorOff);
  On("btn_blur_on", &Option::Event_BlurOn);
  On("btn_blur_off", &Option::Event_BlurOff);
  On("btn_filter_on", &Option::Event_FilterOn);
  On("btn_filter_off", &Option::Event_FilterOff);
  On("btn_accl_option", &Option::Event_Accl);
  On("btn_touch_option", &Option::Event_Touch);
  On("sld_accl", &Option::Event_AcclScaler);
}

Widget* Option::Control(std::string_view name) const {
  const auto it = m_controls.find(name);
  // Null stands both for a name missing from the table and for a control the page lacked at
  // initialisation.
  return it != m_controls.end() ? it->second : nullptr;
}

int Option::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  // This has to run while the panes are still in the page, before the first HideAll. emplace keeps
  // an existing entry, so a second run would not replace the pointers found by the first.
  for (const std::string_view name : kControls) m_controls.emplace(std::string(name), Child(name));
  m_pane_option = Control("pane_option");
  m_pane_sound = Control("pane_sound_option");
  m_pane_control = Control("pane_control_option");
  m_pane_tutorial = Control("pane_tutorial_option");
  m_pane_about = Control("pane_about_option");
  m_btn_sound_option = Control("btn_sound_option");
  m_btn_about_option = Control("btn_about_option");
  m_sld_sound = Control("sld_sound");
  m_sld_music = Control("sld_music");
  m_sld_accl = Control("sld_accl");
  m_st_tag_accl = Control("st_tag_accl");
  m_st_tag_touch = Control("st_tag_touch");
  return 1;
}

int Option::EventActive() {
  UpdateInfo(true);
  return 1;
}

int Option::EventSizeChanged() {
  UpdateInfo(false);
  return 1;
}

double Option::AcclRatio(double scaler) {
  // Not a number: the default sensitivity. Below the parabola's lowest
  // point there is no position; the slider's end stands for it.
  const double s = std::isfinite(scaler) ? scaler : 1.0;
  // Solves AcclScaler for the ratio and takes the larger root: 1.025 gives (0.2 + 2.3) / 5 = 0.5.
  // The max keeps the square root's argument from going negative; a scaler under 0.496 therefore
  // yields 0.2 / 5 = 0.04.
  const double r = (0.2 + std::sqrt(std::max(0.0, 10 * s - 4.96))) / 5;
  return std::clamp(r, 0.0, 1.0);
}

// Position 0 stores 0.5, 0.5 stores 1.025 and 1 stores 2.8. AcclRatio is the inverse, so a change
// to these coefficients must be made in both.
double Option::AcclScaler(double ratio) { return 2.5 * ratio * ratio - 0.2 * ratio + 0.5; }

void Option::UpdateInfo(bool opening) {
  // The other three panes take the control pane's place, so switching tabs doesn't move the
  // content.
  if (m_pane_control != nullptr) {
    const Point2 place = m_pane_control->LayoutPosition();
    for (Widget* pane : {m_pane_sound, m_pane_tutorial, m_pane_about}) {
      if (pane != nullptr) pane->SetLayoutPosition(place.x, place.y);
    }
  }
  HideAll();
  // The check itself is silent. The click posted next leads to Event_Sound, which attaches the
  // sound pane that HideAll has just removed. As this runs on a size change as well, the dialog
  // then goes back to the sound tab.
  menu::SetCheck(m_game, m_btn_sound_option, true, false);
  if (m_btn_sound_option != nullptr) m_btn_sound_option->PostMessage("BN_CLICK", 0, 0);
  if (opening) m_bSave = false;
  menu::SetRatio(m_game, m_sld_sound, m_game.bridge.GetEffectsGain());
  menu::SetRatio(m_game, m_sld_music, m_game.bridge.GetMusicGain());
  const Config& config = m_game.config;
  menu::SetRatio(m_game, m_sld_accl, AcclRatio(config.GetNumber(Config::ACCL_SCALER)));
  SteeringTags(config.GetBool(Config::ACCL_CONTROL));
  UpdateGraphic(static_cast<int>(config.GetNumber(Config::VISUAL_LEVEL)));
  UpdateVibrator(config.GetBool(Config::VIBRATOR_ENABLE));
  UpdateBlur(config.GetBool(Config::MOTION_BLUR));
  UpdateFilter(config.GetBool(Config::COLOR_FILTER));
  const Channel& channel = m_game.channel;
  // Any one of the three conditions is enough to take away the about tab, its button as well as
  // its pane.
  if (channel.m_bAiyouxi || !channel.m_bLumorixLogo || channel.m_bRename) {
    Show(m_btn_about_option, false);
    Show(m_pane_about, false);
  }
}

// Detaching leaves the stored pointers in place, which is how Attach can bring a pane back later.
void Option::HideAll() {
  for (Widget* pane : {m_pane_sound, m_pane_control, m_pane_tutorial, m_pane_about}) {
    if (pane != nullptr) pane->DetachSelf();
  }
}

void Option::Attach(Widget* pane) {
  // Clearing first keeps at most one of the four panes attached. With a null pane the dialog is
  // left without a tab's content.
  HideAll();
  if (m_pane_option != nullptr && pane != nullptr) m_pane_option->AttachChild(*pane);
}

bool Option::SetGraphic(int level) {
  // The comparison has to come before SetData overwrites the stored level. Choosing level 2 while
  // 2 is stored returns false, yet the level is still sent to the bridge.
  const bool changed = static_cast<int>(m_game.config.GetNumber(Config::VISUAL_LEVEL)) != level;
  m_game.bridge.SetGraphicsQuality(level);
  m_game.config.SetData(Config::VISUAL_LEVEL, static_cast<double>(level));
  UpdateGraphic(level);
  return changed;
}

// Level 1 is high, 2 mid and 3 low. Any other number leaves all three boxes unchecked.
void Option::UpdateGraphic(int level) {
  menu::Check(m_game, Control("btn_high_option"), level == 1);
  menu::Check(m_game, Control("btn_mid_option"), level == 2);
  menu::Check(m_game, Control("btn_low_option"), level == 3);
}

// Drives two check boxes as one switch, so exactly one of the pair is told to be checked.
void Option::Pair(std::string_view on, std::string_view off, bool value) {
  menu::Check(m_game, Control(on), value);
  menu::Check(m_game, Control(off), !value);
}

void Option::UpdateVibrator(bool on) { Pair("btn_vibrator_on", "btn_vibrator_off", on); }
void Option::UpdateBlur(bool on) { Pair("btn_blur_on", "btn_blur_off", on); }
void Option::UpdateFilter(bool on) { Pair("btn_filter_on", "btn_filter_off", on); }

void Option::SteeringTags(bool tilt) {
  Show(m_st_tag_accl, tilt);
  Show(m_st_tag_touch, !tilt);
}

int Option::Event_Close(const Message&) {
  m_game.ui.Close("option");
  // The steering mode is reported on every close, changed or not: 1 for tilt, 2 for touch.
  m_game.EventNotice("ctrl_mode_set", m_game.config.GetBool(Config::ACCL_CONTROL) ? 1.0 : 2.0);
  // The flag is not cleared here; the next opening does that in UpdateInfo.
  if (m_bSave) m_game.Save();
  Sound(m_game.ui_sound.ui_back);
  return 1;
}

int Option::EventKeyUp(int key) {
  if (key == 27) Event_Close(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

int Option::Event_Sound(const Message&) {
  Attach(m_pane_sound);
  return 1;
}

int Option::Event_Control(const Message&) {
  Attach(m_pane_control);
  return 1;
}

int Option::Event_Tutorial(const Message&) {
  Attach(m_pane_tutorial);
  return 1;
}

int Option::Event_Aboud(const Message&) {
  Attach(m_pane_about);
  return 1;
}

int Option::Graphic(int level) {
  // Picking the level already stored does not cause a save, whereas the other setting handlers set
  // the flag even when the value stays the same.
  if (SetGraphic(level)) m_bSave = true;
  return 1;
}

int Option::Event_High(const Message&) { return Graphic(1); }
int Option::Event_Mid(const Message&) { return Graphic(2); }
int Option::Event_Low(const Message&) { return Graphic(3); }

int Option::Event_SoundVolume(const Message&) {
  // Volumes go to the bridge rather than the config, and UpdateInfo reads them back from there.
  // The music handler works the same way.
  m_game.bridge.SetEffectsGain(menu::GetRatio(m_game, m_sld_sound));
  m_bSave = true;
  return 1;
}

int Option::Event_MusicVolume(const Message&) {
  m_game.bridge.SetMusicGain(menu::GetRatio(m_game, m_sld_music));
  m_bSave = true;
  return 1;
}

int Option::Event_VibratorOn(const Message&) {
  // The on and off handlers of vibration, blur and filter share one pattern: store the value,
  // redraw both boxes of the pair, mark for saving. The redraw sends no message, so it doesn't
  // trigger the handlers again.
  m_game.config.SetData(Config::VIBRATOR_ENABLE, true);
  UpdateVibrator(true);
  m_bSave = true;
  return 1;
}

int Option::Event_VibratorOff(const Message&) {
  m_game.config.SetData(Config::VIBRATOR_ENABLE, false);
  UpdateVibrator(false);
  m_bSave = true;
  return 1;
}

int Option::Event_BlurOn(const Message&) {
  m_game.config.SetData(Config::MOTION_BLUR, true);
  UpdateBlur(true);
  m_bSave = true;
  return 1;
}

int Option::Event_BlurOff(const Message&) {
  m_game.config.SetData(Config::MOTION_BLUR, false);
  UpdateBlur(false);
  m_bSave = true;
  return 1;
}

int Option::Event_FilterOn(const Message&) {
  m_game.config.SetData(Config::COLOR_FILTER, true);
  UpdateFilter(true);
  m_bSave = true;
  return 1;
}

int Option::Event_FilterOff(const Message&) {
  m_game.config.SetData(Config::COLOR_FILTER, false);
  UpdateFilter(false);
  m_bSave = true;
  return 1;
}

int Option::Event_Accl(const Message&) {
  // True means tilt and false touch. Event_Close turns this flag into the mode it reports.
  m_game.config.SetData(Config::ACCL_CONTROL, true);
  SteeringTags(true);
  m_bSave = true;
  return 1;
}

int Option::Event_Touch(const Message&) {
  m_game.config.SetData(Config::ACCL_CONTROL, false);
  SteeringTags(false);
  m_bSave = true;
  return 1;
}

int Option::Event_AcclScaler(const Message&) {
  // The config holds the sensitivity, not the slider position, so the ratio is converted here and
  // converted back by AcclRatio when the dialog is filled.
  m_game.config.SetData(Config::ACCL_SCALER, AcclScaler(menu::GetRatio(m_game, m_sld_accl)));
  m_bSave = true;
  return 1;
}

// --- Help list ---

int HelpList::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list_help = Child("list_help");
  m_li_help = Child("li_help");
  return 1;
}

int HelpList::EventActive() {
  if (m_bInit) return 1;
  // Set before the checks, so an activation that fails on a missing control is not tried again and
  // logs only once.
  m_bInit = true;
  if (m_list_help == nullptr || m_li_help == nullptr) {
    m_game.Log("helplist: no list_help or li_help");
    return 1;
  }
  const double w = m_li_help->LayoutExtent().width;
  // A clone is made inside a parent, so the template must be attached somewhere. Each row is then
  // detached and moves into the list only once both its texts are found.
  Widget* holder = m_li_help->WidgetParent();
  if (holder == nullptr) {
    m_game.Log("helplist: the row template is not attached");
    return 1;
  }
  for (const HelpTopic& topic : ExlHelpData()) {
    Widget* row = m_li_help->CloneInto(*holder);
    if (row == nullptr) continue;
    row->DetachSelf();
    row->SetShown(true);
    Widget* title = row->FindChild("st_title_help");
    Widget* desc = row->FindChild("st_desc_help");
    if (title == nullptr || desc == nullptr) continue;
    title->ShowKey(topic.title);
    desc->ShowKey(topic.info);
    // The width is fixed before WrapText, whose result then becomes the text's height; the first
    // height is only carried over.
    title->SetLayoutExtent(w, title->LayoutExtent().height);
    desc->SetLayoutExtent(w, desc->LayoutExtent().height);
    m_list_help->AttachChild(*row);
    const double ht = title->WrapText();
    title->SetLayoutExtent(w, ht);
    const double hi = desc->WrapText();
    desc->SetLayoutExtent(w, hi);
    // The 20 covers the gap and the bottom margin. With ht 30 and hi 60 the row is 110 high, the
    // title sits at 55 - 15 = 40 and the description at 55 - 30 - 30 - 8 = -13. Taken as centres
    // measured upwards from the row's middle, that puts the title at the top edge, 8 between the
    // texts and 12 below.
    const double height = ht + hi + 20;
    row->SetLayoutExtent(row->LayoutExtent().width, height);
    title->SetLayoutPosition(title->LayoutPosition().x, height / 2 - ht / 2);
    desc->SetLayoutPosition(desc->LayoutPosition().x, height / 2 - ht - hi / 2 - 8);
  }
  // The layout runs once, after every row has its final height.
  menu::CalcLayout(m_game, m_list_help);
  return 1;
}

}  // namespace racecore
