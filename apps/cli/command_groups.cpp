// The command groups of the companion and their usage, shared by the two
// programs that run them.
#include "apps/cli/cli_command.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace veltran::cli {
namespace {

struct TCommandGroup {
    const char* name;
    const char* usage; // one line per sub-command, for "veltran --help"
};

// Every command group; a group lives in a file of its own.
const TCommandGroup groups[] = {
    {"--version", "veltran --version\nveltran --help\nveltran COMMAND --help"},
    {"boards", "veltran boards list [--sim-boards FILE]\n"
               "veltran boards sim FILE [--for SECONDS] [--sim-trace]\n"
               "veltran boards flash SERIAL FILE.hex [--sim-boards FILE] [--sim-trace]"},
    {"exe", "veltran exe build PROJECT [OUT] [--player FILE]\nveltran exe unpack FILE"},
    {"project", "veltran project show FILE\nveltran project resave FILE OUT\n"
                "veltran project run FILE [--for SECONDS] [--listen ADDRESS] [--sim-boards FILE] "
                "[--sim-trace] [--script-limit MS]"},
    {"script", "veltran script il FILE\n"
               "veltran script run [--max-steps N] FILE\n"
               "veltran script call FILE PROC [ARGS...]"},
    {"iocp", "veltran iocp watch HOST:PORT OFFSET...\n"
             "veltran iocp set HOST:PORT OFFSET=VALUE...\n"
             "veltran iocp serve PORT [--alias ALIAS] [--listen ADDRESS]\n"
             "veltran iocp discover [--for SECONDS]"},
    {"peer", "veltran peer fsuipc|ifly [--script FILE] [--for SECONDS]"},
    {"bridge", "veltran bridge xplane --map FILE [--xplane HOST[:PORT]] [--port IOCPPORT] "
               "[--listen ADDRESS] [--alias ALIAS] [--rate HZ]"},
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

TCommandRunner find_runner(std::span<const TGroupRunner> runners, const TCommandGroup& group) {
    for (const TGroupRunner& r : runners)
        if (std::string_view(r.group) == group.name) return r.run;
    return nullptr;
}

} // namespace

int usage_error(const char* group_name) {
    print_usage(stderr, find_group(group_name));
    return 2;
}

int run_command_line(const TArgs& args, std::span<const TGroupRunner> runners,
                     int (*others)(const TArgs& args)) {
    if (!args.empty() && args[0] == "--help") {
        print_usage(stdout);
        return 0;
    }
    const TCommandGroup* group = args.empty() ? nullptr : find_group(args[0]);
    const TCommandRunner run = group ? find_runner(runners, *group) : nullptr;
    if (!group || (!run && !others)) {
        print_usage(stderr);
        return 2;
    }
    const TArgs rest(args.begin() + 1, args.end());
    // "--help" anywhere after the command asks for that command's usage.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        print_usage(stdout, group);
        return 0;
    }
    return run ? run(rest) : others(args);
}

} // namespace veltran::cli
