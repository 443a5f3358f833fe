/*
 * Prepares the standalone player: it checks the arguments, reads the project from the player's own
 * executable, opens a board controller, then builds a TRunSession and sets up its shell. Any
 * failure leaves a message in TPlayerStart and no session. play_headless then either loads and
 * runs that session without a window or reports the message.
 */
#include "standalone/player_start.h"

#include "boards/board_options.h"
#include "shell/command_line.h"
#include "shell/program_usage.h"
#include "standalone/embedded_project.h"
#include "standalone/headless_run.h"
#include "standalone/payload_codec.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace veltran {

bool take_headless(std::vector<std::string>& args) {
    // Only the first --headless is removed; a repeated flag stays in args.
    const auto flag = std::find(args.begin(), args.end(), "--headless");
    const bool given = flag != args.end();
    if (given) args.erase(flag);
    // Any of these variables set and non-empty counts as a display; with none of them, the player
    // runs headless even without the flag.
    const bool display = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                         !qEnvironmentVariableIsEmpty("DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return given || !display;
}

namespace {

// Why the arguments are wrong, or nothing: the player takes only options.
std::string argument_error(const TBoardOptions& board_options, const TStartMode& mode) {
    // Board option errors are reported before command-line ones, and only the first problem found
    // is kept.
    if (!board_options.error.empty()) return board_options.error;
    if (!mode.usage_error.empty()) return mode.usage_error;
    if (mode.debug_page || mode.player())
        return "no file arguments: the player runs the project in its own file";
    return {};
}

} // namespace

TPlayerStart start_player(std::vector<std::string>& args) {
    TPlayerStart start;
    const TBoardOptions board_options = take_board_options(args, std::getenv(sim_boards_variable));
    const TStartMode mode = parse_command_line(args);
    start.message = argument_error(board_options, mode);
    if (!start.message.empty()) {
        start.usage_error = true;
        return start;
    }
    // The executable path is kept so that load_embedded can find module ini files beside it, and
    // so that app_folder can be derived from it.
    start.executable = own_executable_path();
    try {
        start.project_text = read_embedded_project(start.executable);
    } catch (const std::runtime_error& e) { // TPayloadError, TFileError
        start.message = e.what();
        return start;
    }
    // An empty project text gets the no_project_text message, and no session is made.
    if (start.project_text.empty()) {
        start.message = no_project_text;
        return start;
    }
    TBoardBackEnd back_end = open_board_controller(board_options);
    if (!back_end.controller) {
        start.message = back_end.error;
        return start;
    }
    // The controller moves into the session; the shell is set up only afterwards because it lives
    // in the session's model.
    start.session = std::make_unique<TRunSession>(std::move(back_end.controller));
    TShell& shell = start.session->model.shell;
    shell.command_line_script_limit_ms = mode.script_limit_ms;
    shell.read_version();
    // app_folder is the executable's directory with a trailing slash.
    shell.app_folder = std::filesystem::path(start.executable).parent_path().string() + "/";
    shell.init_globals();
    return start;
}

int play_headless(QCoreApplication& app, TPlayerStart& start) {
    if (start.session) {
        TPrintedLog log;
        start.session->model.shell.set_view(&log);
        try {
            start.session->load_embedded(start.project_text, start.executable);
            // -1 means no time limit: the run ends on SIGINT or SIGTERM, or when the application
            // quits.
            return run_headless(app, *start.session, -1);
        } catch (const TPayloadError& e) {
            start.message = e.what();
        }
    }
    // Reached for every start without a session and for a text that holds no project. Only
    // argument problems print the usage.
    if (start.usage_error) return print_usage_error(player_usage, start.message);
    std::fprintf(stderr, "%s\n", start.message.c_str());
    return 1;
}

} // namespace veltran
