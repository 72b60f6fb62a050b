/*
 * Plays one device's part in rooms shared over a LanHub: finding, hosting and joining them, then
 * running a race together. BeginFrame takes in the packets that are due, and Receive checks each
 * and hands it on by kind and by this device's role; after that come the time limits and the race
 * start. EndFrame sends what the frame produced. The host decides: members send their controls,
 * the host drives the cars with them and sends back car states, which members copy onto their own
 * bodies. Seats and peers are parallel lists, so an index means the same member in both.
 * AttachDevice and JoinHub come before any of this.
 */
#include "headless/rooms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "headless/lan_hub.h"
#include "headless/world.h"
#include "scripts/game.h"
#include "scripts/lan_checks.h"
#include "scripts/player/car.h"

namespace racecore::headless {

namespace {

// A member's seat from the racer record it joined with, under its name.
SeatRecord SeatOf(const RacerRecord& racer, std::string name) {
  // The racer's paint becomes the seat's color and accal its accl; autodriver keeps the record's
  // default.
  SeatRecord seat;
  seat.name = std::move(name);
  seat.carname = racer.carname;
  seat.vip = racer.vip;
  seat.color = racer.paint;
  seat.speed = racer.speed;
  seat.accl = racer.accal;
  seat.nos = racer.nos;
  seat.ctrl = racer.ctrl;
  return seat;
}

// Fields of a member record in "members" and "load": seat, name, car, VIP,
// paint, speed, acceleration, NOS, control, computer-driven.
constexpr std::size_t kSeatFields = 10;
// Fields of a race car's state: progress, lane, speed, NOS tank x 100, NOS state.
constexpr std::size_t kCarFields = 5;
// Fields of a traffic car's state: progress, lane, speed, shown.
constexpr std::size_t kTrafficFields = 4;
// A member's controls go to the host at least this often.
constexpr double kInputRefresh = 0.25;

// Seventeen significant digits bring any finite double back exactly, so both devices work with the
// same value. The longest such text is 24 characters, which the buffer holds.
std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The whole text must be one number: an empty text, "1.5x" and a leading space are refused. "inf"
// and "nan" do parse, which is why the finite test follows.
std::optional<double> Finite(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads through a double, so "3" and "3.0" both give 3 while "2.5" gives nothing. Both bounds are
// allowed values, and testing them first keeps the cast within int.
std::optional<int> Whole(std::string_view text, int low, int high) {
  const std::optional<double> value = Finite(text);
  if (!value || *value != std::floor(*value) || *value < low || *value > high) return std::nullopt;
  return static_cast<int>(*value);
}

// The first gate for a kind. A new one needs an entry here, one in IsHostKind if hosts alone send
// it, and a branch in Receive.
bool IsKnownKind(std::string_view kind) {
  static constexpr std::string_view kKinds[] = {"scan",  "room",  "join",  "prejoin", "joinfail", "members",
                                                "leave", "close", "load",  "loaded",  "start",    "drop",
                                                "ping",  "cars",  "input", "traffic"};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// Kinds only a room's host sends to its members.
bool IsHostKind(std::string_view kind) {
  // "ping" is left out because both sides send it, and "room" because it answers a scan from a
  // device that may have no host yet.
  return kind == "prejoin" || kind == "joinfail" || kind == "members" || kind == "close" || kind == "load" ||
         kind == "start" || kind == "drop" || kind == "cars" || kind == "traffic";
}

// Traffic bodies are passed over whatever seat number they carry. Null when the seat has no body,
// as before the level's cars exist.
HeadlessVehicle* BodyOfSeat(HeadlessWorld& world, int seat) {
  VehicleModel& model = world.Vehicles();
  for (std::size_t i = 0; i < model.BodyCount(); ++i) {
    HeadlessVehicle& body = model.Body(i);
    if (body.Kind() != VehicleKind::TrafficVehicle && body.Looks().seat == seat) return &body;
  }
  return nullptr;
}

// Ids of 0 or less give null, so the -1 kept for a traffic car without a body can be passed in as
// it is.
HeadlessVehicle* BodyOfId(HeadlessWorld& world, int id) {
  HeadlessEntity* entity = id > 0 ? world.Entity(id) : nullptr;
  VehicleBody* body = entity != nullptr ? entity->AsVehicle() : nullptr;
  return dynamic_cast<HeadlessVehicle*>(body);
}

}  // namespace

// Takes this object off the hub before it dies, so the hub must outlive it.
HeadlessRooms::~HeadlessRooms() {
  if (m_hub != nullptr) m_hub->Detach(m_device);
}

void HeadlessRooms::AttachDevice(Game& game, PageManager& pages, HeadlessWorld& world) {
  m_game = &game;
  m_pages = &pages;
  m_world = &world;
}

// A second call does nothing: the device keeps its first hub and number. Seats from the time
// without a hub are dropped, as none of them belongs to a room on it.
void HeadlessRooms::JoinHub(LanHub& hub) {
  if (m_hub != nullptr) return;
  m_hub = &hub;
  m_device = hub.Attach(*this);
  m_localSeat = -1;
  m_host = false;
  m_seats.clear();
  m_raceSeats.clear();
}

// --- Sending and receiving ---

void HeadlessRooms::Send(int to, const Fields& fields, bool carState) {
  // Device 0 marks a computer seat or no host at all, and a message to this device itself is
  // dropped too. Callers may therefore loop over peers without harm, but the host has to apply its
  // own changes directly.
  if (m_hub == nullptr || to == m_device || to <= 0) return;
  m_hub->Send(m_device, to, lan_wire::Encode(fields), carState, m_frame);
}

void HeadlessRooms::Post(std::string_view message, double p0) {
  if (m_pages != nullptr) m_pages->PostRootMessage(message, p0, 0);
}

// Returns nothing, so a handler can refuse and leave in one statement. The count rises even
// without a game to log to.
void HeadlessRooms::Refuse(int from, std::string_view why) {
  ++m_refused;
  if (m_game != nullptr)
    m_game->Log("rooms: message of device " + std::to_string(from) + " refused: " + std::string(why));
}

// Skips the hub but not the checks: the bytes pass the same gates as a delivered packet.
void HeadlessRooms::InjectPeerBytes(int from, std::string_view bytes) { Receive(from, bytes); }

// Narrows a message step by step: size, decoding, kind, sender, room number, then role. The order
// matters, since the handlers further down rely on the earlier tests and do not repeat them.
void HeadlessRooms::Receive(int from, std::string_view bytes) {
  if (bytes.size() > lan_wire::kMaxBytes) return Refuse(from, "longer than 4 KiB");
  const std::optional<Fields> decoded = lan_wire::Decode(bytes);
  if (!decoded) return Refuse(from, "not a message of ours");
  const Fields& f = *decoded;
  const std::string& kind = f[0];
  if (!IsKnownKind(kind)) return Refuse(from, "unknown kind");
  if (IsHostKind(kind) && (from != m_hostDevice || m_role == Role::None || m_role == Role::Host)) {
    return Refuse(from, kind + " from a device that is not this device's room host");
  }
  // Scan, room and join come from devices that share no room with this one yet, so they are
  // handled before the room number is compared.
  if (kind == "scan") return OnScan(from, f);
  if (kind == "room") return OnRoom(from, f);
  if (kind == "join") return OnJoin(from, f);
  // Everything else belongs to this device's room.
  if (f.size() < 2 || Whole(f[1], 1, 1 << 30) != m_roomNumber || m_role == Role::None) {
    return Refuse(from, kind + " of another room");
  }
  if (m_role == Role::Host) {
    const std::optional<int> member = MemberIndexOf(from);
    if (!member) return Refuse(from, kind + " from a device not in the room");
    // Once launched, the race list counts, where a departed member keeps its place so that seat
    // numbers hold.
    std::vector<Peer>& peers = m_launched ? m_racePeers : m_peers;
    for (Peer& peer : peers) {
      // A lost peer is not refreshed, so one that starts talking again stays lost.
      if (peer.device == from && !peer.lost) peer.heard = m_clock;
    }
    if (kind == "ping") return;
    if (kind == "leave") return OnLeave(from);
    if (kind == "loaded") {
      if (f.size() != 2 || !m_launched) return Refuse(from, "loaded out of turn");
      for (Peer& peer : m_racePeers) {
        if (peer.device == from) peer.loaded = true;
      }
      return;
    }
    if (kind == "input") {
      // Controls that arrive before the start is set are dropped without counting as refused.
      if (!m_started) return;
      for (std::size_t seat = 0; seat < m_racePeers.size(); ++seat) {
        if (m_racePeers[seat].device == from && !m_racePeers[seat].lost) ApplyInput(static_cast<int>(seat), f);
      }
      return;
    }
    return Refuse(from, kind + " is not for a room's host");
  }
  // A member or a device joining: only its host gets here.
  m_hostHeard = m_clock;
  if (kind == "ping") return;
  // Only an early sign that the host got the join; "members" or "joinfail" follows with the
  // decision.
  if (kind == "prejoin") {
    if (m_role == Role::Joining) Post(room_message::kPreJoinRoom);
    return;
  }
  if (kind == "joinfail") {
    if (m_role != Role::Joining) return;
    m_role = Role::None;
    Post(room_message::kJoinRoomFailed);
    return;
  }
  // Handled before the membership test because the first "members" is what turns a joining device
  // into a member.
  if (kind == "members") return OnMembers(from, f, false);
  if (m_role != Role::Member) return Refuse(from, kind + " before joining");
  if (kind == "load") return OnMembers(from, f, true);
  if (kind == "close") {
    // Read before Leave, which clears m_inRace; the choice of message below depends on it.
    const bool racing = m_inRace;
    Leave();
    Post(racing ? room_message::kLanGameExit : room_message::kQuitRoom);
    return;
  }
  if (kind == "drop") {
    Leave();
    Post(room_message::kOnConnectionLost);
    return;
  }
  if (kind == "start") {
    const std::optional<int> at = f.size() == 3 ? Whole(f[2], 0, 1 << 30) : std::nullopt;
    // One start for each race: a second one, or one before "load", is refused. The frame is the
    // host's count and BeginFrame compares it with this device's own, so the devices on a hub have
    // to count frames in step.
    if (!at || !m_inRace || m_started || m_startFrame >= 0) return Refuse(from, "start out of turn");
    m_startFrame = *at;
    return;
  }
  if (kind == "cars") {
    // States sent before this device has started are ignored, not refused.
    if (!m_started) return;
    return ApplyCarStates(f);
  }
  if (kind == "traffic") {
    if (f.size() != 3 || !m_inRace || !IsPeerName(f[2])) return Refuse(from, "traffic car without a type");
    if (m_game == nullptr || m_world == nullptr) return;
    const std::size_t before = m_world->Vehicles().BodyCount();
    m_game->block_car_mgr.OnCreateCar(f[2]);
    VehicleModel& model = m_world->Vehicles();
    // The new car is taken to be the last body, and only if the count grew. Otherwise -1 holds the
    // place, because ApplyCarStates pairs traffic cars with the host's by their position in this
    // list.
    m_trafficBodies.push_back(model.BodyCount() > before ? model.Body(model.BodyCount() - 1).Entity().EntityId() : -1);
    return;
  }
  Refuse(from, kind + " is not for a member");
}

// The index found is also the seat number. This device itself gives nothing, even though the host
// stands in its own list.
std::optional<int> HeadlessRooms::MemberIndexOf(int device) const {
  const std::vector<Peer>& peers = m_launched ? m_racePeers : m_peers;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    if (peers[i].device == device && device != m_device) return static_cast<int>(i);
  }
  return std::nullopt;
}

// --- Discovery ---

void HeadlessRooms::ScanRooms() {
  // The number goes up on each scan, so OnRoom can tell answers to an older scan from those to
  // this one.
  ++m_scan;
  if (m_journal != nullptr) m_journal->Add("room scan", std::to_string(m_scan));
  if (m_hub == nullptr) return;
  m_scanFrame = m_frame;
  m_answers.clear();
  for (int device : m_hub->Devices()) Send(device, {"scan", std::to_string(m_scan)});
}

void HeadlessRooms::OnScan(int from, const Fields& f) {
  if (f.size() != 2 || !Whole(f[1], 1, 1 << 30)) return Refuse(from, "scan without a number");
  // A room drops out of scans at launch. A full one still answers, and the last two fields show it
  // as full.
  if (m_role != Role::Host || m_launched) return;
  Send(from, {"room", f[1], std::to_string(m_roomNumber), m_room.title, Num(m_room.track), Num(m_room.mode),
              Num(m_room.level), Num(m_room.trafic), std::to_string(m_seats.size()),
              std::to_string(RoomCapacity(m_room.mode))});
}

void HeadlessRooms::OnRoom(int from, const Fields& f) {
  if (f.size() != 10) return Refuse(from, "room with " + std::to_string(f.size()) + " fields");
  const std::optional<int> scan = Whole(f[1], 1, 1 << 30);
  const std::optional<int> number = Whole(f[2], 1, 1 << 30);
  RoomRecord room;
  room.title = f[3];
  const std::optional<double> values[] = {Finite(f[4]), Finite(f[5]), Finite(f[6]),
                                          Finite(f[7]), Finite(f[8]), Finite(f[9])};
  for (const std::optional<double>& v : values) {
    if (!v) return Refuse(from, "room with a field that is no number");
  }
  room.track = *values[0];
  room.mode = *values[1];
  room.level = *values[2];
  room.trafic = *values[3];
  room.playercount = *values[4];
  room.playertotal = *values[5];
  if (!scan || !number || !IsListableRoom(room)) return Refuse(from, "room outside its ranges");
  // A late answer is no fault of its sender, so it is dropped without being refused.
  if (*scan != m_scan || m_scanFrame < 0) return;
  // One entry for each host: a later answer replaces the earlier one.
  std::erase_if(m_answers, [&](const Listed& l) { return l.host == from; });
  m_answers.push_back(Listed{*number, from, room});
}

// Compares the finished scan with the list on show and posts as little as possible. Other rooms
// mean one kRefreshRoom for the whole list; the same rooms mean one kRefreshRoomInfo with the
// index of each changed row. If rooms 3 and 5 are listed and 5 gains a player, just index 1 is
// posted.
void HeadlessRooms::PublishScan() {
  std::vector<Listed> found = std::move(m_answers);
  m_answers.clear();
  m_scanFrame = -1;
  // Sorted by room number, so the order on show doesn't depend on which host answered first.
  std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) { return a.number < b.number; });
  bool sameRooms = found.size() == m_listed.size();
  for (std::size_t i = 0; sameRooms && i < found.size(); ++i) {
    sameRooms = found[i].number == m_listed[i].number && found[i].host == m_listed[i].host;
  }
  if (!sameRooms) {
    m_listed = std::move(found);
    Post(room_message::kRefreshRoom);
    return;
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    const RoomRecord& a = found[i].room;
    const RoomRecord& b = m_listed[i].room;
    if (a.title == b.title && a.track == b.track && a.mode == b.mode && a.level == b.level && a.trafic == b.trafic &&
        a.playercount == b.playercount && a.playertotal == b.playertotal) {
      continue;
    }
    m_listed[i] = found[i];
    Post(room_message::kRefreshRoomInfo, static_cast<double>(i));
  }
}

