/*
 * Implements the string functions on UTF-16 views. Position and count arguments are clamped before
 * any substr or erase, so out-of-range input is clipped instead of throwing. Case work goes
 * through the locale's wchar_t ctype facet one code unit at a time. Functions that can grow text
 * check the Variant string limit first and raise out-of-memory. Copy and the trims return views
 * into their argument, so the caller's text must outlive the result.
 */
#include "engine/lib/sys_strings.h"

#include "engine/script_exception.h"
#include "engine/text/codepage.h"
#include "engine/variant.h"

#include <algorithm>

namespace veltran {
namespace {

// The longest string a Variant holds; a longer result fails at once rather
// than after building the text.
constexpr auto max_text_length = static_cast<std::int64_t>(max_string_length);

bool is_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Maps every BMP character through the facet; surrogates stay as they are,
// since the facet knows no case for characters beyond the BMP we could write
// back in one unit.
template <class Map> std::u16string map_units(std::u16string_view s, Map map) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (!is_surrogate(c)) c = static_cast<char16_t>(map(static_cast<wchar_t>(c)));
    return out;
}

const std::ctype<wchar_t>& ctype_of(const std::locale& locale) {
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

std::wstring wide_of(std::u16string_view s) {
    // Widens one unit at a time, so a surrogate pair stays two units in the wide string.
    return std::wstring(s.begin(), s.end());
}

} // namespace

std::u16string_view copy_text(std::u16string_view s, std::int64_t from, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    // A start below 1 becomes 1 without shortening the count, so Copy('abc', -5, 2) is 'ab'. The
    // count is then cut to what remains, so Copy('abc', 2, 10) is 'bc'.
    if (from < 1) from = 1;
    if (from > size || count <= 0) return {};
    count = std::min(count, size - from + 1);
    return s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

std::int32_t pos_text(std::u16string_view needle, std::u16string_view haystack) {
    if (needle.empty()) return 0;
    const std::size_t at = haystack.find(needle);
    // find gives a 0-based index, and adding 1 makes it the script's position: Pos('b', 'abc') is
    // 2.
    return at == std::u16string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

std::u16string delete_text(std::u16string_view s, std::int64_t from, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    std::u16string out(s);
    // Unlike Copy, a start below 1 leaves the text unchanged instead of counting from 1.
    if (from < 1 || from > size || count <= 0) return out;
    count = std::min(count, size - from + 1);
    out.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
    return out;
}

std::u16string insert_text(std::u16string_view piece, std::u16string_view s, std::int64_t at) {
    // Clamping lets a position of 0 or below prepend and any position past the end append: 99 on
    // 'ab' becomes 3.
    at = std::clamp<std::int64_t>(at, 1, static_cast<std::int64_t>(s.size()) + 1);
    std::u16string out;
    out.reserve(s.size() + piece.size());
    out.append(s.substr(0, static_cast<std::size_t>(at - 1)));
    out.append(piece);
    out.append(s.substr(static_cast<std::size_t>(at - 1)));
    return out;
}

std::u16string resize_text(std::u16string_view s, std::int64_t length) {
    // A zero or negative length empties the text, a shorter one cuts it, and a longer one pads
    // with blanks: SetLength('ab', 4) is 'ab  '.
    if (length <= 0) return {};
    if (length > max_text_length) raise_out_of_memory();
    std::u16string out(s.substr(0, static_cast<std::size_t>(length)));
    out.resize(static_cast<std::size_t>(length), u' ');
    return out;
}

std::u16string upper_text(std::u16string_view s, const std::locale& locale) {
    const auto& ct = ctype_of(locale);
    return map_units(s, [&](wchar_t c) { return ct.toupper(c); });
}

std::u16string lower_text(std::u16string_view s, const std::locale& locale) {
    const auto& ct = ctype_of(locale);
    return map_units(s, [&](wchar_t c) { return ct.tolower(c); });
}

std::u16string name_case(std::u16string_view s, const std::locale& locale) {
    const auto& ct = ctype_of(locale);
    // Lowering first means only the first character and those after a plain blank (code 32, not
    // tabs) end up upper, so 'jOHN smith' becomes 'John Smith'.
    std::u16string out = lower_text(s, locale);
    for (std::size_t i = 0; i < out.size(); ++i)
        if ((i == 0 || out[i - 1] == u' ') && !is_surrogate(out[i]))
            out[i] = static_cast<char16_t>(ct.toupper(static_cast<wchar_t>(out[i])));
    return out;
}

int compare_text(std::u16string_view a, std::u16string_view b, const std::locale& locale) {
    // Both sides are lowered before collation, so case alone never decides the order; the sign
    // comes from the collate facet's compare.
    const std::wstring x = wide_of(lower_text(a, locale));
    const std::wstring y = wide_of(lower_text(b, locale));
    return std::use_facet<std::collate<wchar_t>>(locale).compare(x.data(), x.data() + x.size(),
                                                                 y.data(), y.data() + y.size());
}

std::u16string_view trim_left_text(std::u16string_view s) {
    // Every unit up to code 32 counts as blank, control characters included, and the result shares
    // the argument's storage.
    while (!s.empty() && s.front() <= u' ')
        s.remove_prefix(1);
    return s;
}

std::u16string_view trim_right_text(std::u16string_view s) {
    while (!s.empty() && s.back() <= u' ')
        s.remove_suffix(1);
    return s;
}

std::u16string_view trim_text(std::u16string_view s) {
    return trim_right_text(trim_left_text(s));
}

std::u16string string_of_char(std::u16string_view ch, std::int64_t count) {
    // Only the first unit of ch is repeated; the range error for an empty ch comes before the
    // count is looked at.
    if (ch.empty()) raise_range_error();
    if (count <= 0) return {};
    if (count > max_text_length) raise_out_of_memory();
    return std::u16string(static_cast<std::size_t>(count), ch.front());
}

std::u16string int_to_hex(std::int64_t value, std::int64_t digits) {
    constexpr std::int64_t max_digits = 32;
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Values that fit an Integer are shown as 32-bit two's complement, so -1 gives FFFFFFFF while
    // -2^31 - 1 gives sixteen digits.
    if (value >= INT32_MIN && value <= INT32_MAX) bits &= 0xFFFFFFFFu;
    std::u16string out;
    // A do-while loop so that zero still yields the single digit 0.
    do {
        out.insert(out.begin(), u"0123456789ABCDEF"[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    // A digit count below the actual length never cuts, so IntToHex(255, 1) is still FF, and
    // widths above 32 are held at 32.
    const std::int64_t width = std::min(digits, max_digits);
    if (width > static_cast<std::int64_t>(out.size()))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), u'0');
    return out;
}

std::u16string replace_text(std::u16string_view s, std::u16string_view pattern,
                            std::u16string_view replacement, std::int32_t flags,
                            const std::locale& locale) {
    if (pattern.empty()) return std::u16string(s);
    // Case mapping keeps every unit in place, so positions found in the
    // upper-case copies are positions in `s`.
    const bool ignore_case = flags & rfIgnoreCase;
    const std::u16string folded_s = ignore_case ? upper_text(s, locale) : std::u16string();
    const std::u16string folded_pattern =
        ignore_case ? upper_text(pattern, locale) : std::u16string();
    const std::u16string_view haystack = ignore_case ? folded_s : s;
    const std::u16string_view needle = ignore_case ? folded_pattern : pattern;
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t at = haystack.find(needle); at != std::u16string_view::npos;
         at = haystack.find(needle, from)) {
        // The limit is checked before each append, so a runaway ReplaceAll fails before the text
        // is built.
        if (static_cast<std::int64_t>(out.size() + (at - from) + replacement.size()) >
            max_text_length)
            raise_out_of_memory();
        out.append(s.substr(from, at - from)).append(replacement);
        // Searching resumes after the match, so matches never overlap: replacing 'aa' in 'aaa'
        // touches only the first two characters.
        from = at + needle.size();
        // Without rfReplaceAll the loop stops after the first replacement, and the rest of s is
        // appended after the loop.
        if (!(flags & rfReplaceAll)) break;
    }
    return out.append(s.substr(from));
}

std::u16string chr_text(std::int64_t code) {
    // The code is checked against the Unicode range before character_of_code maps it.
    if (code < 0 || code > 0x10FFFF) raise_range_error();
    const char32_t c = character_of_code(static_cast<std::uint32_t>(code));
    // Characters at or above 0x10000 become a surrogate pair: 0x1F600 gives v = 0xF600, and so the
    // units 0xD83D and 0xDE00.
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::int32_t ord_text(std::u16string_view s) {
    if (s.empty()) raise_range_error();
    const char16_t c = s[0];
    // A well-formed pair is decoded directly, reversing Chr's split: 0xD83D 0xDE00 gives 0x1F600.
    // A lone surrogate or a BMP unit goes through character_code instead.
    if (c >= 0xD800 && c <= 0xDBFF && s.size() > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
    return character_code(c);
}

std::u16string_view extract_file_path(std::u16string_view file_name) {
    // Whichever of the three delimiters comes last decides, so 'C:dir/a.txt' gives 'C:dir/' and a
    // name without a delimiter gives an empty view.
    const std::size_t at = file_name.find_last_of(u"\\/:");
    return at == std::u16string_view::npos ? std::u16string_view() : file_name.substr(0, at + 1);
}

} // namespace veltran
