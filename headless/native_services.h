#pragma once
// The native layer's ad, social and cloud-save stand-ins. Each takes its
// system requests and changes its state on a later frame (1 unless a delay is
// set), never inside the request; its switches make it silent (the request is
// dropped), fail (the answer changes nothing), answer twice, or answer
// malformed (the opposite of what was asked). What they hold is read by
// tests; the availability requests answer from it at once.

#include <deque>
#include <string>
#include <vector>

#include "headless/journal.h"
#include "headless/native_answers.h"
#include "headless/save_store.h"

namespace racecore::headless {

using ServiceSwitches = NativeAnswerSwitches;

// Requests queued for a later frame, as a service of its own counts them down.
class LaterAnswers {
 public:
  struct Pending {
    int framesLeft = 1;
    int code = 0;
    bool malformed = false;
  };
  // Queues the request under the switches; false when it was dropped.
  bool Queue(int code, const ServiceSwitches& switches);
  // Counts one frame down and hands out the answers due now, in request order.
  std::vector<Pending> TakeDue();
  std::size_t PendingCount() const { return m_pending.size(); }

 private:
  std::deque<Pending> m_pending;
};

// Banner and interstitial ads: SE_SHOW_BANNER, SE_HIDE_BANNER, SE_SHOW_INTER,
// SE_SHOW_NATIVE, SE_HIDE_NATIVE.
class HeadlessAds {
 public:
  explicit HeadlessAds(Journal& journal) : m_journal(journal) {}
  bool OnRequest(int code);
  void Tick();

  ServiceSwitches& Switches() { return m_switches; }
  bool IsBannerShown() const { return m_banner; }
  bool IsNativeAdShown() const { return m_native; }
  int InterstitialsShown() const { return m_interstitials; }

 private:
  Journal& m_journal;
  ServiceSwitches m_switches;
  LaterAnswers m_later;
  bool m_banner = false;
  bool m_native = false;
  int m_interstitials = 0;
};

// The social network's login and the store's game service sign-in. It hands
// back no account data: only whether the player is logged in.
class HeadlessSocial {
 public:
  explicit HeadlessSocial(Journal& journal) : m_journal(journal) {}
  bool OnRequest(int code);
  void Tick();
  // The answers of SE_FACEBOOK_AVAILABLE and SE_GOOGLEPLUS_AVAILABLE.
  bool IsLoggedIn() const { return m_loggedIn; }
  bool IsSignedIn() const { return m_signedIn; }

  ServiceSwitches& Switches() { return m_switches; }
  void SetLoggedIn(bool on) { m_loggedIn = on; }
  void SetSignedIn(bool on) { m_signedIn = on; }
  int Invites() const { return m_invites; }

 private:
  Journal& m_journal;
  ServiceSwitches m_switches;
  LaterAnswers m_later;
  bool m_loggedIn = false;
  bool m_signedIn = false;
  int m_invites = 0;
};

// The cloud backup: SE_CLOUD_SAVE copies the stored sections into the cloud;
// SE_CLOUD_RESTORE writes the cloud's copy back into the store, then refuses
// every later save of the running game (it would overwrite what was restored)
// and asks for a restart, which loads the restored progress.
class HeadlessCloudSave {
 public:
  HeadlessCloudSave(Journal& journal, SaveStore& store) : m_journal(journal), m_store(store) {}
  bool OnRequest(int code);
  void Tick();

  ServiceSwitches& Switches() { return m_switches; }
  const StoredSections& Cloud() const { return m_cloud; }
  bool HasBackup() const { return m_backup; }
  // A restore was written: the game is to restart, and saves are refused until then.
  bool IsRestartRequested() const { return m_restart; }

 private:
  Journal& m_journal;
  SaveStore& m_store;
  ServiceSwitches m_switches;
  LaterAnswers m_later;
  StoredSections m_cloud;
  bool m_backup = false;
  bool m_restart = false;
};

}  // namespace racecore::headless