bool HeadlessRooms::ReadListedRoom(int index, RoomRecord& room) const {
  if (index < 0 || index >= static_cast<int>(m_listed.size())) return false;
  room = m_listed[static_cast<std::size_t>(index)].room;
  return true;
}

// Numbers the rooms from 1 and gives them host 0, which is no device, so Send drops a join to one
// of them.
void HeadlessRooms::SetListedRooms(std::vector<RoomRecord> rooms) {
  m_listed.clear();
  int number = 0;
  for (RoomRecord& room : rooms) m_listed.push_back(Listed{++number, 0, std::move(room)});
}

// --- The room ---

void HeadlessRooms::HostRoom(const RoomRecord& room, const RacerRecord& racer) {
  // The old room is left first, so even a refused HostRoom ends with no room. The caller's player
  // counts are replaced before the range check.
  Leave();
  RoomRecord hosted = room;
  hosted.playercount = 1;
  hosted.playertotal = RoomCapacity(room.mode);
  if (!IsListableRoom(hosted)) {
    if (m_game != nullptr) m_game->Log("rooms HostRoom: a room outside its ranges is not hosted");
    return;
  }
  m_role = Role::Host;
  m_host = true;
  m_room = hosted;
  m_roomNumber = m_hub != nullptr ? m_hub->NewRoomNumber() : 1;
  m_hostDevice = m_device;
  SeatRecord seat = SeatOf(racer, m_game != nullptr ? m_game->bridge.GetPlayerDisplayName() : "player");
  // The host takes index 0 in both lists. LaunchRace and HostChecks count on that.
  m_seats = {seat};
  m_peers = {Peer{m_device, m_clock, false, false}};
  m_localSeat = 0;
  if (m_journal != nullptr) m_journal->Add("room hosted", std::to_string(m_roomNumber));
}

