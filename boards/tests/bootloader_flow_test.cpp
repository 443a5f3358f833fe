// Flashing a board in bootloader mode, headless: the processor marker check,
// the data reports line by line, the board's answers in the memo, and the
// whole exchange with the simulated bootloader.
#include "boards/bootloader_flow.h"

#include "board_test_support.h"
#include "boards/sim_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace veltran::test {
namespace {

namespace fs = std::filesystem;

// Mirrors the flow's memo by applying each clear, add and replace. at throws on a replace past the
// end, failing the test.
class TRecordingView : public TBootloaderView {
public:
    std::vector<std::string> memo;
    std::vector<std::string> messages;

    void memo_cleared() override { memo.clear(); }
    void memo_added(std::string_view line) override { memo.emplace_back(line); }
    void memo_replaced(std::size_t index, std::string_view line) override { memo.at(index) = line; }
    void message(std::string_view text) override { messages.emplace_back(text); }
    void state_changed() override {}
};

std::string data_file(std::string_view name) {
    return std::string(VELTRAN_TEST_DATA) + "/data/" + std::string(name);
}

std::string file_text(const std::string& path) {
    // Binary mode keeps carriage returns, so the text matches the file byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The lines of a text, each with its line feed.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    // A last line without a line feed is kept as it is, and an empty text gives no lines: "a\nb"
    // gives "a\n" and "b".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// A file of the test's own in the temporary folder.
class TTempFile {
public:
    // The process id in the name keeps parallel runs from sharing a file. Binary mode writes
    // "\r\n" unchanged, and the destructor removes the file.
    TTempFile(std::string_view name, std::string_view text)
        : path_(fs::temp_directory_path() /
                ("veltran_" + std::to_string(getpid()) + "_" + std::string(name))) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TTempFile() { fs::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

struct TMarkerCase {
    std::string_view kind;
    std::string_view text;
    bool accepted;
};

class ProcessorMarker : public testing::TestWithParam<TMarkerCase> {};

// The marker may be any line, even a last one without a line end, and letter case does not matter.
// Any other text on that line, before or after the marker, refuses the file. For "USB-MAIN" even
// the 87J50 line is refused.
TEST_P(ProcessorMarker, MustBeAWholeLineOfTheFile) {
    const TMarkerCase& c = GetParam();
    EXPECT_EQ(has_marker_line(c.text, required_processor_line(c.kind)), c.accepted)
        << c.kind << " / " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProcessorMarker,
    testing::Values(TMarkerCase{"USB-BOOTLOADER MAIN 2.0", ";PIC18F87J50\r\n:00000001FF\r\n", true},
                    TMarkerCase{"USB-BOOTLOADER MAIN 2.0", ":00000001FF\r\n;pic18f87j50", true},
                    TMarkerCase{"USB-BOOTLOADER MAIN 2.0", ";PIC18F2550\r\n:00000001FF\r\n", false},
                    TMarkerCase{"USB-BOOTLOADER MAIN 2.0", ";PIC18F87J50 rev B\r\n", false},
                    TMarkerCase{"USB-BOOTLOADER MAIN 2.0", "x;PIC18F87J50\r\n", false},
                    TMarkerCase{"USB-BOOTLOADER ADCSERVO", ";PIC18F2550\n", true},
                    TMarkerCase{"USB-BOOTLOADER JOYSTICK", ";PIC18F2550\r\n", true},
                    TMarkerCase{"USB-BOOTLOADER JOYSTICK", ";PIC18F87J50\r\n", false},
                    TMarkerCase{"USB-MAIN", ";PIC18F87J50\r\n", false}));

// The flow on a fake bootloader board (B, a MAIN 2.0 bootloader) whose
// written reports the test reads back.
class BootloaderReports : public testing::Test {
protected:
    // fixture_ and view_ are declared before flow_ and so are already built when the flow takes
    // them. Record 0 is B, the only board plugged.
    BootloaderReports() : flow_(*fixture_.boards, fixture_.boards->board_record(0), view_) {}

    std::vector<TReportBuffer>& written() { return fixture_.hid->written(B); }
    // Each answer is one report with only the status and done bytes set, decoded before this
    // returns.
    void board_says(std::uint8_t status, std::uint8_t done = 0) {
        fixture_.report(B,
                        data_of({{bootloader_status_byte, status}, {bootloader_done_byte, done}}));
    }

    TBoardsFixture fixture_{{board_info(B, product_id::bootloader)}};
    TRecordingView view_;
    TBootloaderFlow flow_;
};

TEST_F(BootloaderReports, EachReportCarriesOneLineAndItsLengthLessOne) {
    const std::string record = ":10010000214601360121470136007EFE09D2190140"; // 43 characters
    const std::string long_line(60, 'L');
    TTempFile file("lines.hex", ";PIC18F87J50\r\n" + long_line + "\r\n" + record + "\r\n");
    ASSERT_TRUE(flow_.open_file(file.path()));
    // The size is 14 for the marker line, 62 for the long line and 45 for the record: 121 bytes.
    EXPECT_EQ(view_.memo,
              (std::vector<std::string>{"File selected: " + file.path(), "File Size: 121 bytes",
                                        "Bytes to send: 121 bytes"}));
    EXPECT_TRUE(flow_.programm_enabled());
    EXPECT_FALSE(flow_.open_file_enabled());
    flow_.programm();
    EXPECT_FALSE(flow_.programm_enabled());
    // programm wrote the first line, and each next_line answer writes the next, so two answers
    // make three reports.
    board_says(bootloader_status::next_line);
    board_says(bootloader_status::next_line);
    ASSERT_EQ(written().size(), 3u);

    const TReportBuffer& third = written()[2];
    EXPECT_EQ(std::string(third.begin() + 1, third.begin() + 46), record + "\r\n");
    // The length byte holds the line length less one: 45 - 1 = 44 here, and 62 - 1 = 61 for the
    // long line.
    EXPECT_EQ(third[firmware_length_byte], 44);
    // The bytes after the line are what the 62-byte line before left there.
    EXPECT_EQ(std::string(third.begin() + 46, third.begin() + 61), std::string(15, 'L'));
    EXPECT_EQ(written()[1][firmware_length_byte], 61);
    EXPECT_EQ(view_.memo[2], "Bytes to send: 0 bytes");
    EXPECT_EQ(flow_.bytes_sent(), 121);
}

// acknowledge adds only a memo line. The next next_line sends the last line, 11 bytes with no line
// feed, so its length byte is 10. A further next_line finds no line left and writes nothing. off
// and end with done 1 only add memo lines, and end finishes the run and enables opening again.
TEST_F(BootloaderReports, TheAnswersGoToTheMemoAndNothingIsSentAfterTheLastLine) {
    TTempFile file("short.hex", ";PIC18F87J50\r\n:00000001FF"); // no line feed at the end
    ASSERT_TRUE(flow_.open_file(file.path()));
    board_says(bootloader_status::next_line); // before PROGRAMM: not asked for yet
    EXPECT_TRUE(written().empty());
    flow_.programm();
    board_says(bootloader_status::acknowledge);
    board_says(bootloader_status::next_line);
    ASSERT_EQ(written().size(), 2u);
    EXPECT_EQ(std::string(written()[1].begin() + 1, written()[1].begin() + 12), ":00000001FF");
    EXPECT_EQ(written()[1][firmware_length_byte], 10);
    board_says(bootloader_status::next_line);
    board_says(bootloader_status::off);
    board_says(bootloader_status::end, 1);
    EXPECT_EQ(written().size(), 2u);
    // The first three memo lines come from opening the file. next_line answers add none.
    EXPECT_EQ(std::vector<std::string>(view_.memo.begin() + 3, view_.memo.end()),
              (std::vector<std::string>{"Received from board ACK", "Received from board OFF",
                                        "Received from board END", "PROGRAMM END"}));
    EXPECT_FALSE(flow_.programm_enabled());
    EXPECT_TRUE(flow_.open_file_enabled());
}

struct TRefusedCase {
    std::string_view name;
    std::string text; // nothing written for a file that does not exist
    std::string_view message;
};

class BootloaderRefuses : public BootloaderReports,
                          public testing::WithParamInterface<TRefusedCase> {};

// A refused file shows exactly one message, with the path added only when the file could not be
// read. Afterwards programm does nothing, even when the board asks for a line.
TEST_P(BootloaderRefuses, AFileWithAMessageAndSendsNothing) {
    const TRefusedCase& c = GetParam();
    std::optional<TTempFile> file;
    if (!c.text.empty()) file.emplace(c.name, c.text);
    const std::string path = file ? file->path() : "/nonexistent/" + std::string(c.name);
    EXPECT_FALSE(flow_.open_file(path));
    EXPECT_EQ(view_.messages,
              std::vector<std::string>{std::string(c.message) +
                                       (c.text.empty() ? " " + path : std::string())});
    EXPECT_FALSE(flow_.programm_enabled());
    EXPECT_TRUE(flow_.open_file_enabled());
    flow_.programm();
    board_says(bootloader_status::next_line);
    EXPECT_TRUE(written().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BootloaderRefuses,
    testing::Values(TRefusedCase{"wrong.hex", ";PIC18F2550\r\n:00000001FF\r\n",
                                 "Error wrong firmware file"},
                    TRefusedCase{"long.hex", ";PIC18F87J50\r\n" + std::string(62, 'A') + "\r\n",
                                 "Error firmware file line 2 is longer than a report (63 bytes)"},
                    TRefusedCase{"missing.hex", "", "Error cannot read firmware file"}));

TEST_F(BootloaderReports, SendsNothingOnceTheBoardIsGone) {
    TTempFile file("gone.hex", ";PIC18F87J50\r\n:00000001FF\r\n");
    ASSERT_TRUE(flow_.open_file(file.path()));
    // The reference is taken while the board is plugged. opened still holds the device, so its
    // written reports stay readable after the manager drops the board.
    TFakeDevice& device = fixture_.hid->device(B);
    fixture_.hid->plugged.clear();
    fixture_.hid->change();
    settle();
    ASSERT_EQ(fixture_.boards->board_count(), 0u);
    flow_.programm();
    EXPECT_TRUE(device.written.empty());
    EXPECT_EQ(view_.memo.back(), "Error the board is no longer connected");
    EXPECT_FALSE(flow_.programm_enabled());
    EXPECT_TRUE(flow_.open_file_enabled());
}

// The flow passes window calls it does not handle on to the windows it replaced, while staying
// installed itself. The recorder is cleared first so that only these passed-on lines are compared.
TEST_F(BootloaderReports, OtherReportsGoToTheWindowsBeforeAndComeBackToThem) {
    ThidComponent other;
    other.sn = "TALUX9OTHER";
    fixture_.windows.lines.clear();
    flow_.bootloader_report(other);
    flow_.adc_arrived("X", 1, 7);
    flow_.device_changed();
    EXPECT_EQ(fixture_.windows.lines,
              (std::vector<std::string>{"boot TALUX9OTHER 0", "adc X 1 7", "device change"}));
    EXPECT_EQ(fixture_.boards->windows(), &flow_);
}

// Destroying the flow at the end of the inner block must put the fixture's recorders back as the
// manager's windows.
TEST(BootloaderFlow, GivesTheManagerItsWindowsBackWhenDone) {
    TBoardsFixture fixture{{board_info(B, product_id::bootloader)}};
    TRecordingView view;
    { TBootloaderFlow flow(*fixture.boards, fixture.boards->board_record(0), view); }
    EXPECT_EQ(fixture.boards->windows(), &fixture.windows);
}

// The whole exchange with the simulated bootloader, which asks for each
// line in turn and ends at the end-of-file record.
TEST(BootloaderFlow, FlashesAFileIntoTheSimulatedBootloader) {
    // Runs the simulator in place of the fake controller, with no hardware tree or recorders
    // attached.
    ensure_qt_application();
    TSimParseResult sim = parse_sim_script("board TALUX800001 bootloader\n", "boot.sim");
    ASSERT_EQ(sim.error, "");
    auto controller = std::make_unique<TSimController>(std::move(sim.setup), nullptr);
    TSimController& simulator = *controller;
    TShell shell;
    TUSBGEST boards(shell, std::move(controller));
    settle();
    ASSERT_EQ(boards.board_count(), 1u);
    TRecordingView view;
    TBootloaderFlow flow(boards, boards.board_record(0), view);

    const std::string path = data_file("main_firmware.hex");
    ASSERT_TRUE(flow.open_file(path));
    flow.programm();
    // The exchange runs over the event loop, so the test waits for finished instead of checking at
    // once.
    ASSERT_TRUE(wait_until([&] { return flow.finished(); }));
    // The simulator must have received every line of the file in order, line feeds included, and
    // every byte of the file must count as sent.
    EXPECT_EQ(simulator.board(0).firmware_lines(), lines_of(file_text(path)));
    EXPECT_EQ(flow.bytes_sent(), flow.file_size());
    EXPECT_EQ(view.memo.back(), "PROGRAMM END");
    EXPECT_EQ(view.memo[2], "Bytes to send: 0 bytes");
}

} // namespace
} // namespace veltran::test
