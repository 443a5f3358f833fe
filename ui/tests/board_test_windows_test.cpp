// The board test windows driving simulated boards: the commands they send,
// byte for byte and as the simulated board shows them, the live inputs and
// axes they show, the automatic output test on a hand-stepped timer, the
// DC motor window, and a board unplugged under an open window.
#include "board_bench.h"
#include "editor_test_support.h"
#include "ui/axis_plot.h"
#include "ui/board_test_parts.h"
#include "ui/board_test_window.h"
#include "ui/dc_motor_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace veltran::testing {
namespace {

using TBytes = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Starts from an all-zero report and sets only the listed bytes, so each expected command needs to
// name only its non-zero bytes.
TReportBuffer buffer_of(const TBytes& bytes) {
    TReportBuffer b{};
    for (auto [index, value] : bytes)
        b[index] = value;
    return b;
}

// "sim NAME output n LEVEL" for outputs first..last.
std::vector<std::string> output_lines(const std::string& name, int first, int last, int level) {
    // The range is inclusive: first 1 and last 16 give sixteen lines, one per output.
    std::vector<std::string> lines;
    for (int n = first; n <= last; ++n)
        lines.push_back("sim " + name + " output " + std::to_string(n) + " " +
                        std::to_string(level));
    return lines;
}

std::string exp(int address) {
    // The label of the main board's expansion at `address`, such as the main board's serial
    // followed by "-EXP12".
    return main_board + "-EXP" + std::to_string(address);
}

// The segments of '8' with its point, as the segment editor builds them.
void draw_eight_with_point(TSegmentEditor& editor) {
    // On a fresh editor each flip sets one segment, so all eight bits end up on, which is the 0xFF
    // segment byte the display case expects.
    for (int segment = 0; segment < 8; ++segment)
        editor.flip(segment);
}

class BoardTestWindows : public ::testing::Test {
protected:
    // Members are built in declaration order, so the application exists before bench creates its
    // test windows.
    QApplication& app = application(); // before any widget
    TBoardBench bench;