void HeadlessRooms::EnterRoom(int index, const RacerRecord& racer) {
  if (m_journal != nullptr) m_journal->Add("room join", std::to_string(index));
  Leave();
  if (m_hub == nullptr || index < 0 || index >= static_cast<int>(m_listed.size())) {
    if (m_game != nullptr) m_game->Log("rooms EnterRoom: no listed room " + std::to_string(index));
    // Queued rather than posted, so the page hears of the failure at the next BeginFrame and not
    // inside its own call.
    m_posts.emplace_back(room_message::kJoinRoomFailed);
    return;
  }
  const Listed& listed = m_listed[static_cast<std::size_t>(index)];
  m_role = Role::Joining;
  m_roomNumber = listed.number;
  m_hostDevice = listed.host;
  m_room = listed.room;
  // Starts the silence limit now, so a join that nobody answers ends in LoseHost.
  m_hostHeard = m_clock;
  const std::string name = m_game != nullptr ? m_game->bridge.GetPlayerDisplayName() : "player";
  // The order is acceleration, speed, NOS, control, paint, VIP. OnJoin reads it back by position,
  // and it differs from the order SeatToFields uses.
  Send(m_hostDevice, {"join", std::to_string(m_roomNumber), name, racer.carname, Num(racer.accal), Num(racer.speed),
                      Num(racer.nos), Num(racer.ctrl), Num(racer.paint), Num(racer.vip)});
}

