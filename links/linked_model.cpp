#include "links/linked_model.h"

#include "boards/hid_controller.h"

namespace veltran {

TLinkedModel::TLinkedModel(std::unique_ptr<THidController> controller, TProgramKind kind,
                           const TDayClock* clock)
    : host(std::move(controller), kind, clock, nullptr,
           [this](TShell& shell, THardwareTree& tree, TCardList& cards) {
               auto made = std::make_unique<TCONEXIONES>(shell, tree, cards);
               conexiones_ = made.get();
               return made;
           }),
      conexiones(*conexiones_) {
    conexiones.set_modules(&host.modules);
}

TLinkedModel::~TLinkedModel() {
    if (host.runner.running()) stop();
    conexiones.set_modules(nullptr);
}

void TLinkedModel::run() {
    host.runner.Run();
    host.shell.running = true;
}

void TLinkedModel::stop() {
    host.shell.running = false;
    host.runner.Stop();
}

} // namespace veltran
