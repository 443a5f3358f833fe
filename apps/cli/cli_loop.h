#pragma once
// The companion's event loop for commands that run until interrupted.

#include <QCoreApplication>

namespace veltran::cli {

// The application object of a command; made once, before anything that
// starts timers or opens sockets.
QCoreApplication& cli_application();

// Declared first in a command, so that it goes last: the objects the links
// released with deleteLater go before the program ends.
struct TDeferredDeletes {
    ~TDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Runs the event loop until SIGINT or SIGTERM, until `milliseconds` are up
// (never when negative) or until something quits the application.
void run_event_loop(int milliseconds);

} // namespace veltran::cli
