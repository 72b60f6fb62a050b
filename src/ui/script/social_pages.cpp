/*
 * Turns the clicks and keys of the social dialogs into requests to the native layer. The shared
 * base maps the back and enter keys to two virtual handlers, which the dialogs forward to their
 * button handlers, and closes the page by the name given at construction. Dialogs that depend on
 * outside state, such as a ready video or a login, ask for it again on every update instead of
 * waiting for a callback. Others keep a counter or flag that limits how often a request can be
 * sent.
 */
#include "ui/script/social_pages.h"

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr int kEnterKey = 13;
const Message kClick{"BN_CLICK", nullptr, 0, 0};

}  // namespace

// --- shared ---

int SocialDialog::EventKeyUp(int key) {
  // Which button a key stands for is left to the derived dialog; Enter does nothing unless
  // overridden.
  if (key == kBackKey) Back();
  if (key == kEnterKey) Enter();
  return 1;
}

void SocialDialog::Close() { m_game.ui.Close(m_page); }

void SocialDialog::ButtonSound() const { Sound(m_game.ui_sound.battle_ui_button); }

void SocialDialog::PlayOpeningClip(std::string_view clip) {
  if (Widget* self = GetWidget()) self->PlayClip(clip, false, true);
}

// --- sns_video ---

SnsVideo::SnsVideo(Game& game) : SocialDialog(game, "ad_sns") {
  On("btn_like", &SnsVideo::Event_Like);
  On("btn_follow", &SnsVideo::Event_Follow);
  On("btn_watch", &SnsVideo::Event_Watch);
  On("btn_cancel_sns", &SnsVideo::Event_Cancel);
}

int SnsVideo::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_like = Child("btn_like");
  m_follow = Child("btn_follow");
  m_watch = Child("btn_watch");
  m_noVideo = Child("st_video_sns");
  m_likeCheck = Child("st_like_check");
  m_followCheck = Child("st_follow_check");
  return 1;
}

int SnsVideo::EventActive() {
  // Must be reset before UpdateVideo reads it, or a video watched in the last opening would keep
  // the button grey.
  m_watch_count = 0;
  UpdateSocial();
  UpdateVideo();
  return 1;
}

int SnsVideo::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  // A video can become available or run out while the dialog is open, so the button is checked on
  // each update.
  UpdateVideo();
  return 1;
}

void SnsVideo::UpdateSocial() {
  // Button and check mark both come from the stored state, so they are opposites: once liked, the
  // button is grey and the mark shows.
  const bool liked = m_game.currency.IsLike();
  const bool followed = m_game.currency.IsFollow();
  if (m_like != nullptr) menu::EnableButton(m_game, m_like, !liked);
  Show(m_likeCheck, liked);
  if (m_follow != nullptr) menu::EnableButton(m_game, m_follow, !followed);
  Show(m_followCheck, followed);
}

void SnsVideo::UpdateVideo() {
  // The button works only with a video ready and none started in this opening. A ready video with
  // a count of 1 still greys it and shows the no-video text.
  const bool can = m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE) && m_watch_count == 0;
  Show(m_noVideo, !can);
  if (m_watch != nullptr) menu::EnableButton(m_game, m_watch, can);
}

int SnsVideo::Event_Like(const Message&) {
  // The like is recorded before UpdateSocial reads it back, so the button turns grey within the
  // same click.
  m_game.currency.Like();
  ButtonSound();
  m_game.bridge.RequestSystem(SystemEvent::SE_FACEBOOK);
  UpdateSocial();
  return 1;
}

int SnsVideo::Event_Follow(const Message&) {
  m_game.currency.Follow();
  ButtonSound();
  m_game.bridge.RequestSystem(SystemEvent::SE_TWITTER);
  UpdateSocial();
  return 1;
}

int SnsVideo::Event_Watch(const Message&) {
  // One video per opening, also when a click reaches a greyed button.
  if (m_watch_count > 0) return 1;
  ButtonSound();
  // Counted before UpdateVideo runs, so the button greys at once and not on the next update.
  ++m_watch_count;
  m_game.currency.m_bVideo = true;
  m_game.currency.RequestVideo();
  UpdateVideo();
  return 1;
}

int SnsVideo::Event_Cancel(const Message&) {
  Close();
  ButtonSound();
  return 1;
}

void SnsVideo::Back() { Event_Cancel(kClick); }

// --- rate and ratestar ---

Rate::Rate(Game& game, std::string page, const std::string& rateButton, const std::string& laterButton)
    : SocialDialog(game, std::move(page)) {
  // The control names come from the caller, which lets RateStar reuse these handlers with only
  // other names.
  On(rateButton, &Rate::Event_Rate);
  On(laterButton, &Rate::Event_Later);
}

int Rate::EventActive() {
  PlayOpeningClip("ani_send");
  return 1;
}

int Rate::Event_Rate(const Message&) {
  Close();
  ButtonSound();
  m_game.bridge.RequestSystem(SystemEvent::SE_RATE);
  m_game.currency.Rate();
  return 1;
}

