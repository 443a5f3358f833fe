/*
 * Serves FSUIPC clients over a local stream socket and holds the offset space in space_. Each
 * client first sends a hello that carries a shared request area; after that, each process message
 * asks the peer to run the read and write requests laid out in that area against the space. A
 * TPeerLoop watches the listener and every client socket, and it also turns text lines into
 * actions through parse. Client writes and set commands both end in print_watches, which prints
 * each watched offset whose value moved. Clients live in clients_ keyed by descriptor, and drop is
 * the one path that unmaps, unwatches and closes them.
 */
#include "tools/fsuipc_peer.h"

#include "links/fsuipc/fsuipc_client.h"
#include "links/fsuipc/fsuipc_protocol.h"
#include "links/simlink/local_socket.h"
#include "tools/peer_values.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace veltran {

namespace wire = fsuipc_wire;

// A message once begun arrives whole at once; this only guards against a
// client that stops in the middle.
constexpr int message_wait_ms = 1000;

namespace {

// Copies `size` bytes into the low end of a 64-bit value, then shifts them to the top and back
// down arithmetically to sign-extend. For example, size 2 with bytes FF FF gives shift 48 and the
// result -1. `size` must be 1 to 8, because 0 would make the shift 64.
std::int64_t sign_extended(const unsigned char* bytes, std::uint32_t size) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, bytes, size);
    const unsigned shift = 64 - 8 * size;
    return static_cast<std::int64_t>(raw << shift) >> shift;
}

