/*
 * Turns a literal token into a Variant. Quoted text goes through ansi_text_value, which widens
 * each 1252 byte to one UTF-16 unit; otherwise integer reading is tried before float reading.
 */
#include "engine/front/token_value.h"

#include "engine/text/codepage.h"
#include "engine/text/number_text.h"

namespace veltran {

Variant ansi_text_value(std::string_view ansi) {
    std::u16string wide;
    wide.reserve(ansi.size());
    for (char c : ansi)
        wide += cp1252_to_utf16(static_cast<unsigned char>(c));
    return Variant(std::u16string_view(wide));
}

Variant token_value(std::string_view token) {
    if (token.empty()) return Variant::null();
    // A lone quote gives empty text; longer literals lose their first and last characters.
    if (token.front() == '\'')
        return ansi_text_value(token.size() < 2 ? std::string_view()
                                                : token.substr(1, token.size() - 2));
    std::int64_t i;
    if (parse_integer_text(token, i)) {
        const auto bits = static_cast<std::uint64_t>(i);
        const auto upper = static_cast<std::int32_t>(bits >> 32);
        // Any value with a negative upper half becomes the Integer of its low 32 bits: -5 stays
        // -5, and 0xFFFFFFFF00000001 gives 1.
        if (upper < 0) return Variant(static_cast<std::int32_t>(bits & 0xFFFFFFFFu));
        if (upper == 0 && (bits & 0xFFFFFFFFu) < 0x80000000u)
            return Variant(static_cast<std::int32_t>(i));
        // 2147483648 has upper half 0 but low half 0x80000000, so it stays Int64.
        return Variant(i);
    }
    double d;
    if (parse_float_text(token, d)) return Variant(d);
    return Variant::null();
}

} // namespace veltran
