// veltran script SUB-COMMAND ...: the script engine without a window.
#include "engine/run/script_command.h"
#include "apps/cli/cli_command.h"

namespace veltran::cli {

int run_script(const TArgs& args) {
    const int status = run_script_command(args);
    return status == script_usage_status ? usage_error("script") : status;
}

} // namespace veltran::cli