    // Settling and then clearing drops whatever the window sends on opening, so a test sees only
    // the commands its own actions cause. The window is returned even when it is null, after the
    // failed expectation.
    std::unique_ptr<TBoardTestWindow> open(const std::string& label) {
        auto window = bench.windows->class_window(label);
        EXPECT_NE(window, nullptr) << label;
        if (window) window->show();
        bench.settle();
        bench.clear();
        return window;
    }
    // The raw reports the board received since the last clear, in arrival order.
    const std::vector<TReportBuffer>& sent(std::size_t board) { return bench.commands[board]; }
};

// One window, one action and the exact reports and trace it must cause; each case runs on its own
// bench.
struct TWindowCommandCase {
    const char* what;
    std::string label;
    std::function<void(TBoardTestWindow&)> act;
    std::size_t board;              // which simulated board receives
    std::vector<TBytes> commands;   // the reports it receives, in order; other bytes 0
    std::vector<std::string> trace; // what the simulated board shows
};

// The cases pin down the byte layout. With ALL ON filling B[63] and B[64], output 11 is 0x04 in
// B[64]. ADC n is bit n - 1 of B[2], which the simulator prints as a decimal mask, so ADC 3 shows
// as "adc-enable 4". For the expansion at address 12, B[4a + 4] is B[52], and ALL ON covers
// B[51..54].
const std::vector<TWindowCommandCase> command_cases = {
    {"main ALL ON",
     main_board,
     [](TBoardTestWindow& w) { w.all_on->click(); },
     TBoardBench::main_index,
     {{{1, 1}, {63, 255}, {64, 255}}},
     output_lines(main_board, 1, 16, 1)},
    {"main ALL ON then ALL OFF",
     main_board,
     [](TBoardTestWindow& w) {
         w.all_on->click();
         // ALL OFF sends the same command with every output byte zero, which is why its expected
         // report holds only B[1].
         w.all_off->click();
     },
     TBoardBench::main_index,
     {{{1, 1}, {63, 255}, {64, 255}}, {{1, 1}}},
     [] {
         auto lines = output_lines(main_board, 1, 16, 1);
         for (const auto& line : output_lines(main_board, 1, 16, 0))
             lines.push_back(line);
         return lines;
     }()},
    {"main output 11 toggled on, then off",
     main_board,
     [](TBoardTestWindow& w) {
         w.outputs->button(11)->click();
         // A second click on the same output sends the command with its bit cleared.
         w.outputs->button(11)->click();
     },
     TBoardBench::main_index,
     {{{1, 1}, {64, 0x04}}, {{1, 1}}},
     {"sim " + main_board + " output 11 1", "sim " + main_board + " output 11 0"}},
    {"main ADC 2 enabled",
     main_board,
     [](TBoardTestWindow& w) { w.adcs->enable(2)->setChecked(true); },
     TBoardBench::main_index,
     {{{1, 4}, {2, 0x02}}},
     {"sim " + main_board + " adc-enable 2"}},
    {"32-in/32-out output 9 at address 12 is bit 7 of B[4a + 4]",
     exp(12),
     [](TBoardTestWindow& w) { w.outputs->button(9)->click(); },
     TBoardBench::main_index,
     {{{1, 1}, {52, 0x80}}},
     {"sim " + exp(12) + " output 9 1"}},
    {"32-in/32-out ALL ON sets its four bytes",
     exp(12),
     [](TBoardTestWindow& w) { w.all_on->click(); },
     TBoardBench::main_index,
     {{{1, 1}, {51, 255}, {52, 255}, {53, 255}, {54, 255}}},
     output_lines(exp(12), 1, 32, 1)},
    {"64-output output 64 at address 5 is bit 0 of B[10]",
     exp(5),
     [](TBoardTestWindow& w) { w.outputs->button(64)->click(); },
     TBoardBench::main_index,
     {{{1, 1}, {10, 0x01}}},
     {"sim " + exp(5) + " output 64 1"}},
    {"display digit 1 takes the segment pattern and the four intensities",
     exp(15),
     [](TBoardTestWindow& w) {
         // The expected report is command 2, address 15 in B[2], the pattern in B[3] and
         // intensities 16, 16, 7, 16 in B[35..38]. Only intensity 3 was changed from 16. Digit 1
         // is the last of the 32 shown characters.
         draw_eight_with_point(*w.displays->segments());
         w.displays->intensity(3)->setValue(7);
         w.displays->digits()->button(1)->click();
     },
     TBoardBench::main_index,
     {{{1, 2}, {2, 15}, {3, 0xFF}, {35, 16}, {36, 16}, {37, 7}, {38, 16}}},
     {"sim " + exp(15) + " display \"" + std::string(31, ' ') + "8.\"",
      "sim " + exp(15) + " intensity 1 16", "sim " + exp(15) + " intensity 2 16",
      "sim " + exp(15) + " intensity 3 7", "sim " + exp(15) + " intensity 4 16"}},
    {"joystick ADC 3 enabled",
     joystick_board,
     [](TBoardTestWindow& w) { w.adcs->enable(3)->setChecked(true); },
     TBoardBench::joystick_index,
     {{{1, 1}, {2, 0x04}}},
     {"sim " + joystick_board + " adc-enable 4"}},
    {"servo/ADC board: ADC 1, servo 3 enabled, servo 2 moved",
     servo_board,
     [](TBoardTestWindow& w) {
         w.adcs->enable(1)->setChecked(true);
         w.servos->enable(3)->setChecked(true);
         // Moving servo 2 sends a third command, 3, whose B[3] is the slider value 100.
         w.servos->slider(2)->setValue(100);
     },
     // Command 3 carries servo 1's position in B[2], servo 2's in B[3].
     TBoardBench::servo_index,
     {{{1, 1}, {2, 0x01}}, {{1, 2}, {2, 0x04}}, {{1, 3}, {3, 100}}},
     {"sim " + servo_board + " adc-enable 1", "sim " + servo_board + " servo-enable 4",
      "sim " + servo_board + " servo 2 100"}},
};

// A fresh bench per case keeps one case's outputs, ADCs and servos from showing up in the next.
// The size assert runs before the byte loop so that it never indexes past the received list, and
// it ends the whole test at the first case whose count differs.
TEST_F(BoardTestWindows, SendTheCommandsOfTheirControls) {
    for (const TWindowCommandCase& c : command_cases) {
        TBoardBench fresh; // boards with nothing set
        auto window = fresh.windows->class_window(c.label);
        ASSERT_NE(window, nullptr) << c.what;
        window->show();
        fresh.settle();
        fresh.clear();
        c.act(*window);
        fresh.settle();
        const auto& got = fresh.commands[c.board];
        ASSERT_EQ(got.size(), c.commands.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], buffer_of(c.commands[i])) << c.what << ", command " << i;
        EXPECT_EQ(fresh.trace, c.trace) << c.what;
    }
}

