// One board-input event delivered to 10 running modules, each with an
// OnInputChange that does a little work: events per second, the mean cost of
// one module's call, and the heap allocations each event costs.

#include "boards/sim_controller.h"
#include "host/host_model.h"
#include "test_support/allocation_count.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace veltran {
namespace {

constexpr int module_count = 10;

// Example: k = 3 gives PROGRAM M3 with integers count and last, the OnInputChange procedure only
// when asked for, and a main block that sets count to 0.
std::string module_text(int k, bool with_procedure) {
    const std::string procedure = "procedure OnInputChange(sn:string;input,value:byte);\n"
                                  "begin\n"
                                  "  if value = 1 then count := count + input\n"
                                  "  else count := count - 1;\n"
                                  "  last := input;\n"
                                  "end;\n";
    return "PROGRAM M" + std::to_string(k) + ";\nvar count, last: integer;\n" +
           (with_procedure ? procedure : "") + "Begin\n  count := 0;\nEnd.";
}

// Ten running modules on a simulated main board.
class TRunningProject {
public:
    explicit TRunningProject(bool with_procedure)
        : model_(std::make_unique<TSimController>(TSimSetup{}, TSimTrace{})) {
        for (int k = 0; k < module_count; ++k) {
            // Each module's source is set on its host before Run_all starts them all.
            const int slot = model_.modules.add_newcode(std::string("M").append(std::to_string(k)));
            TCOMPILADORFS& host = *model_.modules.host(slot);
            host.Code_ = module_text(k, with_procedure);
        }
        model_.modules.Run_all();
    }
    // Looks at hosts 0 to 9 and returns false at the first one that is not running.
    bool all_running() {
        for (int k = 0; k < module_count; ++k)
            if (!model_.modules.host(k)->running()) return false;
        return true;
    }
    TCOMPILADORES& modules() { return model_.modules; }

private:
    THostModel model_;
};

void deliver_input_events(benchmark::State& state, bool with_procedure) {
    TRunningProject project(with_procedure);
    // The timing loop runs only when every module started.
    if (!project.all_running()) {
        state.SkipWithError("a module did not start");
        return;
    }
    TCOMPILADORES& modules = project.modules();
    const std::string board = "TALUX000001";
    // The value flips between '0' and '1' on every event, so consecutive events carry different
    // values for input 5 on the same board.
    char value = '0';
    // Taken after setup, so project construction does not count toward allocs/event.
    const std::int64_t allocations_before = bench::allocations_so_far();
    for (auto _ : state) {
        value = value == '0' ? '1' : '0';
        modules.input_changed(board, 5, value);
    }
    const double events = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["events/s"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
    // Rate with invert gives seconds per module call. Example: 1000 events in 0.01 s are 10000
    // calls, 1 microsecond each.
    state.counters["s/module call"] = benchmark::Counter(
        events * module_count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Allocations counted since just before the loop, divided by the number of events.
    state.counters["allocs/event"] =
        static_cast<double>(bench::allocations_so_far() - allocations_before) / events;
}

void BM_InputEventTo10Modules(benchmark::State& state) {
    deliver_input_events(state, true);
}
void BM_InputEventTo10ModulesWithoutProcedure(benchmark::State& state) {
    // The same project with modules that lack OnInputChange, for comparison with the run above.
    deliver_input_events(state, false);
}

BENCHMARK(BM_InputEventTo10Modules);
BENCHMARK(BM_InputEventTo10ModulesWithoutProcedure);

} // namespace
} // namespace veltran

int main(int argc, char** argv) {
    // The Qt application object exists before any benchmark builds its host model and lives until
    // main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
