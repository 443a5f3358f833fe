// Speed of the simulator links through the real peers:
//   - FSUIPC: exchanges per second of 500 registered offsets of mixed sizes;
//   - FSUIPC: time from the peer changing an offset to the change event, at
//     a 10 ms poll interval (median and 99th percentile);
//   - iFly: one poll of all 922 variables registered, one of them changed.
// Run: build-asan/tools/bench/links_bench (or a release build's).
#include "links/fsuipc/fsuipc_link.h"
#include "links/ifly/ifly_block.h"
#include "links/ifly/ifly_link.h"
#include "links/ifly/ifly_sdk.h"
#include "shell/shell_state.h"
#include "test_support/peer_process.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace veltran {
namespace {

using clock_type = std::chrono::steady_clock;

// Converts a steady-clock duration to microseconds as a double, so fractions survive; 1500 ns
// gives 1.5.
double micros(clock_type::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Turns the Qt event loop in 1 ms slices until `done` holds or five seconds pass. It returns
// nothing, so callers cannot tell the condition holding from the deadline passing.
void pump_until(const std::function<bool()>& done) {
    const auto end = clock_type::now() + std::chrono::seconds(5);
    while (!done() && clock_type::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Counts the full exchanges that fit in two seconds. Each exchange queues 500 reads and sends them
// all with one Process call.
void fsuipc_exchanges() {
    TFsuipcClient client;
    int result;
    // When open fails, the result code is printed and this measurement is skipped; void(...) lets
    // the printf serve as the void return.
    if (!client.Open(0, result)) return void(std::printf("fsuipc: open failed %d\n", result));
    std::array<std::int64_t, 500> values{};
    // Sizes follow the index, sizes[i % 4], so the offsets take 1, 2, 4, 8, 1, 2 and so on.
    const std::uint32_t sizes[] = {1, 2, 4, 8};
    const auto start = clock_type::now();
    int exchanges = 0;
    while (clock_type::now() - start < std::chrono::seconds(2)) {
        for (std::uint32_t i = 0; i < values.size(); ++i)
            client.Read(0x100 + 8 * i, sizes[i % 4], &values[i], result);
        client.Process(result);
        ++exchanges;
    }
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    // The second figure is the mean time per exchange: 2 s over 40,000 exchanges gives 50 us.
    std::printf("fsuipc: one exchange of 500 offsets (1/2/4/8 bytes): %.0f exchanges/s, "
                "%.1f us each\n",
                exchanges / seconds, 1e6 * seconds / exchanges);
}

// Counts change events and keeps the time of the latest one, which the latency loop compares with
// the send time.
struct TTimedEvents : TFsuipcEvents {
    clock_type::time_point last_change;
    int changes = 0;
    void fsuipc_error(std::string_view) override {}
    void fsuipc_connected(std::string_view) override {}
    void fsuipc_disconnected(std::string_view) override {}
    void fsuipc_changed(std::int32_t, const Variant&) override {
        last_change = clock_type::now();
        ++changes;
    }
};

// Times 200 round trips. Each round the peer is told to set the two-byte offset 0x0BC8, and the
// link, polling every 10 ms, must report the change.
void fsuipc_latency(test::TPeerProcess& peer, TShell& shell) {
    TTimedEvents events;
    TFSUIPC link(events, shell);
    link.set_interval(10);
    link.conectardllfsuipc();
    link.iniciar_offsetfsuipc(0x0BC8, 2);
    std::vector<double> samples;
    // The value rises by one each round, so every set differs from the set before it.
    for (int i = 1; i <= 200; ++i) {
        // The count taken before sending tells which event answers this round.
        const int before = events.changes;
        const auto sent = clock_type::now();
        peer.send("set 0x0BC8 2 " + std::to_string(i));
        pump_until([&] { return events.changes > before; });
        samples.push_back(micros(events.last_change - sent));
    }
    link.desconectardllfsuipc();
    // After sorting, the median is the element at size/2 and the 99th percentile the one at
    // size*99/100; with 200 samples these are indexes 100 and 198.
    std::sort(samples.begin(), samples.end());
    std::printf("fsuipc: peer change to OnFSUIPCChange at 10 ms: median %.1f ms, p99 %.1f ms "
                "(%zu samples)\n",
                samples[samples.size() / 2] / 1000, samples[samples.size() * 99 / 100] / 1000,
                samples.size());
}

// Counts change events only and ignores the connection events.
struct TNoIflyEvents : TIflyEvents {
    int changes = 0;
    void ifly_changed(std::int32_t, const Variant&) override { ++changes; }
    void ifly_connected() override {}
    void ifly_disconnected() override {}
};

// Times read_values over every registered variable, with one field rewritten between polls through
// the bench's own mapping of the peer's shared block.
void ifly_poll(TShell& shell) {
    TNoIflyEvents events;
    TIFLY link(events, shell);
    link.set_interval(1000000); // polled by hand below
    link.conectarifly();
    if (!link.conectado_ifly()) return void(std::printf("ifly: not connected\n"));
    // Registers every variable id below ifly_variable_count.
    for (std::int32_t id = 0; id < std::int32_t(ifly_variable_count); ++id)
        link.reg_offset(id);
    link.read_values(); // the first poll delivers everything
    // Opens the same shared-memory block by name and maps it writable, so the bench can change a
    // value while the link only polls.
    const int fd = ::shm_open(ifly_mapping_name().c_str(), O_RDWR, 0);
    auto* block = static_cast<unsigned char*>(
        ::mmap(nullptr, ifly_block_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    // Finds the byte offset of SpoilerPos in the block through its id in the field table.
    const std::size_t at = ifly_fields[static_cast<std::size_t>(ifly_var_id("SpoilerPos"))].offset;
    const int rounds = 20000;
    const int before = events.changes;
    const auto start = clock_type::now();
    for (std::int32_t i = 0; i < rounds; ++i) {
        // Each round writes its own number as four bytes, a value that differs from the previous
        // round's. The printed count shows how many polls reported a change.
        std::memcpy(block + at, &i, 4);
        link.read_values();
    }
    const auto spent = clock_type::now() - start;
    std::printf("ifly: poll of 922 registered variables, one changed: %.2f us per poll "
                "(%d changes in %d polls)\n",
                micros(spent) / rounds, events.changes - before, rounds);
    ::munmap(block, ifly_block_size);
    ::close(fd);
    link.ifly_disconnect();
}

} // namespace
} // namespace veltran

// Measures the two peers one after the other, and each block scopes one peer process to its own
// measurements.
int main(int argc, char** argv) {
    using namespace veltran;
    // The processEvents calls in pump_until need this application object.
    QCoreApplication app(argc, argv);
    // One player-kind shell serves both links.
    TShell shell(TProgramKind::player);
    {
        test::TPeerProcess peer({"fsuipc"});
        // A throwaway client that manages to open is taken as the sign that the peer is ready to
        // be measured.
        test::eventually([] {
            TFsuipcClient probe;
            int result;
            return probe.Open(0, result);
        });
        fsuipc_exchanges();
        fsuipc_latency(peer, shell);
    }
    {
        test::TPeerProcess peer({"ifly"});
        // The peer serves its block before it opens its command channel.
        test::eventually([] { return TIflyBlock().map() && TIflyCommandChannel().open(); });
        ifly_poll(shell);
    }
    return 0;
}