TEST_F(BoardTestWindows, OpeningTheJoystickWindowDisablesEveryAxis) {
    // The joystick board is first sent an axis command and the bench is cleared. Merely creating
    // the window, without showing it, must then send a single report with B[1] 1 and a zero mask,
    // shown as "adc-enable 0".
    bench.boards->envio_ene_ejes_joy("C", joystick_board, 2, 1, 0);
    bench.settle();
    bench.clear();
    auto window = bench.windows->class_window(joystick_board);
    bench.settle();
    EXPECT_EQ(sent(TBoardBench::joystick_index), std::vector<TReportBuffer>{buffer_of({{1, 1}})});
    EXPECT_EQ(bench.trace, std::vector<std::string>{"sim " + joystick_board + " adc-enable 0"});
}

// Input 3 on the board's own slot belongs to the main window, but input 40 on slot 0 belongs to
// the expansion at address 0. The main window shows only its own group and ignores a feed for
// another name or of the wrong length.
TEST_F(BoardTestWindows, ShowTheInputsOfTheirOwnNameOnly) {
    auto main_window = open(main_board);
    bench.sim->board(TBoardBench::main_index).set_input(own_slot, 3, true);
    bench.sim->board(TBoardBench::main_index).set_input(0, 40, true); // another group
    ASSERT_TRUE(bench.wait([&] { return main_window->inputs->is_on(3); }));
    EXPECT_FALSE(main_window->inputs->is_on(4));
    EXPECT_EQ(main_window->inputs->button(3)->toolTip(), "Input 3: on");
    EXPECT_EQ(main_window->inputs->button(4)->toolTip(), "Input 4: off");
    // Wrong name or wrong length: nothing changes.
    main_window->procesar_entradas(main_board + "-EXP0", std::string(16, '1'));
    // Fifteen characters instead of the sixteen the main board's feed carries.
    main_window->procesar_entradas(main_board, std::string(15, '1'));
    EXPECT_FALSE(main_window->inputs->is_on(4));
    main_window.reset();

    // The expansion window shows input 41 as it arrives and also input 40, which was set while the
    // main window was open. It does not show input 3.
    auto inputs_window = open(exp(0));
    bench.sim->board(TBoardBench::main_index).set_input(0, 41, true);
    EXPECT_TRUE(bench.wait([&] { return inputs_window->inputs->is_on(41); }));
    EXPECT_TRUE(inputs_window->inputs->is_on(40));
    EXPECT_FALSE(inputs_window->inputs->is_on(3));
}

// Readings go out as low byte + 256 x high byte and are read back as
// low + 255 x high: 300 (44, 1) arrives as 299, 700 (188, 2) as 698.
TEST_F(BoardTestWindows, ShowTheAxesWithTheirRecentHistory) {
    auto window = open(main_board);
    window->adcs->enable(1)->setChecked(true);
    bench.sim->board(TBoardBench::main_index).set_axis(own_slot, 1, 300);
    ASSERT_TRUE(bench.wait([&] { return window->adcs->bar(1)->value() == 299; }));
    EXPECT_EQ(window->adcs->bar(1)->text(), "ADC1=299");
    // The bar's range is 0..1024 even though readings are decoded with 255 as the high-byte
    // weight.
    EXPECT_EQ(window->adcs->bar(1)->maximum(), 1024);
    // The plot samples every 100 ms; its newest sample is the last value.
    ASSERT_TRUE(
        bench.wait([&] { return window->adcs->plot(1)->history(TAxisPlot::samples - 1) == 299; }));
    bench.sim->board(TBoardBench::main_index).set_axis(own_slot, 1, 700);
    ASSERT_TRUE(
        bench.wait([&] { return window->adcs->plot(1)->history(TAxisPlot::samples - 1) == 698; }));
    // After 698 has arrived, scanning every sample checks that 299 has not yet been pushed out of
    // the history.
    bool saw_299 = false;
    for (int k = 0; k < TAxisPlot::samples; ++k)
        saw_299 = saw_299 || window->adcs->plot(1)->history(k) == 299;
    EXPECT_TRUE(saw_299) << "the earlier value is still in the history";
}