// Sizes of 1 to 8 bytes print as signed integers, longer ones as their bytes.
std::string value_text(const unsigned char* bytes, std::uint32_t size) {
    // Longer values print one hex pair per byte in memory order, so bytes 01 A0 print as "0x01A0".
    if (size <= 8) return std::to_string(sign_extended(bytes, size));
    std::string text = "0x";
    char pair[3];
    for (std::uint32_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

// Guards set and watch commands: the size must be 1 to 8 bytes and the whole range must lie inside
// the offset space. For example, offset_space - 4 with size 8 is refused.
bool fits(std::int64_t offset, std::int64_t size) {
    return offset >= 0 && size >= 1 && size <= 8 &&
           offset + size <= static_cast<std::int64_t>(wire::offset_space);
}

} // namespace

// Each text line goes to parse, which returns an action for the loop to run, or an empty one for a
// line it does not take.
TFsuipcPeer::TFsuipcPeer() : loop_([this](std::string_view line) { return parse(line); }) {}

// Dropping the last client each time lets the loop end, because drop erases that client from
// clients_.
TFsuipcPeer::~TFsuipcPeer() {
    while (!clients_.empty())
        drop(clients_.back().fd);
    if (listener_ >= 0) ::close(listener_);
}

bool TFsuipcPeer::start(std::string& error) {
    listener_ = listen_as_peer(wire::peer_base_name, SOCK_STREAM, "an FSUIPC peer", error);
    if (listener_ < 0) return false;
    loop_.watch(listener_, [this] { accept_client(); });
    return true;
}

// "set 0xOFFSET SIZE VALUE" and "watch 0xOFFSET SIZE".
TPeerLoop::TAction TFsuipcPeer::parse(std::string_view line) {
    const std::vector<std::string_view> w = split_words(line);
    if (w.size() == 4 && w[0] == "set") {
        const auto offset = read_integer(w[1]), size = read_integer(w[2]);
        const auto number = read_integer(w[3]);
        if (!offset || !size || !number || !fits(*offset, *size)) return {};
        // The action captures the parsed numbers and changes the space only when the loop runs it.
        // On a little-endian machine the memcpy stores the low n bytes of the 64-bit number, so
        // 300 with size 1 stores 44.
        return [this, at = std::uint32_t(*offset), n = std::uint32_t(*size), v = *number] {
            std::memcpy(space_.data() + at, &v, n);
            // A set may change a watched offset, so the watches are checked at once.
            print_watches();
        };
    }
    if (w.size() == 3 && w[0] == "watch") {
        const auto offset = read_integer(w[1]), size = read_integer(w[2]);
        if (!offset || !size || !fits(*offset, *size)) return {};
        return [this, at = std::uint32_t(*offset), n = std::uint32_t(*size)] {
            // The watch starts from the current value, so it prints only later changes and not the
            // value it began with.
            watches_.push_back({at, n, value(at, n)});
        };
    }
    return {};
}

void TFsuipcPeer::accept_client() {
    // A failed accept is ignored, and the listener stays watched for the next client.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // A new client has no area yet, so serve takes its first readable data as the hello.
    clients_.push_back({fd, nullptr});
    loop_.watch(fd, [this, fd] { serve(fd); });
}

// The watch callback knows only the descriptor, so the client is looked up by it. The first
// message goes to welcome. Every later message must be a whole process message that arrives within
// message_wait_ms, or the client is dropped.
void TFsuipcPeer::serve(int fd) {
    const auto client = std::find_if(clients_.begin(), clients_.end(),
                                     [fd](const TClient& c) { return c.fd == fd; });
    if (client == clients_.end()) return;
    if (!client->area) return welcome(*client);
    wire::TMessage message{};
    bool timed_out = false;
    if (!receive_all(fd, &message, sizeof message, message_wait_ms, timed_out) ||
        message.kind != wire::TKind::process)
        return drop(fd);
    process(*client, message.value);
}

// The hello carries the request area; a client of another version is told
// ours and left to go.
void TFsuipcPeer::welcome(TClient& client) {
    // The area is mapped only when the hello is full-sized, carries a descriptor, and matches the
    // magic, version and area size. The descriptor is closed either way, since a mapping outlives
    // the descriptor it came from.
    wire::TMessage hello{};
    int area_fd = -1;
    const long n = receive_with_fd(client.fd, &hello, sizeof hello, area_fd);
    void* view = MAP_FAILED;
    if (n == sizeof hello && area_fd >= 0 && hello.kind == wire::TKind::hello &&
        hello.magic == wire::magic && hello.version == wire::version &&
        hello.value == wire::area_size)
        view = ::mmap(nullptr, wire::area_size, PROT_READ | PROT_WRITE, MAP_SHARED, area_fd, 0);
    if (area_fd >= 0) ::close(area_fd);
    // A refused hello still gets an answer, with fsuipc_version as its result, before the client
    // is dropped.
    const wire::TMessage answer{wire::TKind::welcome, 0, wire::magic, wire::version,
                                view == MAP_FAILED ? fsuipc_version : fsuipc_ok};
    // When nothing was received, no answer is attempted. A failed send or a refused hello also
    // drops the client, after unmapping any view that was made.
    if (n <= 0 || !send_all(client.fd, &answer, sizeof answer) || view == MAP_FAILED) {
        if (view != MAP_FAILED) ::munmap(view, wire::area_size);
        return drop(client.fd);
    }
    client.area = static_cast<unsigned char*>(view);
    print_line("open");
}

// Walks the requests, which sit back to back from the start of the area, and checks every header
// and its data against `used` before any request runs. Comparing size with offset_space - offset
// means offset + size is never computed, so it cannot overflow.
bool TFsuipcPeer::valid_requests(const unsigned char* area, std::uint32_t used) const {
    if (used > wire::area_size) return false;
    for (std::uint32_t at = 0; at < used;) {
        wire::TRequest r;
        if (used - at < sizeof r) return false;
        std::memcpy(&r, area + at, sizeof r);
        if (r.kind != wire::TRequestKind::read && r.kind != wire::TRequestKind::write) return false;
        if (r.size == 0 || r.size > wire::area_size || r.offset >= wire::offset_space ||
            r.size > wire::offset_space - r.offset || wire::request_length(r.size) > used - at)
            return false;
        at += static_cast<std::uint32_t>(wire::request_length(r.size));
    }
    return true;
}

// All requests or none: a bad one anywhere refuses the whole exchange.
void TFsuipcPeer::process(TClient& client, std::uint32_t used) {
    // fsuipc_data is the answer whenever the checks fail, and in that case nothing is read or
    // written.
    int result = fsuipc_data;
    if (valid_requests(client.area, used)) {
        result = fsuipc_ok;
        for (std::uint32_t at = 0; at < used;) {
            wire::TRequest r;
            std::memcpy(&r, client.area + at, sizeof r);
            unsigned char* bytes = client.area + at + sizeof r;
            // A read fills the request's data bytes in the shared area for the client to pick up.
            // A write copies those bytes into the space and prints a write line.
            if (r.kind == wire::TRequestKind::read) {
                std::memcpy(bytes, space_.data() + r.offset, r.size);
            } else {
                std::memcpy(space_.data() + r.offset, bytes, r.size);
                print_line("write " + offset_text(r.offset) + " " + std::to_string(r.size) + " " +
                           value_text(bytes, r.size));
            }
            at += static_cast<std::uint32_t>(wire::request_length(r.size));
        }
        // Watches are checked once per exchange, after all its writes, so several writes to one
        // watched offset print only the final value.
        print_watches();
    }
    const wire::TMessage answer{wire::TKind::processed, 0, 0, 0, result};
    // If the answer cannot be sent, the client is dropped.
    if (!send_all(client.fd, &answer, sizeof answer)) drop(client.fd);
}

// An unknown descriptor is ignored, so a second drop of the same fd does nothing.
void TFsuipcPeer::drop(int fd) {
    const auto client = std::find_if(clients_.begin(), clients_.end(),
                                     [fd](const TClient& c) { return c.fd == fd; });
    if (client == clients_.end()) return;
    // "close" is printed only for clients that said hello, matching the "open" printed in welcome.
    if (client->area) {
        ::munmap(client->area, wire::area_size);
        print_line("close");
    }
    loop_.unwatch(fd);
    ::close(fd);
    clients_.erase(client);
}

// Callers pass only an offset and size already checked by fits or valid_requests.
std::int64_t TFsuipcPeer::value(std::uint32_t offset, std::uint32_t size) const {
    return sign_extended(space_.data() + offset, size);
}

// Prints only the watches whose value differs from the last one printed, and records the new
// value.
void TFsuipcPeer::print_watches() {
    for (TWatch& w : watches_) {
        const std::int64_t now = value(w.offset, w.size);
        if (now == w.last) continue;
        w.last = now;
        print_line(offset_text(w.offset) + "=" + std::to_string(now));
    }
}

} // namespace veltran
