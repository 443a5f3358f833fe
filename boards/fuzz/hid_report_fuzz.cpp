// libFuzzer target of the input report decoder, for every board kind: a
// main board with expansions, a joystick, a DC motor board, a servo/ADC
// board and a bootloader, simulated. The bytes are reports, each a board
// byte, a length byte and that many data bytes (short ones included). For
// any reports:
// - the decoder never reads or writes outside a report or a record;
// - every event names a board, inputs are 1-based with levels '0' or '1',
//   axes are 1-based.
#include "boards/board_events.h"
#include "boards/board_manager.h"
#include "boards/sim_controller.h"
#include "boards/sim_script.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"

#include <QCoreApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::string_view every_kind = "board TALUX000001 main exp 0 3 10 15\n"
                                        "board TALUX100001 joystick\n"
                                        "board TALUX200001 dcmotor\n"
                                        "board TALUX300001 servo\n"
                                        "board TALUX800001 bootloader\n";

bool levels(std::string_view inputs) {
    return inputs.find_first_not_of("01") == std::string_view::npos;
}

class TCheckedEvents : public TBoardEvents, public TBoardWindows {
public:
    void feed_encoders(std::string_view board, std::string_view old_inputs,
                       std::string_view new_inputs) override {
        check(!board.empty() && !old_inputs.empty() && levels(new_inputs));
    }
    void input_changed(std::string_view board, int input, char value) override {
        check(!board.empty() && input >= 1 && (value == '0' || value == '1'));
    }
    void all_inputs_changed(std::string_view board, std::string_view inputs) override {
        check(!board.empty() && !inputs.empty() && levels(inputs));
    }
    void adc_changed(std::string_view board, int axis, std::int32_t) override {
        check(!board.empty() && axis >= 1);
    }
    void inputs_arrived(std::string_view board, std::string_view inputs) override {
        check(!board.empty() && levels(inputs));
    }
    void adc_arrived(std::string_view board, int axis, std::int32_t) override {
        check(!board.empty() && axis >= 1);
    }
    void motor_feedback(std::uint8_t, std::uint8_t) override {}
    void bootloader_report(ThidComponent&) override {}
};

void settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::sendPostedEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TSimParseResult sim = parse_sim_script(every_kind, "fuzz.sim");
    check(sim.error.empty());
    TShell shell;
    THardwareTree tree;
    TCheckedEvents events;
    TUSBGEST boards(shell, std::make_unique<TSimController>(std::move(sim.setup), nullptr));
    boards.t_hardware = &tree;
    boards.set_events(&events);
    boards.set_windows(&events);
    settle();
    check(boards.board_count() == 5);

    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const std::size_t board = input.ConsumeIntegral<std::uint8_t>() % boards.board_count();
        const std::size_t length =
            input.ConsumeIntegralInRange<std::size_t>(0, report_data_size + 8);
        const std::vector<std::uint8_t> report = input.ConsumeBytes<std::uint8_t>(length);
        boards.decode_report(board, report);
        settle();
    }
    return 0;
}
