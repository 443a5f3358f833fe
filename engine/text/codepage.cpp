/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, and maps characters to the codes scripts
 * use. One 32-entry table covers bytes 0x80 to 0x9F, and every other byte is its own code point,
 * so code_point_of and byte_or_none are reverse lookups through that table. All UTF-8 decoding
 * goes through decode_one, which rejects overlong forms, surrogates and values above U+10FFFF; the
 * converters then step one byte past a rejected sequence and write a substitute. ascii_end lets
 * the UTF-8 scanners skip ASCII runs in bulk.
 */
#include "engine/text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace veltran {
namespace {

// Unicode code points of bytes 0x80..0x9F; the rest of 1252 equals Latin-1.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F map to the code point of the same value, as in Latin-1.
char32_t code_point_of(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return high_controls[byte - 0x80];
    return byte;
}

// Picks 1 to 4 bytes by range. For example, 0xE9 is below 0x800, so it becomes 0xC3 0xA9: 0xC0 |
// (0xE9 >> 6 = 3), then 0x80 | (0xE9 & 0x3F = 0x29).
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The 1252 byte of a code point, or -1 when 1252 has none.
int byte_or_none(char32_t cp) {
    // ASCII and 0xA0..0xFF stand for themselves. Other code points need a linear search of the 32
    // entries, which also finds the C1 controls the table holds, such as U+0081.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Writes '?' for characters 1252 lacks, so the result is always a single byte.
char byte_of(char32_t cp) {
    const int byte = byte_or_none(cp);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 if malformed.
std::size_t decode_one(std::string_view s, std::size_t i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as malformed.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        // Each trailing byte must have the form 10xxxxxx; its low six bits are shifted into cp.
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), values past
    // U+10FFFF and UTF-16 surrogate values.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

constexpr char32_t replacement_character = 0xFFFD;

bool is_high_surrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Where the run of ASCII bytes from s[i] ends. Source texts are nearly all
// ASCII, which both encodings share, so whole runs are passed over at once.
std::size_t ascii_end(std::string_view s, std::size_t i) {
    // Whole source files pass through here: eight bytes at a time while
    // none has its high bit set.
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    // memcpy reads eight bytes without alignment or aliasing concerns. The loop stops at the first
    // word with a high bit set, or when fewer than eight bytes remain; the byte loop below then
    // locates the exact end.
    for (std::uint64_t word; i + sizeof word <= s.size(); i += sizeof word) {
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & high_bits) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

// Every 1252 code point lies below 0x10000, so it fits in one UTF-16 unit.
char16_t cp1252_to_utf16(unsigned char byte) {
    return static_cast<char16_t>(code_point_of(byte));
}

// A character with a 1252 byte takes that byte as its code, so U+201A has code 130. Because 0x82
// is not in the table, U+0082 also keeps code 130, as does any code point 1252 lacks keep its own
// value.
std::int32_t character_code(char32_t cp) {
    const int byte = byte_or_none(cp);
    return byte < 0 ? static_cast<std::int32_t>(cp) : byte;
}

// Codes up to 255 are read as 1252 bytes, so code 130 gives U+201A; higher codes are returned
// unchanged.
char32_t character_of_code(std::uint32_t code) {
    return code <= 0xFF ? code_point_of(static_cast<unsigned char>(code)) : code;
}

// Sorts by character code first. When two different units share a code, such as U+0082 and U+201A
// (both 130), the smaller unit sorts first, which keeps the order total. A prefix sorts before the
// longer string. Surrogates are compared one unit at a time.
int compare_by_character_code(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const std::int32_t x = character_code(a[i]), y = character_code(b[i]);
        if (x != y) return x < y ? -1 : 1;
        return a[i] < b[i] ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // Each byte that cannot start a valid sequence yields one U+FFFD and a one-byte step, so a
    // broken sequence can produce several replacements.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const std::size_t len = decode_one(utf8, i, cp);
        if (len == 0) {
            out += static_cast<char16_t>(replacement_character);
            ++i;
            continue;
        }
        // Code points past 0xFFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        // A high surrogate joins only with a low surrogate right after it; the pair is rebuilt,
        // and the loop skips the low unit.
        if (is_high_surrogate(u) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            u = replacement_character;
        }
        append_utf8(out, u);
    }
    return out;
}

// Each byte becomes one code point and so 1 to 3 UTF-8 bytes; 0x80 maps to U+20AC and takes three.
std::string cp1252_to_utf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII runs are copied unchanged in one append; only non-ASCII bytes reach the decoder.
        const std::size_t ascii = ascii_end(utf8, i);
        out.append(utf8.substr(i, ascii - i));
        i = ascii;
        if (i == utf8.size()) break;
        char32_t cp;
        const std::size_t len = decode_one(utf8, i, cp);
        // A character without a 1252 byte, and each byte where decoding fails, both become one
        // '?'.
        out += len ? byte_of(cp) : '?';
        i += len ? len : 1;
    }
    return out;
}

char cp1252_from_code_point(char32_t cp) {
    return byte_of(cp);
}

bool is_valid_utf8(std::string_view bytes) {
    // i only ever rests on a non-ASCII byte, and each such byte must start a valid sequence; empty
    // or all-ASCII input is valid.
    for (std::size_t i = ascii_end(bytes, 0); i < bytes.size(); i = ascii_end(bytes, i)) {
        char32_t cp;
        const std::size_t len = decode_one(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

} // namespace veltran
