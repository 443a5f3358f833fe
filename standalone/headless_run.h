#pragma once
// A project run without a window: the log lines go to standard output as
// they come, and SIGINT or SIGTERM stop the project cleanly.

#include "shell/shell_view.h"

class QCoreApplication;

namespace veltran {

class TRunSession;

// The log's plain lines on standard output.
class TPrintedLog : public TLogView {
public:
    void log_appended(const TLogLine& line) override;
    void log_cleared() override {}
    void debug_appended(std::string_view) override {}
};

// Runs the event loop until SIGINT or SIGTERM, until `milliseconds` are up
// (negative: no limit) or until something quits the application.
void run_until_stopped(QCoreApplication& app, int milliseconds);

// Runs the loaded project on the event loop until SIGINT or SIGTERM, or
// until `milliseconds` are up (negative: no limit), then stops it. Returns
// 0, or 1 when a module did not start.
int run_headless(QCoreApplication& app, TRunSession& session, int milliseconds);

} // namespace veltran