// Confirms the join with "prejoin" before judging it, then seats the device or sends "joinfail". A
// launched or full room and a device already seated are ordinary refusals; only a record that
// breaks the room's rules goes through Refuse as well.
void HeadlessRooms::OnJoin(int from, const Fields& f) {
  if (m_role != Role::Host) return;
  if (f.size() != 10) return Refuse(from, "join with " + std::to_string(f.size()) + " fields");
  if (Whole(f[1], 1, 1 << 30) != m_roomNumber) return Refuse(from, "join of another room");
  const std::string room = std::to_string(m_roomNumber);
  Send(from, {"prejoin", room});
  RacerRecord racer;
  racer.carname = f[3];
  const std::optional<double> values[] = {Finite(f[4]), Finite(f[5]), Finite(f[6]),
                                          Finite(f[7]), Finite(f[8]), Finite(f[9])};
  bool numbers = true;
  for (const std::optional<double>& v : values) numbers = numbers && v.has_value();
  if (numbers) {
    racer.accal = *values[0];
    racer.speed = *values[1];
    racer.nos = *values[2];
    racer.ctrl = *values[3];
    racer.paint = *values[4];
    racer.vip = *values[5];
  }
  const bool seated = MemberIndexOf(from).has_value();
  const bool full = static_cast<int>(m_seats.size()) >= RoomCapacity(m_room.mode);
  const bool fits = numbers && m_game != nullptr && IsPeerName(f[2]) &&
                    IsRoomRacer(racer, static_cast<int>(m_room.level), m_game->property_car);
  if (m_launched || seated || full || !fits) {
    if (!fits) Refuse(from, "join with a record outside the room's rules");
    Send(from, {"joinfail", room});
    return;
  }
  SeatRecord seat = SeatOf(racer, f[2]);
  // Seat and peer are added together to keep the indexes equal, and before SendMembers, so the
  // newcomer's copy of the list already holds its own seat.
  m_seats.push_back(seat);
  m_peers.push_back(Peer{from, m_clock, false, false});
  m_room.playercount = static_cast<double>(m_seats.size());
  SendMembers();
  Post(room_message::kUserUpdate);
}

// Writes nine fields; the caller puts the seat number in front, which makes the ten of
// kSeatFields. FieldsToSeat reads the same order, so the two must change together.
void HeadlessRooms::SeatToFields(const SeatRecord& seat, Fields& f) const {
  f.push_back(seat.name);
  f.push_back(seat.carname);
  f.push_back(Num(seat.vip));
  f.push_back(Num(seat.color));
  f.push_back(Num(seat.speed));
  f.push_back(Num(seat.accl));
  f.push_back(Num(seat.nos));
  f.push_back(Num(seat.ctrl));
  f.push_back(seat.autodriver ? "1" : "0");
}

// The caller must have checked that nine fields follow from at. A false result can leave the seat
// partly filled, so use it only after true. The level comes from m_room, which a joining device
// took from the listing.
bool HeadlessRooms::FieldsToSeat(const Fields& f, std::size_t at, SeatRecord& seat) const {
  seat.name = f[at];
  seat.carname = f[at + 1];
  double* numbers[] = {&seat.vip, &seat.color, &seat.speed, &seat.accl, &seat.nos, &seat.ctrl};
  for (std::size_t k = 0; k < 6; ++k) {
    const std::optional<double> value = Finite(f[at + 2 + k]);
    if (!value) return false;
    *numbers[k] = *value;
  }
  const std::optional<int> automatic = Whole(f[at + 8], 0, 1);
  if (!automatic) return false;
  seat.autodriver = *automatic == 1;
  return m_game != nullptr && IsRoomSeat(seat, static_cast<int>(m_room.level), m_game->property_car);
}

// Sends the full list each time, never a change to it, so one message is enough to bring a member
// up to date. Copies differ only in the index that tells the receiver its own seat.
void HeadlessRooms::SendMembers() {
  const std::string room = std::to_string(m_roomNumber);
  for (std::size_t you = 0; you < m_peers.size(); ++you) {
    const Peer& peer = m_peers[you];
    if (peer.device == m_device || peer.lost) continue;
    Fields f = {"members", room, std::to_string(you), std::to_string(m_seats.size())};
    for (std::size_t i = 0; i < m_seats.size(); ++i) {
      f.push_back(std::to_string(i));
      SeatToFields(m_seats[i], f);
    }
    Send(peer.device, f);
  }
}

