/*
 * Drives the race display and its touch controls. Init and EventInit find the controls,
 * EventActive sets them up for the race mode, and Update then rewrites speed, times, rank, nitro
 * and the rival marker from the live race. Button and key handlers work the other way, passing
 * brake, nitro, camera and steering input to the player's vehicle or car. The saved tilt setting
 * is shared by both directions: it picks the steering controls on show and decides whether Update
 * sends touch steering.
 */
#include "ui/script/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entity/level.h"
#include "host/entity_world.h"
#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"
#include "ui/controls/buttons.h"
#include "ui/script/race_pages.h"

namespace racecore {

namespace {

constexpr std::array<std::string_view, 10> kDigitKeys{"num0", "num1", "num2", "num3", "num4",
                                                      "num5", "num6", "num7", "num8", "num9"};
constexpr std::string_view kNoRecord = "--:--:--";
// The marker rises with the distance along the line through (5 m, 60) and
// (500 m, 120), and stays within 60 to 120 layout units.
constexpr double kMarkerLowDist = 5;
constexpr double kMarkerHighDist = 500;
constexpr double kMarkerLow = 60;
constexpr double kMarkerHigh = 120;
constexpr double kFarRival = 200;
constexpr double kNosReadyTank = 5;

// The controls the facade enables once the tutorial is done.
constexpr std::array<std::string_view, 9> kRaceButtons{"btn_reset",         "btn_control",        "btn_camera",
                                                       "btn_nitrogen_left", "btn_nitrogen_right", "ctrl_break_left",
                                                       "ctrl_break_right",  "btn_nitrogen",       "ctrl_break"};

constexpr int kKeyBack = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyTestWin = 84;
constexpr int kKeyNosUpper = 87;
constexpr int kKeyNosLower = 119;

// A whole number as text into a buffer.
std::string_view WholeText(std::array<char, 32>& buf, long long value) {
  // The returned view points into the caller's buffer, so it is good only until that buffer is
  // written again or goes away. The longest value takes 20 characters and fits.
  const int n = std::snprintf(buf.data(), buf.size(), "%lld", value);
  return {buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0};
}

// "a/b" into a buffer.
std::string_view Fraction(std::array<char, 32>& buf, long long a, long long b) {
  const int n = std::snprintf(buf.data(), buf.size(), "%lld/%lld", a, b);
  return {buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0};
}

// Converting a double outside the integer's range is undefined in C++, so non-finite values become
// 0 and the rest are first held within 1e15 either way. Floor goes downwards: 99.9 gives 99 and
// -0.5 gives -1.
long long FloorToLong(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::floor(std::clamp(value, -1e15, 1e15)));
}

}  // namespace

Hud::Hud(Game& game) : m_game(game) {
  On("btn_game_pause", &Hud::Event_Pause);
  On("btn_camera", &Hud::Event_Camera);
  On("btn_control", &Hud::Event_Control);
  On("btn_reset", &Hud::Event_Reset);
  On("btn_nitrogen", &Hud::Event_Nitrogen);
  On("btn_nitrogen_left", &Hud::Event_Nitrogen);
  On("btn_nitrogen_right", &Hud::Event_Nitrogen);
  On("ctrl_break", &Hud::Event_Break);
  On("ctrl_break_left", &Hud::Event_Break);
  On("ctrl_break_right", &Hud::Event_Break);
  On("Desktop", &Hud::Event_OnDesktop);
}

int Hud::Init() {
  // Control searches through m_page, so this must run before EventInit, or every control it caches
  // stays null.
  m_page = GetWidget();
  return 1;
}

Widget* Hud::Control(std::string_view name) const { return m_page != nullptr ? m_page->FindChild(name) : nullptr; }

