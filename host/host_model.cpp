/*
 * Builds the host model's managers in member order, gives the board manager the hardware tree and
 * the module manager as its event receiver, and removes that receiver on destruction.
 */
#include "host/host_model.h"

#include "boards/hid_controller.h"

namespace veltran {

// Only one of linked_ and plain_ is made, so connections always refers to exactly one table. links
// is the given port if there is one, otherwise linked_, otherwise no_links_.
THostModel::THostModel(std::unique_ptr<THidController> controller, TProgramKind kind,
                       const TDayClock* clock, TLinkPort* links_port,
                       const TConnectionsFactory& make_connections)
    : shell(kind),
      linked_(make_connections ? make_connections(shell, tree, connection_cards) : nullptr),
      plain_(linked_ ? nullptr : std::make_unique<TConnectionTable>(shell, tree, connection_cards)),
      links(links_port ? *links_port
            : linked_  ? *linked_
                       : static_cast<TLinkPort&>(no_links_)),
      boards(shell, std::move(controller)), connections(linked_ ? *linked_ : *plain_),
      modules(shell, tree, module_cards, boards, links, connections, clock) {
    boards.t_hardware = &tree;
    boards.set_events(&modules);
}

THostModel::~THostModel() {
    // The project is stopped while the board events still reach the modules; the receiver is
    // removed before any member is destroyed.
    if (runner.running()) runner.Stop();
    boards.set_events(nullptr);
}

} // namespace veltran
