#pragma once
// One Qt application for all the links tests, and ways to run its event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace veltran::testing {

inline void ensure_qt_application() {
    static int argc = 1;
    static char name[] = "links_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// One turn of the event loop, as the programs' main loop turns it: objects
// released with deleteLater go too.
inline void turn_event_loop() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until `done` holds or five seconds have passed.
inline bool wait_until(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        turn_event_loop();
    return done();
}

// Runs the event loop for a while, for what must not happen.
inline void run_events_for(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        turn_event_loop();
}

} // namespace veltran::testing