int Hud::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  st_speed1 = Control("st_speed1");
  st_speed2 = Control("st_speed2");
  st_speed3 = Control("st_speed3");
  st_time = Control("st_time");
  st_lap = Control("st_lap");
  st_rank_hud = Control("st_rank_hud");
  jsd_2 = Control("jsd_2");
  st_laptimer = Control("st_laptimer");
  jilu_2 = Control("jilu_2");
  st_laptimer_fastest = Control("st_laptimer_fastest");
  nos_bar = Control("nos_bar");
  st_nos_full = Control("st_nos_full");
  m_nosDots = {Control("dot_nos_left"), Control("dot_nos_right"), Control("dot_nos_accl")};
  tip_eliminate = Control("tip_eliminate");
  st_eliminate = Control("st_eliminate");
  tip_distance = Control("tip_distance");
  st_distance = Control("st_distance");
  tip_ctrl = Control("tip_ctrl");
  anim_tip = Control("anim_tip");
  st_tip = Control("st_tip");
  pane_record_timer = Control("pane_record_timer");
  st_timer = Control("st_timer");
  st_timer_record = Control("st_timer_record");
  pane_racer = Control("pane_racer");
  st_name_racer = Control("st_name_racer");
  st_dis_racer = Control("st_dis_racer");
  Fly_dur = Control("Fly_dur");
  btn_control = Control("btn_control");
  st_ctrl = Control("st_ctrl");
  ctrl_acce = Control("ctrl_acce");
  ctrl_touch = Control("ctrl_touch");
  ctrl_left = Control("ctrl_left");
  ctrl_right = Control("ctrl_right");
  if (anim_tip != nullptr) anim_tip->OnClipEnd([this](std::string_view) { Event_TipAnimOver(); });
  return 1;
}

VehicleBody* Hud::Vehicle() const {
  // The vehicle is looked up by name on each call instead of being kept, so no stale pointer
  // outlives a race. Callers must expect null.
  PlacedEntity* player = m_game.engine.World().FindNamedEntity("Player");
  return player != nullptr ? player->AsVehicle() : nullptr;
}

// Gives the factors that turn screen units into layout units: a layout 960 wide on a page 1920
// wide gives 0.5. An axis with no size gives 1, which avoids a division by zero.
std::pair<double, double> Hud::LayoutPerScreen() const {
  if (m_page == nullptr) return {1, 1};
  const Size2 layout = m_page->LayoutExtent();
  const Size2 screen = m_page->Extent();
  const double x = screen.width > 0 ? layout.width / screen.width : 1;
  const double y = screen.height > 0 ? layout.height / screen.height : 1;
  return {x, y};
}

bool Hud::SteerPressed(Widget* button) const {
  // The cast makes a missing button, or one with another kind of behaviour, count as not pressed.
  const auto* steer = button != nullptr ? dynamic_cast<const controls::SteerButton*>(button->GetBehaviour()) : nullptr;
  return steer != nullptr && steer->IsPress();
}

void Hud::ReleaseSteer(Widget* button) {
  if (WidgetBehaviour* steer = button != nullptr ? button->GetBehaviour() : nullptr) steer->EventReleaseCapture();
}

int Hud::EventActive() {
  if (m_game.engine.IsEditor()) return 1;
  VehicleBody* vehicle = Vehicle();

  if (nos_bar != nullptr) {
    // This clip serves as a gauge, not as a running animation. It is started, paused and put at 0
    // here, and UpdateNosState later seeks it to the fill ratio.
    nos_bar->PlayClip("ani_maskdanqi", false, true);
    nos_bar->PauseClip(true, false);
    nos_bar->SeekClip(0, false);
  }
  // Must agree with the clip position just set, because UpdateNosState seeks only when the ratio
  // differs from this value.
  m_nosRatio = 0;
  for (Widget* dot : m_nosDots) {
    if (dot != nullptr) dot->PlayClip("ani_danqi", true, true);
  }
  m_nos_state = 0;
  if (st_nos_full != nullptr) st_nos_full->SetShown(false);

  // The vehicle gets the saved steering choice on every activation; Event_Control passes on later
  // changes.
  if (vehicle != nullptr) vehicle->EnableTiltSteering(m_game.config.GetBool(Config::ACCL_CONTROL));
  UpdateCtrl();

  const LevelInfo& info = m_game.levelinfo;
  const Level* level = info.m_levelManager;
  if (tip_eliminate != nullptr) tip_eliminate->SetShown(level != nullptr && level->m_bTaotaiBegin);
  if (tip_distance != nullptr) tip_distance->SetShown(false);
  if (tip_ctrl != nullptr) tip_ctrl->SetShown(false);
  // Both are shown first and then hidden by mode, so that a mode which hid one of them does not
  // leave it hidden for the next race.
  if (st_lap != nullptr) st_lap->SetShown(true);
  if (st_rank_hud != nullptr) st_rank_hud->SetShown(true);
  const bool tutorialDone = m_game.record_racer.m_tutorial_beginner;
  switch (info.m_Mode) {
    case MODE_TAOTAI:
      if (st_lap != nullptr) st_lap->SetShown(false);
      break;
    case MODE_PK:
    case MODE_TEST:
      // The distance stays hidden during the beginner tutorial, even in these two modes.
      if (tip_distance != nullptr && tutorialDone) tip_distance->SetShown(true);
      break;
    case MODE_TIMING:
      if (st_rank_hud != nullptr) st_rank_hud->SetShown(false);
      break;
    default:
      break;
  }
  const bool lapPanes = info.m_Mode != MODE_TEST;
  if (jsd_2 != nullptr) jsd_2->SetShown(lapPanes);
  if (jilu_2 != nullptr) jilu_2->SetShown(lapPanes);

  if (pane_record_timer != nullptr) pane_record_timer->SetShown(false);
  m_game.ui.Close("blackscreen");
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);

  if (tutorialDone) {
    for (std::string_view button : kRaceButtons) m_game.ui.EnableButton("Racing_body", button, true);
  }
  if (Fly_dur != nullptr) Fly_dur->SetShown(false);
  return 1;
}

