// VELTRAN7, the editor.
#include "boards/board_options.h"
#include "links/linked_model.h"
#include "shell/command_line.h"
#include "shell/file_version.h"
#include "shell/program_usage.h"
#include "ui/editor_asker.h"
#include "ui/editor_window.h"
#include "ui/splash_window.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>

namespace {

// Passed to the splash window's finish_after once the main window has been created.
constexpr int launch_wait_ms = 1000;

} // namespace

int main(int argc, char** argv) {
    // --help and --version need no display.
    if (const auto answered =
            veltran::answer_help_or_version({argv + 1, argv + argc}, veltran::editor_usage))
        return *answered;
    QApplication app(argc, argv);
    app.setApplicationName("VELTRAN7");
    // What Qt leaves of the command line (it takes its own options out).
    std::vector<std::string> args(argv + 1, argv + argc);
    // Board options are removed from `args` first, combining the command line with the
    // simulated-boards environment variable, so parse_command_line only sees what is left.
    const veltran::TBoardOptions board_options =
        veltran::take_board_options(args, std::getenv(veltran::sim_boards_variable));
    if (!board_options.error.empty())
        return veltran::print_usage_error(veltran::editor_usage, board_options.error);
    const veltran::TStartMode mode = veltran::parse_command_line(args);
    if (!mode.usage_error.empty())
        return veltran::print_usage_error(veltran::editor_usage, mode.usage_error);
    // A controller that cannot be opened ends the program with status 2, which is kept apart from
    // usage errors.
    veltran::TBoardBackEnd back_end = veltran::open_board_controller(board_options);
    if (!back_end.controller) {
        std::cerr << "VELTRAN7: " << back_end.error << "\n";
        return 2;
    }
    // The managers with the connection manager: RUN starts the project's links.
    veltran::TLinkedModel linked(std::move(back_end.controller));
    veltran::THostModel& model = linked.host;
    model.shell.read_version();
    // The trailing slash lets other paths be built by appending names to the application folder.
    model.shell.app_folder = QCoreApplication::applicationDirPath().toStdString() + "/";
    model.shell.init_globals();
    model.shell.debug_page_visible = mode.debug_page;
    model.shell.command_line_script_limit_ms = mode.script_limit_ms;

    veltran::TSplashWindow splash(QString::fromStdString(veltran::version_line("VELTRAN")));
    splash.show();
    // The asker is passed to the window, and only then given the window as its parent, because the
    // window cannot exist before it is constructed.
    veltran::TWidgetAsker asker;
    veltran::Tform_main window(model, asker, mode.debug_page, &splash);
    asker.set_parent(&window);
    // The splash is asked to close after launch_wait_ms, and then the window is shown with the
    // parsed start mode.
    splash.finish_after(launch_wait_ms);
    window.first_show(mode);
    return app.exec();
}