// Reads the seat list for the room or, with race set, for the launched race. It is built in local
// lists and moved in after the last check, so a refused message leaves the present seats as they
// were.
void HeadlessRooms::OnMembers(int from, const Fields& f, bool race) {
  const std::string_view kind = race ? "load" : "members";
  if (m_role != Role::Joining && m_role != Role::Member) return;
  if (f.size() < 4) return Refuse(from, std::string(kind) + " without its counts");
  const int capacity = RoomCapacity(m_room.mode);
  const std::optional<int> count = Whole(f[3], 1, capacity);
  const std::optional<int> you = count ? Whole(f[2], 0, *count - 1) : std::nullopt;
  // The size must match exactly: two members make 4 + 2 x 10 = 24 fields.
  if (!count || !you || f.size() != 4 + static_cast<std::size_t>(*count) * kSeatFields) {
    return Refuse(from, std::string(kind) + " with a member count outside 1 to " + std::to_string(capacity));
  }
  std::vector<SeatRecord> seats(static_cast<std::size_t>(*count));
  std::vector<bool> given(seats.size(), false);
  for (int i = 0; i < *count; ++i) {
    const std::size_t at = 4 + static_cast<std::size_t>(i) * kSeatFields;
    const std::optional<int> seat = Whole(f[at], 0, *count - 1);
    // With as many records as seats and no seat given twice, each seat is sure to be filled.
    if (!seat || given[static_cast<std::size_t>(*seat)]) return Refuse(from, std::string(kind) + " with a seat twice");
    given[static_cast<std::size_t>(*seat)] = true;
    if (!FieldsToSeat(f, at + 1, seats[static_cast<std::size_t>(*seat)])) {
      return Refuse(from, std::string(kind) + " with a member outside the room's rules");
    }
  }
  if (!race && seats[static_cast<std::size_t>(*you)].autodriver) return Refuse(from, "members naming a computer seat");
  if (race) {
    if (m_inRace) return Refuse(from, "load twice");
    m_raceSeats = std::move(seats);
    m_localSeat = *you;
    m_inRace = true;
    Post(room_message::kStartLoading);
    return;
  }
  m_seats = std::move(seats);
  m_localSeat = *you;
  // The first accepted list is what completes a join.
  m_role = Role::Member;
  m_room.playercount = *count;
  Post(room_message::kUserUpdate);
}

void HeadlessRooms::OnLeave(int from) {
  const std::optional<int> index = MemberIndexOf(from);
  if (!index) return;
  // During a race the entry stays, as removing it would shift the seats the cars are found by.
  // Marking it loaded keeps the start from waiting for it. Before launch the entry goes from both
  // lists, later members move down one, and SendMembers tells them their new index.
  if (m_launched) {
    Peer& peer = m_racePeers[static_cast<std::size_t>(*index)];
    peer.lost = true;
    peer.loaded = true;
    // The car of a member who left goes on, driven by the computer.
    if (m_world != nullptr) {
      if (HeadlessVehicle* body = BodyOfSeat(*m_world, *index)) body->SetAutoPilot(true);
    }
    return;
  }
  m_seats.erase(m_seats.begin() + *index);
  m_peers.erase(m_peers.begin() + *index);
  m_room.playercount = static_cast<double>(m_seats.size());
  SendMembers();
  Post(room_message::kUserUpdate);
}

bool HeadlessRooms::ReadJoinedRoom(RoomRecord& room) const {
  if (m_role != Role::Member && m_role != Role::Host) {
    // With a hub, only a member or host has a room to read. Without one, m_room is given out
    // whatever was last put there.
    if (m_hub != nullptr || m_role == Role::Joining) return false;
  }
  room = m_room;
  room.playercount = static_cast<double>(m_seats.size());
  return true;
}

bool HeadlessRooms::ReadSeat(int seat, SeatRecord& record) const {
  // In a race the seats include the computer drivers, which the room's own list lacks.
  const std::vector<SeatRecord>& seats = m_inRace || m_launched ? m_raceSeats : m_seats;
  if (seat < 0 || seat >= static_cast<int>(seats.size())) return false;
  record = seats[static_cast<std::size_t>(seat)];
  return true;
}

// Once to every device in the room or its race whose link is up.
void HeadlessRooms::SendToPeers(const Fields& fields) {
  // After launch a device stands in both lists; remembering who was told keeps it from getting the
  // message twice.
  std::vector<int> told;
  for (const std::vector<Peer>* peers : {&m_peers, &m_racePeers}) {
    for (const Peer& peer : *peers) {
      if (peer.device == m_device || peer.device == 0 || peer.lost) continue;
      if (std::find(told.begin(), told.end(), peer.device) != told.end()) continue;
      told.push_back(peer.device);
      Send(peer.device, fields);
    }
  }
}

// Tells the others according to role, then clears the state. With no room it sends nothing, so
// HostRoom and EnterRoom call it without asking first.
void HeadlessRooms::Leave() {
  const std::string room = std::to_string(m_roomNumber);
  if (m_role == Role::Host) {
    SendToPeers({"close", room});
  } else if (m_role == Role::Member || m_role == Role::Joining) {
    Send(m_hostDevice, {"leave", room});
  }
  if (m_role != Role::None && m_journal != nullptr) m_journal->Add("room left", room);
  m_role = Role::None;
  // Without a hub only the role is dropped; the seats stay readable.
  if (m_hub == nullptr) return;
  m_host = false;
  m_hostDevice = 0;
  m_roomNumber = 0;
  m_seats.clear();
  m_peers.clear();
  m_localSeat = -1;
  ClearRace();
}

// Back to the state before a launch. A start frame of -1 means none is set, and the empty
// m_lastInput makes the first controls of the next race go out at once.
void HeadlessRooms::ClearRace() {
  m_raceSeats.clear();
  m_racePeers.clear();
  m_launched = false;
  m_inRace = false;
  m_started = false;
  m_racing = false;
  m_startFrame = -1;
  m_lastInput.clear();
  m_nosSeen.clear();
  m_resetsSeen.clear();
  m_trafficBodies.clear();
}

void HeadlessRooms::ExitRoom() {
  if (m_hub == nullptr) {
    m_role = Role::None;
    return;
  }
  Leave();
}

// --- The race ---

