// The watchdog of script calls: a call that runs past the shell's script
// limit is terminated, logged on the ERROR CODE channel and stops its module,
// while the other modules keep getting their events.
#include "host_fixture.h"

#include <gtest/gtest.h>

namespace veltran::test {
namespace {

using Lines = std::vector<std::string>;

// This is far below any real limit, so runaway tests end quickly. overrun_line spells out 200 in
// its text, so the two must change together.
constexpr std::int32_t test_limit_ms = 200;

class ScriptWatchdog : public THostTest {
protected:
    // The limit is set in the constructor, so it is in force before any module is added or run.
    ScriptWatchdog() { shell().project_script_limit_ms = test_limit_ms; }
};

// Builds the exact line logged on an overrun. position is line:column within the module text, and
// event is the procedure name or Main.
std::string overrun_line(const std::string& title, const std::string& position,
                         const std::string& event) {
    return "Error in CODE \"" + title + "\", Error type=\"Script ran longer than 200 ms, " +
           "stopped\", Position=\"" + position + "\", Event=\"" + event + "\"";
}

TEST_F(ScriptWatchdog, AnEndlessEventIsStoppedWhileAnotherModulesTimerKeepsFiring) {
    const int a = add_module("A", "PROGRAM A;\n"
                                  "procedure OnTimer1;\n"
                                  "begin\n"
                                  "  while true do ;\n"
                                  "end;\n"
                                  "Begin\n  CreateTimer(1, 50);\nEnd.");
    const int b = add_module("B", "PROGRAM B;\n"
                                  "procedure OnTimer2; begin debug('tick'); end;\n"
                                  "Begin\n  CreateTimer(2, 20);\nEnd.");
    modules().Run_all();
    // This waits rather than checking at once, because the overrun only happens after the 50 ms
    // timer fires and its call runs past 200 ms.
    ASSERT_TRUE(wait_until([&] { return !host(a).running(); }));
    EXPECT_EQ(lines_starting("Error"), (Lines{overrun_line("A", "4:3", "OnTimer1")}));
    EXPECT_EQ(card(a).image, card_image_error);
    EXPECT_EQ(card(a).items[0], "Error:Script ran longer than 200 ms, stopped 4:3");
    EXPECT_EQ(modules().timers().timer(1), nullptr) << "the stopped module's timer is freed";

    // B's tick count is taken after A has stopped, so a growth of three proves ticks continued
    // after the stop.
    const std::size_t ticks = lines_starting("Code=\"B\"").size();
    EXPECT_TRUE(wait_until([&] { return lines_starting("Code=\"B\"").size() >= ticks + 3; }))
        << "the other module's timer keeps firing";
    EXPECT_TRUE(host(b).running());
    // Still exactly one error: A's endless OnTimer1 is not called again.
    EXPECT_EQ(lines_starting("Error").size(), 1u) << "a stopped module gets no more events";
}

struct TRunaway {
    const char* name;
    std::string text;
    // The position the call is stopped at, empty where it varies.
    std::string position;
    std::string event;
};

class Runaways : public ScriptWatchdog, public testing::WithParamInterface<TRunaway> {};

// Run executes the main block, and input_changed delivers OnInputChange before returning, so the
// checks that follow need no waiting.
TEST_P(Runaways, AreStoppedAndReportedWithTheirProcedure) {
    const TRunaway& c = GetParam();
    const int a = add_module("A", c.text);
    host(a).Run();
    modules().input_changed(main_board, 5, '1');
    EXPECT_FALSE(host(a).running());
    EXPECT_FALSE(host(a).busy());
    const Lines errors = lines_starting("Error");
    ASSERT_EQ(errors.size(), 1u);
    if (!c.position.empty()) {
        EXPECT_EQ(errors[0], overrun_line("A", c.position, c.event));
    } else {
        EXPECT_TRUE(errors[0].starts_with("Error in CODE \"A\", Error type=\"Script ran longer "
                                          "than 200 ms, stopped\", Position=\""))
            << errors[0];
        EXPECT_TRUE(errors[0].ends_with("\", Event=\"" + c.event + "\"")) << errors[0];
    }
    // Running it again starts a fresh call with the full limit.
    host(a).Run();
    // A Main runaway overruns again on the rerun and logs a second error. An event runaway has an
    // empty main block, so rerunning adds none.
    EXPECT_EQ(lines_starting("Error").size(), c.event == "Main" ? 2u : 1u);
}

// This is the handler each event case attaches; input_changed with the main board, input 5 and '1'
// triggers it.
const std::string input_event = "procedure OnInputChange(sn:string;input,value:byte);\n";

// Positions are given only where the stop point is fixed. A loop with a body, or a recursion, may
// be interrupted at any of several statements. R(60) calls itself twice per level, about 2^61
// calls in all, so it outlasts the limit although it nests only 60 deep.
INSTANTIATE_TEST_SUITE_P(
    ScriptWatchdog, Runaways,
    testing::Values(
        TRunaway{"repeat_in_an_event",
                 "PROGRAM A;\n" + input_event + "begin\n  repeat until false;\nend;\nBegin\nEnd.",
                 "4:3", "OnInputChange"},
        TRunaway{"loop_with_a_body_in_an_event",
                 "PROGRAM A;\nvar i: integer;\n" + input_event +
                     "begin\n  while i >= 0 do\n    i := (i + 1) mod 1000;\nend;\nBegin\nEnd.",
                 "", "OnInputChange"},
        TRunaway{"loop_in_the_main_block", "PROGRAM A;\nBegin\n  while true do ;\nEnd.", "3:3",
                 "Main"},
        TRunaway{"deep_self_calls",
                 "PROGRAM A;\n"
                 "procedure R(n: integer);\n"
                 "begin\n"
                 "  if n > 0 then begin R(n - 1); R(n - 1); end;\n"
                 "end;\n" +
                     input_event + "begin\n  R(60);\nend;\nBegin\nEnd.",
                 "", "OnInputChange"}),
    [](const testing::TestParamInfo<TRunaway>& info) { return std::string(info.param.name); });

// Ten calls of 50 ms add up to 500 ms, well over the 200 ms limit, yet no single call passes it;
// the limit applies per call, not cumulatively.
TEST_F(ScriptWatchdog, SlowCallsThatFinishUnderTheLimitAreNotStoppedHoweverMany) {
    // Each call takes a quarter of the limit; together they take far more.
    const int a = add_module("A", "PROGRAM A;\n"
                                  "var t: cardinal;\n" +
                                      input_event +
                                      "begin\n"
                                      "  t := GetTickCount;\n"
                                      "  while GetTickCount - t < 50 do ;\n"
                                      "  debug('done');\n"
                                      "end;\n"
                                      "Begin\nEnd.");
    host(a).Run();
    for (int i = 0; i < 10; ++i)
        modules().input_changed(main_board, 5, '1');
    EXPECT_TRUE(host(a).running());
    EXPECT_EQ(lines_starting("Code=\"A\", Text=\"done\"").size(), 10u);
    EXPECT_EQ(lines_starting("Error"), Lines{});
}

// With a limit of 0, a 300 ms main block, beyond the 200 ms test limit, still runs through to its
// debug line.
TEST_F(ScriptWatchdog, NoLimitLetsALongCallFinish) {
    shell().project_script_limit_ms = 0;
    const int a = add_module("A", "PROGRAM A;\nvar t: cardinal;\n"
                                  "Begin\n"
                                  "  t := GetTickCount;\n"
                                  "  while GetTickCount - t < 300 do ;\n"
                                  "  debug('done');\n"
                                  "End.");
    host(a).Run();
    EXPECT_TRUE(host(a).running());
    EXPECT_EQ(lines_starting("Code=\"A\", Text=\"done\"").size(), 1u);
}

} // namespace
} // namespace veltran::test
