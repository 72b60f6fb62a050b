/*
 * Queues prepared answers to a few system requests and releases them some frames later. OnRequest
 * builds an answer from the settings of that moment, so changing a setting afterwards does not
 * alter what is already queued; other codes are ignored. TakeDue has to run once per frame, as
 * each call counts as one frame for every waiting answer.
 */
#include "headless/native_answers.h"

#include <algorithm>

namespace racecore::headless {

namespace {
constexpr int kVideoRequest = 10;
constexpr int kRenameRequest = 26;
constexpr int kQQRequest = 34;
constexpr int kAddressRequest = 35;
}  // namespace

void NativeAnswers::OnRequest(int code) {
  if (code == kVideoRequest) {
    if (m_videoSwitches.silent) return;
    Pending answer;
    // The floor of 1 also keeps a repeated answer apart from the first: with 0 and 1 frames left,
    // both would fall due in the same TakeDue.
    answer.framesLeft = std::max(1, m_videoSwitches.delayFrames);
    if (m_video == VideoAnswer::Crystal) {
      answer.command = "VideoCrystal";
    } else {
      answer.command = "Video";
      answer.param = std::string(m_video == VideoAnswer::Watched  ? "ok"
                                 : m_video == VideoAnswer::Failed ? "error"
                                                                  : m_otherText);
    }
    // A number replaces the text, and "VideoCrystal", otherwise sent without a parameter, gets one
    // too.
    if (m_videoSwitches.malformed) answer.param = 7.0;
    if (m_videoSwitches.twice) {
      // Copied before the original is moved away. A delay of 3 gives answers on the third and
      // fourth TakeDue.
      Pending again = answer;
      ++again.framesLeft;
      m_pending.push_back(std::move(answer));
      m_pending.push_back(std::move(again));
    } else {
      m_pending.push_back(std::move(answer));
    }
  } else if (code == kRenameRequest) {
    if (m_renameSwitches.silent) return;
    Pending answer;
    answer.video = false;
    answer.framesLeft = std::max(1, m_renameSwitches.delayFrames);
    answer.command = "OnModifyName";
    answer.newName = m_newName;
    // A malformed answer keeps the old name and posts a parameter that is no number.
    answer.malformed = m_renameSwitches.malformed;
    m_pending.push_back(std::move(answer));
  } else if (code == kQQRequest || code == kAddressRequest) {
    const std::optional<std::string>& typed = code == kQQRequest ? m_typedQQ : m_typedAddress;
    // Only an unset text means no answer; an empty one is still sent.
    if (m_textSwitches.silent || !typed) return;
    Pending answer;
    answer.framesLeft = std::max(1, m_textSwitches.delayFrames);
    answer.command = code == kQQRequest ? "QQ" : "Address";
    answer.param = *typed;
    if (m_textSwitches.malformed) answer.param = 7.0;
    m_pending.push_back(std::move(answer));
  }
}

std::vector<NativeAnswers::Pending> NativeAnswers::TakeDue() {
  // Most frames have nothing due: an empty vector costs no allocation.
  std::vector<Pending> due;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

}  // namespace racecore::headless
