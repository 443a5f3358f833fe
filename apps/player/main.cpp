// VELTRAN_7_RUNTIME, the standalone player: runs the project embedded in its
// own file, in its window or, with --headless or without a display, with the
// log on standard output.
#include "shell/program_usage.h"
#include "standalone/payload_codec.h"
#include "standalone/player_start.h"
#include "ui/player_window.h"

#include <QApplication>
#include <QMessageBox>

namespace {

int refuse(const std::string& message) {
    QMessageBox::critical(nullptr, QStringLiteral("VELTRAN_7_RUNTIME"),
                          QString::fromStdString(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = veltran::answer_help_or_version(args, veltran::player_usage))
        return *answered;
    if (veltran::take_headless(args)) {
        QCoreApplication app(argc, argv);
        veltran::TPlayerStart start = veltran::start_player(args);
        return veltran::play_headless(app, start);
    }
    QApplication app(argc, argv);
    // What Qt leaves of the command line (it takes its own options out).
    args.assign(argv + 1, argv + argc);
    // The window hides in the notification area; only Close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    veltran::TPlayerStart start = veltran::start_player(args);
    if (start.usage_error) return veltran::print_usage_error(veltran::player_usage, start.message);
    if (!start.session) return refuse(start.message);
    veltran::TForm1 form(*start.session, start.executable);
    try {
        form.FormCreate(start.project_text);
    } catch (const veltran::TPayloadError& e) {
        return refuse(e.what());
    }
    return app.exec();
}
