#pragma once
// The 32-bit little-endian integers of the payload and its trailer.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltran {

inline void append_int32_le(std::string& out, std::int32_t value) {
    const auto n = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(n >> shift & 0xFF);
}

// The four bytes at `at`, which the caller has checked are there.
inline std::int32_t int32_le_at(std::string_view bytes, std::size_t at) {
    std::uint32_t n = 0;
    for (std::size_t i = 4; i-- > 0;)
        n = n << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(n);
}

} // namespace veltran
