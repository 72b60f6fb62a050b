#pragma once
// The results page "page_winlose": what the player earned in an offline or
// online event race (stars, rank or distance, race time, points and cash
// counting up, the race achievements flying in one by one, the gold helmet
// and the bonus goals), with upload, leaderboard, share, video, restart and
// continue. The race is already booked; the page pays nothing itself.

#include <array>
#include <string_view>
#include <vector>

#include "host/behaviour.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Game;

class WinLose : public WidgetBehaviour, public ResultsPageOps {
 public:
  // Seconds after activation until the count-up starts, and its length.
  static constexpr double kCountDelay = 0.5;
  static constexpr double kCountSeconds = 3;
  // Seconds from an upload until its tip shows.
  static constexpr double kUploadTipDelay = 0.3;
  // Finished-race counts at which the rate dialog is offered.
  static constexpr std::array<int, 4> kRateCounts{2, 10, 20, 40};
  // The ranking guide, started the first time the page offers an upload.
  static constexpr const char* kRankGuideGraph = "eventgraph/tutorial_rank_guide.xml";

  explicit WinLose(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  int Update(double duration) override;
  // The back key continues while the page takes input; every key is taken.
  int EventKeyUp(int key) override;

  int Event_Continue(const Message& message);
  int Event_Restart(const Message& message);
  int Event_Upload(const Message& message);
  int Event_Rank(const Message& message);
  int Event_Watch(const Message& message);
  int Event_Share(const Message& message);
  int Event_CloseUploadTip(const Message& message);

  // Upload greyed once done or when there is nothing to upload; leaderboard
  // and restart as the build and the race allow.
  void ApplyButtonStates() override;

  // Clip ends: the page body came in, the score pane came in, a row's pane
  // flew in, a star's clip ended, the page body went out.
  void Event_PageReady();
  void Event_ReportReady();
  void Event_FlyInto(Widget& pane);
  void Event_StarAnimOver(Widget& star);
  void Event_CloseAnimOver();

  // The achievement row of a position from 1, made on first use from the
  // template "li_tech" and kept; each fetch restarts its clip. Null when the
  // layout has no template.
  Widget* GetTechItem(int position);

  // The count-up.
  double m_score = 0;
  double m_cash = 0;
  double m_timer = 0;
  bool m_bBegin = false;
  bool m_bScoreOver = false;
  bool m_bPointOver = false;
  bool m_bOver = false;
  int m_star_count = 0;
  // Achievement rows by position - 1, kept for later openings.
  std::vector<Widget*> m_li_tech;
  int m_li_count = 0;
  int m_li_index = 0;
  int m_watchvideo = 0;
  // Openings modulo 3, counted at each close.
  int m_show_count = 0;
  double m_upload_time = 0;

 private:
  bool IsTestDrive() const;
  // This opening can still upload the city's best lap.
  bool CanUpload() const;
  // The ranking guide's graph, once per player.
  void StartRankGuide();
  // The way out: the page body's out clip, with the page's input off.
  void Continue();
  // The page after this one: the lobby frame or the car offer after a test
  // drive, else the repair page (with the rate dialog at some counts).
  void Route();
  void ShowHelmetPanel();
  // The count-up's labels.
  void ShowCounts();
  // The video offer, asked every frame while nothing rules it out.
  void OfferVideo();
  Widget* Control(std::string_view name) const;

  Game& m_game;
  // This opening has uploaded the city's best lap.
  bool m_bUploaded = false;
  Widget* m_st_winlose = nullptr;
  Widget* m_st_video_wl = nullptr;
  Widget* m_st_score_pane = nullptr;
  Widget* m_st_score_level = nullptr;
  Widget* m_st_score_cash = nullptr;
  Widget* m_st_vip_score_cash = nullptr;
  Widget* m_list_tech = nullptr;
  Widget* m_li_template = nullptr;
  Widget* m_knav_bg6_54 = nullptr;
  std::array<Widget*, 3> m_stars{};
  std::array<Widget*, 3> m_star_effects{};
};

}  // namespace racecore
