// Simulated boards through the whole board layer and the event loop: a
// switch on a simulated board reaches a receiver that answers with an
// output and a display write, and boards leave and return during a run.
#include "board_test_support.h"

#include "boards/board_options.h"
#include "boards/sim_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace veltran::test {
namespace {

// Stands in for a module: input 5 switches output 3 and shows "12" on the
// display expansion; input 1 switches output 1.
class TPanelModule : public TRecordingEvents {
public:
    // Set by start() after the board layer exists, since the module writes back through it.
    TUSBGEST* boards = nullptr;

    // Records every call first, so module.lines holds the input whichever board sent it.
    void input_changed(std::string_view board, int input, char value) override {
        TRecordingEvents::input_changed(board, input, value);
        if (board != M) return;
        // Any value other than '1' counts as off.
        const std::uint8_t on = value == '1' ? 1 : 0;
        if (input == 5) {
            boards->envio_salida("Panel", M, 3, on);
            // Only a press writes the display; the release switches output 3 off and nothing more.
            if (on) boards->envio_displays("Panel", M + "-EXP15", 1, "12", " ", 4, 0);
        }
        if (input == 1) boards->envio_salida("Panel", M, 1, on);
    }
};

class BoardFlow : public ::testing::Test {
protected:
    TShell shell;
    THardwareTree tree;
    TPanelModule module;
    std::vector<std::string> trace;
    TSimController* sim = nullptr;
    std::unique_ptr<TUSBGEST> boards;

    // The script must parse without error. start() then waits until the one simulated board is
    // listed and has answered with its version text, so listing and configuration are done before
    // a test begins.
    void start(const std::string& script) {
        ensure_qt_application();
        TSimParseResult parsed = parse_sim_script(script, "flow.sim");
        ASSERT_EQ(parsed.error, "");
        auto controller = std::make_unique<TSimController>(
            std::move(parsed.setup), [this](std::string_view line) { trace.emplace_back(line); });
        sim = controller.get();
        boards = std::make_unique<TUSBGEST>(shell, std::move(controller));
        boards->t_hardware = &tree;
        boards->set_events(&module);
        // Set before any event can reach the module, because the events run only from the loop
        // that wait_until and settle drive.
        module.boards = boards.get();
        ASSERT_TRUE(wait_until(
            [&] { return boards->board_count() == 1 && !boards->board(0).version.empty(); }));
        settle();
    }
    bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    bool module_got(const std::string& line) const {
        return std::find(module.lines.begin(), module.lines.end(), line) != module.lines.end();
    }
};

TEST_F(BoardFlow, ASimulatedSwitchSwitchesAnOutputAndWritesADisplay) {
    start("board TALUX0AAAAA main exp 15\n"
          "at 20 input TALUX0AAAAA 5 1\n"
          "at 60 input TALUX0AAAAA 5 0\n");
    // Nothing reaches the simulated board before the project starts, even after start() has waited
    // for the listing; front() is evaluated only on failure.
    EXPECT_TRUE(trace.empty()) << trace.front();
    boards->project_started();
    // Waiting for the release's output 3 off means the whole press-and-release exchange is in the
    // trace.
    ASSERT_TRUE(wait_until([&] { return traced("sim " + M + " output 3 0"); }));
    // The display image has 32 digits, so "12" in 4 digits from digit 1 shows as 30 blanks then
    // "12".
    const std::string display = "sim " + M + "-EXP15 display \"" + std::string(30, ' ') + "12\"";
    // The press gives output 3 on, then the display write followed by one intensity line for each
    // of the four blocks at the default 5; the release gives only output 3 off.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "sim " + M + " output 3 1", display, "sim " + M + "-EXP15 intensity 1 5",
                         "sim " + M + "-EXP15 intensity 2 5", "sim " + M + "-EXP15 intensity 3 5",
                         "sim " + M + "-EXP15 intensity 4 5", "sim " + M + " output 3 0"}));
    EXPECT_EQ(sim->board(0).display_text(15), std::string(30, ' ') + "12");
    EXPECT_TRUE(shell.log_list().empty());
}

TEST_F(BoardFlow, ABoardUnpluggedDuringARunWorksAgainOnceItReturns) {
    start("board TALUX0AAAAA main exp 3\n"
          "at 0 input TALUX0AAAAA 1 1\n"
          "at 300 unplug TALUX0AAAAA\n"
          "at 1000 input TALUX0AAAAA 1 0\n"
          "at 1200 plug TALUX0AAAAA\n");
    boards->project_started();
    ASSERT_TRUE(wait_until([&] { return traced("sim " + M + " output 1 1"); }));
    // After the unplug the board's record goes, and its node leaves the tree.
    ASSERT_TRUE(wait_until([&] { return boards->board_count() == 0; }));
    EXPECT_EQ(tree.root().children().at(0)->children().size(), 0u);
    // A script writing to the board while it is away.
    boards->envio_salida("Panel", M, 2, 1);
    EXPECT_EQ(shell.log_list(),
              std::vector<std::string>{"Code=\"Panel\", Board not found=\"TALUX0AAAAA\""});
    // Back again: listed, configured, and the switch moved while it was away
    // reaches the module with the board's first input report.
    module.lines.clear();
    // The board is listed again and its first input report reaches the module. Input 1 was
    // released while the board was away, so all 16 inputs read 0.
    ASSERT_TRUE(wait_until([&] { return module_got("all " + M + " " + std::string(16, '0')); }));
    EXPECT_TRUE(module_got("input " + M + " 1 0"));
    EXPECT_TRUE(module_got("all " + M + "-EXP3 " + std::string(64, '0')));
    EXPECT_EQ(boards->board(0).version, "V.2.0");
    EXPECT_EQ(tree.root().children().at(0)->children().at(0)->children().size(), 1u)
        << "expansion 3 listed again";
    boards->envio_salida("Panel", M, 2, 1);
    // The board comes back with a fresh image, so only output 2 is lit; output 1, set before the
    // unplug, stays off.
    EXPECT_TRUE(sim->board(0).output(64, 2));
    EXPECT_FALSE(sim->board(0).output(64, 1)) << "it lost power and got a fresh image";
    // Still only the single log line from the write while the board was away.
    EXPECT_EQ(shell.log_list().size(), 1u);
}

