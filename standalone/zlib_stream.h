#pragma once
// One zlib stream (RFC 1950) at compression level 9, and its bounded inflation.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltran {

std::string deflate_zlib(std::string_view bytes);

struct TInflated {
    std::string bytes;
    std::string error; // empty on success
};

// The content of one whole stream. Output beyond `limit` bytes, a stream cut
// short and bytes after its end are errors, so that a forged stream cannot
// make it allocate more than `limit`.
TInflated inflate_zlib(std::string_view stream, std::size_t limit);

} // namespace veltran
