/*
 * Stands in for the iFly simulator. start creates a named shared-memory block of variables, marks
 * the block present through the state variable, and opens a command channel whose clients send
 * fixed-size commands that are printed by name. A presence socket, taken first through
 * listen_as_peer, makes start fail when that name is already held. Text lines arrive through the
 * TPeerLoop: "set" changes a variable, "state" flips the presence flag, and "window" opens or
 * closes the command channel. After start, the block changes only through the actions parse
 * returns, and clients only send commands.
 */
#include "tools/ifly_peer.h"

#include "links/ifly/ifly_block.h"
#include "links/ifly/ifly_def.h"
#include "links/ifly/ifly_protocol.h"
#include "links/ifly/ifly_sdk.h"
#include "links/simlink/local_socket.h"
#include "tools/peer_values.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace veltran {

namespace wire = ifly_wire;

namespace {

// What a registered window message number looks like.
constexpr std::uint32_t message_number = 0xC1F5;

// Copies as many bytes as the field's type takes to the field's offset in the block. `id` must
// index ifly_fields, so callers pass ids that ifly_var_id accepted, or ifly_state_variable.
void store(unsigned char* block, std::int32_t id, const void* value) {
    const TIflyField field = ifly_fields[static_cast<std::size_t>(id)];
    std::memcpy(block + field.offset, value, ifly_type_size(field.type));
}

} // namespace

// Each text line goes to parse, and the loop runs the action it returns.
TIflyPeer::TIflyPeer() : loop_([this](std::string_view line) { return parse(line); }) {}

// Closing the window first drops every client. The block's name is unlinked only when this peer
// mapped the block.
TIflyPeer::~TIflyPeer() {
    close_window();
    if (block_) {
        ::munmap(block_, ifly_block_size);
        ::shm_unlink(ifly_mapping_name().c_str());
    }
    if (mapping_ >= 0) ::close(mapping_);
    if (presence_ >= 0) ::close(presence_);
}

// The presence socket comes first, so start fails before it touches the block.
bool TIflyPeer::start(std::string& error) {
    presence_ = listen_as_peer(wire::presence_base_name, SOCK_SEQPACKET, "an iFly peer", error);
    if (presence_ < 0) return false;
    // A block a killed peer left behind goes first; ours is locked while we live.
    const std::string name = ifly_mapping_name();
    ::shm_unlink(name.c_str());
    // O_EXCL right after the unlink means the block is a new one made here. ftruncate gives it its
    // size, and the shared flock lasts as long as mapping_ stays open.
    mapping_ = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    void* view = MAP_FAILED;
    if (mapping_ >= 0 && ::ftruncate(mapping_, ifly_block_size) == 0 &&
        ::flock(mapping_, LOCK_SH) == 0)
        view = ::mmap(nullptr, ifly_block_size, PROT_READ | PROT_WRITE, MAP_SHARED, mapping_, 0);
    // errno is taken from whichever of shm_open, ftruncate, flock or mmap failed. mapping_ may
    // stay open, and the destructor closes it.
    if (view == MAP_FAILED) {
        error = std::string("cannot create the shared block: ") + std::strerror(errno);
        return false;
    }
    block_ = static_cast<unsigned char*>(view);
    const std::int32_t present = 1;
    // The block is ready and marked present before the command channel opens, which is the order
    // the links bench waits on.
    store(block_, ifly_state_variable, &present);
    open_window();
    // open_window reports nothing itself, so its failure shows only as listener_ staying -1.
    if (listener_ < 0)
        error = std::string("cannot open the command channel: ") + std::strerror(errno);
    return listener_ >= 0;
}

// "state 0|1", "set NAME VALUE", "window 0|1".
TPeerLoop::TAction TIflyPeer::parse(std::string_view line) {
    const std::vector<std::string_view> w = split_words(line);
    if (w.size() == 3 && w[0] == "set") return set_action(w[1], w[2]);
    // Every other command is two words ending in 0 or 1; anything else, such as "state 2", is
    // refused.
    if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return {};
    const bool on = w[1] == "1";
    if (w[0] == "state")
        return [this, on] {
            const std::int32_t state = on;
            store(block_, ifly_state_variable, &state);
        };
    if (w[0] == "window")
        return [this, on] {
            if (on)
                open_window();
            else
                close_window();
        };
    return {};
}

// Checks the value text against the field's type at parse time. int32 goes through read_integer
// and keeps the low 32 bits, float64 goes through read_real, and boolean takes only "0" or "1" as
// one byte. Any other type takes exactly one character.
TPeerLoop::TAction TIflyPeer::set_action(std::string_view name, std::string_view text) {
    const std::int32_t id = ifly_var_id(name);
    // An unknown name gives no action.
    if (id < 0) return {};
    switch (ifly_fields[static_cast<std::size_t>(id)].type) {
    case TIflyType::int32: {
        const auto v = read_integer(text);
        if (!v) return {};
        return [this, id, v = static_cast<std::int32_t>(*v)] { store(block_, id, &v); };
    }
    case TIflyType::float64: {
        const auto v = read_real(text);
        if (!v) return {};
        return [this, id, v = *v] { store(block_, id, &v); };
    }
    case TIflyType::boolean: {
        if (text != "0" && text != "1") return {};
        return [this, id, v = static_cast<unsigned char>(text == "1")] { store(block_, id, &v); };
    }
    default:
        if (text.size() != 1) return {};
        return [this, id, v = text[0]] { store(block_, id, &v); };
    }
}

// Opening an open window does nothing; a new listener is watched for clients.
void TIflyPeer::open_window() {
    if (listener_ >= 0) return;
    listener_ = listen_local(peer_name(wire::command_base_name), SOCK_SEQPACKET);
    if (listener_ >= 0) loop_.watch(listener_, [this] { accept_client(); });
}

// Clients are dropped before the listener closes. On an already closed window this still drops any
// clients and then returns.
void TIflyPeer::close_window() {
    while (!clients_.empty())
        drop(clients_.back());
    if (listener_ < 0) return;
    loop_.unwatch(listener_);
    ::close(listener_);
    listener_ = -1;
}

// Every accepted client is sent a hello with message_number at once. A client that cannot take the
// hello whole is closed and never tracked. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void TIflyPeer::accept_client() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const wire::THello hello{message_number};
    if (::send(fd, &hello, sizeof hello, MSG_NOSIGNAL) != sizeof hello) {
        ::close(fd);
        return;
    }
    clients_.push_back(fd);
    loop_.watch(fd, [this, fd] { serve(fd); });
}

void TIflyPeer::serve(int fd) {
    wire::TCommand command{};
    // A short or failed receive drops the client; that includes 0, which recv returns when the
    // client has closed.
    if (::recv(fd, &command, sizeof command, 0) != sizeof command) return drop(fd);
    // A command number outside the table prints "?" as its name.
    const bool known = command.command >= 0 && command.command < std::int32_t(ifly_command_count);
    const std::string name(known ? ifly_commands[static_cast<std::size_t>(command.command)] : "?");
    print_line("command " + std::to_string(command.command) + " " + name + " " +
               std::to_string(command.value));
}

void TIflyPeer::drop(int fd) {
    loop_.unwatch(fd);
    ::close(fd);
    // std::erase removes every entry equal to fd from clients_.
    std::erase(clients_, fd);
}

} // namespace veltran
