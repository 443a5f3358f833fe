// veltran peer fsuipc|ifly [--script FILE] [--for SECONDS]: runs a simulator
// peer in the foreground, printing what its clients do, until SIGINT or
// SIGTERM or the given time is up. Only one peer of each kind runs at a time.
#include "apps/cli/cli_command.h"
#include "tools/fsuipc_peer.h"
#include "tools/ifly_peer.h"

#include <cstdio>

namespace veltran::cli {

namespace {

struct TPeerOptions {
    std::string script;
    int milliseconds = -1;
};

bool read_options(const TArgs& args, TPeerOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 == args.size()) return false;
        if (args[i] == "--script")
            options.script = args[++i];
        else if (args[i] != "--for" || !read_seconds(args[++i], options.milliseconds))
            return false;
    }
    return true;
}

template <typename Peer> int run_peer(const char* kind, const TPeerOptions& options) {
    Peer peer;
    std::string error;
    if (!peer.start(error)) {
        std::fprintf(stderr, "veltran peer %s: %s\n", kind, error.c_str());
        return 1;
    }
    if (!options.script.empty() && !peer.loop().load_script(options.script, error)) {
        std::fprintf(stderr, "veltran peer %s: %s\n", kind, error.c_str());
        return 2;
    }
    peer.loop().run(options.milliseconds);
    return 0;
}

} // namespace

int run_peer(const TArgs& args) {
    TPeerOptions options;
    if (args.empty() || !read_options(TArgs(args.begin() + 1, args.end()), options))
        return usage_error("peer");
    if (args[0] == "fsuipc") return run_peer<TFsuipcPeer>("fsuipc", options);
    if (args[0] == "ifly") return run_peer<TIflyPeer>("ifly", options);
    return usage_error("peer");
}

} // namespace veltran::cli
