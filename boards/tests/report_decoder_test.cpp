// Decoding of every kind's input reports into script events, against the
// byte layouts of the report protocol; and reports that are short, random,
// late or from nowhere.
#include "board_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace veltran::test {
namespace {

// `count` characters '0' with '1' at the given 1-based inputs.
std::string bits(int count, std::initializer_list<int> on = {}) {
    // Inputs are numbered from 1, so input n sets index n - 1: bits(16, {5}) is 16 characters with
    // '1' only at index 4, the form the feed and all events carry.
    std::string s(static_cast<std::size_t>(count), '0');
    for (int n : on)
        s[static_cast<std::size_t>(n - 1)] = '1';
    return s;
}

// One case: the report sent to the board with this serial, and every event line expected from it,
// in order; what only labels a failure.
struct TDecodeCase {
    const char* what;
    std::string serial;
    TReportData report;
    std::vector<std::string> events;
};

// Each case's board first got an all-zero report, so that only what the
// case's report changes is announced.
const std::vector<TDecodeCase> decode_cases = {
    {"main board input 5",
     M,
     data_of({{62, 0x08}}),
     {"feed " + M + " " + bits(16) + " " + bits(16, {5}), "input " + M + " 5 1",
      "all " + M + " " + bits(16, {5})}},
    {"main board input 9 is bit 7 of D[63]",
     M,
     data_of({{63, 0x80}}),
     {"feed " + M + " " + bits(16) + " " + bits(16, {9}), "input " + M + " 9 1",
      "all " + M + " " + bits(16, {9})}},
    {"two inputs of one group: one event each, then the group once",
     M,
     data_of({{62, 0xC0}}),
     {"feed " + M + " " + bits(16) + " " + bits(16, {1, 2}), "input " + M + " 1 1",
      "input " + M + " 2 1", "all " + M + " " + bits(16, {1, 2})}},
    {"expansion 0 input 1 is bit 7 of D[2]",
     M,
     data_of({{2, 0x80}}),
     {"feed " + M + "-EXP0 " + bits(64) + " " + bits(64, {1}), "input " + M + "-EXP0 1 1",
      "all " + M + "-EXP0 " + bits(64, {1})}},
    {"expansion 4 input 64 is bit 0 of D[41]",
     M,
     data_of({{41, 0x01}}),
     {"feed " + M + "-EXP4 " + bits(64) + " " + bits(64, {64}), "input " + M + "-EXP4 64 1",
      "all " + M + "-EXP4 " + bits(64, {64})}},
    {"expansion 10 input 1 is bit 7 of D[42]",
     M,
     data_of({{42, 0x80}}),
     {"feed " + M + "-EXP10 " + bits(32) + " " + bits(32, {1}), "input " + M + "-EXP10 1 1",
      "all " + M + "-EXP10 " + bits(32, {1})}},
    {"expansion 14 input 32 is bit 0 of D[61]",
     M,
     data_of({{61, 0x01}}),
     {"feed " + M + "-EXP14 " + bits(32) + " " + bits(32, {32}), "input " + M + "-EXP14 32 1",
      "all " + M + "-EXP14 " + bits(32, {32})}},
    {"groups in table order: expansions first, the board itself last",
     M,
     data_of({{62, 0x80}, {18, 0x01}}),
     {"feed " + M + "-EXP2 " + bits(64) + " " + bits(64, {8}), "input " + M + "-EXP2 8 1",
      "all " + M + "-EXP2 " + bits(64, {8}), "feed " + M + " " + bits(16) + " " + bits(16, {1}),
      "input " + M + " 1 1", "all " + M + " " + bits(16, {1})}},
    {"an input report with D[1] not 0 is ignored", M, data_of({{1, 1}, {62, 0xFF}}), {}},
    {"an unknown report type is ignored", M, data_of({{0, 7}, {62, 0xFF}}), {}},
    {"main board axis 3 from D[6], D[7]: L + 255 H",
     M,
     data_of({{0, 1}, {6, 255}, {7, 3}}),
     {"adc " + M + " 3 1020"}},
    {"main board axes 1 and 5",
     M,
     data_of({{0, 1}, {2, 1}, {10, 0}, {11, 1}}),
     {"adc " + M + " 1 1", "adc " + M + " 5 255"}},
    {"ADCs of a servo/ADC expansion raise no event", M, data_of({{0, 1}, {1, 20}, {2, 9}}), {}},
    {"an ADC report for an address outside 20..24 is ignored",
     M,
     data_of({{0, 1}, {1, 25}, {2, 9}}),
     {}},
    {"joystick axis 1 from D[0], D[1]", J, data_of({{0, 255}, {1, 3}}), {"adc " + J + " 1 1020"}},
    {"joystick axis 8 from D[14], D[15]", J, data_of({{14, 2}, {15, 1}}), {"adc " + J + " 8 257"}},
    {"joystick button 32 is bit 0 of D[19]",
     J,
     data_of({{19, 0x01}}),
     {"feed " + J + " " + bits(32) + " " + bits(32, {32}), "input " + J + " 32 1",
      "all " + J + " " + bits(32, {32})}},
    {"servo/ADC board axis 2 from D[2], D[3]; D[0] is no report type there",
     S,
     data_of({{0, 2}, {2, 4}, {3, 1}}),
     {"adc " + S + " 1 2", "adc " + S + " 2 259"}},
    {"a DC motor feedback report raises no event", D, data_of({{0, 2}, {1, 7}, {2, 9}}), {}},
    {"a board in bootloader mode raises no event", B, data_of({{0, 0}, {62, 0xFF}, {5, 17}}), {}},
};

// Each case gets its own fixture with every board kind, so no case sees state that another case
// left behind.
TEST(ReportDecoder, DecodesEveryKindOfReport) {
    for (const TDecodeCase& c : decode_cases) {
        TBoardsFixture f{all_kinds()};
        // The all-zero report takes the first-report announcement (see the next test); clearing
        // the lines after it leaves only what the case's report changes.
        f.report(c.serial, TReportData{});
        f.events.lines.clear();
        f.report(c.serial, c.report);
        EXPECT_EQ(f.events.lines, c.events) << c.what;
        // No case may log anything, and that includes the ignored reports.
        EXPECT_TRUE(f.log().empty()) << c.what;
    }
}

TEST(ReportDecoder, TheFirstInputReportAnnouncesEveryInputOfEveryGroup) {
    TBoardsFixture f{all_kinds()};
    f.report(M, TReportData{});
    // 5 x 64 + 5 x 32 + 16 inputs, one feed and one group event per group.
    EXPECT_EQ(f.events.lines.size(), 496u + 2 * 11);
    // The feed's previous state shows '-' for each input, since nothing was stored before; the new
    // state is all '0'.
    EXPECT_EQ(f.events.lines.front(),
              "feed " + M + "-EXP0 " + std::string(64, '-') + " " + bits(64));
    EXPECT_EQ(f.events.lines[1], "input " + M + "-EXP0 1 0");
    EXPECT_EQ(f.events.lines.back(), "all " + M + " " + bits(16));
    f.events.lines.clear();
    // The same report again changes nothing, so it raises no event: announcing every input happens
    // only on the first report.
    f.report(M, TReportData{});
    EXPECT_TRUE(f.events.lines.empty());
}

TEST(ReportDecoder, TheFirstAxisReportAnnouncesOnlyAxesThatAreNot0) {
    TBoardsFixture f{all_kinds()};
    // Servo/ADC axis n comes from D[2n-2] and D[2n-1] as L + 255 H, so byte 4 = 10 makes axis 3 =
    // 10; the other axes are 0 and stay unannounced.
    f.report(S, data_of({{4, 10}}));
    EXPECT_EQ(f.events.lines, std::vector<std::string>{"adc " + S + " 3 10"});
}

TEST(ReportDecoder, RoundingStepsApplyPerAxis) {
    struct TCase {
        std::uint8_t low;
        std::int32_t expected;
    };
    TBoardsFixture f{all_kinds()};
    // After these two calls, axis 1 of the main board and axis 2 of the joystick report multiples
    // of 10; the cases round halves to the even multiple: 25 → 20, 35 → 40, 14 → 10, 15 → 20.
    f.boards->envio_ene_ejes_joy("C", M, 1, 1, 10);
    f.boards->envio_ene_ejes_joy("C", J, 2, 1, 10);
    for (const TCase& c : {TCase{25, 20}, TCase{35, 40}, TCase{14, 10}, TCase{15, 20}}) {
        f.events.lines.clear();
        // D[0] = 1 makes this an axis report; the same low byte goes to axis 1 (D[2]) and axis 2
        // (D[4]), both high bytes 0, so axis 2 shows the unrounded value.
        f.report(M, data_of({{0, 1}, {2, c.low}, {4, c.low}}));
        EXPECT_EQ(f.events.lines.at(0), "adc " + M + " 1 " + std::to_string(c.expected));
        EXPECT_EQ(f.events.lines.at(1), "adc " + M + " 2 " + std::to_string(c.low))
            << "no step on axis 2";
        // Joystick axis 2 is D[2], D[3]; its stored value is read back instead of an event being
        // checked.
        f.report(J, data_of({{2, c.low}}));
        EXPECT_EQ(f.boards->devolver_adc(J, 2), c.expected);
    }
}

TEST(ReportDecoder, ServoAdcExpansionValuesAreStored) {
    TBoardsFixture f{all_kinds()};
    // D[1] = 22 lies inside 20..24, so the values go to expansion slot 22: value k comes from D[2
    // + 2k] and D[3 + 2k] as L + 255 H, so value 0 is 9 + 255 = 264 and value 15 is 4 + 510 = 514.
    f.report(M, data_of({{0, 1}, {1, 22}, {2, 9}, {3, 1}, {32, 4}, {33, 2}}));
    const TTaluxExp& slot = f.boards->board(0).talux_exp[22];
    EXPECT_EQ(slot.adcs_servos[0], 264);
    EXPECT_EQ(slot.adcs_servos[15], 514);
}

TEST(ReportDecoder, VersionsComeFromEachKindsOwnBytes) {
    TBoardsFixture f{all_kinds()};
    // Each kind keeps its version in its own bytes: joystick D[30], D[31]; servo/ADC D[16], D[17];
    // main board D[10], D[11], in a report whose D[0] is 255.
    f.report(J, data_of({{30, 2}, {31, 5}}));
    f.report(S, data_of({{16, 1}, {17, 13}}));
    f.report(M, data_of({{0, 255}, {10, 3}, {11, 0}}));
    EXPECT_EQ(f.boards->GetVersion(J), "V.2.5");
    EXPECT_EQ(f.boards->GetVersion(S), "V.1.13");
    EXPECT_EQ(f.boards->GetVersion(M), "V.3.0");
    // DC motor and bootloader boards give no version here, so their strings stay empty.
    EXPECT_EQ(f.boards->GetVersion(D), "");
    EXPECT_EQ(f.boards->GetVersion(B), "");
    // A later report replaces the stored version.
    f.report(S, data_of({{16, 1}, {17, 14}}));
    EXPECT_EQ(f.boards->GetVersion(S), "V.1.14");
    EXPECT_TRUE(f.log().empty());
}

TEST(ReportDecoder, TestWindowsGetInputsAxesMotorFeedbackAndBootloaderReports) {
    TBoardsFixture f{all_kinds()};
    f.windows.lines.clear(); // the start-up listing's device change
    // Here D[0] = 5 is the low byte of joystick axis 1 and D[16] = 0x80 is its button 1. The DC
    // motor report (D[0] = 2) passes D[1] and D[2] on as its motor line, and the bootloader's D[5]
    // becomes its boot line.
    f.report(J, data_of({{0, 5}, {16, 0x80}}));
    f.report(D, data_of({{0, 2}, {1, 7}, {2, 9}}));
    f.report(B, data_of({{5, 17}}));
    EXPECT_EQ(f.windows.lines,
              (std::vector<std::string>{"adc " + J + " 1 5", "inputs " + J + " " + bits(32, {1}),
                                        "motor 7 9", "boot " + B + " 17"}));
}

TEST(ReportDecoder, EncodersAreFedBeforeTheInputEventsOfTheirGroup) {
    TBoardsFixture f{all_kinds()};
    f.report(M, TReportData{});
    f.events.lines.clear();
    // D[54] bit 6 is input 2 of expansion 13, since expansions 10 to 14 take 4 bytes each from
    // D[42]. Its three lines are feed, input and all, and the feed must come first.
    f.report(M, data_of({{54, 0x40}}));
    ASSERT_EQ(f.events.lines.size(), 3u);
    EXPECT_EQ(f.events.lines[0], "feed " + M + "-EXP13 " + bits(32) + " " + bits(32, {2}));
}

TEST(ReportDecoder, ShortReportsAreDroppedLongOnesCutTo64Bytes) {
    TBoardsFixture f{all_kinds()};
    f.report(M, TReportData{});
    f.events.lines.clear();
    // 63 bytes, one short of a report, are dropped whole even though every byte is 0xFF.
    f.hid->device(M).send_bytes(std::vector<std::uint8_t>(63, 0xFF));
    settle();
    EXPECT_TRUE(f.events.lines.empty());
    // Bytes past the 64th are cut off, so D[70] = 0xFF changes nothing; D[62] = 0x80 sets input 1,
    // whose line follows the feed.
    std::vector<std::uint8_t> long_report(80, 0);
    long_report[62] = 0x80;
    long_report[70] = 0xFF;
    f.hid->device(M).send_bytes(long_report);
    settle();
    EXPECT_EQ(f.events.lines.at(1), "input " + M + " 1 1");
}

TEST(ReportDecoder, RandomReportsOfAnyLengthDecodeWithoutHarm) {
    TBoardsFixture f{all_kinds()};
    // A fixed seed makes every run send the same reports; lengths 0 to 70 cover short, exact and
    // overlong ones.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 70);
    for (int i = 0; i < 2000; ++i) {
        for (const std::string& serial : {M, J, D, S, B}) {
            std::vector<std::uint8_t> report(static_cast<std::size_t>(length(random)));
            for (auto& b : report)
                b = static_cast<std::uint8_t>(byte(random));
            // Often a report type the decoder knows, so that its branches run.
            if (report.size() > 1 && i % 2 == 0) report[0] = static_cast<std::uint8_t>(i % 3);
            // Every seventh round sets type 255, the main board's version type, and overrides the
            // even-round choice of 0, 1 or 2 when both apply.
            if (report.size() > 1 && i % 7 == 0) report[0] = 255;
            f.hid->device(serial).send_bytes(report);
        }
        settle();
        // Whatever the bytes, an input event's state must be a single 0 or 1.
        for (const std::string& line : f.events.lines) {
            if (line.starts_with("input ")) {
                ASSERT_TRUE(line.back() == '0' || line.back() == '1') << line;
            }
        }
        f.events.lines.clear();
    }
    // No report adds or drops a board, and none is logged.
    EXPECT_EQ(f.boards->board_count(), 5u);
    EXPECT_TRUE(f.log().empty());
}

TEST(ReportDecoder, ReportsFromAnUnlistedDeviceAreLoggedAndDropped) {
    TBoardsFixture f{{board_info(M, 0xDDD0), board_info("OTHER000001", 0xDDD0, 0x1234)}};
    // Check the foreign device out behind the manager's back.
    f.hid->set_enumeration_handler([](const THidDeviceInfo&, int) { return true; });
    f.hid->enumerate();
    // Only the first device has a board record. The second is checked out directly, so its report
    // reaches the decoder with a serial that no record carries; it is logged once and raises no
    // event.
    auto foreign = std::static_pointer_cast<TFakeDevice>(f.hid->check_out(1));
    ASSERT_TRUE(foreign);
    foreign->send(data_of({{62, 0xFF}}));
    settle();
    EXPECT_EQ(f.log(), std::vector<std::string>{"Board not found \"OTHER000001\""});
    EXPECT_TRUE(f.events.lines.empty());
}

TEST(ReportDecoder, ReportsQueuedBeforeADeviceChangeAreDropped) {
    TBoardsFixture f{{board_info(M, 0xDDD0)}};
    TFakeDevice& old_device = f.hid->device(M);
    // The report is queued on the old device, and DeviceChange runs before settle() lets it
    // through: the old device is closed and its queued report is never decoded.
    old_device.send(data_of({{62, 0xFF}}));
    f.boards->DeviceChange();
    settle();
    EXPECT_TRUE(f.events.lines.empty());
    EXPECT_FALSE(old_device.is_open());
}

TEST(ReportDecoder, ADeviceChangeInsideAnInputEventLeavesTheDecodingSound) {
    TBoardsFixture f{{board_info(M, 0xDDD0)}};
    bool changed = false;
    // changed stops the handler from calling DeviceChange again for the input events that follow
    // in the same report.
    f.events.on_input = [&] {
        if (changed) return;
        changed = true;
        f.boards->DeviceChange();
    };
    f.report(M, data_of({{62, 0x80}}));
    EXPECT_TRUE(changed);
    // The decoding went on into the replaced record: every group was announced.
    EXPECT_EQ(f.events.lines.back(), "all " + M + " " + bits(16, {1}));
    EXPECT_EQ(f.boards->board_count(), 1u);
    // The record that replaced the first holds no inputs in the board's own group (slot 64):
    // nothing the ongoing decoding stored reached it.
    EXPECT_TRUE(f.boards->board(0).talux_exp[64].entradas.empty());
}

TEST(ReportDecoder, AReportOfTheSameBoardDecodedInsideAnEventLeavesTheStateConsistent) {
    // Two devices with one serial report into one record; the event handler
    // pumps the event loop, as every log line does, so the twin's report is
    // decoded while the first one's events run.
    THidDeviceInfo second = board_info(M, 0xDDD0);
    // A distinct path makes the two entries two devices that share serial M.
    second.path += ":second";
    TBoardsFixture f{{board_info(M, 0xDDD0), second}};
    f.report(M, TReportData{});
    // The pair are the last two devices opened.
    auto& first = *f.hid->opened[f.hid->opened.size() - 2];
    auto& twin = *f.hid->opened.back();
    int depth = 0;
    f.events.on_input = [&] {
        // depth lets only the outermost input event pump the loop, so the second report is decoded
        // nested once and not recursively.
        if (depth++ == 0) settle();
    };
    // The twin's report, input 2, is queued before the first device's report, input 1.
    twin.send(data_of({{62, 0x40}}));
    first.send(data_of({{62, 0x80}}));
    settle();
    // Each report was decoded against what was stored when it began, and the
    // stored string and the byte cache agree with the last one stored.
    const ThidComponent& board = f.boards->board(0);
    const std::string stored = board.talux_exp[64].entradas;
    // Either report may end up stored, depending on which finished last.
    EXPECT_TRUE(stored == bits(16, {1}) || stored == bits(16, {2})) << stored;
    f.events.lines.clear();
    f.events.on_input = nullptr;
    // Sending the stored state again must raise no event; if the byte cache disagreed with the
    // string, the difference would show as changes.
    f.report(M, stored == bits(16, {1}) ? data_of({{62, 0x80}}) : data_of({{62, 0x40}}));
    EXPECT_TRUE(f.events.lines.empty());
}

TEST(ReportDecoder, ReadErrorsGoToTheDebugPage) {
    struct TDebugView : TLogView {
        std::vector<std::string> debug;
        void log_appended(const TLogLine&) override {}
        void log_cleared() override {}
        void debug_appended(std::string_view text) override { debug.emplace_back(text); }
    } view;
    TBoardsFixture f{{board_info(M, 0xDDD0)}};
    f.shell.debug_page_visible = true;
    f.shell.set_view(&view);
    // fail(19) makes the device report read error 19; with the debug page visible, the error lands
    // there as one DataError line that names the board.
    f.hid->device(M).fail(19);
    settle();
    EXPECT_EQ(view.debug, std::vector<std::string>{"DataError=" + M + " error=19"});
    f.shell.set_view(nullptr);
}

} // namespace
} // namespace veltran::test
