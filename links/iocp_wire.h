#pragma once
// The IOCP wire protocol as this system speaks it, client and server side:
// CR LF ended text lines of 8-bit characters carrying decimal offsets
// 0..9999 and signed 32-bit decimal values.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltran::iocp {

inline constexpr std::int32_t offset_count = 10000;
// The longest line (client) or unterminated block (server) a peer may send.
inline constexpr std::size_t line_limit = 65536;

inline constexpr bool valid_offset(std::int64_t offset) {
    return offset >= 0 && offset < offset_count;
}

inline constexpr std::string_view line_end = "\r\n";
inline constexpr std::string_view registration_head = "Arn.Inicio";
inline constexpr std::string_view values_head = "Arn.Resp:";
inline constexpr std::string_view key_head = "Arn.Key:";
inline constexpr std::string_view alive_answer = "Arn.vivo:\r\n";
inline constexpr std::string_view end_message = "Arn.Fin:\r\n";
inline constexpr std::string_view server_type_message = "Arn.TIPOSER:VELTRAN7:\r\n";

// What a receiver looks for, anywhere in an upper-cased line or block.
inline constexpr std::string_view resp_keyword = "ARN.RESP";
inline constexpr std::string_view alive_keyword = "ARN.VIVO";
inline constexpr std::string_view end_keyword = "ARN.FIN";
inline constexpr std::string_view registration_keyword = "ARN.INICIO";

// Appends `number` in decimal.
void append_number(std::string& out, std::int32_t number);
// Appends offset + "=" + value + ":".
void append_pair(std::string& out, std::int32_t offset, std::int32_t value);
// head + offset=value: + CR LF: one value write or one key event.
std::string pair_line(std::string_view head, std::int32_t offset, std::int32_t value);

// A whole text read as a decimal 32-bit integer with an optional leading "-".
inline bool read_int32(std::string_view text, std::int32_t& number) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, number);
    return ec == std::errc() && stop == end;
}

// The pairs of a values message: ":" toggles between outside (0) and an
// offset (1); "=" starts a value (2); ":" in state 2 commits when both texts
// are present, then clears them; digits and "-" are collected, everything
// else is skipped. With `commit_on_cr` a CR in state 2 commits too (the
// server's reading). The texts keep their capacity, so a warmed-up parser
// does not allocate.
class TPairParser {
public:
    enum class TResult { done, stopped, bad_number };

    // `commit(offset, value)` returns false to stop the walk. A text that is
    // not a 32-bit integer ends the walk; the pairs committed before it stand.
    template <typename Commit>
    TResult parse(std::string_view text, bool commit_on_cr, Commit&& commit) {
        int state = 0;
        offset_.clear();
        value_.clear();
        for (const char c : text) {
            if (state == 2 && (c == ':' || (c == '\r' && commit_on_cr))) {
                if (!offset_.empty() && !value_.empty()) {
                    std::int32_t offset = 0, value = 0;
                    if (!read_int32(offset_, offset) || !read_int32(value_, value))
                        return TResult::bad_number;
                    if (!commit(offset, value)) return TResult::stopped;
                }
                offset_.clear();
                value_.clear();
                state = 1;
            } else if (c == ':') {
                state = state == 0 ? 1 : 0;
            } else if (c == '=') {
                state = 2;
            } else if ((c >= '0' && c <= '9') || c == '-') {
                if (state == 1) offset_.push_back(c);
                if (state == 2) value_.push_back(c);
            }
        }
        return TResult::done;
    }

private:
    std::string offset_;
    std::string value_;
};

} // namespace veltran::iocp
