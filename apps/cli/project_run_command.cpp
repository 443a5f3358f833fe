// veltran project run FILE [--for SECONDS] [--listen ADDRESS] [--sim-boards FILE]
// [--sim-trace]: loads a project and runs it headless on the event loop, as
// the player runs it, printing the log lines as they come, until SIGINT or
// SIGTERM or the given time is up; then stops it cleanly. The project's IOCP
// server listens on ADDRESS (all interfaces unless given).
#include "apps/cli/cli_command.h"
#include "apps/cli/cli_loop.h"
#include "boards/board_options.h"
#include "links/linked_model.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>

namespace veltran::cli {

bool load_project(TShell& shell, TPROYECTOS& project, const std::string& file);

namespace {

constexpr int listing_wait_ms = 1000;

class TPrintedLog : public TLogView {
public:
    void log_appended(const TLogLine& line) override {
        std::fwrite(line.text.data(), 1, line.text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void log_cleared() override {}
    void debug_appended(std::string_view) override {}
};

// Until the boards are listed, so that the run starts with them.
void wait_for_boards(TUSBGEST& boards) {
    bool listed = false;
    boards.on_listed = [&listed] { listed = true; };
    const QDeadlineTimer deadline(listing_wait_ms);
    while (!listed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    boards.on_listed = nullptr;
}

bool every_module_runs(TCOMPILADORES& modules) {
    for (int i = 0; i < modules.cont_codigos(); ++i)
        if (modules.in_use(i) && !modules.host(i)->running()) return false;
    return true;
}

} // namespace

int project_run(TArgs args) {
    int milliseconds = -1; // until a signal
    std::string listen_address;
    TArgs rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--listen" && i + 1 < args.size())
            listen_address = args[++i];
        else if (args[i] != "--for")
            rest.push_back(args[i]);
        else if (i + 1 == args.size() || !read_seconds(args[++i], milliseconds))
            return usage_error("project");
    }
    // The application object comes first: the board controllers start timers.
    cli_application();
    const TDeferredDeletes deferred_deletes;
    TBoardBackEnd back_end = open_board_controller(rest);
    if (!back_end.controller) {
        std::fprintf(stderr, "veltran project run: %s\n", back_end.error.c_str());
        return 2;
    }
    if (rest.size() != 1 || rest[0].starts_with("--")) return usage_error("project");

    TLinkedModel linked(std::move(back_end.controller), TProgramKind::player);
    THostModel& model = linked.host;
    if (!listen_address.empty()) linked.conexiones.server_address = listen_address;
    // No message pump in the log calls: the programs' log lets other events
    // run before it writes, which would print the lines out of their order.
    TPrintedLog log;
    model.shell.set_view(&log);
    if (!load_project(model.shell, model.project, rest[0])) return 1;
    wait_for_boards(model.boards);

    linked.run();
    const bool started = every_module_runs(model.modules);
    run_event_loop(milliseconds);
    linked.stop();
    return started ? 0 : 1;
}

} // namespace veltran::cli
