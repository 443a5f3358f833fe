/*
 * Checks the X-Plane UDP packets byte by byte. An RREF request is 413 bytes: the 5-byte header
 * "RREF\0", a 4-byte frequency, a 4-byte index and a NUL-padded 400-byte path. A DREF write is 509
 * bytes: 5 + a 4-byte float + a 500-byte path. CMND is the header, the path and a NUL. Reply
 * parsing accepts both "RREF," and "RREFO" and ignores a torn final pair.
 */
#include "tools/xplane_packets.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace veltran::xplane {
namespace {

using namespace std::string_literals;

TEST(XPlanePackets, RrefRequestIsByteExact) {
    std::string out;
    rref_request(out, 20, 0x01020304, "sim/cockpit/switches/gear_handle_status");
    ASSERT_EQ(out.size(), 413u);
    // Frequency 20 is 0x14 and the index 0x01020304 appears as 04 03 02 01, so both are
    // little-endian.
    EXPECT_EQ(out.substr(0, 13), "RREF\0"s
                                 "\x14\0\0\0"s
                                 "\x04\x03\x02\x01"s);
    EXPECT_EQ(out.substr(13, 39), "sim/cockpit/switches/gear_handle_status");
    // 13 + 39 = 52 bytes used, so 413 − 52 = 361 bytes of NUL padding remain.
    EXPECT_EQ(out.substr(52), std::string(361, '\0'));
}

TEST(XPlanePackets, UnsubscribeIsFrequencyZeroWithAnEmptyPath) {
    std::string out;
    rref_request(out, 0, 7, "");
    EXPECT_EQ(out, "RREF\0"s
                   "\0\0\0\0"s
                   "\x07\0\0\0"s +
                       std::string(400, '\0'));
}

TEST(XPlanePackets, DrefIsAlwaysTheFullSizeWithALittleEndianFloat) {
    std::string out;
    dref_write(out, 1.0f, "sim/cockpit/switches/gear_handle_status");
    ASSERT_EQ(out.size(), 509u);
    EXPECT_EQ(out.substr(0, 9), "DREF\0"s
                                "\0\0\x80\x3f"s); // 1.0f is 0x3f800000
    EXPECT_EQ(out.substr(9, 39), "sim/cockpit/switches/gear_handle_status");
    // 9 + 39 = 48 bytes used, so 509 − 48 = 461 NUL bytes remain.
    EXPECT_EQ(out.substr(48), std::string(461, '\0'));
}

TEST(XPlanePackets, APathLongerThanItsFieldIsCutAndStillEndsInNul) {
    std::string out;
    dref_write(out, 0, std::string(600, 'x'));
    ASSERT_EQ(out.size(), 509u);
    EXPECT_EQ(out.back(), '\0');
    // Of the 600 characters, bytes 9 to 507 keep 499 of them, and byte 508 is the closing NUL.
    EXPECT_EQ(out[507], 'x');
}

TEST(XPlanePackets, CommandIsHeaderPathAndNul) {
    std::string out;
    command(out, "sim/lights/landing_lights_toggle");
    EXPECT_EQ(out, "CMND\0sim/lights/landing_lights_toggle\0"s);
}

TEST(XPlanePackets, RrefRepliesTableDriven) {
    // The second float is 0xC1200000 in little-endian order, which is -10.0f.
    const std::string two_pairs = "\x01\0\0\0"s
                                  "\0\0\x80\x3f"s
                                  "\x02\0\0\0"s
                                  "\0\0\x20\xc1"s;
    struct TCase {
        const char* name;
        std::string packet;
        bool is_reply;
        std::vector<std::pair<std::int32_t, float>> pairs;
    };
    const TCase cases[] = {
        {"version 11 and 12", "RREF,"s + two_pairs, true, {{1, 1.0f}, {2, -10.0f}}},
        {"version 10", "RREFO"s + two_pairs, true, {{1, 1.0f}, {2, -10.0f}}},
        {"a torn last pair is left out", "RREF,"s + two_pairs.substr(0, 12), true, {{1, 1.0f}}},
        {"no pairs", "RREF,", true, {}},
        {"another packet", "DATA*"s + two_pairs, false, {}},
        {"too short", "RRE", false, {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::pair<std::int32_t, float>> got;
        const bool is_reply =
            read_rref_reply(c.packet, [&](std::int32_t i, float v) { got.emplace_back(i, v); });
        EXPECT_EQ(is_reply, c.is_reply) << c.name;
        EXPECT_EQ(got, c.pairs) << c.name;
    }
}

} // namespace
} // namespace veltran::xplane
