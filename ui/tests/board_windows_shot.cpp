// board_windows_shot OUT_DIR SUFFIX [--dark]: the main-board, display and
// servo/ADC test windows on simulated boards, each after a few seconds of
// moving axes and switched inputs, written as board-main, board-displays and
// board-servo-adc with SUFFIX and ".png" into OUT_DIR.
#include "board_bench.h"
#include "ui/board_test_parts.h"
#include "ui/board_test_window.h"
#include "window_shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using namespace veltran;
using namespace veltran::testing;
using veltran::shot::run_events_for;

// Set once in main before any window is saved, and appended to every file name.
QString suffix;

// With 50 ms steps, each window gets 120 axis updates.
constexpr int run_ms = 6000;
constexpr int axis_step_ms = 50;

// Turns the given axes of a simulated board as slow waves for a while.
void turn_axes(TSimBoard& board, int address, int axes, int maximum) {
    for (int t = 0; t < run_ms; t += axis_step_ms) {
        for (int k = 1; k <= axes; ++k) {
            // The phase advances by 1/700 per ms, and each axis is offset by 0.9 so that no two
            // move together.
            const double phase = t / 700.0 + k * 0.9;
            // share stays within 0.08..0.92, so with maximum 1024 an axis swings between about 81
            // and 942 and never pins its bar.
            const double share = 0.5 + 0.42 * std::sin(phase / (1 + 0.3 * k));
            board.set_axis(address, k, static_cast<int>(share * maximum));
        }
        // Lets the windows read each value and the plots sample it before the next one is set.
        run_events_for(axis_step_ms);
    }
}

// A suffix of "-dark" would turn "board-main" into board-main-dark.png inside folder.
bool save(QWidget& window, const QString& folder, const char* name) {
    return shot::save(shot::captioned(window),
                      QDir(folder).filePath(QString::fromLatin1(name) + suffix + ".png"));
}

bool main_window(TBoardBench& bench, const QString& folder) {
    auto window = bench.windows->class_window(main_board);
    window->show();
    TSimBoard& board = bench.sim->board(TBoardBench::main_index);
    for (int n : {1, 3, 4, 9, 14})
        board.set_input(own_slot, n, true);
    for (int n : {2, 5, 6, 12})
        window->outputs->button(n)->click();
    for (int k = 1; k <= 3; ++k)
        window->adcs->enable(k)->setChecked(true);
    // The maximum 1024 matches the main window's bar range.
    turn_axes(board, own_slot, 3, 1024);
    return save(*window, folder, "board-main");
}

bool display_window(TBoardBench& bench, const QString& folder) {
    auto window = bench.windows->class_window(main_board + "-EXP15 (32DISs)");
    window->show();
    TSegmentEditor& segments = *window->displays->segments();
    for (int segment : {0, 1, 2, 3, 4, 5, 6}) // an '8'
        segments.flip(segment);
    // Digits 1..6 get '8' without a point; flipping segment 7 afterwards adds the point for digits
    // 17, 18 and 20.
    for (int n = 1; n <= 6; ++n)
        window->displays->digits()->button(n)->click();
    segments.flip(7); // with its point
    for (int n : {17, 18, 20})
        window->displays->digits()->button(n)->click();
    window->displays->intensity(2)->setValue(9);
    // Gives the display commands and repaints time to finish before the capture.
    run_events_for(300);
    return save(*window, folder, "board-displays");
}

bool servo_window(TBoardBench& bench, const QString& folder) {
    auto window = bench.windows->class_window(servo_board);
    window->show();
    for (int k = 1; k <= 4; ++k)
        window->adcs->enable(k)->setChecked(true);
    for (int n : {1, 2, 5}) {
        window->servos->enable(n)->setChecked(true);
        // The sliders land at 40, 80 and 200.
        window->servos->slider(n)->setValue(40 * n);
    }
    turn_axes(bench.sim->board(TBoardBench::servo_index), own_slot, 4, 65535);
    return save(*window, folder, "board-servo-adc");
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 for bad arguments, 1 when a capture fails, 0 when all three are written.
    if (argc < 3) {
        std::fputs("usage: board_windows_shot OUT_DIR SUFFIX [--dark]\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // The dark look is taken only when the third argument is exactly --dark.
    shot::set_look(argc > 3 && QString(argv[3]) == "--dark");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);

    TBoardBench bench;
    const bool written =
        main_window(bench, folder) && display_window(bench, folder) && servo_window(bench, folder);
    return written ? 0 : 1;
}
