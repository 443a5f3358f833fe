// veltran bridge xplane: serves X-Plane's datarefs and commands as IOCP
// offsets, as the map file binds them.
#include "apps/cli/cli_command.h"
#include "apps/cli/cli_loop.h"
#include "tools/xplane_bridge.h"

#include <cstdio>

namespace veltran::cli {
namespace {

// Only a whole decimal number from 1 to 65535 passes, so "8080x", "0" and "70000" fail; on failure
// `port` keeps its old value.
bool read_port(const std::string& text, std::uint16_t& port) {
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || number < 1 || number > 65535)
        return false;
    port = static_cast<std::uint16_t>(number);
    return true;
}

// HOST or HOST:PORT
bool read_xplane(const std::string& text, xplane::TBridgeSettings& settings) {
    // The last colon splits host from port, so "sim.local:49000" gives host "sim.local" and port
    // 49000; with no colon the whole text is the host and the port stays as the settings had it.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        settings.xplane_host = text;
        return !text.empty();
    }
    settings.xplane_host = text.substr(0, colon);
    // colon > 0 rejects ":49000", which has no host; the host is stored even when the port is bad,
    // but the caller then stops with a usage error.
    return colon > 0 && read_port(text.substr(colon + 1), settings.xplane_port);
}

bool read_rate(const std::string& text, int& rate) {
    // The whole text must be a number from 1 to 100.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
    return ec == std::errc() && end == text.data() + text.size() && rate >= 1 && rate <= 100;
}

void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once so that each line the bridge reports shows up in order even when standard
    // output is a pipe.
    std::fflush(stdout);
}

int bridge_xplane(const TArgs& args) {
    std::string map_file;
    xplane::TBridgeSettings settings;
    // Options come in NAME VALUE pairs; an odd count leaves a name without its value, which is a
    // usage error.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 == args.size()) return usage_error("bridge");
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        bool good = true;
        if (name == "--map") {
            map_file = value;
        } else if (name == "--xplane") {
            good = read_xplane(value, settings);
        } else if (name == "--port") {
            // `chosen` only checks the text; the text itself goes into iocp_port, with "0"
            // accepted as well.
            std::uint16_t chosen = 0; // 0: any free port
            good = value == "0" || read_port(value, chosen);
            settings.iocp_port = value;
        } else if (name == "--listen") {
            settings.iocp_address = value;
        } else if (name == "--alias") {
            settings.alias = value;
        } else if (name == "--rate") {
            good = read_rate(value, settings.rate);
        } else {
            good = false;
        }
        if (!good) return usage_error("bridge");
    }
    // --map is the one option that must be given.
    if (map_file.empty()) return usage_error("bridge");
    xplane::TMap map = xplane::load_map(map_file);
    for (const std::string& error : map.errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    // All map errors are printed before giving up, so one run shows every bad line of the map.
    if (!map.errors.empty()) return 1;

    // The application object must exist before the bridge starts timers or opens sockets;
    // deferred_deletes is declared before the bridge, so it is destroyed after it.
    cli_application();
    const TDeferredDeletes deferred_deletes;
    const std::size_t offsets = map.entries.size();
    // Copied before the settings are moved into the bridge, so the banner can still show the hosts
    // and ports.
    xplane::TBridgeSettings shown = settings;
    xplane::TXPlaneBridge bridge(std::move(map.entries), std::move(settings), print_line);
    std::string error;
    if (!bridge.start(error)) {
        std::fprintf(stderr, "veltran bridge xplane: %s\n", error.c_str());
        return 1;
    }
    // listening_port gives the port actually bound, which differs from the option when it was "0".
    std::printf("serving %zu offsets on %s:%u for X-Plane at %s:%u\n", offsets,
                shown.iocp_address.c_str(), bridge.server().listening_port(),
                shown.xplane_host.c_str(), shown.xplane_port);
    std::fflush(stdout);
    // -1 means no time limit: the loop runs until SIGINT, SIGTERM or a quit.
    run_event_loop(-1);
    bridge.stop();
    return 0;
}

} // namespace

int run_bridge(const TArgs& args) {
    // xplane is the only bridge; the rest of the arguments are its options.
    if (args.empty() || args[0] != "xplane") return usage_error("bridge");
    return bridge_xplane(TArgs(args.begin() + 1, args.end()));
}

} // namespace veltran::cli
