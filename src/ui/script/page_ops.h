#pragma once
// Operations that the rest of the system calls on the behaviours of certain
// pages. A page behaviour offers them by deriving from the interface; a
// caller finds the page's behaviour and uses the interface when it is there.

#include <string_view>

namespace racecore {

class Widget;
struct Message;

// The title page "startgame".
class TitlePageOps {
 public:
  virtual ~TitlePageOps() = default;
  // Hides the title's logo when the build is renamed.
  virtual void UpdateLogo() = 0;
  // Shows the carrier's about and more-games buttons as the channel says.
  virtual void UpdateAiyouxi() = 0;
};

// The prize-claim form "duihuan".
class PrizeFormOps {
 public:
  virtual ~PrizeFormOps() = default;
  // The event (its index in the events list) whose prize the form claims.
  virtual void SetIndex(int index) = 0;
  // The texts the player typed, as the console brings them.
  virtual void SetQQ(std::string_view text) = 0;
  virtual void SetAddress(std::string_view text) = 0;
};

// The event waiting room "duoren_list".
class EventWaitingRoomOps {
 public:
  virtual ~EventWaitingRoomOps() = default;
  // The event (its index in the events list) the room shows when it opens.
  virtual void SetRaceRewardInfo(int index) = 0;
};

// The event ranking page "duoren_rank".
class EventRankOps {
 public:
  virtual ~EventRankOps() = default;
  // The event (its index in the events list) whose board the page shows.
  virtual void SetRaceIndex(int index) = 0;
};

// The reward dialog "dialog_get_crystal".
class RewardDialogOps {
 public:
  virtual ~RewardDialogOps() = default;
  // Kind "crystal" or "gold", and the amount, shown when it next opens.
  virtual void SetReward(std::string_view type, double count) = 0;
};

// The repair pages "page_weihu" and "page_baoyang".
class RepairPageOps {
 public:
  virtual ~RepairPageOps() = default;
  // A repair paid by a rewarded video is done: show the car as repaired.
  virtual void OnVideoFinish() = 0;
};

// The garage view: the behaviour of the control "garage" of the career page
// "Shenya".
class GarageViewOps {
 public:
  virtual ~GarageViewOps() = default;
  // Makes car i (its position in the car order) the current car and shows it.
  virtual void SetCarByIndex(int index) = 0;
  // The lobby frame's back step while the garage shows: 1 when the garage
  // closed one of its own sub-pages, 0 (a garage without any) when the
  // career is to leave it. With p1 = 1 the paint page is not asked again.
  virtual int Event_Return(const Message& /*message*/) { return 0; }
  // Refreshes the view of the shown car: lock, price and figures (a repair
  // ended, a shop closed).
  virtual void UpdateState() {}
  // The bought-car sound, effect and spin.
  virtual void UnlockCarEffect() {}
  // Called by the guides after their steps; nothing to redo.
  virtual void RefreshUnlock() {}
};

// The garage's paint page "page_penqi".
class PaintPageOps {
 public:
  virtual ~PaintPageOps() = default;
  // Asked by the garage's back step: 1 when it opened the paint confirmation
  // for a locked slot (the garage stays), 0 when the garage may go back.
  virtual int Event_Return(const Message& message) = 0;
};

// The paint confirmation dialog "page_paint_confirm".
class PaintConfirmOps {
 public:
  virtual ~PaintConfirmOps() = default;
  // The slot offered, its crystal price and the garage control to return to.
  virtual void SetPaintInfo(int slot, double price, Widget* garage) = 0;
};

// The garage's upgrade page "page_upgrade".
class UpgradePageOps {
 public:
  virtual ~UpgradePageOps() = default;
  // Refreshes the page from the current car's record.
  virtual void UpdateData() = 0;
  // The upgrade sound and the showroom effect.
  virtual void UpgradeEffectRespon() = 0;
};

// The guide tips dialog "callbox3".
class GuideTipsOps {
 public:
  virtual ~GuideTipsOps() = default;
  // The tip (a GUIDE_ number) shown when the dialog next opens.
  virtual void SetGuide(int id) = 0;
};

// The lobby frame "Racing_model".
class LobbyOps {
 public:
  virtual ~LobbyOps() = default;
  // Shows the sub-page of that page name inside the frame.
  virtual void ShowPage(std::string_view name) = 0;
  // Called by the guides after their steps; the frame has nothing to redo.
  virtual void RefreshUnlock() = 0;
  // The career tab, which pages that hand back to the career check.
  virtual Widget* CareerTab() const = 0;
};

// The career page: the behaviour of the root control "page_shenya" of
// "Shenya".
class CareerOps {
 public:
  virtual ~CareerOps() = default;
  // Builds every level tile, once per run.
  virtual void InitLevels() = 0;
  // The tile of level `index` of class `type`, or null.
  virtual Widget* GetLevelItem(int type, int index) const = 0;
  // The next activation shows the garage view.
  virtual void ResetPage() = 0;
  // Shows the level list of a class 1 to 5.
  virtual void ShowCareer(int index) = 0;
  // Redraws the class buttons.
  virtual void UpdateTypePage() = 0;
  // The back step of the lobby frame's back button.
  virtual int Event_Return(const Message& message) = 0;
};

// The class unlock page "unlock_level".
class ClassUnlockOps {
 public:
  virtual ~ClassUnlockOps() = default;
  // The class 1 to 5 offered, with its price.
  virtual void SetTypeIndex(int index) = 0;
};

// The shop frame "iapshop".
class ShopFrameOps {
 public:
  virtual ~ShopFrameOps() = default;
  // Shows one of the shop's panes (2: the VIP benefits).
  virtual void SelectSubPage(int index) = 0;
};

// The results page "page_winlose".
class ResultsPageOps {
 public:
  virtual ~ResultsPageOps() = default;
  // Greys the buttons that this opening can't use (an upload done or not
  // possible, no leaderboard, no restart), as the page's own rules say.
  virtual void ApplyButtonStates() = 0;
};

// The game's own board dialog "ranklist".
class LeaderboardDialogOps {
 public:
  virtual ~LeaderboardDialogOps() = default;
  // The board (a city key) that the dialog shows and requests when it next opens.
  virtual void SetLeaderboardId(std::string_view id) = 0;
};

// The head-up display of a race, page "Racing_body".
class RaceHudOps {
 public:
  virtual ~RaceHudOps() = default;
  // Shows a text key (an achievement's symbol) in the tip control; also while closed.
  virtual void ShowTip(std::string_view key) = 0;
  // Shows a split time beside the record split (0 or less: no record).
  virtual void OpenCheckPointTime(double split, double recordSplit) = 0;
  // Shows the panel of the steering the settings hold (tilt or touch).
  virtual void UpdateCtrl() = 0;
};

// The beginner tutorial's control listener (levelinfo's m_controlListener):
// it hears the race screen's controls that its steps wait for.
class ControlListener {
 public:
  virtual ~ControlListener() = default;
  // The brake pedal was pressed.
  virtual void Brake() = 0;
};

// The beginner tutorial's hint box "studybox": shows hint `index` (1 to 6)
// and closes itself once `life` seconds have passed (0: it stays open).
class TutorialOps {
 public:
  virtual ~TutorialOps() = default;
  virtual void SetTutorial(int index, double life) = 0;
};

// A page that hands an online problem to the network tip (a race page with a
// lost LAN connection): the tip calls it back with its OnlineGameTip code
// when the player closes it.
class LanGameTipDelegate {
 public:
  virtual ~LanGameTipDelegate() = default;
  virtual void OnLanGameTip(int id) = 0;
};

// The network tip "page_wlanmiss".
class NetworkTipOps {
 public:
  virtual ~NetworkTipOps() = default;
  // The page called back once when the tip closes (null: none). Set after
  // opening the tip; a delegate set earlier stays until it is used.
  virtual void SetDelegate(LanGameTipDelegate* delegate) = 0;
  // The car (its index in the car order, 0 none) that the garage shows when
  // the tip closes, which also closes the events list. Set after opening:
  // each opening resets it.
  virtual void SetReturnCarIndex(int index) = 0;
};

// The QQ task box "qqbox".
class QQTaskOps {
 public:
  virtual ~QQTaskOps() = default;
  // The task was done in the race just finished.
  virtual void SetJobsDone(bool done) = 0;
};

// A page that waits for the leaderboard cache's answers (the board dialog
// "ranklist"): it registers itself with record_ranking and is called back.
class LeaderboardDelegate {
 public:
  virtual ~LeaderboardDelegate() = default;
  // The rows of a board may be shown from the cache.
  virtual void OnRefreshLeaderboard(std::string_view id) = 0;
  // The player's rank on a board may be shown from the cache.
  virtual void OnRefreshSelfRank(std::string_view id) = 0;
  // A request for rows failed: the page shows what the cache holds.
  virtual void OnLeaderboardFailed() = 0;
  // A request for the player's rank failed: the page shows the cached rank.
  virtual void OnSelfRankFailed() = 0;
};

}  // namespace racecore
