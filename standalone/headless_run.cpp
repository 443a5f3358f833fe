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

// Quits the loop once a signal asked for it or the run's time is up.
void schedule_end(QCoreApplication& app, QTimer& poll, int milliseconds) {
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    QObject::connect(&poll, &QTimer::timeout, &app, [&app] {
        if (stop_requested) app.quit();
    });
    poll.start(signal_poll_ms);
    if (milliseconds >= 0) QTimer::singleShot(milliseconds, &app, [&app] { app.quit(); });
}

} // namespace

void TPrintedLog::log_appended(const TLogLine& line) {
    std::fwrite(line.text.data(), 1, line.text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int run_headless(QCoreApplication& app, TRunSession& session, int milliseconds) {
    session.wait_for_boards();
    const bool started = session.run();
    QTimer poll;
    schedule_end(app, poll, milliseconds);
    app.exec();
    session.stop();
    return started ? 0 : 1;
}

} // namespace veltran
