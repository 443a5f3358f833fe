#pragma once
// The demo project in the player's window on the demo's simulated boards.

#include "boards/sim_controller.h"
#include "boards/sim_script.h"
#include "shell/file_io.h"
#include "standalone/run_session.h"

#include <memory>
#include <string>

namespace veltran::testing {

inline const std::string demo_folder = std::string(VELTRAN_SOURCE_DIR) + "/examples/demo/";

inline std::unique_ptr<TRunSession> demo_session() {
    auto session = std::make_unique<TRunSession>(std::make_unique<TSimController>(
        read_sim_script(demo_folder + "boards.sim").setup, TSimTrace()));
    session->model.shell.read_version();
    session->model.shell.init_globals();
    return session;
}

inline std::string demo_text() {
    return read_file(demo_folder + "demo.pscp").value();
}

// The player stands beside the demo's ini file, which its PANEL module reads.
inline const std::string demo_player = demo_folder + "VELTRAN_7_RUNTIME";

} // namespace veltran::testing