TEST_F(BoardTestWindows, TheServoExpansionWindowSendsNoBoardCommandsToItsMainBoard) {
    // The label carries a suffix naming the expansion kind, while sn_board shows only the serial
    // and expansion part.
    auto window = open(exp(20) + " (16SER16ADCs)");
    EXPECT_EQ(window->sn_board->text(), QString::fromStdString(main_board + "-EXP20"));
    // The ADC enables are disabled here, and neither they nor the servo slider reach the main
    // board as commands.
    EXPECT_FALSE(window->adcs->enable(1)->isEnabled());
    window->servos->slider(1)->setValue(90);
    window->adcs->enable(1)->setChecked(true);
    bench.settle();
    EXPECT_TRUE(sent(TBoardBench::main_index).empty());
    // It shows the expansion's own ADCs as the plots sample them.
    bench.sim->board(TBoardBench::main_index).set_axis(20, 2, 4000); // 160 + 255 x 15
    // 4000 goes out as 160 plus 256 x 15 and comes back as 160 + 3825 = 3985.
    EXPECT_TRUE(bench.wait([&] { return window->adcs->bar(2)->value() == 3985; }));
}

// ---- the automatic output test, stepped by hand

TEST_F(BoardTestWindows, MainTestAllRunsALightOverTheSixteenOutputsUntilStopped) {
    auto window = open(main_board);
    // Output 5 is lit first so that the ALL OFF start shows up in the trace, which lists only
    // outputs that change.
    window->outputs->button(5)->click();
    bench.clear();
    window->test_all->click();
    EXPECT_EQ(window->test_all->text(), "STOP TEST");
    EXPECT_TRUE(window->timer_test->isActive());
    EXPECT_EQ(window->timer_test->interval(), 1500);
    EXPECT_EQ(bench.trace, std::vector<std::string>{"sim " + main_board + " output 5 0"})
        << "it starts as ALL OFF";
    bench.clear();
    std::vector<std::string> expected;
    // Each step lights output k and darkens k - 1. The two steps after the sixteenth darken 16 and
    // light 1 again, which is why 18 steps are run.
    for (int k = 1; k <= 16; ++k) {
        expected.push_back("sim " + main_board + " output " + std::to_string(k) + " 1");
        if (k > 1)
            expected.push_back("sim " + main_board + " output " + std::to_string(k - 1) + " 0");
    }
    expected.push_back("sim " + main_board + " output 16 0");
    expected.push_back("sim " + main_board + " output 1 1"); // and again from 1
    // The timer slot is called directly instead of waiting out 1500 ms ticks.
    for (int step = 1; step <= 18; ++step)
        window->timer_testTimer();
    bench.settle();
    EXPECT_EQ(bench.trace, expected);
    EXPECT_TRUE(window->timer_test->isActive());
    window->test_all->click();
    EXPECT_EQ(window->test_all->text(), "TEST ALL");
    EXPECT_FALSE(window->timer_test->isActive());
    // Stopping leaves output 1 lit from the last step.
    EXPECT_TRUE(window->outputs->is_on(1)) << "outputs stay as they are";
}

// An expansion pass lights and then darkens every output, giving 2 x count trace lines. One step
// more stops the timer but leaves the caption at STOP TEST until the button is clicked.
TEST_F(BoardTestWindows, ExpansionTestAllMakesOnePassAndStops) {
    struct TPassCase {
        std::string label;
        int count;
        const char* caption_after; // the button once the pass is over
    };
    for (const TPassCase& c :
         {TPassCase{exp(12), 32, "STOP TEST"}, TPassCase{exp(5), 64, "STOP TEST"}}) {
        auto window = open(c.label);
        window->test_all->click();
        bench.settle();
        bench.clear();
        for (int step = 1; step <= c.count; ++step)
            window->timer_testTimer();
        EXPECT_TRUE(window->timer_test->isActive()) << c.label;
        window->timer_testTimer();
        bench.settle();
        EXPECT_FALSE(window->timer_test->isActive()) << c.label;
        EXPECT_EQ(window->test_all->text(), c.caption_after) << c.label;
        EXPECT_EQ(bench.trace.size(), static_cast<std::size_t>(2 * c.count)) << c.label;
        EXPECT_EQ(bench.trace.back(),
                  "sim " + c.label + " output " + std::to_string(c.count) + " 0");
        window->test_all->click();
        EXPECT_EQ(window->test_all->text(), "TEST ALL") << c.label;
    }
}