TEST_F(BoardFlow, WritesBetweenTheUnplugAndTheDeviceChangeAreLost) {
    start("board TALUX0AAAAA main\n");
    // The simulator unplugs at once, but the board list changes only when the device change is
    // handled in the loop.
    sim->unplug(0);
    // The record is still listed, so no log line, yet the write never reaches the unplugged board.
    boards->envio_salida("Panel", M, 1, 1); // the record is still listed
    EXPECT_FALSE(sim->board(0).output(64, 1));
    settle();
    // The device change has now been handled and the record dropped.
    EXPECT_EQ(boards->board_count(), 0u);
    sim->plug(0);
    settle();
    ASSERT_EQ(boards->board_count(), 1u);
    boards->envio_salida("Panel", M, 1, 1);
    EXPECT_TRUE(sim->board(0).output(64, 1));
}

// Syncro replays what the board reported: a feed line, then 16 input lines, then an "all" line, 18
// in total; index 0 is the feed and index 2 is input 2.
TEST_F(BoardFlow, SyncReannouncesWhatTheSimulatedBoardReported) {
    start("board TALUX0AAAAA main\nat 0 input TALUX0AAAAA 2 1\n");
    boards->project_started();
    ASSERT_TRUE(
        wait_until([&] { return boards->board(0).talux_exp[64].entradas == "0100000000000000"; }));
    module.lines.clear();
    boards->Syncro();
    EXPECT_EQ(module.lines.size(), 18u);
    EXPECT_EQ(module.lines[2], "input " + M + " 2 1");
}

// The --sim-boards and --sim-trace options, in either "--sim-boards FILE" or "--sim-boards=FILE"
// form, are removed from the arguments. A file given on the command line wins over the
// environment, and a missing file name is an error that leaves sim_file empty even when the
// environment names one.
TEST(BoardOptions, TakeTheSimulationOptionsOutOfTheCommandLine) {
    struct TCase {
        std::vector<std::string> args;
        const char* environment;
        std::vector<std::string> rest;
        std::string file;
        bool trace;
        std::string error;
    };
    const TCase cases[] = {
        {{"DEBUG"}, nullptr, {"DEBUG"}, "", false, ""},
        {{"--sim-boards", "a.sim", "p.pscp", "RUN"},
         nullptr,
         {"p.pscp", "RUN"},
         "a.sim",
         false,
         ""},
        {{"p.pscp", "--sim-boards=b.sim", "--sim-trace"}, nullptr, {"p.pscp"}, "b.sim", true, ""},
        {{"--sim-trace"}, "env.sim", {}, "env.sim", true, ""},
        {{"--sim-boards", "a.sim"}, "env.sim", {}, "a.sim", false, ""},
        {{}, "", {}, "", false, ""},
        {{"--sim-boards"}, "env.sim", {}, "", false, "--sim-boards needs a file name"},
        {{"--sim-boards="}, nullptr, {}, "", false, "--sim-boards needs a file name"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args = c.args;
        const TBoardOptions options = take_board_options(args, c.environment);
        EXPECT_EQ(args, c.rest);
        EXPECT_EQ(options.sim_file, c.file);
        EXPECT_EQ(options.sim_trace, c.trace);
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(BoardOptions, OpenTheSimulatorOfAGoodFileOnly) {
    ensure_qt_application();
    const std::string path = testing::TempDir() + "/boards_options.sim";
    // Each ofstream temporary truncates the file and is closed at the end of its statement, before
    // the file is opened.
    std::ofstream(path) << "board TALUX0AAAAA main\n";
    const TBoardBackEnd good = open_board_controller(TBoardOptions{path, false, ""});
    EXPECT_NE(dynamic_cast<TSimController*>(good.controller.get()), nullptr);
    std::ofstream(path) << "board TALUX0AAAAA\n";
    // A board line without a kind gives no controller, and an error of path, line number and the
    // expected form.
    const TBoardBackEnd bad = open_board_controller(TBoardOptions{path, false, ""});
    EXPECT_EQ(bad.controller, nullptr);
    EXPECT_EQ(bad.error, path + ":1: expected board SERIAL KIND [exp ADDR...]");
    // An options error is passed through as the back end's error, without opening anything.
    const TBoardBackEnd refused =
        open_board_controller(TBoardOptions{"", false, "--sim-boards needs a file name"});
    EXPECT_EQ(refused.controller, nullptr);
    EXPECT_EQ(refused.error, "--sim-boards needs a file name");
}

} // namespace
} // namespace veltran::test
