/*
 * Provides the non-template readers that the IOCP client and server share for upper-casing text
 * and reading offset subscriptions.
 */
#include "links/iocp_reading.h"

namespace veltran::iocp {

// Only the bytes 'a' through 'z' change; every other byte is copied as it is.
void upper_into(std::string& out, std::string_view text) {
    out.assign(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// The first `registration_keyword.size()` characters are skipped, and so is the text up to the
// first ':'. After that, each field that ends in ':' is read. For example, ":5:abc:7" sets 5,
// skips "abc" and ignores 7 because no ':' ends it.
void read_subscription(std::string_view upper_block, std::bitset<offset_count>& offsets) {
    const std::string_view list = upper_block.size() > registration_keyword.size()
                                      ? upper_block.substr(registration_keyword.size())
                                      : "";
    const std::size_t first = list.find(':');
    if (first == std::string_view::npos) return;
    std::size_t begin = first + 1;
    for (std::size_t end; (end = list.find(':', begin)) != std::string_view::npos;
         begin = end + 1) {
        std::int32_t offset = 0;
        if (read_int32(list.substr(begin, end - begin), offset) && valid_offset(offset))
            offsets.set(static_cast<std::size_t>(offset));
    }
}

} // namespace veltran::iocp
