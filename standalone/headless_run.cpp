#include "standalone/headless_run.h"

#include "standalone/run_session.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace veltran {
namespace {

// The signal handler writes a byte into this pipe, which wakes the event
// loop: an idle run then sleeps instead of polling a flag.
volatile std::sig_atomic_t stop_pipe_write = -1;

extern "C" void request_stop(int) {
    const int fd = stop_pipe_write;
    if (fd < 0) return;
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    errno = saved_errno;
}

} // namespace

void TPrintedLog::log_appended(const TLogLine& line) {
    std::fwrite(line.text.data(), 1, line.text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void run_until_stopped(QCoreApplication& app, int milliseconds) {
    int stop_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> stop;
    if (pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        stop_pipe_write = stop_pipe[1];
        std::signal(SIGINT, request_stop);
        std::signal(SIGTERM, request_stop);
        stop = std::make_unique<QSocketNotifier>(stop_pipe[0], QSocketNotifier::Read);
        QObject::connect(stop.get(), &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    } else {
        std::perror("veltran: no clean stop on SIGINT or SIGTERM");
    }
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &app, [&app] { app.quit(); });
    if (milliseconds >= 0) end.start(milliseconds);
    app.exec();
    // A signal from here on finds no pipe: it cannot cut the clean stop short.
    stop.reset();
    stop_pipe_write = -1;
    for (const int fd : stop_pipe)
        if (fd >= 0) close(fd);
}

int run_headless(QCoreApplication& app, TRunSession& session, int milliseconds) {
    session.wait_for_boards();
    const bool started = session.run();
    run_until_stopped(app, milliseconds);
    session.stop();
    return started ? 0 : 1;
}

} // namespace veltran
