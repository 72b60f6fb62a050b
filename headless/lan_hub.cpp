/*
 * Packs lists of text fields into messages and moves them between numbered devices through one
 * shared queue. Send stamps each message with a due frame and a running order number; TakeDue
 * later hands a receiver what has fallen due. Losses, resends and malformed bytes all draw from
 * the one seeded generator, so the same calls in the same order give the same outcome.
 */
#include "headless/lan_hub.h"

#include <algorithm>

#include "headless/rooms.h"

namespace racecore::headless {

namespace lan_wire {

namespace {
constexpr std::string_view kMagic = "RL1";
}

std::string Encode(const std::vector<std::string>& fields) {
  std::string out(kMagic);
  for (const std::string& field : fields) {
    out += '|';
    for (char c : field) {
      if (c == '%') {
        out += "%25";
      } else if (c == '|') {
        out += "%7C";
      } else {
        out += c;
      }
    }
  }
  return out;
}

std::optional<std::vector<std::string>> Decode(std::string_view bytes) {
  // Input shorter than the magic needs no check of its own: substr stops at the end and the
  // comparison fails.
  if (bytes.size() > kMaxBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  bytes.remove_prefix(kMagic.size());
  std::vector<std::string> fields;
  while (!bytes.empty()) {
    if (bytes.front() != '|') return std::nullopt;
    bytes.remove_prefix(1);
    std::string field;
    while (!bytes.empty() && bytes.front() != '|') {
      if (bytes.front() != '%') {
        field += bytes.front();
        bytes.remove_prefix(1);
        continue;
      }
      // Only the two escapes Encode writes are accepted: "a%7Cb" gives the field "a|b", while
      // "%7c" or a cut-off "%2" refuses the whole message.
      if (bytes.substr(0, 3) == "%25") {
        field += '%';
      } else if (bytes.substr(0, 3) == "%7C") {
        field += '|';
      } else {
        return std::nullopt;
      }
      bytes.remove_prefix(3);
    }
    fields.push_back(std::move(field));
  }
  // A bare "RL1" is refused, but "RL1|" is one empty field.
  if (fields.empty()) return std::nullopt;
  return fields;
}

}  // namespace lan_wire

int LanHub::Attach(HeadlessRooms& endpoint) {
  m_endpoints.push_back(&endpoint);
  m_linkUp.push_back(true);
  return static_cast<int>(m_endpoints.size());
}

void LanHub::Detach(int device) {
  if (device < 1 || device > static_cast<int>(m_endpoints.size())) return;
  // The slot is emptied, not erased, so later devices keep their numbers.
  m_endpoints[static_cast<std::size_t>(device - 1)] = nullptr;
  std::erase_if(m_queue, [device](const Queued& q) { return q.from == device || q.to == device; });
}

std::vector<int> LanHub::Devices() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < m_endpoints.size(); ++i) {
    if (m_endpoints[i] != nullptr) out.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

void LanHub::DropLink(int device) {
  if (device >= 1 && device <= static_cast<int>(m_linkUp.size()))
    m_linkUp[static_cast<std::size_t>(device - 1)] = false;
}

bool LanHub::IsLinkUp(int device) const {
  return device >= 1 && device <= static_cast<int>(m_linkUp.size()) && m_linkUp[static_cast<std::size_t>(device - 1)];
}

std::string LanHub::Spoil(std::string bytes) {
  const double pick = Draw();
  if (pick < 0.2) return bytes.substr(0, bytes.size() / 2);
  if (pick < 0.4) return std::string(lan_wire::kMaxBytes + 1, 'x');
  if (pick < 0.6) {
    // Starting at 4 skips "RL1|", so the bar found ends the first field: "RL1|a|5" keeps "a" and
    // "5" with the bad numbers and bytes put between them.
    const std::size_t bar = bytes.find('|', 4);
    return bar == std::string::npos ? bytes + "|nan"
                                    : bytes.substr(0, bar) + "|nan|inf|-1e308|\xff\xfe" + bytes.substr(bar);
  }
  if (pick < 0.8) {
    for (char& c : bytes) {
      if (c >= '0' && c <= '9' && Draw() < 0.5) c = '9';
    }
    return bytes;
  }
  return lan_wire::Encode({"kind_nobody_knows", "1"});
}

void LanHub::Send(int from, int to, std::string bytes, bool carState, long frame) {
  ++m_sent;
  if (!IsLinkUp(from) || !IsLinkUp(to)) return;
  // Detaching leaves the link flag up, so the endpoint slot needs its own check.
  if (to < 1 || to > static_cast<int>(m_endpoints.size()) || m_endpoints[static_cast<std::size_t>(to - 1)] == nullptr)
    return;
  long due = frame + 1 + m_delay;
  if (m_loss > 0) {
    if (carState) {
      if (Draw() < m_loss) {
        ++m_lost;
        return;
      }
    } else {
      // A lost try of a control message is resent a frame later.
      for (int tries = 0; tries < 30 && Draw() < m_loss; ++tries) ++due;
    }
  }
  if (!carState) {
    // Control messages between two devices keep their order, as on a stream.
    long& last = m_lastControlDue[{from, to}];
    // A message that would be due on 13 waits until 15 if an earlier one for the same pair is due
    // then; TakeDue settles the tie by order.
    due = std::max(due, last);
    last = due;
  }
  if (from == m_malformed) bytes = Spoil(std::move(bytes));
  m_queue.push_back(Queued{from, to, due, m_order++, std::move(bytes)});
}

std::vector<LanHub::Packet> LanHub::TakeDue(int device, long frame) {
  std::vector<Packet> out;
  if (!IsLinkUp(device)) {
    std::erase_if(m_queue, [device](const Queued& q) { return q.to == device; });
    return out;
  }
  std::vector<Queued> due;
  std::erase_if(m_queue, [&](Queued& q) {
    if (q.to != device || q.due > frame) return false;
    due.push_back(std::move(q));
    return true;
  });
  // Sorted by sending order, not by due frame. Order numbers are unique, so the result does not
  // depend on how the sort treats equals.
  std::sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.order < b.order; });
  out.reserve(due.size());
  for (Queued& q : due) out.push_back(Packet{q.from, std::move(q.bytes)});
  return out;
}

}  // namespace racecore::headless
