#pragma once
// The local sockets between the links and their simulator peers: names in the
// abstract socket namespace, which the system frees when the holder ends, so
// a peer that dies leaves nothing behind and a name held means a peer lives.

#include <string>
#include <string_view>

namespace veltran {

// The peer's name: `base`, followed by "." and VELTRAN_PEER_TAG when that is
// set, so that tests running side by side each have their own peers.
std::string peer_name(std::string_view base);

// A socket of `type` (SOCK_STREAM, SOCK_SEQPACKET) connected to the name, or
// -1 when nothing listens there.
int connect_local(const std::string& name, int type);
// A listening socket on the name, or -1 (errno EADDRINUSE when it is held).
int listen_local(const std::string& name, int type);

// Waits until the socket can be read (data, end or error); false on timeout.
bool wait_readable(int fd, int milliseconds);
// The whole buffer, or false.
bool send_all(int fd, const void* data, std::size_t size);
// Exactly `size` bytes, waiting at most `milliseconds` for each part; false
// on end, error or timeout; `timed_out` tells the last apart.
bool receive_all(int fd, void* data, std::size_t size, int milliseconds, bool& timed_out);

// One message carrying a file descriptor beside its bytes.
bool send_with_fd(int fd, const void* data, std::size_t size, int passed_fd);
// Receives up to `size` bytes and a descriptor sent with them (-1 if none);
// the count received, 0 at end, -1 on error.
long receive_with_fd(int fd, void* data, std::size_t size, int& passed_fd);

} // namespace veltran