void HeadlessRooms::LaunchRace() {
  if (m_role != Role::Host || m_launched) {
    if (m_game != nullptr) m_game->Log("rooms LaunchRace: only a room's host launches, once");
    return;
  }
  // The race works on copies, so computer seats and lost members don't alter the room's own lists.
  m_raceSeats = m_seats;
  m_racePeers = m_peers;
  const int level = static_cast<int>(m_room.level);
  std::vector<std::string> cars;
  if (m_game != nullptr) {
    for (const CarRow& row : m_game->property_car.carorder()) {
      if (row.level == level) cars.emplace_back(row.name);
    }
  }
  const std::size_t capacity = static_cast<std::size_t>(RoomCapacity(m_room.mode));
  // Fills the free seats with computer drivers, going round the cars of the room's level: two cars
  // for three seats give the first, the second and the first again. With no car of that level the
  // seats stay empty.
  for (std::size_t k = 0; m_raceSeats.size() < capacity && !cars.empty(); ++k) {
    SeatRecord seat;
    seat.name = "Computer " + std::to_string(k + 1);
    seat.carname = cars[k % cars.size()];
    seat.autodriver = true;
    m_raceSeats.push_back(seat);
    // Device 0 gets no messages, and being loaded from the outset it never holds up the start.
    m_racePeers.push_back(Peer{0, m_clock, true, false});
  }
  m_launched = true;
  m_inRace = true;
  m_launchTime = m_clock;
  m_localSeat = 0;
  const std::string room = std::to_string(m_roomNumber);
  for (std::size_t you = 0; you < m_racePeers.size(); ++you) {
    const Peer& peer = m_racePeers[you];
    if (peer.device == 0 || peer.device == m_device) continue;
    Fields f = {"load", room, std::to_string(you), std::to_string(m_raceSeats.size())};
    for (std::size_t i = 0; i < m_raceSeats.size(); ++i) {
      f.push_back(std::to_string(i));
      SeatToFields(m_raceSeats[i], f);
    }
    Send(peer.device, f);
  }
  if (m_journal != nullptr) m_journal->Add("room launched", std::to_string(m_raceSeats.size()));
  m_posts.emplace_back(room_message::kStartLoading);
}

void HeadlessRooms::ReportLevelLoaded() {
  ++m_levelLoadedReports;
  if (m_hub == nullptr || !m_inRace) return;
  if (m_role == Role::Host) {
    // The host marks seat 0 itself, since Send would drop a message to its own device.
    if (!m_racePeers.empty()) m_racePeers[0].loaded = true;
    return;
  }
  Send(m_hostDevice, {"loaded", std::to_string(m_roomNumber)});
}

void HeadlessRooms::StartRaceAt(long frame) {
  // Set at once so HostChecks plans no second start; m_racing waits until BeginFrame reaches the
  // frame.
  m_started = true;
  m_startFrame = frame;
  const std::string room = std::to_string(m_roomNumber);
  for (const Peer& peer : m_racePeers) {
    if (peer.device != 0 && peer.device != m_device && !peer.lost)
      Send(peer.device, {"start", room, std::to_string(frame)});
  }
}

void HeadlessRooms::ShareTrafficCar(std::string_view typeName) {
  m_shared.emplace_back(typeName);
  if (m_journal != nullptr) m_journal->Add("share traffic car", std::string(typeName));
  if (m_hub == nullptr || m_role != Role::Host || m_world == nullptr) return;
  VehicleModel& model = m_world->Vehicles();
  // Takes the last body as the shared car, so this must be called right after the car was made.
  // The list's order is what pairs it with the members' copies.
  m_trafficBodies.push_back(model.BodyCount() > 0 ? model.Body(model.BodyCount() - 1).Entity().EntityId() : -1);
  const std::string room = std::to_string(m_roomNumber);
  for (const Peer& peer : m_racePeers) {
    if (peer.device != 0 && peer.device != m_device && !peer.lost)
      Send(peer.device, {"traffic", room, std::string(typeName)});
  }
}

// Writes the race cars by seat, then the traffic count, then the traffic cars in list order. A
// missing body is written as zeros, because the reader finds values by position. The clock goes
// along so that members can make up for the time on the way.
void HeadlessRooms::SendCarStates() {
  Fields f = {"cars", std::to_string(m_roomNumber), Num(m_clock), std::to_string(m_raceSeats.size())};
  for (std::size_t seat = 0; seat < m_raceSeats.size(); ++seat) {
    HeadlessVehicle* body = BodyOfSeat(*m_world, static_cast<int>(seat));
    const Car* car = body != nullptr ? dynamic_cast<const Car*>(body->Entity().Script()) : nullptr;
    f.push_back(Num(body != nullptr ? body->Progress() : 0));
    f.push_back(Num(body != nullptr ? body->Lane() : 0));
    f.push_back(Num(body != nullptr ? body->SpeedMs() : 0));
    // The tank travels times 100, so 0.5 is sent as 50.
    f.push_back(Num(car != nullptr ? car->m_NosValue * 100 : 0));
    f.push_back(std::to_string(car != nullptr ? car->m_NosState : 0));
  }
  f.push_back(std::to_string(m_trafficBodies.size()));
  for (int id : m_trafficBodies) {
    HeadlessVehicle* body = BodyOfId(*m_world, id);
    f.push_back(Num(body != nullptr ? body->Progress() : 0));
    f.push_back(Num(body != nullptr ? body->Lane() : 0));
    f.push_back(Num(body != nullptr ? body->SpeedMs() : 0));
    f.push_back(body != nullptr && body->IsShownInWorld() ? "1" : "0");
  }
  for (const Peer& peer : m_racePeers) {
    if (peer.device != 0 && peer.device != m_device && !peer.lost) Send(peer.device, f, true);
  }
}

