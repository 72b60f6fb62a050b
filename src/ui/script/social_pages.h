#pragma once
// The social, rating and video dialogs: `sns_video` ("ad_sns": like, follow,
// one video per opening), `rate` and `ratestar` (rate now or later),
// `googleplus` ("google_plus": sign in to the store's game service),
// `facebooklogin` (log in or out, invite), `icloud` (back up or restore the
// save data once per run) and `support`. They send their requests through
// the native layer and take every key; the back key is their close, later or
// cancel button.

#include <string>

#include "ui/script/menu_page.h"

namespace racecore {

// What the dialogs share: their page name and the two keys they answer.
class SocialDialog : public MenuBehaviour {
 public:
  SocialDialog(Game& game, std::string page) : MenuBehaviour(game), m_page(std::move(page)) {}

  int EventKeyUp(int key) override;

 protected:
  // The back key's handler, and the enter key's (none: enter does nothing).
  virtual void Back() = 0;
  virtual void Enter() {}
  void Close();
  void ButtonSound() const;
  void PlayOpeningClip(std::string_view clip);

  std::string m_page;
};

class SnsVideo : public SocialDialog {
 public:
  explicit SnsVideo(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;

  int Event_Like(const Message& m);
  int Event_Follow(const Message& m);
  int Event_Watch(const Message& m);
  int Event_Cancel(const Message& m);

  // Videos started since this opening.
  int m_watch_count = 0;

 protected:
  void Back() override;

 private:
  void UpdateSocial();
  void UpdateVideo();

  Widget* m_like = nullptr;
  Widget* m_follow = nullptr;
  Widget* m_watch = nullptr;
  Widget* m_noVideo = nullptr;
  Widget* m_likeCheck = nullptr;
  Widget* m_followCheck = nullptr;
};

// `rate` on "rate" and `ratestar` on "ratestar": the same dialog with other control names.
class Rate : public SocialDialog {
 public:
  Rate(Game& game, std::string page, const std::string& rateButton, const std::string& laterButton);
  explicit Rate(Game& game) : Rate(game, "rate", "btn_rate_rate", "btn_later_rate") {}

  int EventActive() override;
  int Event_Rate(const Message& m);
  int Event_Later(const Message& m);

 protected:
  void Back() override;
};

class RateStar : public Rate {
 public:
  explicit RateStar(Game& game) : Rate(game, "ratestar", "btn_rate_rerate", "btn_close_rerate") {}
};

class GooglePlus : public SocialDialog {
 public:
  explicit GooglePlus(Game& game);

  int EventActive() override;
  int Event_SignIn(const Message& m);
  int Event_Later(const Message& m);

 protected:
  void Back() override;
  void Enter() override;
};

class FacebookLogin : public SocialDialog {
 public:
  explicit FacebookLogin(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int Update(double duration) override;
  int Event_Login(const Message& m);
  int Event_Invite(const Message& m);
  int Event_Cancel(const Message& m);

 protected:
  void Back() override;

 private:
  Widget* m_invite = nullptr;
  Widget* m_login = nullptr;
};

class ICloud : public SocialDialog {
 public:
  explicit ICloud(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Event_Save(const Message& m);
  int Event_Restore(const Message& m);
  int Event_Close(const Message& m);

  // A backup or restore was asked for in this run.
  bool m_bSent = false;

 protected:
  void Back() override;

 private:
  void Send(int code);
  void GreyButtons();

  Widget* m_save = nullptr;
  Widget* m_restore = nullptr;
};

class Support : public SocialDialog {
 public:
  explicit Support(Game& game);

  int EventActive() override;
  int Event_Phone(const Message& m);
  int Event_Close(const Message& m);

 protected:
  void Back() override;
};

}  // namespace racecore
