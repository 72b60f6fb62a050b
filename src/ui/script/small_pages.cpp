/*
 * Runs four small dialogs whose buttons and keys end in the same handlers, so a key press behaves
 * exactly like the matching click. The credits measure their text once, then move a single offset
 * that both the timer and the finger change. The agreement keeps a page index and redraws text,
 * counter and buttons from it after every change. The quit dialog either closes or also asks the
 * native layer to exit.
 */
#include "ui/script/small_pages.h"

#include <algorithm>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"

namespace racecore {

// --- About ---

About::About(Game& game) : MenuBehaviour(game) {
  On("btn_close", &About::Event_Close);
  DeclareTouchEntries(kAllTouches);
}

int About::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_box_about = Child("box_about");
  m_st_product = Child("st_product");
  m_st_right = Child("st_right");
  m_st_team = Child("st_team");
  return 1;
}

// Hands the current offset to the box; code that changes m_offset shows nothing until this runs.
void About::Scroll() {
  if (m_box_about != nullptr) m_box_about->SetScrollOffset(0, m_offset);
}

int About::EventActive() {
  // The layout is worked out once, on the first opening that finds all four widgets. If one is
  // missing, m_bInit stays false, the default range of -100 to 100 remains, and the next opening
  // tries again.
  if (!m_bInit && m_box_about != nullptr && m_st_product != nullptr && m_st_right != nullptr && m_st_team != nullptr) {
    m_bInit = true;
    const Size2 box = m_box_about->LayoutExtent();
    const double w = box.width - 20;
    const double h = box.height;
    // A box 300 high starts at -280.
    m_start = -h + 20;
    // The width has to be set before wrapping, because the wrapped height depends on it; that
    // height then becomes the widget's own.
    auto wrap = [w](Widget& text) {
      text.SetLayoutExtent(w, text.LayoutExtent().height);
      const double height = text.WrapText();
      text.SetLayoutExtent(w, height);
      return height;
    };
    const double hp = wrap(*m_st_product);
    const double hr = wrap(*m_st_right);
    const double ht = wrap(*m_st_team);
    // Each y is the centre of a block, counted up from the middle of the box. With h 300 and
    // heights 40, 60 and 100, the first sits at 150 - 20 = 130, the second at 150 - 40 - 30 - 8 =
    // 72, and m_max becomes 216.
    m_st_product->SetLayoutPosition(m_st_product->LayoutPosition().x, h / 2 - hp / 2);
    m_st_right->SetLayoutPosition(m_st_right->LayoutPosition().x, h / 2 - hp - hr / 2 - 8);
    m_st_team->SetLayoutPosition(m_st_team->LayoutPosition().x, h / 2 - hp - hr - ht / 2 - 8);
    m_max = hp + hr + ht + 16;
  }
  // Every opening starts the credits from the beginning, also when the layout was kept from an
  // earlier one.
  m_offset = m_start;
  Scroll();
  return 1;
}

int About::Update(double duration) {
  // In the editor the text stays where EventActive put it.
  if (m_game.engine.IsEditor()) return 1;
  m_offset += m_speed * duration;
  Scroll();
  // Tested after drawing, so the jump back shows on the next update. It also catches a finger drag
  // past the end, which EventTouchMove does not limit.
  if (m_offset > m_max) m_offset = m_start;
  return 1;
}

int About::EventTouchBegin(int id, double /*x*/, double y) {
  if (Widget* self = GetWidget()) self->CaptureTouch(id);
  // The first move is measured from here; without it the text would jump by the distance from the
  // previous touch.
  m_lastY = y;
  return 1;
}

int About::EventTouchMove(int /*id*/, double /*x*/, double y) {
  // Only the lower end is clamped: with m_start -280 and an offset of -270, a move of -30 gives
  // -280, not -300. The next Update draws the result.
  m_offset = std::max(m_start, m_offset + (y - m_lastY));
  m_lastY = y;
  return 1;
}

