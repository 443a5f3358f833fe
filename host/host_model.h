#pragma once
// The managers of a program without its windows, created in the program's
// order (board manager, connections, module manager, project manager) and
// wired together, with the run control over them: what the companion, the
// tests and the programs build on.

#include "boards/board_manager.h"
#include "host/link_port.h"
#include "host/module_manager.h"
#include "host/project_runner.h"
#include "shell/card_list.h"
#include "shell/connection_table.h"
#include "shell/project_manager.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"

#include <functional>
#include <memory>

namespace veltran {

class THidController;

// A connection table that also runs the project's links: the links layer's
// connection manager.
class TLinkedConnections : public TConnectionTable, public TLinkPort {
public:
    using TConnectionTable::TConnectionTable;
};

// Makes the connection manager over the model's shell, tree and connection cards.
using TConnectionsFactory =
    std::function<std::unique_ptr<TLinkedConnections>(TShell&, THardwareTree&, TCardList&)>;

class THostModel {
public:
    // `clock` times the encoders' fast turns (the steady clock when null);
    // without `links` or `make_connections` the project reaches no simulator.
    // The connections that `make_connections` makes are also the links.
    explicit THostModel(std::unique_ptr<THidController> controller,
                        TProgramKind kind = TProgramKind::editor, const TDayClock* clock = nullptr,
                        TLinkPort* links = nullptr,
                        const TConnectionsFactory& make_connections = {});
    // A running project is stopped first.
    ~THostModel();
    THostModel(const THostModel&) = delete;
    THostModel& operator=(const THostModel&) = delete;

    TShell shell;
    THardwareTree tree;
    TCardList connection_cards = make_connection_card_list();
    TCardList module_cards{{"", ""}};

private:
    TNoLinks no_links_;
    std::unique_ptr<TLinkedConnections> linked_;
    std::unique_ptr<TConnectionTable> plain_;

public:
    TLinkPort& links;
    TUSBGEST boards;
    TConnectionTable& connections;
    TCOMPILADORES modules;
    TPROYECTOS project{shell, tree, connections, modules};
    TProjectRunner runner{shell, modules, boards, links};
};

} // namespace veltran
