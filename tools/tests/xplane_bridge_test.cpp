// What the bridge publishes from X-Plane's replies, read back from the
// process-wide IOCP table (no IOCP client is needed for that).
#include "tools/xplane_bridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace veltran::xplane {
namespace {

// Builds an X-Plane reply: the header "RREF," followed, for each pair, by the index and the float
// as 4 raw bytes each in host byte order.
std::string reply(std::initializer_list<std::pair<std::int32_t, float>> pairs) {
    std::string packet = "RREF,";
    for (const auto& [index, value] : pairs) {
        char bytes[8];
        std::memcpy(bytes, &index, 4);
        std::memcpy(bytes + 4, &value, 4);
        packet.append(bytes, 8);
    }
    return packet;
}

class XPlaneBridge : public ::testing::Test {
protected:
    std::vector<std::string> console;
    // Reading entries get subscription indexes in order: offset 10 (scale 1000) is 0, offset 12
    // (scale 1, bias 0.5) is 1 and offset 13 (scale -1) is 2; write-only offset 11 gets none.
    TXPlaneBridge bridge{read_map("10 read a 1000\n"
                                  "11 write b\n" // not subscribed: index 1 is the next read
                                  "12 read c 1 0.5\n"
                                  "13 read d -1\n",
                                  "m")
                             .entries,
                         {},
                         [this](const std::string& line) { console.push_back(line); }};
};

TEST_F(XPlaneBridge, RepliesAreScaledRoundedAndHeldToTheIntegerRange) {
    struct TCase {
        float value;
        std::int32_t offset;
        std::int32_t published;
    };
    const TCase cases[] = {
        {1.2345f, 10, 1235},
        {3e9f, 10, std::numeric_limits<std::int32_t>::max()},
        {-3e9f, 10, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::infinity(), 10, std::numeric_limits<std::int32_t>::max()},
        {2.0f, 12, 3},  // 2.5 rounds away from zero
        {2.5f, 13, -3}, // -2.5 too
    };
    for (const TCase& c : cases) {
        // Maps an offset to its subscription index: 10 to 0, 12 to 1 and 13 to 2, since 11 is
        // skipped.
        const std::int32_t index = c.offset == 10 ? 0 : c.offset - 11;
        // Each case is a separate packet, so offset 10 changes on every case and each value is
        // published.
        bridge.take_packet(reply({{index, c.value}}));
        EXPECT_EQ(TIOCPSERVER::server_value(c.offset), c.published) << c.value;
    }
}

TEST_F(XPlaneBridge, NanAndUnknownIndexesChangeNothing) {
    bridge.take_packet(reply({{0, 7.0f}}));
    // The NaN is dropped, index 3 is past the three subscriptions and -1 is negative, so offset 10
    // keeps 7.0 × 1000 = 7000.
    bridge.take_packet(
        reply({{0, std::numeric_limits<float>::quiet_NaN()}, {3, 1.0f}, {-1, 1.0f}}));
    EXPECT_EQ(TIOCPSERVER::server_value(10), 7000);
}

TEST_F(XPlaneBridge, TheFirstReplySaysXPlaneIsAnsweringOnce) {
    // A packet that is not an RREF reply does not count as X-Plane answering.
    bridge.take_packet("DATA*");
    EXPECT_TRUE(console.empty());
    // Even a reply with no pairs counts as answering; the second reply must not repeat the
    // message.
    bridge.take_packet(reply({}));
    bridge.take_packet(reply({{0, 1.0f}}));
    EXPECT_EQ(console, std::vector<std::string>{"X-Plane at 127.0.0.1:49000 is answering"});
    EXPECT_TRUE(bridge.answering());
}

} // namespace
} // namespace veltran::xplane
