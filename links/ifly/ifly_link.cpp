/*
 * Runs the iFly link: connecting maps the shared block and opens the command channel, and a timer
 * then calls read_values, which reads each registered field from the block, compares it with the
 * value last delivered and calls ifly_changed on a difference. The registration set, the
 * last-delivered array and the connected flag are shared by connecting, polling and reading single
 * values. conectarifly clears the registration and the last values, so registrations made before
 * it are lost and the first poll after it delivers every registered field. Status codes go out
 * through OnStatus for slot 10.
 */
#include "links/ifly/ifly_link.h"

#include "links/ifly/ifly_block.h"
#include "shell/shell_state.h"

#include <cmath>
#include <cstring>

namespace veltran {

namespace {

// Every last_ entry is set to this on connect, so the first poll delivers every registered char or
// boolean field, whose key is at most 255.
constexpr double never_delivered = -99999;

// One field as read once from the block.
struct TFieldValue {
    TIflyType type;
    std::int32_t integer = 0;
    double real = 0;
    unsigned char byte = 0;

    // Widens any type to a double for comparison with last_; a character field holding 'A' gives
    // 65.0.
    double key() const {
        switch (type) {
        case TIflyType::int32: return integer;
        case TIflyType::float64: return real;
        default: return byte;
        }
    }
    // Any nonzero boolean byte becomes True; a character field becomes a one-character string read
    // as ANSI.
    Variant variant() const {
        switch (type) {
        case TIflyType::int32: return Variant(integer);
        case TIflyType::float64: return Variant(real);
        case TIflyType::boolean: return Variant(byte != 0);
        default:
            return Variant::from_ansi(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        }
    }
};

// The offset comes from the computed layout; memcpy reads the bytes without needing them aligned
// in this pointer's type. The id must already be checked, since there is no bounds check here.
TFieldValue read_field(const unsigned char* block, std::int32_t id) {
    const TIflyField field = ifly_fields[static_cast<std::size_t>(id)];
    TFieldValue value{field.type};
    const unsigned char* at = block + field.offset;
    switch (field.type) {
    case TIflyType::int32: std::memcpy(&value.integer, at, 4); break;
    case TIflyType::float64: std::memcpy(&value.real, at, 8); break;
    default: value.byte = *at;
    }
    return value;
}

// NaN never equals itself, so without this a field holding NaN would be delivered on every poll.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool valid_id(std::int32_t id) {
    return id >= 0 && id < static_cast<std::int32_t>(ifly_variable_count);
}

} // namespace

// The timer calls read_values every 50 ms once enabled; it stays off until a connect succeeds.
TIFLY::TIFLY(TIflyEvents& events, TShell& shell)
    : events_(events), shell_(shell), timer1_([this] { read_values(); }) {
    timer1_.set_interval(50);
}

// Stops the polling before the block and channel members are destroyed.
TIFLY::~TIFLY() {
    timer1_.set_enabled(false);
}

// Clearing the registration here means variables must be registered after each connect, either
// through bound_variables or reg_offset.
void TIFLY::conectarifly(std::span<const std::string> bound_variables) {
    registered_.reset();
    last_.fill(never_delivered);
    // The link only counts as connected when the block maps and the aircraft state reads exactly
    // 1.
    conectado_ = block_.map() && block_.state() == 1;
    const bool writable = channel_.open();
    if (!writable) shell_.add_debug("Error on Ifly write module INIT");
    if (conectado_ && writable) {
        timer1_.set_enabled(true);
        events_.ifly_connected();
        report(link_status::up);
        // Unknown names give -1 and are skipped.
        for (const std::string& name : bound_variables)
            if (const std::int32_t id = ifly_var_id(name); id >= 0) reg_offset(id);
        return;
    }
    // With the block mapped but no channel the status is 11; with a channel but no usable block it
    // is 10; with neither it is 12.
    report(conectado_ ? ifly_no_channel : writable ? ifly_no_aircraft : ifly_neither);
    conectado_ = false;
}

// The mapping is released here whether or not the aircraft was still there.
void TIFLY::ifly_disconnect() {
    timer1_.set_enabled(false);
    block_.unmap();
    // Only a link that was up reports status -1 and the disconnect event; closing a link that
    // never came up is silent.
    if (conectado_) {
        report(link_status::stopped);
        events_.ifly_disconnected();
    }
    channel_.close();
    conectado_ = false;
}

void TIFLY::reg_offset(std::int32_t id) {
    if (valid_id(id)) registered_.set(static_cast<std::size_t>(id));
}

// Reads the current bytes from the block, not the last delivered value, so it also works for
// unregistered ids.
Variant TIFLY::giveme_value(std::int32_t id) const {
    if (!conectado_ || !valid_id(id)) return Variant();
    return read_field(block_.bytes(), id).variant();
}

void TIFLY::send_command(std::int32_t comando, std::int32_t value) {
    // A closed channel or an out-of-range code returns without a status or a debug line.
    if (!channel_.is_open() || comando < 0 || comando >= std::int32_t(ifly_command_count)) return;
    if (!channel_.post(comando, value)) {
        report(ifly_post_failed);
        shell_.add_debug("Error on Ifly write module SEND");
        return;
    }
    // "Window" carries the simulator's process id as given by the channel.
    shell_.add_debug("Ifly POSTMESSAGE FS main Window=" + std::to_string(channel_.window()) +
                     " Ifly_MSGSDK=" + std::to_string(channel_.message_number()) +
                     " Ifly Command=" + std::to_string(comando) +
                     " Ifly value=" + std::to_string(value));
}

void TIFLY::read_values() {
    if (!conectado_) return;
    // A state other than 1 stops polling with status 1 and no disconnect event; the block stays
    // mapped until ifly_disconnect.
    if (block_.state() != 1) {
        shell_.add_debug("Ifly STATE <>1");
        conectado_ = false;
        timer1_.set_enabled(false);
        report(link_status::failed);
        return;
    }
    // A script called here may close the link: it is checked for every variable.
    for (std::int32_t id = 0; id < std::int32_t(ifly_variable_count) && conectado_; ++id) {
        if (!registered_.test(static_cast<std::size_t>(id))) continue;
        const TFieldValue value = read_field(block_.bytes(), id);
        double& last = last_[static_cast<std::size_t>(id)];
        if (same(value.key(), last)) continue;
        // The value counts as delivered before the handler runs, so a script that closes the link
        // does not get it again.
        last = value.key();
        events_.ifly_changed(id, value.variant());
    }
}

} // namespace veltran