TEST_F(BoardTestWindows, DisplayTestAllShowsEachDigitOnceThenReturns) {
    // Setting segments sb and sc gives the pattern '1', which each step moves along the digits.
    auto window = open(exp(15));
    window->displays->segments()->flip(1); // "sb"
    window->displays->segments()->flip(2); // "sc": a '1'
    window->test_all->click();
    EXPECT_EQ(window->timer_test->interval(), 1000);
    bench.settle();
    bench.clear();
    window->timer_testTimer();
    window->timer_testTimer();
    bench.settle();
    const std::string name = "sim " + exp(15) + " display \"";
    // Needed before indexing from the end of the trace.
    ASSERT_GE(bench.trace.size(), 3u);
    EXPECT_EQ(bench.trace[0], name + std::string(31, ' ') + "1\"");
    // Step 2: digit 2 on, then digit 1 off.
    EXPECT_EQ(bench.trace[bench.trace.size() - 2], name + std::string(30, ' ') + "11\"");
    EXPECT_EQ(bench.trace.back(), name + std::string(30, ' ') + "1 \"");
    // 33 steps cover the 32 digits plus the one that ends the test. Unlike an expansion pass, this
    // returns the caption to TEST ALL and leaves every digit blank.
    for (int step = 3; step <= 33; ++step)
        window->timer_testTimer();
    bench.settle();
    EXPECT_FALSE(window->timer_test->isActive());
    EXPECT_EQ(window->test_all->text(), "TEST ALL");
    EXPECT_EQ(bench.sim->board(TBoardBench::main_index).display_text(15), std::string(32, ' '));
}

// ---- unplugged

TEST_F(BoardTestWindows, AnUnpluggedBoardsWindowSaysSoAndSendsNothing) {
    auto window = open(main_board);
    // The test is running so that the unplug can be seen to stop its timer.
    window->test_all->click();
    // Holding the record keeps its output bytes readable after the manager has dropped the board.
    const std::shared_ptr<ThidComponent> record = window->hiddev;
    const TReportBuffer outputs_before = record->salidas;
    bench.sim->unplug(TBoardBench::main_index);
    ASSERT_TRUE(bench.wait([&] { return window->unplugged(); }));
    EXPECT_TRUE(window->unplugged_note->isVisible());
    EXPECT_FALSE(window->timer_test->isActive());
    EXPECT_FALSE(window->outputs->isEnabled());
    EXPECT_TRUE(window->exit_button->isEnabled());
    bench.clear();
    // A click, ALL ON and a timer step on an unplugged window must neither send a report nor
    // change the held record.
    window->click(3);
    window->ALL_ONClick();
    window->timer_testTimer();
    bench.settle();
    EXPECT_TRUE(sent(TBoardBench::main_index).empty());
    EXPECT_EQ(record->salidas, outputs_before) << "nothing written to the record that is gone";
    // After replugging, the manager lists a new record, but the window stays bound to the one it
    // opened with and still sends nothing.
    bench.sim->plug(TBoardBench::main_index);
    bench.wait([&] { return bench.boards->board_record(main_board) != nullptr; });
    bench.settle();
    bench.clear();
    window->click(3);
    bench.settle();
    EXPECT_TRUE(window->unplugged()) << "the window keeps the record it was opened with";
    EXPECT_TRUE(sent(TBoardBench::main_index).empty());
}

TEST_F(BoardTestWindows, LabelsWithoutAClassWindowOpenNone) {
    // Expansion address 27 is not among the bench's expansions, the DC motor board is opened
    // through dc_motor_window instead, and the last two serials are not simulated.
    for (const char* label :
         {"TALUX0AAAAA-EXP27 (64OUTs)", "TALUX2CCCCC", "TALUX8EEEEE", "TALUX4FFFFF"})
        EXPECT_EQ(bench.windows->class_window(label), nullptr) << label;
    EXPECT_EQ(bench.windows->open_window(), nullptr);
    auto window = bench.windows->class_window(main_board);
    // open_window reports the one live class window and goes back to null once that window is
    // destroyed.
    EXPECT_EQ(bench.windows->open_window(), window.get());
    EXPECT_EQ(window->windowTitle(), "TALUX BOARD USB MAIN TEST");
    window.reset();
    EXPECT_EQ(bench.windows->open_window(), nullptr);
}

// ---- the DC motor window

class DcMotorWindow : public BoardTestWindows {
protected:
    // Keeps only motor lines, so any other line the window causes does not upset the comparisons.
    std::vector<std::string> motor_lines() const {
        std::vector<std::string> lines;
        for (const std::string& line : bench.trace)
            if (line.find(" motor ") != std::string::npos) lines.push_back(line);
        return lines;
    }
    std::string motor(int speed, int direction, int brake) const {
        return "sim " + motor_board + " motor " + std::to_string(speed) + " " +
               std::to_string(direction) + " " + std::to_string(brake);
    }
};

