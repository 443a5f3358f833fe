/*
 * Talks to a local FSUIPC peer over a stream socket. Open connects, creates a shared memory area,
 * sends its descriptor with a hello and checks the welcome. Read and Write only queue requests
 * back to back into that area, with used_ counting the bytes taken and reads_ remembering where
 * each read's answer lies. Nothing travels until Process sends one process message, waits for
 * processed and copies each read's bytes out to its caller. A broken exchange goes through
 * fail_link to Close, which resets socket, area and queue, and every call reports through its int&
 * result.
 */
#include "links/fsuipc/fsuipc_client.h"

#include "links/fsuipc/fsuipc_protocol.h"
#include "links/simlink/local_socket.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace veltran {

namespace wire = fsuipc_wire;

std::string_view fsuipc_error_text(int code) {
    // A negative or too large code falls back to the unknown entry, so any int can be turned into
    // text.
    if (code < 0 || code >= static_cast<int>(fsuipc_error_texts.size()))
        return fsuipc_error_texts[fsuipc_unknown];
    return fsuipc_error_texts[static_cast<std::size_t>(code)];
}

namespace {

// The request area, shared with the peer through its descriptor only: no name
// that could outlive either side.
unsigned char* create_area(int& fd, int& result) {
    // If ftruncate fails, fd is already set and Open closes it. MFD_CLOEXEC keeps the descriptor
    // out of exec'd programs.
    fd = ::memfd_create("veltran-fsuipc-area", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, wire::area_size) != 0) {
        result = fsuipc_map;
        return nullptr;
    }
    // MAP_SHARED is what lets the peer's writes into the same memory be seen here after an
    // exchange.
    void* view = ::mmap(nullptr, wire::area_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        result = fsuipc_view;
        return nullptr;
    }
    return static_cast<unsigned char*>(view);
}

// A wrong kind, magic or version gives fsuipc_version. A simulator of 0 accepts whatever the peer
// reports; otherwise the peer's value must match. Only then does the peer's own result count.
int welcome_result(const wire::TMessage& welcome, std::uint32_t simulator) {
    if (welcome.kind != wire::TKind::welcome || welcome.magic != wire::magic ||
        welcome.version != wire::version)
        return fsuipc_version;
    if (simulator != 0 && simulator != welcome.value) return fsuipc_wrongfs;
    return welcome.result;
}

} // namespace

bool TFsuipcClient::Open(std::uint32_t simulator, int& result) {
    // A second Open fails with fsuipc_open and leaves the existing link untouched.
    if (is_open()) {
        result = fsuipc_open;
        return false;
    }
    const int socket = connect_local(peer_name(wire::peer_base_name), SOCK_STREAM);
    if (socket < 0) {
        result = fsuipc_nofs;
        return false;
    }
    // socket_ is stored before the area is made, so the Close on any later failure also closes the
    // socket.
    socket_ = socket;
    int area_fd = -1;
    result = fsuipc_ok;
    area_ = create_area(area_fd, result);
    if (area_) {
        const wire::TMessage hello{wire::TKind::hello, wire::area_size, wire::magic, wire::version,
                                   0};
        wire::TMessage welcome{};
        bool timed_out = false;
        // A receive that ran out of time is told apart from a broken socket: fsuipc_timeout
        // against fsuipc_nofs.
        if (!send_with_fd(socket_, &hello, sizeof hello, area_fd) ||
            !receive_all(socket_, &welcome, sizeof welcome, attempt_ms, timed_out))
            result = timed_out ? fsuipc_timeout : fsuipc_nofs;
        else
            result = welcome_result(welcome, simulator);
    }
    // This side's descriptor is not needed once the exchange is over, because the mapping stays
    // valid after the descriptor is closed.
    if (area_fd >= 0) ::close(area_fd);
    if (result != fsuipc_ok) {
        Close();
        return false;
    }
    return true;
}

