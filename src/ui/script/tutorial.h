#pragma once
// The hint box "studybox" of the beginner tutorial: one hint text out of six
// over the head-up display, shown until the tutorial closes it or, with a
// life above 0, until that many seconds have passed.

#include <array>
#include <string_view>

#include "host/behaviour.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Game;
class Widget;

class Tutorial : public WidgetBehaviour, public TutorialOps {
 public:
  explicit Tutorial(Game& game);

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;

  void SetTutorial(int index, double life) override;

  // The six hint keys, by index 1 to 6.
  static constexpr std::array<std::string_view, 6> m_desc_symbols{"tutorial_control_bt", "tutorial_brake",
                                                                  "tutorial_nos",        "tutorial_control_grav",
                                                                  "tutorial_drift",      "tutorial_nos_2"};
  static constexpr int kPictures = 5;

  int m_index = 1;
  double m_time = 0;
  double m_life = 5;

 private:
  Game& m_game;
  Widget* m_st_desc_tutorial = nullptr;
  std::array<Widget*, kPictures> m_pictures{};
};

}  // namespace racecore
