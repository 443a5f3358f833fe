#pragma once
// The exchange between the FSUIPC client interface and the simulator peer.
//
// The client creates an anonymous shared-memory request area and hands it to
// the peer over a stream socket when it opens the link. An exchange writes
// the queued requests into the area one after the other, then sends one
// `process` message holding the bytes used; the peer carries out the writes,
// fills the reads in place and answers with a result code. All values are
// little-endian, as the offset space holds them.

#include <cstdint>
#include <string_view>

namespace veltran::fsuipc_wire {

inline constexpr std::string_view peer_base_name = "veltran-fsuipc";
inline constexpr std::uint32_t magic = 0x46535543; // "FSUC"
inline constexpr std::uint32_t version = 1;

inline constexpr std::size_t area_size = 32 * 1024;
inline constexpr std::size_t offset_space = 0x10000;

// Every message either way: hello (with the area's descriptor), welcome,
// process and its answer.
enum class TKind : std::uint32_t { hello = 1, welcome = 2, process = 3, processed = 4 };

struct TMessage {
    TKind kind;
    std::uint32_t value;   // hello: area size; welcome: simulator; process: bytes used
    std::uint32_t magic;   // hello and welcome
    std::uint32_t version; // hello and welcome
    std::int32_t result;   // welcome and processed: a result code of the client
};
static_assert(sizeof(TMessage) == 20);

enum class TRequestKind : std::uint32_t { read = 1, write = 2 };

// A request in the area: this header, then `size` bytes (the written bytes,
// or room for the bytes read), padded to 4 bytes.
struct TRequest {
    TRequestKind kind;
    std::uint32_t offset;
    std::uint32_t size;
};
static_assert(sizeof(TRequest) == 12);

constexpr std::size_t request_length(std::size_t size) {
    return sizeof(TRequest) + (size + 3) / 4 * 4;
}

} // namespace veltran::fsuipc_wire
