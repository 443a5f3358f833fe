/*
 * Holds the linked model for a player and reaches its host through model. A caller loads the
 * embedded project, waits for the boards, runs and stops, in that order.
 */
#include "standalone/run_session.h"

#include "boards/hid_controller.h"
#include "shell/project_file.h"
#include "standalone/payload_codec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace veltran {
namespace {

constexpr int listing_wait_ms = 1000;

// Modules not in use are skipped; any in-use module whose host is not running makes the run count
// as failed.
bool every_module_runs(TCOMPILADORES& modules) {
    for (int i = 0; i < modules.cont_codigos(); ++i)
        if (modules.in_use(i) && !modules.host(i)->running()) return false;
    return true;
}

} // namespace

TRunSession::TRunSession(std::unique_ptr<THidController> controller)
    : linked(std::move(controller), TProgramKind::player), model(linked.host) {}

std::string TRunSession::load_embedded(std::string_view text, const std::string& executable) {
    model.project.cargar_proyecto_memoria(text, executable);
    if (!model.project.project_node())
        throw TPayloadError(TPayloadLayer::project, "the text holds no project");
    return TProjectDocument::from_text(text).title();
}

void TRunSession::wait_for_boards() {
    bool listed = false;
    // The callback captures a local by reference, so it is cleared before the function returns.
    model.boards.on_listed = [&listed] { listed = true; };
    const QDeadlineTimer deadline(listing_wait_ms);
    // Events are handled in slices of at most 10 ms until the listing arrives or a second has
    // passed.
    while (!listed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    model.boards.on_listed = nullptr;
}

bool TRunSession::run() {
    linked.run();
    return every_module_runs(model.modules);
}

void TRunSession::stop() {
    linked.stop();
}

} // namespace veltran
