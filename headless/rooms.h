#pragma once
// The headless LAN room service of one device. Without a hub it is a
// stand-in whose seats, own seat and host flag tests set. Joined to a
// LanHub it is a real endpoint: discovery, hosting, joining, leaving, the
// race's launch, loading and start, and the race's relays, all as messages
// of our format through the hub, each decoded and checked here where it
// arrives. A link silent for 3 s is lost.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/journal.h"
#include "host/room_service.h"

namespace racecore {
class Game;
class PageManager;
}  // namespace racecore

namespace racecore::headless {

class HeadlessWorld;
class LanHub;

class HeadlessRooms : public LanRoomService {
 public:
  HeadlessRooms() = default;
  ~HeadlessRooms() override;
  HeadlessRooms(const HeadlessRooms&) = delete;
  HeadlessRooms& operator=(const HeadlessRooms&) = delete;

  void ScanRooms() override;
  int CountListedRooms() const override { return static_cast<int>(m_listed.size()); }
  bool ReadListedRoom(int index, RoomRecord& room) const override;
  void HostRoom(const RoomRecord& room, const RacerRecord& racer) override;
  void EnterRoom(int index, const RacerRecord& racer) override;
  bool ReadJoinedRoom(RoomRecord& room) const override;
  bool IsRoomHost() const override { return m_host; }
  int LocalSeat() const override { return m_localSeat; }
  int CountSeats() const override { return static_cast<int>(m_seats.size()); }
  bool ReadSeat(int seat, SeatRecord& record) const override;
  void LaunchRace() override;
  void ExitRoom() override;
  int CountRaceSeats() const override { return static_cast<int>(RaceSeats().size()); }
  void ReportLevelLoaded() override;
  // Recorded ("share traffic car", the type name) and kept; on a hub the
  // members hear it as block_car_mgr.OnCreateCar.
  void ShareTrafficCar(std::string_view typeName) override;

  // --- The device and the hub ---
  // The game, pages and world of this device; the Session gives them.
  void AttachDevice(Game& game, PageManager& pages, HeadlessWorld& world);
  // Joins the network; from then on the service is a hub endpoint. The hub
  // outlives the service, which leaves it when it goes.
  void JoinHub(LanHub& hub);
  int Device() const { return m_device; }
  // Start of a frame, before GlobalUpdate: the messages due, silence.
  void BeginFrame(double clock);
  // End of a frame, after the world: the race's relays and keep-alives.
  void EndFrame(double clock);

  // Silence after which a link is lost, keep-alive period, the wait for
  // loaded reports, and the frames between "RaceStart" being fixed and posted.
  static constexpr double kSilence = 3;
  static constexpr double kKeepAlive = 0.5;
  static constexpr double kLoadWait = 30;
  static constexpr int kStartLead = 12;

  // --- Stand-in settings (no hub) ---
  // Members and race seats at once.
  void SetSeats(std::vector<SeatRecord> seats) {
    m_seats = seats;
    m_raceSeats = std::move(seats);
  }
  void SetLocalSeat(int seat) { m_localSeat = seat; }
  void SetRoomHost(bool host) { m_host = host; }
  int LevelLoadedReports() const { return m_levelLoadedReports; }
  void SetJournal(Journal* journal) { m_journal = journal; }
  // The traffic cars announced so far, by type name.
  const std::vector<std::string>& SharedTrafficCars() const { return m_shared; }
  // Seats of the race as fixed at launch (members, then computer-driven).
  const std::vector<SeatRecord>& RaceSeats() const { return m_raceSeats; }
  // The number of the last scan, which its answers carry.
  int ScanNumber() const { return m_scan; }
  // Messages refused so far.
  int RefusedCount() const { return m_refused; }
  // Rooms listed as if a scan had found them (no hub).
  void SetListedRooms(std::vector<RoomRecord> rooms);
  // Bytes from another device, handled as if the hub had delivered them now.
  void InjectPeerBytes(int from, std::string_view bytes);

 private:
  enum class Role { None, Joining, Member, Host };
  struct Listed {
    int number = 0;
    int host = 0;
    RoomRecord room;
  };
  struct Peer {
    int device = 0;  // 0: computer-driven
    double heard = 0;
    bool loaded = false;
    bool lost = false;
  };
  using Fields = std::vector<std::string>;

  void Send(int to, const Fields& fields, bool carState = false);
  void SendToPeers(const Fields& fields);
  void Receive(int from, std::string_view bytes);
  void Refuse(int from, std::string_view why);
  void Post(std::string_view message, double p0 = 0);
  void Leave();
  void ClearRace();
  void PublishScan();
  void SendMembers();
  void StartRaceAt(long frame);
  void HostChecks();
  void MemberChecks();
  void LoseHost();
  void SendCarStates();
  void SendInputs();
  void ApplyCarStates(const Fields& f);
  void ApplyInput(int seat, const Fields& f);
  std::optional<int> MemberIndexOf(int device) const;
  bool FieldsToSeat(const Fields& f, std::size_t at, SeatRecord& seat) const;
  void SeatToFields(const SeatRecord& seat, Fields& f) const;

  // The kinds of message, by what they carry.
  void OnScan(int from, const Fields& f);
  void OnRoom(int from, const Fields& f);
  void OnJoin(int from, const Fields& f);
  void OnMembers(int from, const Fields& f, bool race);
  void OnLeave(int from);

  Game* m_game = nullptr;
  PageManager* m_pages = nullptr;
  HeadlessWorld* m_world = nullptr;
  LanHub* m_hub = nullptr;
  int m_device = 0;
  long m_frame = 0;
  double m_clock = 0;

  // Discovery.
  std::vector<Listed> m_listed;
  std::vector<Listed> m_answers;
  int m_scan = 0;
  long m_scanFrame = -1;

  // The room.
  Role m_role = Role::None;
  int m_roomNumber = 0;
  int m_hostDevice = 0;
  RoomRecord m_room;
  std::vector<SeatRecord> m_seats;
  std::vector<Peer> m_peers;  // the host's, by member index
  double m_hostHeard = 0;
  double m_lastKeepAlive = 0;
  int m_localSeat = 0;
  bool m_host = false;

  // The race.
  std::vector<SeatRecord> m_raceSeats;
  std::vector<Peer> m_racePeers;  // the host's, by race seat
  bool m_launched = false;
  bool m_inRace = false;
  bool m_started = false;
  bool m_racing = false;
  double m_launchTime = 0;
  long m_startFrame = -1;
  std::string m_lastInput;
  double m_lastInputTime = 0;
  std::vector<std::pair<int, int>> m_nosSeen;  // by race seat: tank x 100, state
  std::vector<int> m_resetsSeen;               // the host's, by race seat
  std::vector<int> m_trafficBodies;            // entity ids in sharing order
  std::vector<std::string> m_pendingTraffic;   // shared types not yet sent

  int m_levelLoadedReports = 0;
  int m_refused = 0;
  Journal* m_journal = nullptr;
  std::vector<std::string> m_shared;
  std::vector<std::string> m_posts;  // root messages of this device's own calls, for the next frame
};

}  // namespace racecore::headless
