// A simulated board unplugged and plugged in again, over and over, while a
// script keeps writing to it: every time it comes back the writes reach it
// again, and nothing the board used is kept from one plug to the next.
//
// VELTRAN_BOARD_REPLUGS sets the number of replugs.
#include "running_project.h"

#include <optional>

namespace veltran::testing {
namespace {

const char* const blinker_module = R"(PROGRAM BLINK;
var
  ticks: integer;

procedure OnTimer0;
begin
  ticks := ticks + 1;
  WriteOut('TALUX000001', 1, ticks mod 2);
end;

Begin
  ticks := 0;
  CreateTimer(0, 5);
End.
)";

class BoardReplug : public RunningProject {
protected:
    bool listed() { return session->model.boards.board_count() == 1; }
    bool output_on() { return sim->board(0).output(64, 1); }
};

TEST_F(BoardReplug, WritesReachTheBoardAfterEveryReplugAndNothingIsKept) {
    const int replugs = test::trials_from("VELTRAN_BOARD_REPLUGS", 100);
    run(project_text("", {{"BLINK", blinker_module}}), "board TALUX000001 main\n");
    ASSERT_TRUE(listed());
    std::optional<TResources> plugged;
    for (int replug = 0; replug <= replugs; ++replug) {
        SCOPED_TRACE("replug " + std::to_string(replug));
        if (replug > 0) {
            sim->unplug(0);
            ASSERT_TRUE(pump_until([&] { return !listed(); }, wait_ms));
            test::run_events_for(20); // the script writes to the missing board meanwhile
            sim->plug(0);
            ASSERT_TRUE(pump_until([&] { return listed(); }, wait_ms));
        }
        // The blinking output goes on and off again on the board as it is now.
        ASSERT_TRUE(pump_until([&] { return output_on(); }, wait_ms));
        ASSERT_TRUE(pump_until([&] { return !output_on(); }, wait_ms));
        test::settle();
        if (!plugged) plugged = held_resources();
        EXPECT_EQ(held_resources(), *plugged);
    }
    EXPECT_TRUE(session->running());
    // Besides the module's start, the log holds only the writes that found
    // no board.
    const std::string refused = "Code=\"BLINK\", Board not found=\"TALUX000001\"";
    EXPECT_GE(log_count(refused), static_cast<std::size_t>(replugs));
    EXPECT_EQ(log_count("CODE=\"BLINK\", Running") + log_count(refused), log().size())
        << log_text();
}

} // namespace
} // namespace veltran::testing
