#pragma once
// Simulated boards of every kind under a board manager whose test windows
// are the editor's: what the tests and the screenshots of the board test
// windows drive. Records the simulator's trace and the raw commands each
// board received.

#include "boards/board_manager.h"
#include "boards/sim_controller.h"
#include "boards/sim_script.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"
#include "ui/board_test_windows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltran::testing {

inline const std::string main_board = "TALUX0AAAAA";
inline const std::string joystick_board = "TALUX1BBBBB";
inline const std::string motor_board = "TALUX2CCCCC";
inline const std::string servo_board = "TALUX3DDDDD";

class TBoardBench {
public:
    // Board indexes in the simulation.
    static constexpr std::size_t main_index = 0, joystick_index = 1, motor_index = 2,
                                 servo_index = 3;

    TBoardBench() {
        TSimParseResult parsed = parse_sim_script("board " + main_board +
                                                      " main exp 0 5 12 15 20\n"
                                                      "board " +
                                                      joystick_board +
                                                      " joystick\n"
                                                      "board " +
                                                      motor_board +
                                                      " dcmotor\n"
                                                      "board " +
                                                      servo_board + " servo\n",
                                                  "bench.sim");
        if (!parsed.error.empty()) throw std::runtime_error(parsed.error);
        auto controller = std::make_unique<TSimController>(
            std::move(parsed.setup), [this](std::string_view line) { trace.emplace_back(line); });
        sim = controller.get();
        commands.resize(sim->board_count());
        for (std::size_t i = 0; i < sim->board_count(); ++i)
            sim->board(i).watch_commands(
                [this, i](const TReportBuffer& report) { commands[i].push_back(report); });
        boards = std::make_unique<TUSBGEST>(shell, std::move(controller));
        boards->t_hardware = &tree;
        windows = std::make_unique<TBoardTestWindows>(*boards, nullptr);
        boards->set_windows(windows.get());
        // Listed, and the main board has told its expansions.
        wait([&] {
            return boards->board_count() == 4 && boards->board_record(main_board) &&
                   boards->board_record(main_board)->talux_exp[20].activo == 1;
        });
        clear();
    }
    ~TBoardBench() {
        boards->set_windows(nullptr);
        windows.reset();
    }

    void clear() {
        trace.clear();
        for (auto& list : commands)
            list.clear();
    }
    // Runs the event loop until `done` holds (at most five seconds).
    static bool wait(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    TShell shell;
    THardwareTree tree;
    TSimController* sim = nullptr;
    std::vector<std::string> trace;
    std::vector<std::vector<TReportBuffer>> commands; // by board index
    std::unique_ptr<TUSBGEST> boards;
    std::unique_ptr<TBoardTestWindows> windows;
};

} // namespace veltran::testing
