#pragma once
// The 24 bytes at the end of a standalone player's file that find its payload:
// a 16-byte marker, then the payload's offset and size as 32-bit signed
// little-endian integers. The payload ends where the trailer begins.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltran {

inline constexpr std::size_t trailer_size = 24;

// The GUID {9FABA105-EDA8-45C3-89F4-369315A947EB} in its binary form.
inline constexpr std::array<unsigned char, 16> trailer_marker = {
    0x05, 0xA1, 0xAB, 0x9F, 0xA8, 0xED, 0xC3, 0x45, 0x89, 0xF4, 0x36, 0x93, 0x15, 0xA9, 0x47, 0xEB};

struct TTrailer {
    std::int32_t offset = 0;
    std::int32_t size = 0;
};

std::string encode_trailer(const TTrailer& trailer);

// The trailer in the last 24 bytes, if they begin with the marker.
std::optional<TTrailer> decode_trailer(std::string_view last_bytes);

} // namespace veltran