void Hud::UpdateCtrl() {
  // Everything here follows the saved setting, so a caller that changes the steering must store it
  // before calling. The switch button itself appears only after the beginner tutorial.
  const bool tilt = m_game.config.GetBool(Config::ACCL_CONTROL);
  if (btn_control != nullptr) btn_control->SetShown(m_game.record_racer.m_tutorial_beginner);
  if (st_ctrl != nullptr) st_ctrl->ShowKey(tilt ? "btn_chaozhuo2" : "btn_chaozhuo1");
  if (ctrl_acce != nullptr) ctrl_acce->SetShown(tilt);
  if (ctrl_touch != nullptr) ctrl_touch->SetShown(!tilt);
}

int Hud::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  const LevelInfo& info = m_game.levelinfo;
  VehicleBody* vehicle = Vehicle();
  std::array<char, 32> buf{};
  Ui::TimeText time{};

  // 1. Speed digits: the floor of km/h, less whole thousands.
  const long long speed = vehicle != nullptr ? FloorToLong(vehicle->SpeedKmh()) : 0;
  // In C++ the remainder of a negative number is negative and would index outside kDigitKeys;
  // adding 1000 and taking the remainder again keeps the result within 0 to 999. A speed of 1234
  // shows 234, and -5 would show 995.
  const long long shown = ((speed % 1000) + 1000) % 1000;
  if (st_speed3 != nullptr) st_speed3->ShowKey(kDigitKeys[static_cast<std::size_t>(shown / 100)]);
  if (st_speed2 != nullptr) st_speed2->ShowKey(kDigitKeys[static_cast<std::size_t>(shown / 10 % 10)]);
  if (st_speed1 != nullptr) st_speed1->ShowKey(kDigitKeys[static_cast<std::size_t>(shown % 10)]);

  // 2. Race clock.
  const double clock = info.GetRaceTimer();
  if (st_time != nullptr) st_time->ShowPlainText(Ui::TimeIntoText(clock, time));

  // 3. Lap.
  if (info.m_Mode != MODE_TAOTAI && st_lap != nullptr) {
    st_lap->ShowPlainText(Fraction(buf, info.GetCurRound(), info.m_Round));
  }
  // 4. Position among the cars still racing.
  const int liveRank = vehicle != nullptr ? vehicle->LiveRank() : 0;
  if (info.m_Mode != MODE_TIMING && st_rank_hud != nullptr) {
    // With neither a vehicle nor a level the text reads 0/0.
    const int cars = info.m_levelManager != nullptr ? info.m_levelManager->GetCarNum() : 0;
    st_rank_hud->ShowPlainText(Fraction(buf, liveRank, cars));
  }
  // 5. Lap time against the city's record.
  if (info.m_Mode != MODE_TEST) {
    if (st_laptimer != nullptr) {
      // The current lap is the race clock less the stored lap total: 95 seconds on the clock with
      // a total of 60 shows a lap of 35.
      st_laptimer->ShowPlainText(Ui::TimeIntoText(clock - Get_protection(info.m_timeLapTotal), time));
    }
    if (st_laptimer_fastest != nullptr) {
      const double record = CityRecordTime();
      // CityRecordTime gives 0 when there is no usable record, which appears as dashes instead of
      // a zero time.
      st_laptimer_fastest->ShowPlainText(record != 0 ? Ui::TimeIntoText(record, time) : kNoRecord);
    }
  }
  // 6, 7.
  UpdateNosState();
  UpdateRacerInfo();
  // 8. Touch steering: straight, then left, then right, so right wins.
  if (vehicle != nullptr && !m_game.config.GetBool(Config::ACCL_CONTROL)) {
    const bool left = SteerPressed(ctrl_left);
    const bool right = SteerPressed(ctrl_right);
    // The codes are -1 for straight, 0 for left and 1 for right, so 0 is not the neutral value.
    if (!left && !right) vehicle->SteeringInput(-1);
    if (left) vehicle->SteeringInput(0);
    if (right) vehicle->SteeringInput(1);
  }
  // 9. Elimination countdown, head-to-head distance.
  if (info.m_Mode == MODE_TAOTAI && st_eliminate != nullptr) {
    st_eliminate->ShowPlainText(WholeText(buf, info.m_taoTaiTimer));
  } else if ((info.m_Mode == MODE_PK || info.m_Mode == MODE_TEST) && st_distance != nullptr) {
    st_distance->ShowPlainText(WholeText(buf, FloorToLong(info.m_pkDist)));
    // Red means another car is ahead. Rank 1 shows white, and so does rank 0, which stands for no
    // vehicle.
    const Rgb& colour = liveRank > 1 ? Color::RED : Color::WHITE;
    st_distance->SetTextColor(colour[0], colour[1], colour[2]);
  }
  return 1;
}

