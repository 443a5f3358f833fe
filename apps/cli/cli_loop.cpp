#include "apps/cli/cli_loop.h"

#include <QTimer>

#include <csignal>

namespace veltran::cli {
namespace {

constexpr int signal_poll_ms = 50;

volatile std::sig_atomic_t stop_requested = 0;

extern "C" void request_stop(int) {
    stop_requested = 1;
}

} // namespace

QCoreApplication& cli_application() {
    static int argc = 1;
    static char name[] = "veltran";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void run_event_loop(int milliseconds) {
    QCoreApplication& app = cli_application();
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&app] {
        if (stop_requested) app.quit();
    });
    poll.start(signal_poll_ms);
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &app, [&app] { app.quit(); });
    if (milliseconds >= 0) end.start(milliseconds);
    app.exec();
}

} // namespace veltran::cli