TEST_F(DcMotorWindow, SendsSpeedDirectionAndBrake) {
    // The five actions map to the five expected lines: left sets direction 1, right sets 0, parar
    // sends speed 0 with brake 1, and starting automatic mode sends 120 with direction 1.
    Tform_testdc& form = bench.windows->dc_motor_window(motor_board);
    form.speed->setValue(120);
    form.left->click();
    form.right->click();
    form.parar->click();
    form.inicio_auto->click();
    form.speed->setValue(60); // automatic mode: the slider no longer sends
    bench.settle();
    EXPECT_EQ(motor_lines(),
              (std::vector<std::string>{motor(120, 0, 0), motor(120, 1, 0), motor(120, 0, 0),
                                        motor(0, 0, 1), motor(120, 1, 0)}));
    // The last report, from starting automatic mode, carries speed 120 in B[2] and direction 1 in
    // B[3].
    EXPECT_EQ(sent(TBoardBench::motor_index).back(), buffer_of({{1, 1}, {2, 120}, {3, 1}}));
}

TEST_F(DcMotorWindow, BrakesAtTheEndOfTravelEvenWhenNotOnScreen) {
    Tform_testdc& form = bench.windows->dc_motor_window(motor_board);
    // The window is never shown, yet it still tracks the feedback and brakes.
    EXPECT_FALSE(form.isVisible());
    bench.sim->board(TBoardBench::motor_index).set_axis(own_slot, 1, 100);
    ASSERT_TRUE(bench.wait([&] { return form.progress_1->value() == 100; }));
    EXPECT_TRUE(motor_lines().empty());
    form.speed->setValue(30);
    bench.sim->board(TBoardBench::motor_index).set_axis(own_slot, 1, 5);
    ASSERT_TRUE(bench.wait([&] { return form.progress_1->value() == 5; }));
    EXPECT_EQ(form.feedback_value->text(), "5");
    // Only the last line is checked, because setting the speed may itself send a motor line before
    // the brake.
    EXPECT_EQ(motor_lines().back(), motor(0, 0, 1));
}

TEST_F(DcMotorWindow, TheControlStepDrivesTowardsTheTargetWithTheSpeedHeldAt255) {
    Tform_testdc& form = bench.windows->dc_motor_window(motor_board);
    bench.sim->board(TBoardBench::motor_index).set_axis(own_slot, 1, 100);
    ASSERT_TRUE(bench.wait([&] { return form.progress_1->value() == 100; }));
    form.start_control->click();
    EXPECT_TRUE(form.control_timer->isActive());
    EXPECT_EQ(form.control_timer->interval(), 500);
    // The interval is checked before stopping, so that only the two hand-called steps send,
    // leaving exactly two motor lines.
    form.control_timer->stop(); // stepped by hand from here
    // Target 110: filtered 55, error -45, derivative -100: u = -16750,
    // then -16750 - 1675 = -18.425: speed 921 held at 255, direction 1.
    form.target->setValue(110);
    form.control_step();
    EXPECT_EQ(form.measured->value(), 100);
    EXPECT_EQ(form.output_value->text(), "-18.425");
    // Next: filtered 82.5, error -17.5, derivative 0: u = -2625, then
    // -2625 + 1580 = -1.045: speed 52, direction 1.
    form.control_step();
    EXPECT_EQ(form.output_value->text(), "-1.045");
    bench.settle();
    EXPECT_EQ(motor_lines(), (std::vector<std::string>{motor(255, 1, 0), motor(52, 1, 0)}));
}

TEST_F(DcMotorWindow, SendsNothingOnceItsBoardIsUnplugged) {
    Tform_testdc& form = bench.windows->dc_motor_window(motor_board);
    // isVisibleTo is used because the form itself is never shown.
    EXPECT_FALSE(form.unplugged_note->isVisibleTo(&form));
    bench.sim->unplug(TBoardBench::motor_index);
    ASSERT_TRUE(bench.wait([&] { return form.unplugged_note->isVisibleTo(&form); }));
    bench.clear();
    form.parar->click();
    form.speed->setValue(200);
    bench.settle();
    EXPECT_TRUE(sent(TBoardBench::motor_index).empty());
}

} // namespace
} // namespace veltran::testing
