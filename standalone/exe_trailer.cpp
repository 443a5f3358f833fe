/*
 * Turns a TTrailer into its 24 bytes and back: the marker, then the offset and the size as
 * little-endian 32-bit integers at fixed positions after it.
 */
#include "standalone/exe_trailer.h"

#include "standalone/little_endian.h"

#include <algorithm>

namespace veltran {
namespace {

// The offset starts right after the 16-byte marker, at byte 16, and the size follows at byte 20,
// so the two fields end exactly at trailer_size.
constexpr std::size_t offset_at = trailer_marker.size();
constexpr std::size_t size_at = offset_at + 4;

} // namespace

std::string encode_trailer(const TTrailer& trailer) {
    std::string bytes(trailer_marker.begin(), trailer_marker.end());
    append_int32_le(bytes, trailer.offset);
    append_int32_le(bytes, trailer.size);
    return bytes;
}

std::optional<TTrailer> decode_trailer(std::string_view last_bytes) {
    // A slice of any length other than 24, or one whose first 16 bytes differ from the marker,
    // gives no trailer; the offset and size themselves are not checked here.
    if (last_bytes.size() != trailer_size ||
        !std::equal(trailer_marker.begin(), trailer_marker.end(), last_bytes.begin(),
                    [](unsigned char m, char b) { return m == static_cast<unsigned char>(b); }))
        return std::nullopt;
    return TTrailer{int32_le_at(last_bytes, offset_at), int32_le_at(last_bytes, size_at)};
}

} // namespace veltran
