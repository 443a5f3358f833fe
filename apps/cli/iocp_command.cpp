// veltran iocp: a console for IOCP setups, on the system's own client,
// server and discovery.
//   watch HOST:PORT OFFSET...      prints OFFSET=VALUE for every value received
//   set HOST:PORT OFFSET=VALUE...  writes the values and disconnects
//   serve PORT [--alias ALIAS] [--listen ADDRESS]
//                                  a server; prints what clients write, takes
//                                  OFFSET=VALUE lines on standard input
//   discover [--for SECONDS]       lists the servers that answer a discover
#include "apps/cli/cli_command.h"
#include "apps/cli/cli_loop.h"
#include "links/iocp_client.h"
#include "links/iocp_server.h"
#include "links/uiocppnp.h"

#include <QSocketNotifier>

#include <cstdio>
#include <set>
#include <unistd.h>

namespace veltran::cli {
namespace {

// Two seconds when --for is not given.
constexpr int default_discover_ms = 2000;

// Host and port stay text, as the client's connection fields take them.
struct TEndpoint {
    std::string host, port;
};

bool read_endpoint(const std::string& text, TEndpoint& endpoint) {
    const std::size_t colon = text.rfind(':');
    // The last colon splits the text, and both sides must be non-empty, so "host:" and ":9092"
    // fail; the port's digits are not checked here.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    endpoint = {text.substr(0, colon), text.substr(colon + 1)};
    return true;
}

bool read_offset(const std::string& text, std::int32_t& offset) {
    // The offset must parse as a 32-bit number and pass valid_offset.
    return iocp::read_int32(text, offset) && iocp::valid_offset(offset);
}

// OFFSET=VALUE
bool read_assignment(std::string_view text, std::int32_t& offset, std::int32_t& value) {
    // Split at the first '=': "1234=5" gives offset 1234 and value 5, while "1234" or "=5" fail.
    const std::size_t equals = text.find('=');
    return equals != std::string_view::npos && iocp::read_int32(text.substr(0, equals), offset) &&
           iocp::valid_offset(offset) && iocp::read_int32(text.substr(equals + 1), value);
}

void print_value(std::int32_t offset, std::int32_t value) {
    // Flushed per value so that a reader on a pipe sees each change as it arrives.
    std::printf("%d=%d\n", offset, value);
    std::fflush(stdout);
}

// What a console client does with its connection's events.
class TConsoleClient : public TIocpClientEvents {
public:
    // One connection with id 1, filled from the endpoint.
    TConsoleClient(const TEndpoint& endpoint, const char* command) : command_(command) {
        client.datos_conexion.id = 1;
        client.datos_conexion.ip = endpoint.host;
        client.datos_conexion.puerto = endpoint.port;
        client.datos_conexion.intervalo_inicio = 1;
    }

    // The client reports its events to this object, which passes them on to the callbacks below.
    TIOCPCLIENT client{*this};
    std::function<void()> on_connected;
    std::function<void(std::int32_t, std::int32_t)> on_value;
    // The exit code, 0 until finish sets it.
    int status = 0;

    void iocp_connected(std::int32_t) override {
        if (on_connected) on_connected();
    }
    // A failed connection ends the loop with status 1.
    void iocp_connect_failed(std::int32_t) override {
        std::fprintf(stderr, "veltran iocp %s: cannot connect to %s:%s\n", command_,
                     client.datos_conexion.ip.c_str(), client.datos_conexion.puerto.c_str());
        finish(1);
    }
    void iocp_connection_closed(std::int32_t) override {
        // A close this object asked for through close() ends with 0; any other close came from the
        // server and ends with 1.
        if (closing_) return finish(0);
        std::fprintf(stderr, "veltran iocp %s: the server closed the connection\n", command_);
        finish(1);
    }
    void iocp_changed(std::int32_t, std::int32_t offset, std::int32_t value) override {
        if (on_value) on_value(offset, value);
    }
    void iocp_change_syncro(std::int32_t, std::int32_t, std::int32_t) override {}

    // quit ends run_event_loop, and the command then returns `status`.
    void finish(int code) {
        status = code;
        QCoreApplication::quit();
    }
    // The end message goes out and the connection closes.
    void close() {
        // Set before client.close(), so that a closed event raised during that call already counts
        // as one this object asked for.
        closing_ = true;
        client.close();
    }

private:
    const char* command_;
    bool closing_ = false;
};

int iocp_watch(const TArgs& args) {
    TEndpoint endpoint;
    // An endpoint and at least one offset are needed.
    if (args.size() < 2 || !read_endpoint(args[0], endpoint)) return usage_error("iocp");
    cli_application();
    const TDeferredDeletes deferred_deletes;
    TConsoleClient console(endpoint, "watch");
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::int32_t offset = 0;
        if (!read_offset(args[i], offset)) return usage_error("iocp");
        // A repeated offset only sets the same entry again.
        console.client.datos_conexion.iocpvar_reg[offset] = 1; // sent with the connection
    }
    console.on_value = print_value;
    console.client.conectar();
    // Runs until interrupted, or until the connection fails or the server closes it.
    run_event_loop(-1);
    // Status 0 after the loop means the loop was stopped from outside with the connection still
    // open, so it is closed here.
    if (console.status == 0) console.close();
    return console.status;
}

int iocp_set(const TArgs& args) {
    TEndpoint endpoint;
    if (args.size() < 2 || !read_endpoint(args[0], endpoint)) return usage_error("iocp");
    // Every assignment is parsed before connecting, so one bad argument fails with usage and
    // nothing is written.
    std::vector<std::pair<std::int32_t, std::int32_t>> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::int32_t offset = 0, value = 0;
        if (!read_assignment(args[i], offset, value)) return usage_error("iocp");
        values.emplace_back(offset, value);
    }
    cli_application();
    const TDeferredDeletes deferred_deletes;
    TConsoleClient console(endpoint, "set");
    // The values are written only once the connection is up.
    console.on_connected = [&] {
        for (const auto& [offset, value] : values)
            console.client.poner_valor_offset(offset, value);
        console.close(); // the loop ends once the connection closed
    };
    console.client.conectar();
    // Ends when the close asked for above calls finish(0), or with 1 when connecting fails.
    run_event_loop(-1);
    return console.status;
}

