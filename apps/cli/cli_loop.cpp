/*
 * Keeps one QCoreApplication, made on first call and shared by every command, and runs its event
 * loop through run_until_stopped.
 */
#include "apps/cli/cli_loop.h"

#include "standalone/headless_run.h"

namespace veltran::cli {

QCoreApplication& cli_application() {
    static int argc = 1;
    static char name[] = "veltran";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void run_event_loop(int milliseconds) {
    run_until_stopped(cli_application(), milliseconds);
}

} // namespace veltran::cli
