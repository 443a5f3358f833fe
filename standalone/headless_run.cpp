#include "standalone/headless_run.h"

#include "standalone/run_session.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace veltran {
namespace {

constexpr int signal_poll_ms = 50;

volatile std::sig_atomic_t stop_requested = 0;

extern "C" void request_stop(int) {
    stop_requested = 1;
}

} // namespace

void TPrintedLog::log_appended(const TLogLine& line) {
    std::fwrite(line.text.data(), 1, line.text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void run_until_stopped(QCoreApplication& app, int milliseconds) {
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

int run_headless(QCoreApplication& app, TRunSession& session, int milliseconds) {
    session.wait_for_boards();
    const bool started = session.run();
    run_until_stopped(app, milliseconds);
    session.stop();
    return started ? 0 : 1;
}

} // namespace veltran
