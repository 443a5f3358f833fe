// engine_script SUB-COMMAND ...: the engine on a command line with nothing
// of the other layers, so that the engine's golden programs build and run
// without Qt.
#include "engine/run/script_command.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = veltran::run_script_command(args);
    if (status == veltran::script_usage_status)
        std::fputs("usage: engine_script il FILE | run [--max-steps N] FILE | "
                   "call FILE PROC [ARGS...]\n",
                   stderr);
    return status;
}