int Rate::Event_Later(const Message&) {
  Close();
  ButtonSound();
  return 1;
}

// Back counts as "later", so leaving by key records no rating.
void Rate::Back() { Event_Later(kClick); }

// --- googleplus ---

GooglePlus::GooglePlus(Game& game) : SocialDialog(game, "google_plus") {
  On("btn_signin_gplus", &GooglePlus::Event_SignIn);
  On("btn_later_gplus", &GooglePlus::Event_Later);
}

int GooglePlus::EventActive() {
  PlayOpeningClip("ani_gpbox");
  return 1;
}

int GooglePlus::Event_SignIn(const Message&) {
  Close();
  m_game.bridge.RequestSystem(SystemEvent::SE_GOOGLEPLUS);
  return 1;
}

int GooglePlus::Event_Later(const Message&) {
  Close();
  ButtonSound();
  return 1;
}

void GooglePlus::Back() { Event_Later(kClick); }
// Enter signs in directly; no other dialog here gives that key an action.
void GooglePlus::Enter() { Event_SignIn(kClick); }

// --- facebooklogin ---

FacebookLogin::FacebookLogin(Game& game) : SocialDialog(game, "facebooklogin") {
  On("btn_login_fb", &FacebookLogin::Event_Login);
  On("btn_invite_fb", &FacebookLogin::Event_Invite);
  On("btn_cancel_fb", &FacebookLogin::Event_Cancel);
}

int FacebookLogin::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_invite = Child("btn_invite_fb");
  m_login = Child("st_login");
  return 1;
}

int FacebookLogin::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  // Asked on every update, so the label and the invite button follow a login or logout that
  // finishes while the dialog is open.
  const bool in = m_game.bridge.RequestSystem(SystemEvent::SE_FACEBOOK_AVAILABLE);
  if (m_invite != nullptr) menu::EnableButton(m_game, m_invite, in);
  if (m_login != nullptr) m_login->ShowKey(in ? "fb_logout" : "fb_login");
  return 1;
}

int FacebookLogin::Event_Login(const Message&) {
  // Asks for the state at the moment of the click: logged in sends a logout, otherwise a login.
  // The dialog stays open, and Update shows the outcome.
  const bool in = m_game.bridge.RequestSystem(SystemEvent::SE_FACEBOOK_AVAILABLE);
  m_game.bridge.RequestSystem(in ? SystemEvent::SE_FACEBOOK_LOGOUT : SystemEvent::SE_FACEBOOK_LOGIN);
  return 1;
}

int FacebookLogin::Event_Invite(const Message&) {
  m_game.bridge.RequestSystem(SystemEvent::SE_FACEBOOK_INVITE);
  return 1;
}

int FacebookLogin::Event_Cancel(const Message&) {
  Close();
  return 1;
}

void FacebookLogin::Back() { Event_Cancel(kClick); }

// --- icloud ---

ICloud::ICloud(Game& game) : SocialDialog(game, "icloud") {
  On("btn_icloud_save", &ICloud::Event_Save);
  On("btn_icloud_restore", &ICloud::Event_Restore);
  On("btn_close_icloud", &ICloud::Event_Close);
}

int ICloud::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_save = Child("btn_icloud_save");
  m_restore = Child("btn_icloud_restore");
  return 1;
}

int ICloud::EventActive() {
  // The flag outlasts closing the dialog, so a reopened one must be greyed again. Nothing in this
  // class clears it or enables the buttons.
  if (m_bSent) GreyButtons();
  return 1;
}

void ICloud::GreyButtons() {
  if (m_save != nullptr) menu::EnableButton(m_game, m_save, false);
  if (m_restore != nullptr) menu::EnableButton(m_game, m_restore, false);
}

void ICloud::Send(int code) {
  // One backup or restore per run, whatever reaches a greyed button.
  if (m_bSent) return;
  // Save and restore share this flag, so using one also blocks the other. It is set before the
  // request goes out, so a second call made meanwhile returns early.
  m_bSent = true;
  m_game.bridge.RequestSystem(code);
  GreyButtons();
}

int ICloud::Event_Save(const Message&) {
  Send(SystemEvent::SE_CLOUD_SAVE);
  return 1;
}

int ICloud::Event_Restore(const Message&) {
  Send(SystemEvent::SE_CLOUD_RESTORE);
  return 1;
}

int ICloud::Event_Close(const Message&) {
  Close();
  return 1;
}

void ICloud::Back() { Event_Close(kClick); }

// --- support ---

Support::Support(Game& game) : SocialDialog(game, "support") {
  On("btn_support_phone", &Support::Event_Phone);
  On("btn_support_close", &Support::Event_Close);
}

int Support::EventActive() {
  PlayOpeningClip("ani_send");
  return 1;
}

int Support::Event_Phone(const Message&) {
  Close();
  ButtonSound();
  m_game.bridge.RequestSystem(SystemEvent::SE_GOOGLEPLUS);
  return 1;
}

int Support::Event_Close(const Message&) {
  Close();
  ButtonSound();
  return 1;
}

void Support::Back() { Event_Close(kClick); }

}  // namespace racecore
