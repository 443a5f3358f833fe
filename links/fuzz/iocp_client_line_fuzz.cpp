// libFuzzer target of the IOCP client's line reading. For any bytes as one
// received line (the first byte says after how many values the client goes
// away):
// - only valid offsets reach the client, at most one per '=' in the line;
// - once the client went away nothing more is handed over;
// - the line is kept trimmed and upper-cased.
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
    const std::string_view received(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string upper;
    iocp::TPairParser parser;
    std::size_t commits = 0;
    bool gone = false;
    const iocp::TClientLine line =
        iocp::read_client_line(received, upper, parser, [&](std::int32_t offset, std::int32_t) {
            check(!gone && iocp::valid_offset(offset));
            gone = ++commits > leave_after;
            return !gone;
        });
    check(line.stopped == gone);
    check(commits <= static_cast<std::size_t>(std::count(received.begin(), received.end(), '=')));
    std::string expected;
    iocp::upper_into(expected, trim_view(received));
    check(upper == expected);
    return 0;
}
