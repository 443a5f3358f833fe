#pragma once
// One Qt application for a test binary, and ways to run its event loop. The
// tests of every layer that needs the event loop share these.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace veltran::test {

inline void ensure_qt_application() {
    static int argc = 1;
    static char name[] = "veltran_tests";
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

// Runs the event loop until nothing posted is left (bounded).
inline void settle() {
    for (int i = 0; i < 200; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace veltran::test
