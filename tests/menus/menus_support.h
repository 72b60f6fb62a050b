#pragma once
// Helpers of the menu page tests: a booted session on a channel, with the
// title page up, and short views of pages, controls and what the host saw.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_support.h"
#include "headless/platform.h"
#include "ui/script/page_ops.h"

namespace racecore::menus_test {

using headless::HeadlessWidget;
using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

struct MenuOptions {
  std::string channel;
  std::string language = "en";
  // Test mode: the test wallet (30 stars) and the tutorial done.
  bool testMode = true;
  // Promoted games the host lists.
  int promotedGames = 0;
};

// A booted session with the title page open on top (the splash pages closed).
inline std::unique_ptr<Session> AtTitle(const MenuOptions& menu = {}) {
  PlatformOptions options;
  options.channel = menu.channel;
  options.language = menu.language;
  auto session = std::make_unique<Session>(options);
  session->bridge.CrossPromoStandIn().SetPromotedGames(menu.promotedGames);
  session->Boot();
  if (menu.testMode) session->game.StartTestMode();
  // The splash pages, and the sign-in offer of Google-Plus builds.
  for (const std::string_view first : {"lxlogo", "jk_box", "google_plus"}) session->game.ui.Close(first);
  if (!session->IsOpen("startgame")) session->game.ui.OpenWindow("startgame");
  return session;
}

// A booted session in test mode with the lobby frame open on the garage.
inline std::unique_ptr<Session> AtLobby(const MenuOptions& menu = {}) {
  auto session = AtTitle(menu);
  session->game.ui.Close("startgame");
  session->game.ui.OpenWindow("Racing_model");
  return session;
}

// The level list of a class, reached as the garage's continue reaches it:
// the garage hidden first, so that it covers nothing of the list.
inline void ShowList(Session& session, int type) {
  headless::HeadlessPage* shenya = session.GetPage("Shenya");
  HeadlessWidget* root = shenya != nullptr ? shenya->Root().Find("page_shenya") : nullptr;
  auto* career = root != nullptr ? dynamic_cast<CareerOps*>(root->GetBehaviour()) : nullptr;
  if (career == nullptr) {
    ADD_FAILURE() << "no career behaviour";
    return;
  }
  if (HeadlessWidget* garage = shenya->Root().Find("garage")) garage->SetShown(false);
  career->ShowCareer(type);
}

// A tap at a control's centre through the hit test: down, a frame, up.
inline void Tap(Session& session, std::string_view page, std::string_view control) {
  headless::HeadlessPage* holder = session.GetPage(page);
  HeadlessWidget* widget = holder != nullptr ? holder->Root().Find(control) : nullptr;
  if (widget == nullptr) {
    ADD_FAILURE() << "no control " << control << " on " << page;
    return;
  }
  const Point2 at = widget->ScreenPosition();
  session.pages.TouchBegin(1, at.x, at.y);
  session.Frame(1.0 / 60);
  session.pages.TouchEnd(1, at.x, at.y);
}

// A key pressed and released.
inline void Key(Session& session, int code) {
  session.pages.KeyDown(code);
  session.pages.KeyUp(code);
}

// Journal marks and the calls of one kind since a mark.
using catalogue_test::CallsSince;
using catalogue_test::Mark;
using catalogue_test::NamesSince;

// Notices since a mark, as "name" or "name param".
inline std::vector<std::string> NoticesSince(const Session& session, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : CallsSince(session, mark, "notice")) {
    lines.push_back(IsNothing(call.param) ? call.name : call.name + " " + ValueText(call.param));
  }
  return lines;
}

// Requests since a mark, by code.
inline std::vector<int> RequestsSince(const Session& session, std::size_t mark) {
  std::vector<int> codes;
  for (const HostCall& call : CallsSince(session, mark, "request")) {
    codes.push_back(static_cast<int>(std::get<double>(call.param)));
  }
  return codes;
}

// Page changes since a mark, as "open window x", "open dialog x", "close x".
inline std::vector<std::string> PageChangesSince(const Session& session, std::size_t mark) {
  std::vector<std::string> lines;
  const auto& calls = session.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    const HostCall& call = calls[i];
    if (call.kind == "open window" || call.kind == "open dialog" || call.kind == "close") {
      lines.push_back(call.kind + " " + call.name);
    }
  }
  return lines;
}

// The names of the open pages, bottom to top.
inline std::vector<std::string> OpenNames(const Session& session) {
  std::vector<std::string> names;
  for (const headless::HeadlessPage* page : session.pages.OpenPages()) names.push_back(page->WidgetName());
  return names;
}

// A control of a page, found without creating one; null (and a test
// failure) when it is missing.
inline HeadlessWidget* Control(Session& session, std::string_view page, std::string_view control) {
  headless::HeadlessPage* holder = session.GetPage(page);
  HeadlessWidget* found = holder != nullptr ? holder->Root().Find(control) : nullptr;
  if (found == nullptr) ADD_FAILURE() << "no control " << control << " on " << page;
  return found;
}

// Shown itself (not along its chain).
inline bool Shown(Session& session, std::string_view page, std::string_view control) {
  const HeadlessWidget* widget = Control(session, page, control);
  return widget != nullptr && widget->IsShown();
}

inline std::string KeyOf(Session& session, std::string_view page, std::string_view control) {
  const HeadlessWidget* widget = Control(session, page, control);
  return widget != nullptr ? widget->Key() : std::string();
}

inline std::string TextOf(Session& session, std::string_view page, std::string_view control) {
  const HeadlessWidget* widget = Control(session, page, control);
  return widget != nullptr ? widget->PlainText() : std::string();
}

}  // namespace racecore::menus_test
