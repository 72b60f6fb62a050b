#pragma once
// The screen facade: the one way scripts reach pages and controls by name,
// with the facade's own grey tint, the race-time texts, the reward dialog and
// the city leaderboards.

#include <array>
#include <string>
#include <string_view>

#include "host/behaviour.h"
#include "host/page_manager.h"
#include "scripts/util.h"

namespace racecore {

class Game;

class Ui {
 public:
  explicit Ui(Game& game) : m_game(game) {}

  // Keeps the page manager and opens the app's first page.
  void Init();

  Page* OpenWindow(std::string_view name);
  Page* OpenDialog(std::string_view name);
  Page* Close(std::string_view name);
  // The page of that name, open or not; null (with a diagnostic line) when none.
  Page* GetPage(std::string_view name) const;
  WidgetBehaviour* GetScript(std::string_view name) const;
  Widget* GetButton(std::string_view parent, std::string_view name) const;

  // Input on or off and the on (1) or off (0.3) tint, over the whole subtree.
  void EnablePage(std::string_view name, bool on);
  void EnableButton(std::string_view parent, std::string_view name, bool on);
  // Shows or hides a control; showing also restores the full tint.
  void ShowButton(std::string_view parent, std::string_view name, bool shown);
  void PlayAnimation(std::string_view parent, std::string_view name, std::string_view anim, bool bLoop);
  void SetSymbol(std::string_view parent, std::string_view name, std::string_view symbol);
  void SetFontColor(Widget* object, const Rgb& color);

  // Gives the kind and amount to the reward dialog and opens it.
  void ShowReward(std::string_view type, double count);
  // Shows a city's board on the build's ranking back end.
  void ShowLeaderboard(std::string_view name);

  // Race time as minutes, seconds and hundredths ("1:05:43").
  static std::string TimeToString(double time);
  // The same into a caller's buffer, for per-frame texts that must not allocate.
  using TimeText = std::array<char, 32>;
  static std::string_view TimeIntoText(double time, TimeText& out);
  // Race time as minutes and seconds ("0:09").
  static std::string TimeToStringNoMs(double time);
  // Duration as hours, minutes and seconds ("1:02:05").
  static std::string DurationToString(double time);

  // The behaviour of a page as one of its operation interfaces; null (with one
  // diagnostic line naming the operation) when the page is missing or doesn't
  // offer it.
  template <class Ops>
  Ops* GetOps(std::string_view page, std::string_view operation) const {
    Page* holder = Pages().FindPage(page);
    Ops* ops = holder != nullptr ? dynamic_cast<Ops*>(holder->GetBehaviour()) : nullptr;
    if (ops == nullptr) NoOperation(page, operation);
    return ops;
  }
  // The same for the behaviour of a control of the page.
  template <class Ops>
  Ops* GetOps(std::string_view page, std::string_view control, std::string_view operation) const {
    Page* holder = Pages().FindPage(page);
    Widget* widget = holder != nullptr ? holder->FindChild(control) : nullptr;
    Ops* ops = widget != nullptr ? dynamic_cast<Ops*>(widget->GetBehaviour()) : nullptr;
    if (ops == nullptr) NoOperation(std::string(page) + "." + std::string(control), operation);
    return ops;
  }

  PageManager* m_uiMgr = nullptr;
  // The network tip that the tip dialog shows when it next opens.
  int m_online_game_tip = 1;

 private:
  void Tint(Widget& widget, bool on);
  void NoOperation(std::string_view page, std::string_view operation) const;
  PageManager& Pages() const;

  Game& m_game;
};

}  // namespace racecore
