// VELTRAN7, the editor.
#include "boards/board_options.h"
#include "links/linked_model.h"
#include "shell/command_line.h"
#include "ui/editor_asker.h"
#include "ui/editor_window.h"
#include "ui/splash_window.h"

#include <QApplication>
#include <iostream>

namespace {

constexpr int launch_wait_ms = 1000;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("VELTRAN7");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    veltran::TBoardBackEnd back_end = veltran::open_board_controller(args);
    if (!back_end.controller) {
        std::cerr << "VELTRAN7: " << back_end.error << "\n";
        return 2;
    }
    // The managers with the connection manager: RUN starts the project's links.
    veltran::TLinkedModel linked(std::move(back_end.controller));
    veltran::THostModel& model = linked.host;
    model.shell.read_version();
    model.shell.app_folder = QCoreApplication::applicationDirPath().toStdString() + "/";
    model.shell.init_globals();
    const veltran::TStartMode mode = veltran::parse_command_line(args);
    if (mode.usage_error) {
        std::cerr << "usage: VELTRAN7 [DEBUG | PROJECT [RUN]] [--script-limit MS]\n";
        return 2;
    }
    model.shell.debug_page_visible = mode.debug_page;
    model.shell.command_line_script_limit_ms = mode.script_limit_ms;

    veltran::TSplashWindow splash(
        QString::fromStdString("VELTRAN " + model.shell.version + " Build " + model.shell.build));
    splash.show();
    veltran::TWidgetAsker asker;
    veltran::Tform_main window(model, asker, mode.debug_page, &splash);
    asker.set_parent(&window);
    splash.finish_after(launch_wait_ms);
    window.first_show(mode);
    return app.exec();
}
