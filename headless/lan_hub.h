#pragma once
// The headless local network: one hub that the room endpoints of several
// Sessions, stepped in lockstep, send their bytes through. A message sent
// during a device's frame k reaches its receiver at the start of the
// receiver's frame k + 1 + delay, never inside a call. Switches: a delay in
// frames, a seeded share of car states lost (control messages are resent
// until they get through, each try a frame later), the messages of one chosen
// device made malformed, and links dropped.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace racecore::headless {

class HeadlessRooms;

// Our message format: "RL1" then each field after a '|', with '%' and '|'
// inside a field written as "%25" and "%7C". At most kMaxBytes bytes.
namespace lan_wire {
inline constexpr std::size_t kMaxBytes = 4096;
std::string Encode(const std::vector<std::string>& fields);
// The fields, or nothing for bytes that are not a message of ours.
std::optional<std::vector<std::string>> Decode(std::string_view bytes);
}  // namespace lan_wire

class LanHub {
 public:
  explicit LanHub(std::uint64_t seed = 1) : m_random(seed) {}
  LanHub(const LanHub&) = delete;
  LanHub& operator=(const LanHub&) = delete;

  // A device joins the network; its number, from 1.
  int Attach(HeadlessRooms& endpoint);
  void Detach(int device);
  // Device numbers on the network, in attaching order.
  std::vector<int> Devices() const;

  // Queues bytes from one device to another; a car state may be lost.
  void Send(int from, int to, std::string bytes, bool carState, long frame);
  // The messages due for a device at the start of its frame, in sending order.
  struct Packet {
    int from = 0;
    std::string bytes;
  };
  std::vector<Packet> TakeDue(int device, long frame);

  // A fresh room number, in hosting order.
  int NewRoomNumber() { return ++m_rooms; }

  // --- Switches ---
  void SetDelay(int frames) { m_delay = frames < 0 ? 0 : frames; }
  int Delay() const { return m_delay; }
  // The share (0 to 1) of car states lost, and of tries of a control message.
  void SetLoss(double share) { m_loss = share >= 0 && share <= 1 ? share : 0; }
  // Every message the device sends from now on is malformed (0: none).
  void SetMalformed(int device) { m_malformed = device; }
  // The device's link goes silent both ways, for good.
  void DropLink(int device);
  bool IsLinkUp(int device) const;

  // Messages sent, lost and made malformed so far.
  int SentCount() const { return m_sent; }
  int LostCount() const { return m_lost; }

 private:
  struct Queued {
    int from = 0;
    int to = 0;
    long due = 0;
    std::uint64_t order = 0;
    std::string bytes;
  };
  // A malformed copy of a message, drawn from the hub's generator.
  std::string Spoil(std::string bytes);
  double Draw() { return std::uniform_real_distribution<double>(0, 1)(m_random); }

  std::vector<HeadlessRooms*> m_endpoints;  // by device number - 1; null once detached
  std::vector<bool> m_linkUp;
  std::vector<Queued> m_queue;
  std::map<std::pair<int, int>, long> m_lastControlDue;
  std::mt19937_64 m_random;
  std::uint64_t m_order = 0;
  int m_rooms = 0;
  int m_delay = 0;
  double m_loss = 0;
  int m_malformed = 0;
  int m_sent = 0;
  int m_lost = 0;
};

}  // namespace racecore::headless
