#pragma once
// X-Plane's UDP packets as the bridge sends and reads them: RREF
// subscriptions and their replies, DREF writes and CMND commands. Numbers
// are little-endian; text fields are NUL-padded to their fixed size.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace veltran::xplane {

inline constexpr std::uint16_t default_port = 49000;
inline constexpr std::size_t header_size = 5; // four letters and a NUL
inline constexpr std::size_t rref_path_size = 400;
inline constexpr std::size_t rref_request_size = header_size + 4 + 4 + rref_path_size; // 413
inline constexpr std::size_t dref_path_size = 500;
inline constexpr std::size_t dref_size = header_size + 4 + dref_path_size; // 509
inline constexpr std::size_t rref_pair_size = 8;
// The longest path a fixed field holds with its closing NUL.
inline constexpr std::size_t rref_path_limit = rref_path_size - 1;
inline constexpr std::size_t dref_path_limit = dref_path_size - 1;

namespace detail {

inline void put_u32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

inline std::uint32_t get_u32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

inline void put_header(std::string& out, std::string_view letters) {
    out.append(letters);
    out.push_back('\0');
}

// The path, cut to the field and padded with NULs.
inline void put_field(std::string& out, std::string_view path, std::size_t size) {
    const std::size_t kept = std::min(path.size(), size - 1);
    out.append(path.substr(0, kept));
    out.append(size - kept, '\0');
}

} // namespace detail

// Subscribes `index` to `path` at `frequency` per second; 0 unsubscribes.
inline void rref_request(std::string& out, std::int32_t frequency, std::int32_t index,
                         std::string_view path) {
    out.clear();
    detail::put_header(out, "RREF");
    detail::put_u32(out, static_cast<std::uint32_t>(frequency));
    detail::put_u32(out, static_cast<std::uint32_t>(index));
    detail::put_field(out, path, rref_path_size);
}

// Always the full size: a shorter DREF is refused by X-Plane.
inline void dref_write(std::string& out, float value, std::string_view path) {
    out.clear();
    detail::put_header(out, "DREF");
    detail::put_u32(out, std::bit_cast<std::uint32_t>(value));
    detail::put_field(out, path, dref_path_size);
}

inline void command(std::string& out, std::string_view path) {
    out.clear();
    detail::put_header(out, "CMND");
    out.append(path);
    out.push_back('\0');
}

// Calls pair(index, value) for every whole pair of an RREF reply; false when
// the packet is no RREF reply. Only the first four letters are checked: the
// fifth differs between X-Plane versions.
template <class TPair> bool read_rref_reply(std::string_view packet, TPair&& pair) {
    if (packet.size() < header_size || packet.substr(0, 4) != "RREF") return false;
    for (std::size_t at = header_size; at + rref_pair_size <= packet.size(); at += rref_pair_size) {
        const char* p = packet.data() + at;
        pair(static_cast<std::int32_t>(detail::get_u32(p)),
             std::bit_cast<float>(detail::get_u32(p + 4)));
    }
    return true;
}

} // namespace veltran::xplane