// Checks the whole message before it moves a car, so a bad one changes nothing.
void HeadlessRooms::ApplyCarStates(const Fields& f) {
  if (m_world == nullptr || f.size() < 5) return Refuse(m_hostDevice, "car states without counts");
  const std::optional<double> sent = Finite(f[2]);
  const std::optional<int> cars = Whole(f[3], 0, 6);
  if (!sent || !cars || *cars != static_cast<int>(m_raceSeats.size()))
    return Refuse(m_hostDevice, "car states of another race");
  // Two cars put the traffic count at 4 + 2 x 5 = 14, and three traffic cars then make 14 + 1 + 3
  // x 4 = 27 fields.
  const std::size_t trafficAt = 4 + static_cast<std::size_t>(*cars) * kCarFields;
  if (f.size() <= trafficAt) return Refuse(m_hostDevice, "car states cut short");
  const std::optional<int> traffic = Whole(f[trafficAt], 0, 4096);
  if (!traffic || f.size() != trafficAt + 1 + static_cast<std::size_t>(*traffic) * kTrafficFields) {
    return Refuse(m_hostDevice, "car states cut short");
  }
  std::vector<double> numbers;
  numbers.reserve(f.size());
  for (std::size_t i = 4; i < f.size(); ++i) {
    const std::optional<double> value = Finite(f[i]);
    if (!value) return Refuse(m_hostDevice, "car states with a value that is no finite number");
    numbers.push_back(*value);
  }
  // The message's age moves each car on along its way: a speed of 20 with a lag of 0.1 s adds 2 to
  // the progress. The limits keep a clock that is behind from moving cars back and a late message
  // from throwing them far ahead.
  const double lag = std::clamp(m_clock - *sent, 0.0, 1.0);
  // Starting at -1 makes the first state of each seat count as a change, so UpdateNos is sent for
  // it.
  m_nosSeen.resize(m_raceSeats.size(), {-1, -1});
  for (int seat = 0; seat < *cars; ++seat) {
    const double* s = &numbers[static_cast<std::size_t>(seat) * kCarFields];
    HeadlessVehicle* body = BodyOfSeat(*m_world, seat);
    if (body == nullptr) continue;
    const double speed = std::max(s[2], 0.0);
    if (body->Track() != nullptr) body->PlaceAt(s[0] + speed * lag, s[1], speed);
    const int tank = static_cast<int>(std::clamp(s[3], 0.0, 1e6));
    const int state = static_cast<int>(std::clamp(s[4], 0.0, 2.0));
    std::pair<int, int>& seen = m_nosSeen[static_cast<std::size_t>(seat)];
    if (seen.first != tank || seen.second != state) {
      seen = {tank, state};
      if (EntityBehaviour* script = body->Entity().Script())
        script->EntityEvent("UpdateNos", static_cast<double>(tank), static_cast<double>(state));
    }
  }
  // The two counts may differ while a "traffic" message is still on its way, so only cars known on
  // both sides are moved.
  const std::size_t mirrors = std::min(m_trafficBodies.size(), static_cast<std::size_t>(*traffic));
  for (std::size_t k = 0; k < mirrors; ++k) {
    // The list begins at field 4 and still holds the traffic count, hence the 1: with two cars the
    // first traffic value is at index 11, field 15.
    const double* t = &numbers[static_cast<std::size_t>(*cars) * kCarFields + 1 + k * kTrafficFields];
    HeadlessVehicle* body = BodyOfId(*m_world, m_trafficBodies[k]);
    if (body == nullptr || body->Track() == nullptr) continue;
    body->ShowInWorld(t[3] != 0);
    body->PlaceAt(t[0] + std::max(t[2], 0.0) * lag, t[1], std::max(t[2], 0.0));
  }
}

// Sends this device's controls when they change, and otherwise once kInputRefresh has passed since
// the last sending. The encoded texts are compared, so a change in any field counts.
void HeadlessRooms::SendInputs() {
  HeadlessVehicle* body = BodyOfSeat(*m_world, m_localSeat);
  if (body == nullptr) return;
  const DriverInput& d = body->Driver();
  Fields f = {"input",
              std::to_string(m_roomNumber),
              d.active ? "1" : "0",
              Num(d.throttle),
              Num(d.brake),
              Num(d.steer),
              body->IsAutoPilot() ? "1" : "0",
              std::to_string(body->Screen().resets),
              std::to_string(body->BoostLevel())};
  std::string bytes = lan_wire::Encode(f);
  if (bytes == m_lastInput && m_clock - m_lastInputTime < kInputRefresh) return;
  m_lastInput = std::move(bytes);
  m_lastInputTime = m_clock;
  Send(m_hostDevice, f);
}

// Puts a member's controls on the host's body for that seat. If one field is bad, none is applied;
// driver values that are numbers but lie outside their range are clamped.
void HeadlessRooms::ApplyInput(int seat, const Fields& f) {
  if (f.size() != 9) return Refuse(m_racePeers[static_cast<std::size_t>(seat)].device, "input with its fields wrong");
  const std::optional<int> active = Whole(f[2], 0, 1);
  const std::optional<double> throttle = Finite(f[3]);
  const std::optional<double> brake = Finite(f[4]);
  const std::optional<double> steer = Finite(f[5]);
  const std::optional<int> pilot = Whole(f[6], 0, 1);
  const std::optional<int> resets = Whole(f[7], 0, 1 << 30);
  const std::optional<int> nos = Whole(f[8], 0, 2);
  if (!active || !throttle || !brake || !steer || !pilot || !resets || !nos) {
    return Refuse(m_racePeers[static_cast<std::size_t>(seat)].device, "input outside its ranges");
  }
  HeadlessVehicle* body = BodyOfSeat(*m_world, seat);
  if (body == nullptr) return;
  body->Driver() = DriverInput{*active == 1, std::clamp(*throttle, 0.0, 1.0), std::clamp(*brake, 0.0, 1.0),
                               std::clamp(*steer, -1.0, 1.0)};
  body->SetAutoPilot(*pilot == 1);
  m_resetsSeen.resize(m_raceSeats.size(), 0);
  int& seen = m_resetsSeen[static_cast<std::size_t>(seat)];
  // The member sends a running total, so a reset survives a lost message. Going from 1 straight to
  // 3 still resets the car once.
  if (*resets > seen) {
    seen = *resets;
    body->ResetToTrack();
  }
  const Car* car = dynamic_cast<const Car*>(body->Entity().Script());
  // Compared with the host's own car, so the event is not fired again for each repeat of the same
  // controls.
  if (car != nullptr && car->m_NosState != *nos) {
    if (EntityBehaviour* script = body->Entity().Script())
      script->EntityEvent("OnNosControl", static_cast<double>(*nos), static_cast<double>(car->m_NosState));
  }
}

