// libFuzzer target of the board simulator's script file. For any bytes as a
// simulation file:
// - a refused file names the file and the line;
// - an accepted one has its actions in time order, each on a board of the
//   setup, and the simulator plays every action without fault.
#include "boards/sim_controller.h"
#include "boards/sim_script.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The simulator's timer needs the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TSimParseResult result =
        parse_sim_script(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.sim");
    if (!result.error.empty()) {
        check(result.error.starts_with("fuzz.sim:"));
        return 0;
    }
    const std::vector<TSimAction> actions = result.setup.actions;
    const std::size_t boards = result.setup.boards.size();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        check(actions[i].board < boards);
        check(i == 0 || actions[i - 1].at_ms <= actions[i].at_ms);
    }
    TSimController simulator(std::move(result.setup), nullptr);
    check(simulator.board_count() == boards);
    for (const TSimAction& action : actions)
        simulator.apply(action);
    QCoreApplication::sendPostedEvents();
    return 0;
}
