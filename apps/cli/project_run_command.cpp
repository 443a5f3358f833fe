// veltran project run FILE [--for SECONDS] [--listen ADDRESS] [--sim-boards FILE]
// [--sim-trace] [--script-limit MS]: loads a project and runs it headless on the event loop, as
// the player runs it, printing the log lines as they come, until SIGINT or
// SIGTERM or the given time is up; then stops it cleanly. The project's IOCP
// server listens on ADDRESS (all interfaces unless given). MS replaces the
// project's limit on one script call (0: no limit).
#include "apps/cli/cli_command.h"
#include "apps/cli/cli_loop.h"
#include "boards/board_options.h"
#include "shell/command_line.h"
#include "standalone/headless_run.h"
#include "standalone/run_session.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace veltran::cli {

bool load_project(TShell& shell, TPROYECTOS& project, const std::string& file);

int project_run(TArgs args) {
    int milliseconds = -1; // until a signal
    std::string listen_address;
    std::optional<std::int32_t> script_limit_ms;
    TArgs rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--listen" && i + 1 < args.size())
            listen_address = args[++i];
        else if (args[i] == script_limit_option) {
            if (i + 1 == args.size() || !(script_limit_ms = read_script_limit(args[++i])))
                return usage_error("project");
        } else if (args[i] != "--for")
            rest.push_back(args[i]);
        else if (i + 1 == args.size() || !read_seconds(args[++i], milliseconds))
            return usage_error("project");
    }
    // The application object comes first: the board controllers start timers.
    QCoreApplication& app = cli_application();
    const TDeferredDeletes deferred_deletes;
    const TBoardOptions board_options = take_board_options(rest, std::getenv(sim_boards_variable));
    if (!board_options.error.empty()) return usage_error("project");
    TBoardBackEnd back_end = open_board_controller(board_options);
    if (!back_end.controller) {
        std::fprintf(stderr, "veltran project run: %s\n", back_end.error.c_str());
        return 2;
    }
    if (rest.size() != 1 || rest[0].starts_with("--")) return usage_error("project");

    TRunSession session(std::move(back_end.controller));
    if (!listen_address.empty()) session.linked.conexiones.server_address = listen_address;
    session.model.shell.command_line_script_limit_ms = script_limit_ms;
    // No message pump in the log calls: the programs' log lets other events
    // run before it writes, which would print the lines out of their order.
    TPrintedLog log;
    session.model.shell.set_view(&log);
    if (!load_project(session.model.shell, session.model.project, rest[0])) return 1;
    return run_headless(app, session, milliseconds);
}

} // namespace veltran::cli
