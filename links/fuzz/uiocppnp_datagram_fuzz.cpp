// libFuzzer target of the UIOCPPNP announcement reading. For any datagram
// (cut to the bytes a receive takes):
// - every field of the record is a piece of the datagram, the sender's
//   address is kept;
// - an announcement written from that record and read again gives it back,
//   when no field holds a CR or LF or the start of a header.
#include "links/uiocppnp.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::string_view sender = "127.0.0.1";

bool same(const Tservers& a, const Tservers& b) {
    return a.ip == b.ip && a.port == b.port && a.alias == b.alias && a.typo == b.typo &&
           a.os == b.os && a.sn == b.sn && a.version == b.version;
}

bool writable(const std::string& field) {
    return field.find_first_of("\r\n:") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view datagram(reinterpret_cast<const char*>(data),
                                    std::min(size, uiocppnp::datagram_limit));
    const Tservers record = uiocppnp::read_announcement(datagram, std::string(sender));
    check(record.ip == sender);
    bool all_writable = true;
    for (const std::string* field :
         {&record.port, &record.alias, &record.typo, &record.os, &record.sn, &record.version}) {
        check(datagram.find(*field) != std::string_view::npos);
        all_writable = all_writable && writable(*field);
    }
    if (all_writable)
        check(same(
            uiocppnp::read_announcement(uiocppnp::announce_message(record), std::string(sender)),
            record));
    return 0;
}
