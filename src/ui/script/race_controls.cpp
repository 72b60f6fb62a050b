/*
 * Draws the cars' positions on the minimap and runs the brake pedal as a hold button. The map
 * finds and clones its icons once at init, then on each update measures itself again, places the
 * player's icon and hands the rival icons out to AI cars first and other players after them. The
 * pedal keeps one hold at a time: the touch that starts it is captured, and both ways of ending
 * it, a lifted touch or a lost capture, meet in EndHold.
 */
#include "ui/script/race_controls.h"

#include <cmath>

#include "host/entity_world.h"
#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

// --- Map ---

void Map::ReadExtent() {
  // Without a widget the last measured extent stays in use.
  if (Widget* map = GetWidget()) {
    const Size2 extent = map->LayoutExtent();
    m_width = extent.width;
    m_height = extent.height;
  }
}

int Map::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  Widget* map = GetWidget();
  if (map == nullptr) return 1;
  ReadExtent();
  st_map = map->FindChild("st_map");
  icon_player = map->FindChild("icon_player");
  icon_ai = map->FindChild("icon_ai");
  // Without the template no icon is cloned; m_icons stays null and Update skips the null entries.
  if (icon_ai == nullptr) return 1;
  for (Widget*& icon : m_icons) {
    icon = icon_ai->CloneInto(*map);
    if (icon != nullptr) icon->SetShown(false);
  }
  // Raised after the clones are made, so that rivals do not cover the player's own icon.
  if (icon_player != nullptr) icon_player->RaiseToTop();
  return 1;
}

int Map::EventActive() {
  const City* city = m_game.CityInfo.Find(m_game.levelinfo.m_City);
  // An unknown city shows an empty key instead of reading a missing row.
  if (st_map != nullptr) st_map->ShowKey(city != nullptr ? std::string_view(city->track) : std::string_view{});
  if (icon_player != nullptr) icon_player->SetShown(true);
  return 1;
}

VehicleBody* Map::GroupBody(int group, int index) const {
  EntityWorld& world = m_game.engine.World();
  PlacedEntity* entity = world.FindEntity(world.GroupMemberId(group, index));
  return entity != nullptr ? entity->AsVehicle() : nullptr;
}

void Map::Place(Widget& icon, const VehicleBody& body) {
  const Vector3 at = body.MapPosition(m_width, m_height);
  icon.SetLayoutPosition(at.x, at.y);
  icon.SetShown(true);
}

// Rivals share one running index, `next`, across both groups. With three AI cars and three
// players, the AI cars take icons 0 to 2, the two other players take 3 and 4, and the array is
// full.
int Map::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  ReadExtent();
  // Looked up each frame: the race scene can unload while the map is shown.
  PlacedEntity* player = m_game.engine.World().FindNamedEntity("Player");
  const VehicleBody* own = player != nullptr ? player->AsVehicle() : nullptr;
  if (own != nullptr && icon_player != nullptr) Place(*icon_player, *own);
  // Hidden first, so a car that has left the race since the last frame does not leave its icon
  // behind.
  for (Widget* icon : m_icons) {
    if (icon != nullptr) icon->SetShown(false);
  }
  EntityWorld& world = m_game.engine.World();
  std::size_t next = 0;
  const UnitGroup ai = world.UnitGroupNamed("AI");
  for (int i = 0; i < world.GroupSize(ai) && next < m_icons.size(); ++i) {
    const VehicleBody* body = GroupBody(ai, i);
    // An AI member uses up its icon even when it has no body, so the icon of each later AI car
    // does not shift.
    Widget* icon = m_icons[next++];
    if (body != nullptr && icon != nullptr) Place(*icon, *body);
  }
  const UnitGroup players = world.UnitGroupNamed("Player");
  if (world.GroupSize(players) > 1) {
    for (int i = 0; i < world.GroupSize(players) && next < m_icons.size(); ++i) {
      const VehicleBody* body = GroupBody(players, i);
      // The player's own car already has icon_player; it is skipped before `next` moves and so
      // costs no rival icon.
      if (body == nullptr || body == own) continue;
      Widget* icon = m_icons[next++];
      if (icon != nullptr) Place(*icon, *body);
    }
  }
  return 1;
}

