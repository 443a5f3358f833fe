// IOCP speed, printed as figures:
// 1. A peer thread streams value lines over loopback to an IOCP client: value
//    pairs parsed per second by the bare client, and with 10 running modules
//    without and with an OnIOCPChange doing a little work (events per second,
//    the cost of one module call), and the heap allocations per pair.
// 2. The round trip from a script's WriteIocpServer to the script of a
//    subscribed client in a second process, which writes the value back, to
//    the first process's OnIOCPServerChange: median and 99th percentile.
#include "boards/sim_controller.h"
#include "links/linked_model.h"
#include "test_support/allocation_count.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace veltran {
namespace {

using Clock = std::chrono::steady_clock;

// The number of modules each pair can reach. It also multiplies pairs per second into events per
// second.
constexpr int module_count = 10;
// Each line carries 20 offset=value pairs, so a run of n lines sends n*20+1 pairs, counting the
// end marker.
constexpr int pairs_per_line = 20;

// ---- a peer that streams lines, written from the wire table

struct TStreamingPeer {
    // The socket is bound below to an ephemeral loopback port, which is then read back with
    // getsockname.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    std::uint16_t port = 0;
    std::thread thread;

    // The socket is listening before the thread starts, so a client may connect as soon as port is
    // known. The thread accepts one connection, sends the whole payload, then reads until the
    // client closes.
    explicit TStreamingPeer(std::string payload) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        socklen_t size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // The lambda captures this, so the peer must not be moved while the thread runs.
        thread = std::thread([this, payload = std::move(payload)] {
            const int fd = ::accept(listener, nullptr, nullptr);
            for (std::size_t sent = 0; sent < payload.size();) {
                const ssize_t n = ::send(fd, payload.data() + sent, payload.size() - sent, 0);
                // A send error or a closed connection ends the sending.
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            // Reading until end of stream keeps the connection open until the client side closes
            // it.
            char drain[4096];
            while (::recv(fd, drain, sizeof drain, 0) > 0) {
            }
            ::close(fd);
        });
    }
    // join blocks until the client has closed, so the client must be closed before the peer is
    // destroyed. Both callers close their client or model first.
    ~TStreamingPeer() {
        thread.join();
        ::close(listener);
    }
};

// `lines` lines of 20 pairs each, then the line that marks the end.
std::string stream_payload(int lines) {
    std::string payload;
    for (int l = 0; l < lines; ++l) {
        payload += "Arn.Resp:";
        for (int p = 0; p < pairs_per_line; ++p)
            payload += std::to_string((l * pairs_per_line + p) % 9000) + "=" +
                       std::to_string(l * 7 + p - 500) + ":";
        payload += "\r\n";
    }
    // The end marker sets offset 9999 to 1, which the done predicates poll for.
    payload += "Arn.Resp:9999=1:\r\n";
    return payload;
}

class TCountingEvents : public TIocpClientEvents {
public:
    std::int64_t pairs = 0;
    void iocp_connected(std::int32_t) override {}
    void iocp_connect_failed(std::int32_t) override {}
    void iocp_connection_closed(std::int32_t) override {}
    // Counts every parsed pair; the other events are ignored.
    void iocp_changed(std::int32_t, std::int32_t, std::int32_t) override { ++pairs; }
    void iocp_change_syncro(std::int32_t, std::int32_t, std::int32_t) override {}
};

// With the procedure, each module does a compare, an add and two assignments per pair. Without it,
// the module has only a main block that sets count to 0.
std::string module_text(int k, bool with_procedure) {
    const std::string procedure = "procedure OnIOCPChange(socket, offset, value: integer);\n"
                                  "begin\n"
                                  "  if value > 0 then count := count + offset\n"
                                  "  else count := count - 1;\n"
                                  "  last := value;\n"
                                  "end;\n";
    return "PROGRAM M" + std::to_string(k) + ";\nvar count, last: integer;\n" +
           (with_procedure ? procedure : "") + "Begin\n  count := 0;\nEnd.";
}

struct TStreamResult {
    double seconds = 0;
    std::int64_t pairs = 0;
    std::int64_t allocations = 0;
};

// Runs the event loop until `done`, from the first byte to the last pair.
template <typename Done> TStreamResult stream(std::int64_t pairs, Done done) {
    TStreamResult r;
    r.pairs = pairs;
    // Every allocation made during the loop is counted, including the event loop's own;
    // print_stream divides the total by the number of pairs.
    const std::int64_t allocations_before = bench::allocations_so_far();
    const auto start = Clock::now();
    // Events are processed in a polling loop rather than with exec, so done is checked after every
    // batch. The timed span therefore includes the polling.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.allocations = bench::allocations_so_far() - allocations_before;
    return r;
}

void print_stream(const char* what, const TStreamResult& r, int modules) {
    // For example, 2,000,001 pairs in 2 s gives about 1,000,000 pairs/s. With 10 modules that is
    // 10,000,000 events/s and 0.1 us per module call.
    const double pairs_per_s = static_cast<double>(r.pairs) / r.seconds;
    std::printf("%-44s %10.0f pairs/s", what, pairs_per_s);
    // modules is 0 for runs without a handler, where events per second would mean nothing.
    if (modules)
        std::printf("  %10.0f events/s  %6.3f us/module call", pairs_per_s * modules,
                    1e6 / (pairs_per_s * modules));
    std::printf("  %.4f allocs/pair\n", static_cast<double>(r.allocations) / r.pairs);
}

void bare_client(int lines) {
    // A warm-up stream first, so that buffers have grown.
    for (const bool measured : {false, true}) {
        TStreamingPeer peer(stream_payload(lines));
        TCountingEvents events;
        TIOCPCLIENT client(events);
        client.datos_conexion.ip = "127.0.0.1";
        client.datos_conexion.puerto = std::to_string(peer.port);
        // There is no start delay, so the client tries to connect at once.
        client.datos_conexion.intervalo_inicio = 0;
        client.conectar();
        while (!client.connected())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // One pair is added for the end line.
        const TStreamResult r = stream(std::int64_t{lines} * pairs_per_line + 1,
                                       [&] { return client.coger_valor_offset(9999) == 1; });
        if (measured) print_stream("bare client", r, 0);
        client.close();
    }
}

void client_with_modules(int lines, bool with_procedure) {
    TLinkedModel model(std::make_unique<TSimController>(TSimSetup{}, TSimTrace{}),
                       TProgramKind::player);
    for (int k = 0; k < module_count; ++k) {
        const int slot = model.host.modules.add_newcode(std::string("M").append(std::to_string(k)));
        model.host.modules.host(slot)->Code_ = module_text(k, with_procedure);
    }
    for (const bool measured : {false, true}) {
        TStreamingPeer peer(stream_payload(lines));
        // The project's links are cleared before each pass, so the card is added afresh. The wait
        // below reads slot 1.
        model.conexiones.cerrar_proyecto();
        model.conexiones.Add_card(conn_iocp, "P", "127.0.0.1", std::to_string(peer.port), "", 0, 1);
        model.run();
        // An estado of 0 is the connected status, so this waits for the client to connect.
        while (model.conexiones.slot(1).estado != 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const TStreamResult r = stream(std::int64_t{lines} * pairs_per_line + 1, [&] {
            return model.conexiones.read_iocp_client(1, 9999) == 1;
        });
        if (measured)
            print_stream(with_procedure ? "client, 10 modules with OnIOCPChange"
                                        : "client, 10 modules without OnIOCPChange",
                         r, with_procedure ? module_count : 0);
        // Stopping the model closes the client, which lets the peer's destructor join.
        model.stop();
    }
}

// ---- the round trip between two processes

const char* echo_text = "PROGRAM ECHO;\n"
                        "procedure OnIOCPConnect(socket: integer);\n"
                        "begin\n  RegIOCPOffset(socket, 1);\nend;\n"
                        "procedure OnIOCPChange(socket, offset, value: integer);\n"
                        "begin\n  if offset = 1 then WriteIocp(socket, 2, value);\nend;\n"
                        "Begin\nEnd.";

// Each OnTimer0 raises n and writes it to server offset 1. The ECHO script registered offset 1 on
// connect, so it writes the value to offset 2, which comes back through OnIOCPServerChange and
// sets n. n and written therefore stay equal.
const char* writer_text = "PROGRAM WRITER;\nvar n: integer;\n"
                          "procedure OnTimer0;\n"
                          "begin\n  n := n + 1;\n  WriteIocpServer(1, n);\nend;\n"
                          "procedure OnIOCPServerChange(offset, value: integer);\n"
                          "begin\n  if offset = 2 then n := value;\nend;\n"
                          "Begin\n  n := 0;\nEnd.";

// The second process: a client whose script writes back every value of offset 1.
int echo_peer(const std::string& port) {
    // Connects a client running the ECHO script to the given port, then runs until the parent
    // process kills it.
    TLinkedModel model(std::make_unique<TSimController>(TSimSetup{}, TSimTrace{}),
                       TProgramKind::player);
    model.conexiones.Add_card(conn_iocp, "E", "127.0.0.1", port, "", 0, 1);
    model.host.modules.host(model.host.modules.add_newcode("ECHO"))->Code_ = echo_text;
    model.run();
    QCoreApplication::exec(); // until the first process ends it
    return 0;
}

void round_trip(const char* self, int rounds) {
    TLinkedModel model(std::make_unique<TSimController>(TSimSetup{}, TSimTrace{}),
                       TProgramKind::player);
    model.conexiones.server_address = "127.0.0.1";
    // Port "0" lets the system pick a free port; listening_port reports which one was taken.
    model.conexiones.Add_card(conn_iocp_server, "S", "", "0", "", 0, 0);
    model.host.modules.host(model.host.modules.add_newcode("WRITER"))->Code_ = writer_text;
    model.run();
    TIOCPSERVER* server = model.conexiones.iocp_server();
    if (!server || !server->activado_server()) {
        std::printf("round trip: the server did not listen\n");
        return;
    }
    QProcess peer;
    // Starts this same executable in echo mode with the real port; main dispatches on --echo-peer.
    peer.start(self, {"--echo-peer", QString::number(server->listening_port())});
    // Every call of OnTimer0 writes the next number; the first echo tells
    // that the peer is connected and subscribed.
    int written = 0;
    // timer_elapsed(0) calls OnTimer0 directly, with no real timer. The wait succeeds when server
    // value 2 equals the count just written, which is the echo of this very write.
    auto write_and_wait = [&](int patience_ms) {
        model.host.modules.timer_elapsed(0);
        ++written;
        const QDeadlineTimer deadline(patience_ms);
        while (TIOCPSERVER::server_value(2) != written && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return TIOCPSERVER::server_value(2) == written;
    };
    // Writes are retried every 100 ms, for up to 10 s, while the peer starts, connects and
    // registers offset 1. Writes made before then go unanswered.
    const QDeadlineTimer connecting(10000);
    while (!write_and_wait(100))
        if (connecting.hasExpired()) {
            std::printf("round trip: the echo peer did not answer\n");
            return;
        }
    std::vector<double> micros;
    // The first 200 rounds warm up and are not recorded. With rounds = 2000, that means 2200
    // writes and 2000 samples.
    for (int i = 0; i < 200 + rounds; ++i) {
        const auto start = Clock::now();
        if (!write_and_wait(5000)) break;
        if (i >= 200)
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    if (micros.empty()) return;
    // Sorting puts the median at index size/2 and the 99th percentile at size*99/100; with 2000
    // samples these are indices 1000 and 1980.
    std::sort(micros.begin(), micros.end());
    std::printf("round trip WriteIocpServer -> second process's script -> OnIOCPServerChange:\n"
                "  %d rounds  median %.1f us  99th percentile %.1f us\n",
                rounds, micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
    model.stop();
    peer.kill();
    peer.waitForFinished();
}

} // namespace
} // namespace veltran

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The echo child re-enters main with exactly two arguments and never runs the benchmarks.
    if (argc == 3 && std::string(argv[1]) == "--echo-peer") return veltran::echo_peer(argv[2]);
    veltran::bare_client(100000);
    veltran::client_with_modules(100000, false);
    // This run streams a tenth as many lines, 200,001 pairs, since every pair now runs ten module
    // calls.
    veltran::client_with_modules(10000, true);
    veltran::round_trip(argv[0], 2000);
    return 0;
}