// Prints what clients write.
class TPrintedServerEvents : public TIocpServerEvents {
public:
    void iocp_server_changed(std::int32_t offset, std::int32_t value) override {
        print_value(offset, value);
    }
};

int iocp_serve(const TArgs& args) {
    // PORT comes first; an option in its place is a usage error.
    if (args.empty() || args[0].starts_with("--")) return usage_error("iocp");
    cli_application();
    const TDeferredDeletes deferred_deletes;
    TPrintedServerEvents events;
    TIOCPSERVER server(events);
    server.puerto = args[0];
    // The options after PORT come in NAME VALUE pairs; a name without a value, or an unknown name,
    // is a usage error.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 == args.size()) return usage_error("iocp");
        if (args[i] == "--alias")
            server.alias = args[i + 1];
        else if (args[i] == "--listen")
            server.address = args[i + 1];
        else
            return usage_error("iocp");
    }
    if (!server.listen()) {
        std::fprintf(stderr, "veltran iocp serve: cannot listen on %s:%s (%s)\n",
                     server.address.c_str(), server.puerto.c_str(), server.listen_error().c_str());
        return 1;
    }
    // listening_port reports the port actually bound.
    std::printf("listening on %s:%u\n", server.address.c_str(), server.listening_port());
    std::fflush(stdout);

    // OFFSET=VALUE lines on standard input set values; others are refused.
    std::string pending;
    // The notifier fires from the event loop when standard input is readable, so reading never
    // holds up the server.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[4096];
        // Reads whatever is there, up to 4096 bytes; a line may be split across reads, so
        // `pending` keeps the unfinished tail.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // On end of input or a read error the notifier is turned off, so it stops firing, and the
        // server goes on without input.
        if (n <= 0) return input.setEnabled(false); // the input ended; keep serving
        pending.append(buffer, static_cast<std::size_t>(n));
        // Handles every complete line; the text after the last newline waits for the next read.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string_view line = std::string_view(pending).substr(0, end);
            // A trailing carriage return is dropped, so CRLF input parses too.
            if (line.ends_with('\r')) line.remove_suffix(1);
            std::int32_t offset = 0, value = 0;
            // Blank lines are skipped without a message.
            if (read_assignment(line, offset, value))
                server.send_var(offset, value);
            else if (!line.empty())
                std::fprintf(stderr, "veltran iocp serve: not OFFSET=VALUE: %.*s\n",
                             static_cast<int>(line.size()), line.data());
            // Removes the handled line together with its newline.
            pending.erase(0, end + 1);
        }
    });
    run_event_loop(-1);
    // Runs once the loop has stopped, closing the server's connections.
    server.cerrar_conexion();
    return 0;
}

int iocp_discover(const TArgs& args) {
    int milliseconds = default_discover_ms;
    // The only accepted form is exactly "--for SECONDS".
    if (!args.empty() &&
        (args.size() != 2 || args[0] != "--for" || !read_seconds(args[1], milliseconds)))
        return usage_error("iocp");
    cli_application();
    const TDeferredDeletes deferred_deletes;
    TUIOCPPNP looker;
    looker.answers_discover = false;
    if (!looker.iniciar()) {
        std::fprintf(stderr, "veltran iocp discover: cannot listen on UDP port %u\n",
                     uiocppnp::port);
        return 1;
    }
    // Listens for the whole period, then reads the servers collected meanwhile.
    run_event_loop(milliseconds);
    // A row identical in every field to one already printed is skipped, so a server that answered
    // more than once shows once.
    std::set<std::string> printed;
    for (const Tservers& s : TUIOCPPNP::servers()) {
        // Tab-separated alias, address, port, type and version.
        std::string row = s.alias + "\t" + s.ip + "\t" + s.port + "\t" + s.typo + "\t" + s.version;
        if (printed.insert(row).second) std::printf("%s\n", row.c_str());
    }
    return 0;
}

} // namespace

int run_iocp(const TArgs& args) {
    // A sub-command name is needed; the rest of the arguments go to it.
    if (args.empty()) return usage_error("iocp");
    const TArgs rest(args.begin() + 1, args.end());
    if (args[0] == "watch") return iocp_watch(rest);
    if (args[0] == "set") return iocp_set(rest);
    if (args[0] == "serve") return iocp_serve(rest);
    if (args[0] == "discover") return iocp_discover(rest);
    return usage_error("iocp");
}

} // namespace veltran::cli
