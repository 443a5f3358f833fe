#include "links/fsuipc/fsuipc_link.h"

#include "links/fsuipc/fsuipc_protocol.h"
#include "shell/shell_state.h"

#include <array>
#include <cstring>
#include <string>

namespace veltran {

namespace {

constexpr bool polled_size(std::int32_t size) {
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// The low `size` bytes of a little-endian field, as a signed integer.
std::int64_t sign_extended(std::int64_t raw, std::int32_t size) {
    const unsigned shift = 64 - 8 * static_cast<unsigned>(size);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << shift) >> shift;
}

Variant delivered_value(std::int64_t raw, std::int32_t size) {
    const std::int64_t value = sign_extended(raw, size);
    switch (size) {
    case 1: return Variant::of_integer(varShortInt, value);
    case 2: return Variant::of_integer(varSmallint, value);
    case 4: return Variant::of_integer(varInteger, value);
    default: return Variant::of_integer(varInt64, value);
    }
}

struct TReadEntry {
    std::int32_t offset = 0;
    std::int32_t registered = 0;
    std::int32_t size = 0;
    // Filled by the exchange in the entry's size (little-endian, low bytes).
    std::int64_t current = 0;
    std::int64_t last_delivered = 0;

    bool changed() const {
        return sign_extended(current, size) != sign_extended(last_delivered, size);
    }
};

// The process-wide tables: the registered offsets in registration order and,
// for every offset, its entry or -1. The last delivered values survive a new
// open of the link.
struct TReadTable {
    std::array<TReadEntry, TFSUIPC::table_size> entries;
    std::int32_t count = 0;
    std::array<std::int32_t, fsuipc_wire::offset_space> index;
    bool busy = false;

    TReadTable() { index.fill(-1); }

    void empty() {
        for (std::int32_t i = 0; i < count; ++i)
            index[static_cast<std::size_t>(entries[static_cast<std::size_t>(i)].offset)] = -1;
        for (TReadEntry& e : entries)
            e.registered = 0;
        count = 0;
    }
    const TReadEntry* find(std::int64_t offset) const {
        if (offset < 0 || offset >= static_cast<std::int64_t>(index.size())) return nullptr;
        // An index left by a close (which only resets the count) may point
        // at an entry that holds another offset by now.
        const std::int32_t i = index[static_cast<std::size_t>(offset)];
        if (i < 0 || i >= count) return nullptr;
        const TReadEntry& entry = entries[static_cast<std::size_t>(i)];
        return entry.offset == offset ? &entry : nullptr;
    }
};

TReadTable& read_table() {
    static TReadTable table;
    return table;
}

bool valid_offset(std::int64_t offset) {
    return offset >= 0 && offset < static_cast<std::int64_t>(fsuipc_wire::offset_space);
}

std::string message(std::string_view prefix, int code) {
    return std::string(prefix) + std::string(fsuipc_error_text(code));
}

} // namespace

TFSUIPC::TFSUIPC(TFsuipcEvents& events, TShell& shell)
    : events_(events), shell_(shell), timer1_([this] { procesa_fsuipc(); }) {}

TFSUIPC::~TFSUIPC() {
    timer1_.set_enabled(false);
    conectado_ = false;
}

int TFSUIPC::conectardllfsuipc() {
    int result = fsuipc_unknown;
    if (!conectado_) {
        read_table().empty();
        result = open_step();
    }
    if (result == fsuipc_ok) {
        events_.fsuipc_connected(message("Connected to FSUIPC ", result));
        conectado_ = true;
        report(link_status::up);
    } else {
        events_.fsuipc_error(message("Error FSUIPC ", result));
        report(link_status::failed);
    }
    return result;
}

int TFSUIPC::open_step() {
    if (client_.is_open()) return fsuipc_unknown;
    int result = fsuipc_ok;
    if (!client_.Open(0, result)) return result;
    conectado_ = true;
    if (!poll(result)) {
        conectado_ = false;
        return result;
    }
    timer1_.set_enabled(true);
    return fsuipc_ok;
}

void TFSUIPC::desconectardllfsuipc() {
    TReadTable& table = read_table();
    table.count = 0;
    int result = fsuipc_unknown;
    if (conectado_) {
        conectado_ = false;
        client_.Close();
        timer1_.set_enabled(false);
        result = fsuipc_ok;
        table.empty();
    }
    events_.fsuipc_disconnected(message("DisConnected from FSUIPC ", result));
    report(link_status::stopped);
}

void TFSUIPC::iniciar_offsetfsuipc(std::int64_t offset, std::int64_t nbytes) {
    if (!valid_offset(offset)) return;
    TReadTable& table = read_table();
    if (table.find(offset)) return; // the first registration's size stays
    if (table.count == table_size) {
        shell_.add_debug("Error on FSUIPC register, table full, offset=" + std::to_string(offset));
        return;
    }
    TReadEntry& entry = table.entries[static_cast<std::size_t>(table.count)];
    entry.offset = static_cast<std::int32_t>(offset);
    entry.registered = 1;
    entry.size = nbytes < 0 || nbytes > 0xFFFF ? 0 : static_cast<std::int32_t>(nbytes);
    table.index[static_cast<std::size_t>(offset)] = table.count++;
    int result;
    if (polled_size(entry.size))
        client_.Read(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(entry.size),
                     &entry.current, result);
}

void TFSUIPC::escribe_fsuipcdll(std::int64_t offset, int nbyte, std::int64_t value) {
    if (!conectado_ || !valid_offset(offset) || nbyte < 1 || nbyte > 8) return;
    int result;
    // The low bytes of a little-endian integer come first.
    client_.Write(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(nbyte), &value,
                  result);
    if (!exchange(result)) lose_link(result);
}

bool TFSUIPC::exchange(int& result) {
    TReadTable& table = read_table();
    table.busy = true;
    client_.Process(result);
    table.busy = false;
    return client_.is_open(); // a failed exchange on a live link is retried by the poll
}

// The simulator went: no later exchange can succeed on this link, so it ends
// as a failed open does, and the manager retries it.
void TFSUIPC::lose_link(int code) {
    conectado_ = false;
    timer1_.set_enabled(false);
    events_.fsuipc_error(message("Error FSUIPC ", code));
    report(link_status::failed);
}

std::int64_t TFSUIPC::leer_fsuipcdll(std::int64_t offset, int size) const {
    const TReadEntry* entry = read_table().find(offset);
    if (!conectado_ || !entry || !polled_size(size)) return 0;
    return sign_extended(entry->current, size);
}

void TFSUIPC::procesa_fsuipc() {
    int result = fsuipc_ok;
    if (!poll(result)) lose_link(result);
}

bool TFSUIPC::poll(int& result) {
    if (!conectado_) return true;
    TReadTable& table = read_table();
    for (std::int32_t i = 0; i < table.count; ++i) {
        TReadEntry& e = table.entries[static_cast<std::size_t>(i)];
        if (polled_size(e.size))
            client_.Read(static_cast<std::uint32_t>(e.offset), static_cast<std::uint32_t>(e.size),
                         &e.current, result);
    }
    if (!table.busy && !exchange(result)) return false;
    // A script called here may register offsets or close the link: the count
    // is read again for every entry.
    for (std::int32_t i = 0; i < table.count; ++i) {
        TReadEntry& e = table.entries[static_cast<std::size_t>(i)];
        if (!polled_size(e.size) || !e.changed()) continue;
        e.last_delivered = e.current;
        events_.fsuipc_changed(e.offset, delivered_value(e.current, e.size));
    }
    return true;
}

} // namespace veltran
