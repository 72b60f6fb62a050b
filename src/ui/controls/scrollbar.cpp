/*
 * Keeps a scroll bar's thumb and its list in step, in both directions. The list's side comes in
 * through SetMaxScroll, which sizes the thumb, and ScrollToPos, which places it; a drag goes
 * through OnScroll, which places the thumb and sets the list's offset. Thumb heights are measured
 * from the track's centre with up as positive, so offset 0 is the highest place.
 */
#include "ui/controls/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/page_manager.h"
#include "host/value.h"
#include "ui/controls/lists.h"

namespace racecore::controls {

int ScrollBarV::Init() {
  m_object = GetWidget();
  return 0;
}

int ScrollBarV::EventInit(int, double, double) {
  const std::string name = Props().Text("Slider");
  if (!name.empty() && m_object != nullptr) m_slider = m_object->FindChild(name);
  return 1;
}

// A refused widget leaves an earlier link in place.
void ScrollBarV::Attach(Widget* list) {
  if (list == nullptr || dynamic_cast<ListBox*>(list->GetBehaviour()) == nullptr) {
    Log("scroll bar: " + (list != nullptr ? list->WidgetName() : std::string("nothing")) + " is no list, not attached");
    return;
  }
  m_attach = list;
}

void ScrollBarV::SetMaxScroll(double limit) {
  if (!std::isfinite(limit)) {
    Log("scroll bar: limit " + NumberText(limit) + " refused");
    return;
  }
  // At least 1, because UpdateSlider divides by it.
  m_MaxScroll = std::max(limit, 1.0);
  if (m_slider == nullptr || m_object == nullptr) return;
  const double h = m_object->LayoutExtent().height;
  // The thumb's share of the track is the visible share of the content: a track 200 high with a
  // limit of 600 gives 200 / 800, a thumb 50 high.
  const double ratio = std::min(h / (m_MaxScroll + h), 1.0);
  m_slider->SetLayoutExtent(m_slider->LayoutExtent().width, h * ratio);
  UpdateSlider();
}

// Moves only the thumb and doesn't call the list, so a list may report its offset here without
// starting a loop.
void ScrollBarV::ScrollToPos(double offset) {
  if (!std::isfinite(offset)) {
    Log("scroll bar: offset " + NumberText(offset) + " refused");
    return;
  }
  m_ScrollPos = offset;
  UpdateSlider();
}

void ScrollBarV::UpdateSlider() {
  if (m_slider == nullptr || m_object == nullptr) return;
  const double half = (m_object->LayoutExtent().height - m_slider->LayoutExtent().height) / 2;
  // With 75 of travel either side and a limit of 600, offset 0 gives 75, 150 gives 37.5 and 600
  // gives -75.
  const double v = -(m_ScrollPos / m_MaxScroll * 2 - 1) * half;
  m_slider->SetPlacement(m_slider->LayoutPosition().x, 0, v);
}

int ScrollBarV::EventTouchBegin(int id, double, double y) {
  m_downY = y;
  // Kept so that the end of the drag releases the same touch that was captured here.
  m_touch = id;
  if (m_slider != nullptr) m_slider->CaptureTouch(id);
  return 1;
}

int ScrollBarV::EventTouchMove(int, double, double y) {
  m_downY = y;
  OnScroll();
  return 1;
}

int ScrollBarV::EventTouchEnd(int, double, double y) {
  m_downY = y;
  if (m_slider != nullptr) m_slider->ReleaseTouch(m_touch);
  OnScroll();
  return 1;
}

void ScrollBarV::OnScroll() {
  if (m_slider == nullptr || m_object == nullptr) return;
  const double screenHeight = m_object->Extent().height;
  const double h = m_object->LayoutExtent().height;
  const double half = (h - m_slider->LayoutExtent().height) / 2;
  // No on-screen height or no travel: nothing to move.
  if (!(screenHeight > 0) || !(half > 0)) return;
  const double top = m_object->ScreenPosition().y + screenHeight / 2;
  // Converts screen units to layout units, measured from the track's centre. For a track 200 high
  // shown 400 high around y 300, a touch at 400 gives (400 - 500) * 200 / 400 + 100 = 50. With a
  // thumb 50 high and a limit of 600 the ratio below is 1/6, so the offset is 100.
  const double v = std::clamp((m_downY - top) * h / screenHeight + h / 2, -half, half);
  m_slider->SetPlacement(m_slider->LayoutPosition().x, 0, v);
  const double ratio = std::clamp(1 - (v / half + 1) / 2, 0.0, 1.0);
  m_ScrollPos = ratio * m_MaxScroll;
  if (m_attach != nullptr) {
    if (auto* list = dynamic_cast<ListBox*>(m_attach->GetBehaviour())) list->SetScrollPos(m_ScrollPos);
  }
}

}  // namespace racecore::controls
