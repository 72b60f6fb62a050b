/*
 * Chains splash pages by the properties set on each page: "window" and "anim" choose what plays,
 * "nextstep" what follows. EventActive starts the clip and its end callback leads to
 * Event_AnimOver, which makes the handover.
 */
#include "ui/script/logo.h"

#include "host/page_manager.h"
#include "scripts/game.h"

namespace racecore {

int Logo::EventActive() {
  Widget* page = GetWidget();
  if (page == nullptr) return 1;
  const std::string window = page->GetProperty("window").value_or("");
  // Without a "window" property, or when no child has that name, the page itself plays the clip.
  m_window = window.empty() ? page : page->FindChild(window);
  if (m_window == nullptr) m_window = page;
  const std::optional<std::string> anim = page->GetProperty("anim");
  if (!anim || anim->empty()) {
    m_game.Log("logo: page " + page->WidgetName() + " names no clip");
    return 1;
  }
  // The callback is set before the clip starts, so that its end cannot be missed.
  m_window->SetClipEndCallback([this](std::string_view clip) { Event_AnimOver(clip); });
  m_window->PlayClip(*anim, false, true);
  return 1;
}

void Logo::Event_AnimOver(std::string_view /*clip*/) {
  if (m_window != nullptr) m_window->SetClipEndCallback({});
  Widget* page = GetWidget();
  if (page == nullptr) return;
  PageManager& pages = m_game.engine.Pages();
  pages.ClosePage(page->OwnerPage());
  const std::string next = page->GetProperty("nextstep").value_or("");
  // This page is already closed here, so a missing next page leaves only the log line.
  Page* nextPage = next.empty() ? nullptr : pages.FindPage(next);
  if (nextPage == nullptr) {
    m_game.Log("logo: page " + page->WidgetName() + " names no next page");
    return;
  }
  pages.OpenAsWindow(*nextPage);
}

}  // namespace racecore
