// X-Plane bridge speed, printed as figures, all over 127.0.0.1 in one process:
// 1. Datarefs carried per second: 1,000 subscribed datarefs, every one
//    changing in every tick, sent as RREF replies of 183 pairs, until an IOCP
//    client subscribed to all of them has received every value.
// 2. The latency from one RREF reply datagram to the subscribed IOCP client's
//    change event: median and 99th percentile.
// 3. The same latency to a running project's script: a module's
//    OnIOCPChange on the project's IOCP client connection to the bridge,
//    seen when its debug line reaches the log.
#include "boards/sim_controller.h"
#include "links/iocp_client.h"
#include "links/linked_model.h"
#include "tools/xplane_bridge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace veltran {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int dataref_count = 1000;
constexpr int ticks = 200;
constexpr int pairs_per_packet = 183;
constexpr int latency_rounds = 1000;

struct TCountingClient : TIocpClientEvents {
    long long changes = 0;
    std::int32_t last_value = 0;
    Clock::time_point last_at;
    bool connected = false;
    void iocp_connected(std::int32_t) override { connected = true; }
    void iocp_connect_failed(std::int32_t) override {}
    void iocp_connection_closed(std::int32_t) override {}
    // The state sent with the subscription (-1 everywhere) is not counted.
    void iocp_changed(std::int32_t, std::int32_t, std::int32_t value) override {
        if (value >= 0) ++changes;
        last_value = value;
        last_at = Clock::now();
    }
    void iocp_change_syncro(std::int32_t, std::int32_t, std::int32_t) override {}
};

// Takes the time a script's debug line reaches the log.
struct TTimedLog : TLogView {
    std::string last_text;
    Clock::time_point last_at;
    void log_appended(const TLogLine& line) override {
        last_at = Clock::now();
        last_text.assign(line.text);
    }
    void log_cleared() override {}
    void debug_appended(std::string_view) override {}
};

constexpr const char* script_text = "PROGRAM LATENCY;\n"
                                    "procedure OnIOCPConnect(socket: integer);\n"
                                    "begin\n  RegIOCPOffset(socket, 0);\nend;\n"
                                    "procedure OnIOCPChange(socket, offset, value: integer);\n"
                                    "begin\n  debug(IntToStr(value));\nend;\n"
                                    "Begin\nEnd.";

// The value as a script's debug line ends: in double quotes. Appended to:
// GCC 12 misreports "\"" + text (-Wrestrict).
std::string quoted(std::int32_t value) {
    std::string text(1, '"');
    text += std::to_string(value);
    text += '"';
    return text;
}

