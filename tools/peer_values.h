#pragma once
// Values as the peers read and print them: integers in decimal or with a
// 0x prefix, and offsets printed as 0x and four hex digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

// A signed decimal or a 0x-prefixed hexadecimal integer (the whole text).
std::optional<std::int64_t> read_integer(std::string_view text);
// A double in the C locale (the whole text).
std::optional<double> read_real(std::string_view text);
// The blank-separated words of a line.
std::vector<std::string_view> split_words(std::string_view line);
std::string offset_text(std::uint32_t offset);
// Prints one line on standard output at once.
void print_line(const std::string& line);

} // namespace veltran
