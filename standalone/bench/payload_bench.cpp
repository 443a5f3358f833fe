// Figures of the payload codec: packing a project text into its payload (what
// a build costs) and unpacking it (what the player's start-up costs), for a
// small and a large project.
#include "standalone/payload_codec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace veltran {
namespace {

// A project text of about `bytes` bytes: modules of Pascal lines.
std::string project_text(std::size_t bytes) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project Title=\"Bench\">\r\n";
    for (int line = 0; text.size() < bytes; ++line)
        text += "  SetOutput('TALUX000001', " + std::to_string(line % 64) + ", ReadIocp(1, " +
                std::to_string(line) + ") > 0);\r\n";
    return text + "</Project>\r\n";
}

void BM_pack(benchmark::State& state) {
    const std::string text = project_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pack_payload(text, payload_key_text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_unpack(benchmark::State& state) {
    const std::string text = project_text(static_cast<std::size_t>(state.range(0)));
    const std::string payload = pack_payload(text, payload_key_text);
    for (auto _ : state)
        benchmark::DoNotOptimize(unpack_payload(payload, payload_key_text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["payload_bytes"] = static_cast<double>(payload.size());
}

BENCHMARK(BM_pack)->Arg(20 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unpack)->Arg(20 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltran

BENCHMARK_MAIN();