// --- CarBreak ---

int CarBreak::EventInit(int id, double /*p0*/, double /*p1*/) {
  m_widget = m_game.engine.Pages().WidgetById(id);
  if (m_widget == nullptr) return 1;
  normal = m_widget->GetProperty("normal").value_or("");
  press = m_widget->GetProperty("press").value_or("");
  disable = m_widget->GetProperty("disable").value_or("");
  sound = m_widget->GetProperty("sound").value_or("");
  m_widget->ShowKey(normal);
  m_state = controls::BUTTON_NORMAL;
  m_ID = id;
  return 1;
}

void CarBreak::SetSymbol(std::string_view normalKey, std::string_view pressKey) {
  normal = std::string(normalKey);
  press = std::string(pressKey);
  if (m_widget != nullptr) m_widget->ShowKey(normal);
}

void CarBreak::EnableButton(bool on) {
  m_bEnable = on;
  if (m_widget == nullptr) return;
  m_widget->EnableInput(on, true);
  const double tint = on ? 1 : 0.4;
  m_widget->SetTint(tint, tint, tint, 1, true);
}

void CarBreak::Enable(bool on) {
  m_bEnable = on;
  if (m_widget == nullptr) return;
  m_widget->EnableInput(on, false);
  if (on) {
    // With no disabled key in the layout, switching off leaves the present picture as it is.
    m_widget->ShowKey(normal);
  } else if (!disable.empty()) {
    m_widget->ShowKey(disable);
  }
}

// Does nothing while there is no player car or its object is absent, so a hold can begin or end
// without one.
void CarBreak::BrakeLights(bool on) {
  Car* car = m_game.levelinfo.m_player;
  if (car == nullptr || car->m_object == nullptr) return;
  if (on) {
    car->m_object->AttachSlot("taillight_l");
    car->m_object->AttachSlot("taillight_r");
  } else {
    car->m_object->DetachSlot("taillight_l");
    car->m_object->DetachSlot("taillight_r");
  }
}

// A second finger during a hold is ignored, so BREAK_BEGIN is posted once per hold and m_touch
// keeps naming the first touch.
int CarBreak::EventTouchBegin(int id, double /*x*/, double /*y*/) {
  if (m_bTouchBegin || m_widget == nullptr) return 1;
  m_state = controls::BUTTON_PRESS;
  m_widget->ShowKey(press);
  m_widget->CaptureTouch(id);
  m_touch = id;
  m_bTouchBegin = true;
  m_widget->PostMessage("BREAK_BEGIN", m_ID, 0);
  m_game.Log("break_begin");
  BrakeLights(true);
  if (Car* car = m_game.levelinfo.m_player) car->NosOver();
  return 1;
}

void CarBreak::EndHold() {
  m_bTouchBegin = false;
  m_state = controls::BUTTON_NORMAL;
  if (m_widget != nullptr) {
    m_widget->ShowKey(normal);
    m_widget->PostMessage("BREAK_END", m_ID, 0);
  }
  BrakeLights(false);
}

int CarBreak::EventTouchEnd(int /*id*/, double /*x*/, double /*y*/) {
  if (!m_bTouchBegin) return 0;
  // The pedal lets go of the touch it captured, whichever touch ended.
  if (m_widget != nullptr && m_touch >= 0) m_widget->ReleaseTouch(m_touch);
  m_touch = -1;
  EndHold();
  return 1;
}

// The capture is already gone here, so the touch is forgotten without a ReleaseTouch call.
void CarBreak::EventReleaseCapture() {
  if (!m_bTouchBegin) return;
  m_touch = -1;
  EndHold();
}

}  // namespace racecore