double Hud::CityRecordTime() const {
  const City* city = m_game.CityInfo.Find(m_game.levelinfo.m_City);
  if (city == nullptr) return 0;
  const std::vector<CityRecord>& cities = m_game.record_level.m_cities;
  // City numbers count from 1, so city 3 reads cities[2]. A number outside the list gives 0, the
  // same answer as for an unknown city or a time that is not finite.
  if (city->num < 1 || static_cast<std::size_t>(city->num) > cities.size()) return 0;
  const double time = cities[static_cast<std::size_t>(city->num - 1)].time;
  return std::isfinite(time) ? time : 0;
}

void Hud::UpdateNosState() {
  Car* car = m_game.levelinfo.m_player;
  if (car == nullptr) return;
  const double ratio = car->GetNosRate();
  // Only the bar uses the held value: a ratio of 1.2 puts it at 1, and a ratio that is not finite
  // puts it at 0. The full label below tests the raw ratio.
  const double held = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0;
  if (nos_bar != nullptr && held != m_nosRatio) {
    nos_bar->SeekClip(held, false);
    m_nosRatio = held;
  }
  if (st_nos_full != nullptr) st_nos_full->SetShown(ratio >= 1);
  // Ready needs m_NosState at 0 and strictly more than 5 in the tank, so exactly 5 is not enough.
  const int ready = car->m_NosState == 0 && car->m_NosValue > kNosReadyTank ? 1 : 0;
  // The dots are touched only when readiness flips; without this return their clip would start
  // again on every update.
  if (ready == m_nos_state) return;
  m_nos_state = ready;
  for (Widget* dot : m_nosDots) {
    if (dot == nullptr) continue;
    dot->PlayClip("ani_danqi", true, true);
    if (ready == 0) dot->PauseClip(true, true);
  }
}

