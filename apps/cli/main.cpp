// veltran: the command-line companion for headless use and scripted checks.
// It runs the script engine's commands itself and hands every other command
// to the program beside it that holds the boards, the links and Qt, so that
// a script starts without loading their libraries.
#include "apps/cli/cli_command.h"
#include "shell/file_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace veltran::cli {

int run_script(const TArgs& args);

namespace {

int run_version(const TArgs& args) {
    if (!args.empty()) return usage_error("--version");
    std::printf("%s\n", version_line("veltran").c_str());
    return 0;
}

const TGroupRunner runners[] = {{"--version", run_version}, {"script", run_script}};

// The other commands' program, installed beside this one.
std::string commands_program() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / VELTRAN_COMMANDS_PROGRAM).string();
}

// Replaces this process with the commands' program; returns only when it
// cannot start.
int hand_over(const TArgs& args) {
    std::string program = commands_program();
    std::vector<char*> argv{program.data()};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "veltran: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

} // namespace
} // namespace veltran::cli

int main(int argc, char** argv) {
    using namespace veltran::cli;
    // Memory settings chosen by timing a 50,000-line module's compile and run
    // (the process spends much of its time faulting in fresh pages):
    // - No fast bins: their small free blocks are swept and merged in one go
    //   whenever a large block is freed, which at the end of a run touches
    //   every block of the freed program once more (about a tenth of the time).
    // - Blocks up to 4 MiB come from the heap, and up to 32 MiB of free room
    //   at its top is kept: the memory of the IL a compile frees is reused
    //   by the program built after it instead of going back to the system
    //   and being faulted in again (a third fewer page faults). A long run
    //   keeps at most that much after a peak.
    mallopt(M_MXFAST, 0);
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    return run_command_line(TArgs(argv + 1, argv + argc), runners, hand_over);
}
