/*
 * Implements the simulator side of the iFly link on POSIX: the block is a named shared-memory
 * object mapped read-only once its size and the simulator's lock are checked, and the command
 * channel is a local sequenced-packet socket. Opening the channel waits for the simulator's hello
 * packet and takes its process id from the socket's peer credentials; each later command is sent
 * as one fixed-size packet without blocking.
 */
#include "links/ifly/ifly_sdk.h"

#include "links/ifly/ifly_block.h"
#include "links/ifly/ifly_protocol.h"
#include "links/simlink/local_socket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace veltran {

namespace wire = ifly_wire;

namespace {

constexpr int hello_wait_ms = 1000;

// A block whose simulator lives is locked by it; one we can lock is left over.
bool held_by_a_simulator(int fd) {
    // Taking the exclusive lock only succeeds when no simulator holds its shared lock; it is
    // dropped at once so a starting simulator can still lock the block.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return true;
}

} // namespace

std::string ifly_mapping_name() {
    // Appended, not prepended to: GCC 12 misreports "/" + name (-Wrestrict).
    std::string name(1, '/');
    name += peer_name(wire::mapping_base_name);
    return name;
}

bool TIflyBlock::map() {
    // Unmapping first keeps a repeated map from leaking the earlier view.
    unmap();
    const int fd = ::shm_open(ifly_mapping_name().c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat info {};
    // An object smaller than the block is rejected, so reading any field offset stays inside the
    // mapping.
    if (::fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(ifly_block_size) &&
        held_by_a_simulator(fd)) {
        void* view = ::mmap(nullptr, ifly_block_size, PROT_READ, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) view_ = static_cast<const unsigned char*>(view);
    }
    ::close(fd);
    return view_ != nullptr;
}

void TIflyBlock::unmap() {
    if (view_) ::munmap(const_cast<unsigned char*>(view_), ifly_block_size);
    view_ = nullptr;
}

std::int32_t TIflyBlock::state() const {
    // Without a view this is 0, which callers treat the same as a missing aircraft.
    if (!view_) return 0;
    std::int32_t state;
    std::memcpy(&state, view_ + ifly_state_offset, sizeof state);
    return state;
}

bool TIflyCommandChannel::open() {
    if (is_open()) return true;
    const int fd = connect_local(peer_name(wire::command_base_name), SOCK_SEQPACKET);
    if (fd < 0) return false;
    wire::THello hello{};
    ucred peer{};
    socklen_t length = sizeof peer;
    // A peer that does not send a full hello within a second, or whose credentials cannot be read,
    // leaves the channel closed.
    if (!wait_readable(fd, hello_wait_ms) || ::recv(fd, &hello, sizeof hello, 0) != sizeof hello ||
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    window_ = peer.pid;
    message_number_ = hello.message_number;
    return true;
}

void TIflyCommandChannel::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    window_ = 0;
    message_number_ = 0;
}

bool TIflyCommandChannel::post(std::int32_t command, std::int32_t value) {
    const wire::TCommand packet{command, value};
    // MSG_NOSIGNAL turns a vanished peer into a failed send instead of SIGPIPE; MSG_DONTWAIT makes
    // a full socket buffer a failure instead of a wait.
    return is_open() &&
           ::send(fd_, &packet, sizeof packet, MSG_NOSIGNAL | MSG_DONTWAIT) == sizeof packet;
}

} // namespace veltran
