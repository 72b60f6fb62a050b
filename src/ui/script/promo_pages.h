#pragma once
// The maker's other games around the title page: the edge banner `adbanner`
// (four icons along each screen edge, page "adbanner"), the poster exit
// dialog `admoregame` (page "admoregame") and the two-game exit dialog
// `moregame` (page "moregame"). Both exit dialogs take every key: back stays,
// enter quits; quitting closes the dialog before the app is asked to end.

#include <array>
#include <string_view>

#include "ui/script/menu_page.h"

namespace racecore {

class AdBanner : public MenuBehaviour {
 public:
  static constexpr std::array<std::string_view, 4> kEdges{"left", "right", "top", "bottom"};
  static constexpr std::array<std::string_view, 4> kSlots{"one", "two", "three", "four"};

  explicit AdBanner(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // Keys go on to the pages below.
  int EventKeyUp(int /*key*/) override { return 0; }

  int Event_Game(const Message& m);

 private:
  // Button of slot 1 to 4 on each edge.
  std::array<std::array<Widget*, 4>, 4> m_buttons{};
};

class AdMoreGame : public MenuBehaviour {
 public:
  explicit AdMoreGame(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_Exit(const Message& m);
  int Event_MoreGames(const Message& m);
  int Event_Cancel(const Message& m);
  int Event_GetIt(const Message& m);

 private:
  Widget* m_image = nullptr;
};

class MoreGame : public MenuBehaviour {
 public:
  explicit MoreGame(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;

  int Event_MoreGames(const Message& m);
  int Event_Ok(const Message& m);
  int Event_Cancel(const Message& m);
  int Event_Game(const Message& m);

 private:
  Widget* m_icon1 = nullptr;
  Widget* m_icon2 = nullptr;
  Widget* m_name1 = nullptr;
  Widget* m_name2 = nullptr;
  Widget* m_more = nullptr;
};

}  // namespace racecore
