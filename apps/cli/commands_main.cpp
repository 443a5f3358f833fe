// The companion's commands that use the boards, the links or Qt; `veltran`
// hands them here with its whole command line.
#include "apps/cli/cli_command.h"

namespace veltran::cli {

int run_boards(const TArgs& args);
int run_exe(const TArgs& args);
int run_project(const TArgs& args);
int run_iocp(const TArgs& args);
int run_peer(const TArgs& args);
int run_bridge(const TArgs& args);

namespace {

const TGroupRunner runners[] = {
    {"boards", run_boards}, {"exe", run_exe},   {"project", run_project},
    {"iocp", run_iocp},     {"peer", run_peer}, {"bridge", run_bridge},
};

} // namespace
} // namespace veltran::cli

int main(int argc, char** argv) {
    using namespace veltran::cli;
    return run_command_line(TArgs(argv + 1, argv + argc), runners, nullptr);
}