void Hud::UpdateRacerInfo() {
  Level* level = m_game.levelinfo.m_levelManager;
  VehicleBody* vehicle = Vehicle();
  if (level == nullptr || vehicle == nullptr || pane_racer == nullptr) return;
  // The search below needs a filled list, so an empty one is ranked first.
  if (level->m_carRankList.empty()) level->ReRanking();
  // Hidden first and shown again only after a rival is found, so the return below cannot leave an
  // old marker on screen.
  pane_racer->SetShown(false);
  // The rival is the car one place ahead: at rank 3 this looks for rank 2. The leader looks for
  // rank 0 and normally finds nobody.
  const int ahead = vehicle->LiveRank() - 1;
  Car* rival = nullptr;
  for (Car* car : level->m_carRankList) {
    if (car != nullptr && car->m_object != nullptr && car->m_object->LiveRank() == ahead) {
      rival = car;
      break;
    }
  }
  if (rival == nullptr) return;
  const double dist = vehicle->TrackGap(*rival->m_object);
  const Vector3 screen = rival->m_object->ScreenPointOf();
  const auto [scaleX, scaleY] = LayoutPerScreen();
  const double x = screen.x * scaleX;
  // The slope is 60 units over 495 metres, about 0.12 a metre: 5 m gives 60, 252.5 m gives 90 and
  // 500 m gives 120.
  const double lift =
      kMarkerLow + (dist - kMarkerLowDist) * (kMarkerHigh - kMarkerLow) / (kMarkerHighDist - kMarkerLowDist);
  double height = screen.y * scaleY + lift;
  // The limits apply to the sum of screen height and lift. With a lift of 90, a scaled screen
  // height of 20 gives 110, while 50 would give 140 and stops at 120. A height that is not finite
  // falls back to 60.
  height = std::isfinite(height) ? std::clamp(height, kMarkerLow, kMarkerHigh) : kMarkerLow;
  // With m_bdian set the pane stays hidden, though its position and texts are still updated.
  if (!m_game.channel.m_bdian) pane_racer->SetShown(true);
  pane_racer->SetLayoutPosition(std::isfinite(x) ? x : 0, height);
  if (st_name_racer != nullptr) {
    // In online and event races the name is literal UTF-8 text; in other races it is a text key,
    // so the two need different calls.
    if (m_game.levelinfo.m_bOnline || m_game.levelinfo.m_bEventGame) {
      st_name_racer->ShowUtf8Text(rival->m_playerName);
      st_name_racer->ChangeTextStyleFlags(0, 65536);
    } else {
      st_name_racer->ShowKey(rival->m_playerName);
    }
  }
  if (st_dis_racer != nullptr) {
    std::array<char, 32> buf{};
    st_dis_racer->ShowPlainText(WholeText(buf, FloorToLong(dist)));
    // A gap of exactly 200 is still yellow; only a larger one turns red.
    const Rgb colour = dist > kFarRival ? Color::RED : Rgb{1, 1, 0};
    st_dis_racer->SetTextColor(colour[0], colour[1], colour[2]);
  }
}

void Hud::ShowTip(std::string_view key) {
  // The tip stays up until Event_TipAnimOver hides it, which EventInit ties to the end of
  // anim_tip's clip. A second tip meanwhile starts the clip again and replaces the text.
  if (tip_ctrl == nullptr || st_tip == nullptr) return;
  tip_ctrl->PlayClip("ani_tip", false, true);
  tip_ctrl->SetShown(true);
  st_tip->ShowKey(key);
}

void Hud::Event_TipAnimOver() {
  if (tip_ctrl != nullptr) tip_ctrl->SetShown(false);
}

void Hud::OpenCheckPointTime(double split, double recordSplit) {
  if (st_timer == nullptr || st_timer_record == nullptr || pane_record_timer == nullptr) return;
  Ui::TimeText time{};
  st_timer->ShowPlainText(Ui::TimeIntoText(split, time));
  st_timer_record->ShowPlainText(recordSplit > 0 ? Ui::TimeIntoText(recordSplit, time) : kNoRecord);
  // Equalling the record counts as green: 61.5 against 61.5 is green and 61.6 is red. With no
  // record the split is shown in red.
  const Rgb& colour = recordSplit > 0 && split <= recordSplit ? Color::GREEN : Color::RED;
  st_timer->SetTextColor(colour[0], colour[1], colour[2]);
  pane_record_timer->PlayClip("ani_jishi", false, true);
  pane_record_timer->SetShown(true);
  // CheckPointOver removes this callback when it runs, so each checkpoint has to set it again.
  pane_record_timer->OnClipEnd([this](std::string_view) { CheckPointOver(); });
}

void Hud::CheckPointOver() {
  if (pane_record_timer == nullptr) return;
  pane_record_timer->SetShown(false);
  pane_record_timer->ClearClipEnd();
}

void Hud::Brake(bool on) {
  if (VehicleBody* vehicle = Vehicle()) vehicle->BrakeInput(on);
}

int Hud::Event_Pause(const Message& /*message*/) {
  // While a tutorial step holds the race, the pause button, the back key and
  // the phone's interruptions tell the tutorial's graph instead.
  if (m_game.levelinfo.m_bTutorialPause) {
    // The tutorial's hold ends the handler here even when there is no level entity to tell, so the
    // pause page never opens over a held step.
    if (Level* level = m_game.levelinfo.m_levelManager; level != nullptr && level->Entity() != nullptr) {
      level->Entity()->FireOutput("TutorialPause", true);
    }
    return 1;
  }
  m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_ui_button, 0);
  m_game.levelinfo.PauseGame();
  m_game.ui.Close("Racing_body");
  m_game.ui.OpenWindow("page_pause");
  return 1;
}