template <class TCondition> bool run_until(TCondition done, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void append_pair(std::string& packet, std::int32_t index, float value) {
    char bytes[8];
    std::memcpy(bytes, &index, 4); // the bench runs on little-endian machines
    std::memcpy(bytes + 4, &value, 4);
    packet.append(bytes, 8);
}

// Sends offset 0's dataref `rounds` times with a new value each time and
// measures until `arrived(value)` holds; the arrival time comes from
// `arrived_at` (the moment the observer saw it).
template <class TArrived, class TArrivedAt>
void print_latency(const char* what, QUdpSocket& xplane, std::uint16_t port, std::int32_t base,
                   TArrived arrived, TArrivedAt arrived_at) {
    std::vector<double> micros;
    micros.reserve(latency_rounds);
    std::string packet;
    for (int round = 1; round <= latency_rounds; ++round) {
        const std::int32_t value = base + round;
        packet.assign("RREF,");
        append_pair(packet, 0, static_cast<float>(value));
        const auto sent = Clock::now();
        xplane.writeDatagram(packet.data(), static_cast<qint64>(packet.size()),
                             QHostAddress::LocalHost, port);
        if (!run_until([&] { return arrived(value); }, 2000)) continue;
        micros.push_back(std::chrono::duration<double, std::micro>(arrived_at() - sent).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
        std::printf("UDP reply to %s: median %.0f us, 99th percentile %.0f us (%zu of %d rounds)\n",
                    what, micros[micros.size() / 2], micros[micros.size() * 99 / 100],
                    micros.size(), latency_rounds);
}

} // namespace
} // namespace veltran

int main(int argc, char** argv) {
    using namespace veltran;
    QCoreApplication app(argc, argv);
    QUdpSocket xplane; // the simulator's side: receives requests, sends replies
    xplane.bind(QHostAddress::LocalHost, 0);

    std::vector<xplane::TMapEntry> entries;
    for (int i = 0; i < dataref_count; ++i)
        entries.push_back({i, xplane::TDirection::read, "bench/value[" + std::to_string(i) + "]"});
    xplane::TBridgeSettings settings;
    settings.xplane_port = xplane.localPort();
    settings.iocp_port = "0";
    settings.iocp_address = "127.0.0.1";
    xplane::TXPlaneBridge bridge(std::move(entries), settings, [](const std::string&) {});
    std::string error;
    if (!bridge.start(error)) {
        std::fprintf(stderr, "xplane_bench: %s\n", error.c_str());
        return 1;
    }
    TCountingClient events;
    TIOCPCLIENT client(events);
    client.datos_conexion.id = 1;
    client.datos_conexion.ip = "127.0.0.1";
    client.datos_conexion.puerto = std::to_string(bridge.server().listening_port());
    client.datos_conexion.intervalo_inicio = 1;
    for (int i = 0; i < dataref_count; ++i)
        client.datos_conexion.iocpvar_reg[i] = 1;
    client.conectar();
    if (!run_until([&] { return events.connected; })) return 1;
    run_until([] { return false; }, 300); // the subscription is answered

    // 1. Throughput.
    const QHostAddress to = QHostAddress::LocalHost;
    const std::uint16_t port = bridge.udp_port();
    std::string packet;
    const long long before = events.changes;
    const auto start = Clock::now();
    for (int tick = 1; tick <= ticks; ++tick) {
        for (int first = 0; first < dataref_count; first += pairs_per_packet) {
            packet.assign("RREF,");
            for (int i = first; i < std::min(first + pairs_per_packet, dataref_count); ++i)
                append_pair(packet, i, static_cast<float>(tick * 10 + i));
            xplane.writeDatagram(packet.data(), static_cast<qint64>(packet.size()), to, port);
        }
        QCoreApplication::processEvents(); // the socket buffer holds a few ticks only
    }
    const long long wanted = static_cast<long long>(dataref_count) * ticks;
    const bool all = run_until([&] { return events.changes - before >= wanted; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long carried = events.changes - before;
    std::printf("datarefs carried to the IOCP client: %lld of %lld in %.3f s: %.0f per second "
                "(1,000 datarefs at 20 Hz need 20,000)%s\n",
                carried, wanted, seconds, static_cast<double>(carried) / seconds,
                all ? "" : " [some values were lost: UDP buffer overrun]");

    // 2. Latency of one value to the client's event.
    print_latency(
        "IOCP client event", xplane, port, 1000000,
        [&](std::int32_t value) { return events.last_value == value; },
        [&] { return events.last_at; });
    client.close();

    // 3. Latency of one value to a running project's script.
    TLinkedModel model(std::make_unique<TSimController>(TSimSetup{}, TSimTrace{}),
                       TProgramKind::player);
    TTimedLog log;
    model.host.shell.set_view(&log);
    model.conexiones.Add_card(conn_iocp, "XP", "127.0.0.1",
                              std::to_string(bridge.server().listening_port()), "", 0, 1);
    model.host.modules.host(model.host.modules.add_newcode("LATENCY"))->Code_ = script_text;
    model.run();
    // The subscription's answer shows the value the client event saw last.
    const std::string subscribed = quoted(events.last_value);
    if (!run_until([&] { return log.last_text.ends_with(subscribed); })) {
        std::fprintf(stderr, "xplane_bench: the script's client did not subscribe\n");
        return 1;
    }
    std::string expected;
    print_latency(
        "the script's OnIOCPChange", xplane, port, 2000000,
        [&](std::int32_t value) {
            expected = quoted(value);
            return log.last_text.ends_with(expected);
        },
        [&] { return log.last_at; });
    model.stop();
    bridge.stop();
    return 0;
}
