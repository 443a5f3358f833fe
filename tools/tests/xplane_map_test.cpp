/*
 * Tests read_map and load_map on map text of the form "OFFSET DIRECTION TARGET [SCALE [BIAS]]".
 * Comments, blank lines, a trailing tab comment, leading spaces and CRLF are all accepted. Each
 * malformed line yields one "FILE:LINE: reason" error while the good lines are kept. The allowed
 * dataref path length depends on the direction.
 */
#include "tools/xplane_map.h"

#include <gtest/gtest.h>

namespace veltran::xplane {
namespace {

TEST(XPlaneMap, ReadsEveryDirectionWithScaleAndBiasDefaults) {
    const TMap map = read_map("# the panel\n"
                              "\n"
                              "100 read sim/cockpit2/gauges/indicators/gear[2]\t# nose light\n"
                              "200 both sim/cockpit2/radios/actuators/com1_frequency_hz_833 0.001\n"
                              "300 write sim/cockpit/misc/barometer_setting 100 -5.5\n"
                              "  400   command   sim/lights/landing_lights_toggle\r\n"
                              "401 command-every sim/flight_controls/flaps_down\n",
                              "panel.map");
    ASSERT_TRUE(map.errors.empty()) << map.errors.front();
    ASSERT_EQ(map.entries.size(), 5u);
    EXPECT_EQ(map.entries[0].offset, 100);
    EXPECT_EQ(map.entries[0].direction, TDirection::read);
    EXPECT_EQ(map.entries[0].target, "sim/cockpit2/gauges/indicators/gear[2]");
    // With no SCALE or BIAS, the defaults are scale 1 and bias 0.
    EXPECT_EQ(map.entries[0].scale, 1);
    EXPECT_EQ(map.entries[0].bias, 0);
    EXPECT_EQ(map.entries[1].direction, TDirection::both);
    EXPECT_EQ(map.entries[1].scale, 0.001);
    EXPECT_EQ(map.entries[2].direction, TDirection::write);
    EXPECT_EQ(map.entries[2].scale, 100);
    EXPECT_EQ(map.entries[2].bias, -5.5);
    EXPECT_EQ(map.entries[3].direction, TDirection::command);
    EXPECT_EQ(map.entries[3].target, "sim/lights/landing_lights_toggle");
    // "command" leaves every_write false, while "command-every" sets it.
    EXPECT_FALSE(map.entries[3].every_write);
    EXPECT_EQ(map.entries[4].direction, TDirection::command);
    EXPECT_TRUE(map.entries[4].every_write);
    EXPECT_EQ(map.entries[4].target, "sim/flight_controls/flaps_down");
}

TEST(XPlaneMap, MalformedLinesGiveFileLineAndReasonTableDriven) {
    struct TCase {
        std::string line;
        const char* error;
    };
    const TCase cases[] = {
        {"100 read", "m.map:2: expected OFFSET DIRECTION TARGET [SCALE [BIAS]]"},
        {"100 read a 1 2 3", "m.map:2: expected OFFSET DIRECTION TARGET [SCALE [BIAS]]"},
        {"1x read a", "m.map:2: offset \"1x\" is no number"},
        {"10000 read a", "m.map:2: offset 10000 is outside 0..9999"},
        {"-1 read a", "m.map:2: offset -1 is outside 0..9999"},
        {"99999999999 read a", "m.map:2: offset 99999999999 is outside 0..9999"},
        {"100 readwrite a",
         "m.map:2: unknown direction \"readwrite\" (read, write, both, command or command-every)"},
        {"100 read a 0", "m.map:2: a scale of 0"},
        {"100 read a -0.0", "m.map:2: a scale of 0"},
        {"100 read a two", "m.map:2: scale \"two\" is no number"},
        {"100 read a nan", "m.map:2: scale \"nan\" is no number"},
        {"100 read a 1 inf", "m.map:2: bias \"inf\" is no number"},
        {"5 read a", "m.map:2: duplicate offset 5"},
        {"100 read " + std::string(400, 'x'), "m.map:2: dataref path longer than 399 characters"},
    };
    for (const TCase& c : cases) {
        const TMap map = read_map("5 read first\n" + c.line + "\n6 read last\n", "m.map");
        ASSERT_EQ(map.errors.size(), 1u) << c.line;
        EXPECT_EQ(map.errors[0], c.error);
        EXPECT_EQ(map.entries.size(), 2u) << "the good lines are kept: " << c.line;
    }
}

TEST(XPlaneMap, AWrittenOnlyDatarefMayUseTheLongerDrefField) {
    // A write-only path may be up to 499 characters (450 passes, 500 fails), one less than the
    // 500-byte DREF path field; read paths are limited to 399 by the 400-byte RREF field.
    EXPECT_TRUE(read_map("1 write " + std::string(450, 'x'), "m").errors.empty());
    EXPECT_EQ(read_map("1 write " + std::string(500, 'x'), "m").errors.at(0),
              "m:1: dataref path longer than 499 characters");
}

TEST(XPlaneMap, AFileThatCannotBeReadSaysSo) {
    // The path is chosen so that it cannot be opened.
    const TMap map = load_map("/nonexistent/panel.map");
    ASSERT_EQ(map.errors.size(), 1u);
    EXPECT_EQ(map.errors[0], "/nonexistent/panel.map: cannot read the file");
}

} // namespace
} // namespace veltran::xplane
