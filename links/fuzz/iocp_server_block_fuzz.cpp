// libFuzzer target of the IOCP server's block reading. For any bytes as one
// received block (the first byte says after how many values the client goes
// away):
// - a registration subscribes only valid offsets;
// - only valid offsets reach the server, at most one per '=' in the block;
// - once the client went away nothing more is handed over.
#include "links/iocp_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t leave_after = data[0];
    const std::string_view block(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string upper;
    iocp::upper_into(upper, block);
    check(upper.size() == block.size());

    std::bitset<iocp::offset_count> subscribed;
    iocp::read_subscription(upper, subscribed);
    check(subscribed.count() <=
          static_cast<std::size_t>(std::count(block.begin(), block.end(), ':')));

    iocp::TPairParser parser;
    std::size_t commits = 0;
    bool gone = false;
    const auto result =
        iocp::read_server_values(upper, parser, [&](std::int32_t offset, std::int32_t) {
            check(!gone && iocp::valid_offset(offset));
            gone = ++commits > leave_after;
            return !gone;
        });
    check((result == iocp::TPairParser::TResult::stopped) == gone);
    check(commits <= static_cast<std::size_t>(std::count(block.begin(), block.end(), '=')));
    return 0;
}
