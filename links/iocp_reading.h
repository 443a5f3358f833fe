#pragma once
// Reading what an IOCP peer sends: the client's lines and the server's
// blocks. The socket classes and the fuzz targets share these, so that both
// read the bytes the same way.

#include "engine/text/text.h"
#include "links/iocp_wire.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltran::iocp {

// `text` with ASCII letters upper-cased, into `out` (which keeps its capacity).
void upper_into(std::string& out, std::string_view text);

inline bool contains(std::string_view text, std::string_view keyword) {
    return text.find(keyword) != std::string_view::npos;
}

// What a line from the server asks of the client besides its values.
struct TClientLine {
    bool alive = false; // answer with alive_answer
    bool end = false;   // the server ends the connection
    bool stopped = false;
};

// One line the client received, without its CR LF: trimmed and upper-cased
// into `upper`; the pairs of a values line from its 9th character on are
// handed to `commit(offset, value)`, valid offsets only. `commit` returns
// false to stop (the client went away); the line is not looked at after that.
template <typename Commit>
TClientLine read_client_line(std::string_view received, std::string& upper, TPairParser& parser,
                             Commit&& commit) {
    upper_into(upper, trim_view(received));
    const std::string_view line = upper;
    TClientLine read;
    read.alive = contains(line, alive_keyword);
    read.end = contains(line, end_keyword);
    if (!contains(line, resp_keyword)) return read;
    constexpr std::size_t pairs_from = 8;
    const std::string_view pairs = line.size() > pairs_from ? line.substr(pairs_from) : "";
    read.stopped = parser.parse(pairs, false, [&](std::int32_t offset, std::int32_t value) {
        return !valid_offset(offset) || commit(offset, value);
    }) == TPairParser::TResult::stopped;
    return read;
}

// The offsets a registration block subscribes to: the ':'-separated
// numbers after the first ':' past the keyword's length; invalid ones are
// skipped.
void read_subscription(std::string_view upper_block, std::bitset<offset_count>& offsets);

// The values of an upper-cased block, one CR-ended segment after the other,
// handed to `commit(offset, value)`, valid offsets only. bad_number when a
// text is not a 32-bit integer (the peer is dropped), stopped when `commit`
// returned false.
template <typename Commit>
TPairParser::TResult read_server_values(std::string_view text, TPairParser& parser,
                                        Commit&& commit) {
    auto valid = [&](std::int32_t offset, std::int32_t value) {
        return !valid_offset(offset) || commit(offset, value);
    };
    while (!text.empty()) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) break;
        const std::size_t cr = text.find('\r', colon);
        const std::string_view segment =
            cr == std::string_view::npos ? text.substr(colon) : text.substr(colon, cr + 1 - colon);
        const auto result = parser.parse(segment, true, valid);
        if (result != TPairParser::TResult::done) return result;
        if (cr == std::string_view::npos) break;
        std::size_t rest = cr + 1;
        if (rest < text.size() && text[rest] == '\n') ++rest;
        text = text.substr(rest);
        if (text.size() < 2) break;
    }
    return TPairParser::TResult::done;
}

} // namespace veltran::iocp
