#pragma once
// Small text helpers with the semantics the whole system shares: trimming
// drops every character up to and including the blank (codes 0..32), and the
// plain upper and lower case change only the ASCII letters.

#include <string>
#include <string_view>
#include <vector>

namespace veltran {

std::string_view trim_view(std::string_view s);
std::string trim(std::string_view s);
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);
// Inline: the grammar walk and the compiler ask this a million times for a
// large module, mostly of texts whose size or first character differs.
inline bool same_text_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            ((a[i] | 0x20) != (b[i] | 0x20) || (a[i] | 0x20) < 'a' || (a[i] | 0x20) > 'z'))
            return false;
    return true;
}
// Orders as the upper-case copies of a and b would, without making them.
// Inline: a name lookup makes a dozen of these per search.
inline int compare_ignoring_case(std::string_view a, std::string_view b) {
    const auto upper = [](char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    };
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = upper(a[i]), y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Splits at CR LF, LF or a lone CR; a final line break ends the last line
// rather than starting an empty one.
std::vector<std::string_view> split_lines(std::string_view text);

} // namespace veltran
