// veltran: the command-line companion for headless use and scripted checks.
#include "apps/cli/cli_command.h"
#include "shell/file_version.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace veltran::cli {

int run_version(const TArgs& args);
int run_boards(const TArgs& args);
int run_exe(const TArgs& args);
int run_project(const TArgs& args);
int run_script(const TArgs& args);
int run_iocp(const TArgs& args);
int run_peer(const TArgs& args);
int run_bridge(const TArgs& args);

namespace {

// Every command group; a group lives in a file of its own.
const TCommandGroup groups[] = {
    {"--version", "veltran --version\nveltran --help\nveltran COMMAND --help", run_version},
    {"boards",
     "veltran boards list [--sim-boards FILE]\n"
     "veltran boards sim FILE [--for SECONDS] [--sim-trace]\n"
     "veltran boards flash SERIAL FILE.hex [--sim-boards FILE] [--sim-trace]",
     run_boards},
    {"exe", "veltran exe build PROJECT [OUT] [--player FILE]\nveltran exe unpack FILE", run_exe},
    {"project",
     "veltran project show FILE\nveltran project resave FILE OUT\n"
     "veltran project run FILE [--for SECONDS] [--listen ADDRESS] [--sim-boards FILE] "
     "[--sim-trace] [--script-limit MS]",
     run_project},
    {"script",
     "veltran script il FILE\n"
     "veltran script run [--max-steps N] FILE\n"
     "veltran script call FILE PROC [ARGS...]",
     run_script},
    {"iocp",
     "veltran iocp watch HOST:PORT OFFSET...\n"
     "veltran iocp set HOST:PORT OFFSET=VALUE...\n"
     "veltran iocp serve PORT [--alias ALIAS] [--listen ADDRESS]\n"
     "veltran iocp discover [--for SECONDS]",
     run_iocp},
    {"peer", "veltran peer fsuipc|ifly [--script FILE] [--for SECONDS]", run_peer},
    {"bridge",
     "veltran bridge xplane --map FILE [--xplane HOST[:PORT]] [--port IOCPPORT] "
     "[--listen ADDRESS] [--alias ALIAS] [--rate HZ]",
     run_bridge},
};

// The usage of every group, or of the one group given.
void print_usage(std::FILE* out, const TCommandGroup* only = nullptr) {
    std::fputs("usage:\n", out);
    for (const TCommandGroup& g : groups)
        if (!only || &g == only) std::fprintf(out, "%s\n", g.usage);
}

const TCommandGroup* find_group(const std::string& name) {
    for (const TCommandGroup& g : groups)
        if (name == g.name) return &g;
    return nullptr;
}

} // namespace

int usage_error(const char* group_name) {
    print_usage(stderr, find_group(group_name));
    return 2;
}

int run_version(const TArgs& args) {
    if (!args.empty()) return usage_error("--version");
    std::printf("%s\n", version_line("veltran").c_str());
    return 0;
}

} // namespace veltran::cli

int main(int argc, char** argv) {
    using namespace veltran::cli;
    const TArgs args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--help") {
        print_usage(stdout);
        return 0;
    }
    const TCommandGroup* group = args.empty() ? nullptr : find_group(args[0]);
    if (!group) {
        print_usage(stderr);
        return 2;
    }
    const TArgs rest(args.begin() + 1, args.end());
    // "--help" anywhere after the command asks for that command's usage.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        print_usage(stdout, group);
        return 0;
    }
    return group->run(rest);
}