int Hud::Event_Camera(const Message& /*message*/) {
  m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_ui_button, 0);
  const std::optional<double> mode = ValueNumber(m_game.config.GetData(Config::CAMERA_MODE));
  // Only a stored 0 or 1 is switched. A missing or different value stays as it is, and the vehicle
  // is still given whatever the setting then reads as.
  if (mode && (*mode == 0 || *mode == 1)) m_game.config.SetData(Config::CAMERA_MODE, *mode == 0 ? 1.0 : 0.0);
  if (VehicleBody* vehicle = Vehicle())
    vehicle->SetViewMode(static_cast<int>(m_game.config.GetNumber(Config::CAMERA_MODE)));
  return 1;
}

int Hud::Event_Control(const Message& /*message*/) {
  m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_ui_button, 0);
  const bool tilt = !m_game.config.GetBool(Config::ACCL_CONTROL);
  // Stored before UpdateCtrl runs, because that reads the setting back to choose which controls to
  // show.
  m_game.config.SetData(Config::ACCL_CONTROL, tilt);
  if (VehicleBody* vehicle = Vehicle()) vehicle->EnableTiltSteering(tilt);
  UpdateCtrl();
  return 1;
}

int Hud::Event_Reset(const Message& /*message*/) {
  m_game.bridge.PlaySoundEffect(m_game.ui_sound.battle_ui_button, 0);
  if (VehicleBody* vehicle = Vehicle()) {
    // Besides moving the car, a reset lets go of the brake, ends the nitro and releases both
    // steering buttons, so that input held before it does not carry on afterwards.
    vehicle->BrakeInput(false);
    vehicle->ResetToTrack();
  }
  if (Car* car = m_game.levelinfo.m_player) car->NosOver();
  ReleaseSteer(ctrl_left);
  ReleaseSteer(ctrl_right);
  return 1;
}

int Hud::Event_Nitrogen(const Message& /*message*/) {
  // The press goes to the car whatever the ready dots show; m_nos_state only drives the display
  // and does not gate the nitro.
  if (Car* car = m_game.levelinfo.m_player) car->OnNos();
  return 1;
}

int Hud::Event_Break(const Message& message) {
  // Any message other than BREAK_BEGIN releases the brake, so an unexpected one cannot leave it
  // held on.
  if (message.name == "BREAK_BEGIN") {
    Brake(true);
    // The listener hears of the press only, not of the release, and only if it really is a
    // ControlListener.
    if (auto* listener = dynamic_cast<ControlListener*>(m_game.levelinfo.m_controlListener)) listener->Brake();
  } else {
    Brake(false);
  }
  return 1;
}

int Hud::EventKeyDown(int key) {
  // The key sets the vehicle's brake directly and, unlike the on-screen button, does not notify
  // the control listener. EventKeyUp lets the brake go again.
  if (key == kKeySpace) Brake(true);
  return 1;
}

int Hud::EventKeyUp(int key) {
  switch (key) {
    case kKeyBack:
      Event_Pause({});
      break;
    case kKeyTestWin:
      // A debug key: only test builds let it end the race.
      if (m_game.m_bTestMode) {
        m_game.Log("test win");
        m_game.levelinfo.TestWin();
      }
      break;
    case kKeyNosUpper:
    case kKeyNosLower:
      m_game.Log("OnNos");
      if (Car* car = m_game.levelinfo.m_player) car->OnNos();
      break;
    case kKeySpace:
      Brake(false);
      break;
    default:
      break;
  }
  return 1;
}

int Hud::Event_OnDesktop(const Message& message) {
  // Offline races ignore a lost connection, since only online ones depend on it.
  if (IsConnectionLoss(message.name) && m_game.levelinfo.m_bOnline) OfferNetworkTip(m_game, "Racing_body", *this);
  return 1;
}

void Hud::OnLanGameTip(int id) {
  // Other tip numbers are ignored and the race goes on.
  if (id == OnlineGameTip::OGT_DISCONNECT) LeaveLanRace(m_game);
}

}  // namespace racecore
