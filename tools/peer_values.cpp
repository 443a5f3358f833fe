/*
 * Parses and formats the text values peers exchange: whole-text integer and real parsing that
 * rejects any trailing characters, splitting a line into space-separated words, formatting offsets
 * and printing flushed lines.
 */
#include "tools/peer_values.h"

#include <charconv>
#include <cstdio>

namespace veltran {

// The sign must come before the prefix. For example, "-0x1F" gives base 16 and magnitude 31, so
// the result is -31, while "0x" alone fails because the text is empty after the prefix.
std::optional<std::int64_t> read_integer(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const std::int64_t value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

std::optional<double> read_real(std::string_view text) {
    double value = 0;
    // from_chars for double uses the C locale, does not accept a leading '+', and does read "inf"
    // and "nan".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    // Only spaces separate words, so a tab stays inside a word; runs of spaces produce no empty
    // words.
    while ((i = line.find_first_not_of(' ', i)) != std::string_view::npos) {
        // For the last word find returns npos, so min caps the end at the line size.
        const std::size_t end = std::min(line.find(' ', i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string offset_text(std::uint32_t offset) {
    char text[16];
    // Zero-padded to at least four upper-case hex digits, so 42 prints as "0x002A"; larger offsets
    // widen, and 16 bytes fit any 32-bit value.
    std::snprintf(text, sizeof text, "0x%04X", offset);
    return text;
}

void print_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line lets a reading process see it at once even when stdout is a pipe.
    std::fflush(stdout);
}

} // namespace veltran