int About::EventTouchEnd(int id, double /*x*/, double /*y*/) {
  if (Widget* self = GetWidget()) self->ReleaseTouch(id);
  return 1;
}

int About::Event_Close(const Message&) {
  Sound(m_game.ui_sound.ui_back);
  m_game.ui.Close("about");
  return 1;
}

int About::EventKeyUp(int key) {
  // The credits close as every dialog does: the back key is their cancel.
  if (key == 27) Event_Close(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

// --- Agreement ---

Agreement::Agreement(Game& game) : MenuBehaviour(game) {
  On("btn_pre_agreement", &Agreement::Event_Pre);
  On("btn_next_agreement", &Agreement::Event_Next);
  On("btn_close_agreement", &Agreement::Event_Close);
}

int Agreement::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_agreement = Child("st_agreement");
  m_st_page_agreement = Child("st_page_agreement");
  m_btn_pre = Child("btn_pre_agreement");
  m_btn_next = Child("btn_next_agreement");
  return 1;
}

int Agreement::EventActive() {
  if (m_game.engine.IsEditor()) return 1;
  // Reopening returns to page 1, whatever page was left.
  m_index = 1;
  m_max = kPages;
  UpdateText();
  return 1;
}

void Agreement::UpdateText() {
  if (m_st_agreement != nullptr) m_st_agreement->ShowKey("usertext" + std::to_string(m_index));
  if (m_st_page_agreement != nullptr) {
    m_st_page_agreement->ShowPlainText(std::to_string(m_index) + "/" + std::to_string(m_max));
  }
  // Page 1 greys the back button and page 18 the next button, so paging does not wrap round.
  menu::EnableButton(m_game, m_btn_pre, m_index > 1);
  menu::EnableButton(m_game, m_btn_next, m_index < kPages);
}

int Agreement::Event_Pre(const Message&) {
  // The test keeps the index at 1 or above even if a click arrives while the button is greyed.
  if (m_index > 1) --m_index;
  UpdateText();
  return 1;
}

int Agreement::Event_Next(const Message&) {
  if (m_index < kPages) ++m_index;
  UpdateText();
  return 1;
}

int Agreement::Event_Close(const Message&) {
  m_game.ui.Close("users");
  return 1;
}

int Agreement::EventKeyUp(int key) {
  // Goes by the mapped cancel key, not by a fixed key code as the other dialogs here do.
  if (Pages().MapGameKey(key) == GameKey::Cancel) Event_Close(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

// --- Carrier about page ---

DxAbout::DxAbout(Game& game) : MenuBehaviour(game) { On("btn_return_dxabout", &DxAbout::Event_Close); }

int DxAbout::Event_Close(const Message&) {
  m_game.ui.Close("dxabout");
  Sound(m_game.ui_sound.ui_back);
  return 1;
}

int DxAbout::EventKeyUp(int key) {
  if (key == 27) Event_Close(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

// --- Quit dialog ---

Exit::Exit(Game& game) : MenuBehaviour(game) {
  On("btn_ok_exit", &Exit::Event_Exit);
  On("btn_cancel_exit", &Exit::Event_Cancel);
}

int Exit::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_dt_taskInfo = Child("dt_taskInfo");
  return 1;
}

int Exit::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_in", false, true);
  // Read anew at each opening, so the task hint appears only while some task is still incomplete.
  Show(m_dt_taskInfo, m_game.record_racer.GetTaskIncompleteCount() > 0);
  return 1;
}

int Exit::Event_Exit(const Message&) {
  m_game.ui.Close("quitgame");
  m_game.bridge.RequestSystem(SystemEvent::SE_EXIT);
  return 1;
}

int Exit::Event_Cancel(const Message&) {
  m_game.ui.Close("quitgame");
  return 1;
}

int Exit::EventKeyUp(int key) {
  // Back stays in the game, enter confirms, as in every exit dialog.
  if (key == 27) Event_Cancel(Message{"BN_CLICK", nullptr, 0, 0});
  if (key == 13) Event_Exit(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

}  // namespace racecore
