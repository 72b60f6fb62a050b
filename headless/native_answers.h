#pragma once
// The platform's later answers to two system requests, as a test sets them
// up: a rewarded video (SE_VIDEO) answered by the console command "Video"
// with "ok" or another text, or by "VideoCrystal"; a rename
// (SE_UPDATE_USERNAME) answered by the root-control message "OnModifyName"
// after the display name changed. Each request queues one answer, due a
// settable number of frames later (1 unless set); silence queues none, a
// malformed answer carries a parameter of the wrong type, and "twice" queues
// the same answer again for the frame after. Whether a video can play now
// (SE_VIDEO_AVAILABLE) is a flag, false until set.
// The text inputs (SE_INPUT_QQ, SE_INPUT_ADDRESS) are answered by the console
// commands "QQ" and "Address" with the text a test set, or never while it
// set none.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/value.h"

namespace racecore::headless {

// Watched: "Video" "ok"; Other: "Video" with the other text ("cancel");
// Failed: "Video" "error" (the player saw no video); Crystal: "VideoCrystal".
enum class VideoAnswer { Watched, Other, Failed, Crystal };

struct NativeAnswerSwitches {
  bool silent = false;
  int delayFrames = 1;
  bool malformed = false;
  // The same answer comes a second time, one frame after the first.
  bool twice = false;
  // The services of native_services.h and cross_promo.h: the answer comes
  // and changes nothing.
  bool failing = false;
};

class NativeAnswers {
 public:
  // A video answer: "Video" "ok", "Video" with otherText, or "VideoCrystal".
  void SetVideoAnswer(VideoAnswer answer, std::string otherText = "cancel") {
    m_video = answer;
    m_otherText = std::move(otherText);
  }
  NativeAnswerSwitches& VideoSwitches() { return m_videoSwitches; }
  // The answer to SE_VIDEO_AVAILABLE.
  void SetVideoAvailable(bool on) { m_videoAvailable = on; }
  bool IsVideoAvailable() const { return m_videoAvailable; }
  // The name the rename request ends with.
  void SetNewName(std::string name) { m_newName = std::move(name); }
  NativeAnswerSwitches& RenameSwitches() { return m_renameSwitches; }
  // What the player types when asked for a QQ number or an address; nothing:
  // the player never answers.
  void SetTypedQQ(std::optional<std::string> text) { m_typedQQ = std::move(text); }
  void SetTypedAddress(std::optional<std::string> text) { m_typedAddress = std::move(text); }
  NativeAnswerSwitches& TextInputSwitches() { return m_textSwitches; }

  // Called for every system request.
  void OnRequest(int code);

  struct Pending {
    int framesLeft = 0;
    bool video = true;    // a console command (video or typed text), else a root message
    std::string command;  // console command or root message
    Value param;
    std::string newName;
    bool malformed = false;
  };
  // Counts one frame down and hands out the answers due now, in request order.
  std::vector<Pending> TakeDue();
  std::size_t PendingCount() const { return m_pending.size(); }

 private:
  VideoAnswer m_video = VideoAnswer::Watched;
  bool m_videoAvailable = false;
  std::string m_otherText = "cancel";
  NativeAnswerSwitches m_videoSwitches;
  std::string m_newName = "Player";
  NativeAnswerSwitches m_renameSwitches;
  std::optional<std::string> m_typedQQ;
  std::optional<std::string> m_typedAddress;
  NativeAnswerSwitches m_textSwitches;
  std::deque<Pending> m_pending;
};

}  // namespace racecore::headless