unsigned char* TFsuipcClient::queue(std::uint32_t kind, std::uint32_t offset, std::uint32_t size,
                                    int& result) {
    if (!is_open()) {
        result = fsuipc_notopen;
        return nullptr;
    }
    const std::size_t length = wire::request_length(size);
    // A zero size is refused. Checking length against the room left (area_size - used_) rather
    // than adding to used_ keeps the sum from overflowing.
    if (size == 0 || length > wire::area_size - used_) {
        result = fsuipc_size;
        return nullptr;
    }
    const wire::TRequest request{static_cast<wire::TRequestKind>(kind), offset, size};
    std::memcpy(area_ + used_, &request, sizeof request);
    // The bytes after the header are the request's payload. Write fills them at once; for a read
    // they receive the answer during Process.
    unsigned char* bytes = area_ + used_ + sizeof request;
    used_ += length;
    result = fsuipc_ok;
    return bytes;
}

bool TFsuipcClient::Read(std::uint32_t offset, std::uint32_t size, void* destination, int& result) {
    unsigned char* bytes =
        queue(static_cast<std::uint32_t>(wire::TRequestKind::read), offset, size, result);
    if (!bytes) return false;
    // The position is kept as an offset from area_, and the bytes are copied to destination only
    // after a successful Process.
    reads_.push_back({destination, static_cast<std::uint32_t>(bytes - area_), size});
    return true;
}

bool TFsuipcClient::Write(std::uint32_t offset, std::uint32_t size, const void* source,
                          int& result) {
    unsigned char* bytes =
        queue(static_cast<std::uint32_t>(wire::TRequestKind::write), offset, size, result);
    if (!bytes) return false;
    std::memcpy(bytes, source, size);
    return true;
}

bool TFsuipcClient::Process(int& result) {
    if (!is_open()) {
        result = fsuipc_notopen;
        return false;
    }
    if (used_ == 0) {
        // Nothing to exchange. The peer only speaks when asked: a socket
        // readable now tells that the peer went.
        if (wait_readable(socket_, 0)) return fail_link(fsuipc_sendmsg, result);
        result = fsuipc_nodata;
        return false;
    }
    // The process message carries only the number of queued bytes; the requests themselves are
    // already in the shared area.
    const wire::TMessage process{wire::TKind::process, static_cast<std::uint32_t>(used_), 0, 0, 0};
    if (!send_all(socket_, &process, sizeof process)) return fail_link(fsuipc_sendmsg, result);
    bool readable = false;
    // The answer is awaited for up to answer_attempts waits of attempt_ms each before the link is
    // given up as timed out.
    for (int attempt = 0; attempt < answer_attempts && !readable; ++attempt)
        readable = wait_readable(socket_, attempt_ms);
    if (!readable) return fail_link(fsuipc_timeout, result);
    wire::TMessage answer{};
    bool timed_out = false;
    if (!receive_all(socket_, &answer, sizeof answer, attempt_ms, timed_out) ||
        answer.kind != wire::TKind::processed)
        return fail_link(timed_out ? fsuipc_timeout : fsuipc_sendmsg, result);
    // A non-ok answer skips the copies but still empties the queue below, so those requests are
    // dropped and must be queued again.
    result = answer.result;
    if (result == fsuipc_ok)
        for (const TPendingRead& read : reads_)
            std::memcpy(read.destination, area_ + read.position, read.size);
    used_ = 0;
    reads_.clear();
    return result == fsuipc_ok;
}

// The exchange can no longer be trusted (the peer went or fell out of step):
// the link ends, and later calls say it is not open.
bool TFsuipcClient::fail_link(int code, int& result) {
    Close();
    result = code;
    return false;
}

void TFsuipcClient::Close() {
    // Each release is guarded, so Close on a closed client only resets the fields.
    if (area_) ::munmap(area_, wire::area_size);
    if (socket_ >= 0) ::close(socket_);
    area_ = nullptr;
    socket_ = -1;
    used_ = 0;
    reads_.clear();
}

} // namespace veltran
