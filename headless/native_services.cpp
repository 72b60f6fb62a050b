/*
 * Three services share one pattern: OnRequest recognises its codes and queues them, and Tick, run
 * once per frame, applies the answers that have fallen due and notes each in the journal. The
 * result of OnRequest says only that the code belongs to the service, so a silenced request still
 * returns true. Whether an answer is malformed is fixed when it is queued, while failing is read
 * when it falls due.
 */
#include "headless/native_services.h"

#include <algorithm>

#include "scripts/system_event.h"

namespace racecore::headless {

namespace se = SystemEvent;

bool LaterAnswers::Queue(int code, const ServiceSwitches& switches) {
  if (switches.silent) return false;
  Pending answer{std::max(1, switches.delayFrames), code, switches.malformed};
  m_pending.push_back(answer);
  if (switches.twice) {
    // The queue holds its own copy, so this changes only the second answer. With a delay of 2 the
    // pair falls due on the second and third TakeDue.
    ++answer.framesLeft;
    m_pending.push_back(answer);
  }
  return true;
}

std::vector<LaterAnswers::Pending> LaterAnswers::TakeDue() {
  // Most frames have nothing due: an empty vector costs no allocation.
  std::vector<Pending> due;
  // The whole queue is walked, not just its front, because a request with a shorter delay can
  // overtake an earlier one.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(*it);
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

// --- ads ---

bool HeadlessAds::OnRequest(int code) {
  if (code != se::SE_SHOW_BANNER && code != se::SE_HIDE_BANNER && code != se::SE_SHOW_INTER &&
      code != se::SE_SHOW_NATIVE && code != se::SE_HIDE_NATIVE) {
    return false;
  }
  m_later.Queue(code, m_switches);
  return true;
}

void HeadlessAds::Tick() {
  for (const LaterAnswers::Pending& answer : m_later.TakeDue()) {
    if (m_switches.failing) {
      m_journal.Add("ads", "failed " + std::to_string(answer.code));
      continue;
    }
    switch (answer.code) {
      case se::SE_SHOW_BANNER:
      case se::SE_HIDE_BANNER:
        // The inequality flips the result for a malformed answer: a show request then hides the
        // banner, and a hide request shows it.
        m_banner = (answer.code == se::SE_SHOW_BANNER) != answer.malformed;
        m_journal.Add("ads", m_banner ? "banner shown" : "banner hidden");
        break;
      case se::SE_SHOW_NATIVE:
      case se::SE_HIDE_NATIVE:
        m_native = (answer.code == se::SE_SHOW_NATIVE) != answer.malformed;
        m_journal.Add("ads", m_native ? "native shown" : "native hidden");
        break;
      // OnRequest lets just one other code through, the interstitial. An answer that comes twice
      // is counted twice.
      default:
        if (!answer.malformed) ++m_interstitials;
        m_journal.Add("ads", answer.malformed ? "interstitial not shown" : "interstitial shown");
        break;
    }
  }
}

// --- social ---

bool HeadlessSocial::OnRequest(int code) {
  // Invites are counted at once and pass by the queue, so no switch affects them.
  if (code == se::SE_FACEBOOK_INVITE) {
    ++m_invites;
    return true;
  }
  if (code != se::SE_FACEBOOK_LOGIN && code != se::SE_FACEBOOK_LOGOUT && code != se::SE_GOOGLEPLUS) return false;
  m_later.Queue(code, m_switches);
  return true;
}

void HeadlessSocial::Tick() {
  for (const LaterAnswers::Pending& answer : m_later.TakeDue()) {
    // Only that the state changed is traced, never which it is now.
    if (m_switches.failing) {
      m_journal.Add("social", "failed " + std::to_string(answer.code));
      continue;
    }
    // This sign-in has no opposite request, so a malformed answer leaves the player signed out,
    // even one who was signed in before.
    if (answer.code == se::SE_GOOGLEPLUS) {
      m_signedIn = !answer.malformed;
    } else {
      m_loggedIn = (answer.code == se::SE_FACEBOOK_LOGIN) != answer.malformed;
    }
    m_journal.Add("social", "answered " + std::to_string(answer.code));
  }
}

// --- cloud save ---

bool HeadlessCloudSave::OnRequest(int code) {
  if (code != se::SE_CLOUD_SAVE && code != se::SE_CLOUD_RESTORE) return false;
  m_later.Queue(code, m_switches);
  return true;
}

void HeadlessCloudSave::Tick() {
  for (const LaterAnswers::Pending& answer : m_later.TakeDue()) {
    if (m_switches.failing) {
      m_journal.Add("cloud", "failed " + std::to_string(answer.code));
      continue;
    }
    if (answer.code == se::SE_CLOUD_SAVE) {
      // Nothing here clears m_restart, so after one restore backups stay refused for the life of
      // this object.
      if (m_restart) {
        m_journal.Add("cloud", "backup refused: restart after the restore first");
        continue;
      }
      // A malformed answer loses the copy on the way: the cloud keeps what it had.
      if (answer.malformed) {
        m_journal.Add("cloud", "backup lost");
        continue;
      }
      m_cloud = m_store.ReadAll();
      // Kept apart from the size of the copy: a backup of an empty store still counts as one that
      // can be restored.
      m_backup = true;
      m_journal.Add("cloud", "backup", static_cast<double>(m_cloud.size()));
      continue;
    }
    if (!m_backup || answer.malformed) {
      m_journal.Add("cloud", "nothing to restore");
      continue;
    }
    if (!m_store.Write(m_cloud)) {
      m_journal.Add("cloud", "restore failed");
      continue;
    }
    // Set only once the write has succeeded, so a failed restore leaves later backups possible.
    // The flag does not stop another restore, which writes the same copy again.
    m_restart = true;
    m_journal.Add("cloud", "restored, restart", static_cast<double>(m_cloud.size()));
  }
}

}  // namespace racecore::headless
