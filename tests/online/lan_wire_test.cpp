// Our message format on the local network: fields round-trip whatever they
// hold; bytes that are not a message of ours decode to nothing.

#include <gtest/gtest.h>

#include "headless/lan_hub.h"
#include "headless/rooms.h"

namespace racecore::online_test {
namespace {

namespace lan_wire = headless::lan_wire;

// Encodes field lists and decodes them back, gives the decoder bytes it must refuse, and sends
// numbered messages through a slow, lossy hub. The format tests keep no state, while the queue
// test attaches two rooms, sends in one frame and then collects frame by frame.
TEST(LanWire, FieldsRoundTripWithTheirSeparatorsAndEscapes) {
  // The fields include the separator, a bare percent sign, text that already looks like an escape,
  // and an empty last field.
  const std::vector<std::vector<std::string>> cases = {
      {"ping", "1"}, {"room", "a|b", "100%", "%7C", ""}, {"members", "\xE7\x8E\xA9", "|||", "%%"}, {"x"}};
  for (const auto& fields : cases) {
    const std::optional<std::vector<std::string>> back = lan_wire::Decode(lan_wire::Encode(fields));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, fields);
  }
}

TEST(LanWire, BytesNotOfOursDecodeToNothing) {
  // The last case is four bytes over the limit, because the prefix comes on top of kMaxBytes
  // letters.
  const std::vector<std::string> cases = {
      "", "RL1", "RL2|ping", "ping|1", "RL1|a%2", "RL1|a%41", "RL1x|a", "RL1|" + std::string(lan_wire::kMaxBytes, 'a')};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(lan_wire::Decode(bytes).has_value()) << bytes.substr(0, 16);
  }
}

TEST(LanHubQueue, AMessageArrivesAtALaterFrameAndControlMessagesKeepTheirOrder) {
  headless::LanHub hub(7);
  headless::HeadlessRooms a;
  headless::HeadlessRooms b;
  const int from = hub.Attach(a);
  const int to = hub.Attach(b);
  hub.SetDelay(2);
  hub.SetLoss(0.5);
  for (int i = 0; i < 20; ++i) hub.Send(from, to, std::to_string(i), false, 10);
  EXPECT_TRUE(hub.TakeDue(to, 12).empty()) << "sent in frame 10, due at 13 at the earliest";
  std::vector<std::string> got;
  // Leaves 187 frames for resends at a loss of one half.
  for (long frame = 13; frame < 200; ++frame) {
    for (headless::LanHub::Packet& p : hub.TakeDue(to, frame)) got.push_back(p.bytes);
  }
  ASSERT_EQ(got.size(), 20u) << "control messages are resent until they get through";
  for (int i = 0; i < 20; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], std::to_string(i));
  // The rooms are declared after the hub and destroyed before it, so they are detached while they
  // still exist.
  hub.Detach(from);
  hub.Detach(to);
}

}  // namespace
}  // namespace racecore::online_test
