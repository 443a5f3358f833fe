/*
 * Takes the simulation options out of the command line and opens the back end they choose: the USB
 * controller, or a simulated controller built from a parsed script file. take_board_options only
 * records an option error, and open_board_controller turns that error, or a script parse error,
 * into a back end without a controller. start_board_manager prints that error and gives no
 * manager.
 */
#include "boards/board_options.h"

#include "boards/hidapi_controller.h"
#include "boards/sim_controller.h"

#include <cstdio>
#include <cstdlib>

namespace veltran {
namespace {

constexpr std::string_view sim_boards_option = "--sim-boards";
constexpr std::string_view sim_trace_option = "--sim-trace";

// Flushed after every line, so trace lines appear at once even when standard output is a pipe.
void print_trace(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

TBoardOptions take_board_options(std::vector<std::string>& args, const char* environment_file) {
    TBoardOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == sim_trace_option) {
            options.sim_trace = true;
        } else if (arg == sim_boards_option) {
            // A trailing --sim-boards records the error, but scanning goes on. The next argument
            // is taken whole even when it looks like an option, so "--sim-boards --sim-trace" uses
            // "--sim-trace" as the file name.
            if (i + 1 == args.size())
                options.error = "--sim-boards needs a file name";
            else
                options.sim_file = args[++i];
        } else if (arg.starts_with(std::string(sim_boards_option) + "=")) {
            // A later option overwrites an earlier file, but an error once set stays, even when a
            // later option supplies a file.
            options.sim_file = arg.substr(sim_boards_option.size() + 1);
            if (options.sim_file.empty()) options.error = "--sim-boards needs a file name";
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    // The environment is used only when no file was given and no option error was recorded.
    if (options.sim_file.empty() && options.error.empty() && environment_file && *environment_file)
        options.sim_file = environment_file;
    return options;
}

TBoardBackEnd open_board_controller(const TBoardOptions& options) {
    if (!options.error.empty()) return {nullptr, options.error};
    if (options.sim_file.empty()) return {std::make_unique<THidapiController>(), {}};
    TSimParseResult script = read_sim_script(options.sim_file);
    if (!script.error.empty()) return {nullptr, script.error};
    TSimTrace trace;
    // Without --sim-trace the trace stays empty.
    if (options.sim_trace) trace = print_trace;
    return {std::make_unique<TSimController>(std::move(script.setup), std::move(trace)), {}};
}

TBoardBackEnd open_board_controller(std::vector<std::string>& args) {
    return open_board_controller(take_board_options(args, std::getenv(sim_boards_variable)));
}

std::unique_ptr<TUSBGEST> start_board_manager(TShell& shell, const TBoardOptions& options,
                                              THardwareTree& tree, std::string_view program) {
    TBoardBackEnd back_end = open_board_controller(options);
    if (!back_end.controller) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                     back_end.error.c_str());
        return nullptr;
    }
    auto boards = std::make_unique<TUSBGEST>(shell, std::move(back_end.controller));
    boards->t_hardware = &tree;
    return boards;
}

} // namespace veltran