// --- Frames ---

void HeadlessRooms::BeginFrame(double clock) {
  ++m_frame;
  m_clock = clock;
  // Taken out before posting, so what a handler queues meanwhile waits for the next frame.
  std::vector<std::string> posts = std::move(m_posts);
  m_posts.clear();
  for (const std::string& post : posts) Post(post);
  if (m_hub == nullptr) return;
  // Packets come before the checks below, so a peer heard from in this frame is not declared
  // silent in it.
  for (LanHub::Packet& packet : m_hub->TakeDue(m_device, m_frame)) Receive(packet.from, packet.bytes);
  // Leaves time for the question and the answer to cross the hub, with two frames to spare: a
  // delay of 3 publishes after 2 x 4 + 2 = 10 frames.
  if (m_scanFrame >= 0 && m_frame - m_scanFrame >= 2 * (m_hub->Delay() + 1) + 2) PublishScan();
  if (m_role == Role::Host) HostChecks();
  if (m_role == Role::Joining || m_role == Role::Member) MemberChecks();
  // Host and members start through this same step. A start frame already past when its message
  // arrives takes effect at once.
  if (m_startFrame >= 0 && m_frame >= m_startFrame && m_inRace) {
    m_startFrame = -1;
    m_started = true;
    m_racing = true;
    Post(room_message::kRaceStart);
  }
}

// Marks silent devices as lost first, then decides whether a launched race can start. In that
// order a device that vanished while loading no longer holds up the others.
void HeadlessRooms::HostChecks() {
  std::vector<Peer>& peers = m_launched ? m_racePeers : m_peers;
  bool changed = false;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    Peer& peer = peers[i];
    if (peer.device == 0 || peer.device == m_device || peer.lost || m_clock - peer.heard <= kSilence) continue;
    if (m_game != nullptr) m_game->Log("rooms: device " + std::to_string(peer.device) + " is silent, lost");
    peer.lost = true;
    peer.loaded = true;
    if (m_launched && m_world != nullptr) {
      if (HeadlessVehicle* body = BodyOfSeat(*m_world, static_cast<int>(i))) body->SetAutoPilot(true);
    }
    changed = true;
  }
  if (!m_launched && changed) {
    // Walks backwards, so an erase shifts only entries already looked at.
    for (std::size_t i = m_peers.size(); i-- > 0;) {
      if (!m_peers[i].lost) continue;
      m_peers.erase(m_peers.begin() + static_cast<long>(i));
      m_seats.erase(m_seats.begin() + static_cast<long>(i));
    }
    m_room.playercount = static_cast<double>(m_seats.size());
    SendMembers();
    Post(room_message::kUserUpdate);
  }
  // Nothing starts before the host's own level is loaded, however long the others have waited.
  if (!m_launched || m_started || m_racePeers.empty() || !m_racePeers[0].loaded) return;
  const bool all = std::all_of(m_racePeers.begin(), m_racePeers.end(), [](const Peer& p) { return p.loaded; });
  // After kLoadWait the race goes on without those still loading; the loop below drops them.
  if (!all && m_clock - m_launchTime < kLoadWait) return;
  const std::string room = std::to_string(m_roomNumber);
  for (std::size_t i = 0; i < m_racePeers.size(); ++i) {
    Peer& peer = m_racePeers[i];
    if (peer.loaded) continue;
    if (m_game != nullptr)
      m_game->Log("rooms: device " + std::to_string(peer.device) + " did not load in time, dropped");
    Send(peer.device, {"drop", room});
    peer.lost = true;
    peer.loaded = true;
  }
  // The lead covers the hub's delay, so the message can arrive before the frame it names.
  StartRaceAt(m_frame + m_hub->Delay() + kStartLead);
}

void HeadlessRooms::MemberChecks() {
  if (m_clock - m_hostHeard > kSilence) LoseHost();
}

void HeadlessRooms::LoseHost() {
  if (m_game != nullptr) m_game->Log("rooms: the room's host is silent, the room is lost");
  // Read before Leave, which clears it.
  const bool racing = m_inRace;
  const bool linkUp = m_hub != nullptr && m_hub->IsLinkUp(m_device);
  // With the role gone first, Leave sends no "leave" to a host that is no longer answering.
  m_role = Role::None;
  Leave();
  Post(racing && linkUp ? room_message::kLanGameExit : room_message::kOnConnectionLost);
}

void HeadlessRooms::EndFrame(double clock) {
  m_clock = clock;
  if (m_hub == nullptr || m_world == nullptr) return;
  const std::string room = std::to_string(m_roomNumber);
  if (m_racing && m_role == Role::Host) SendCarStates();
  if (m_racing && m_role == Role::Member) SendInputs();
  // In a quiet room the pings are what keeps the silence checks content, so kKeepAlive has to stay
  // below kSilence.
  if (m_role == Role::None || m_role == Role::Joining || clock - m_lastKeepAlive < kKeepAlive) return;
  m_lastKeepAlive = clock;
  if (m_role == Role::Member) {
    Send(m_hostDevice, {"ping", room});
    return;
  }
  SendToPeers({"ping", room});
}

}  // namespace racecore::headless
