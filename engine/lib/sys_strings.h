#pragma once
// The library's string functions over UTF-16 text. Positions are 1-based and
// count UTF-16 code units, as string indexing does; out-of-range positions
// and counts are clipped rather than refused.

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace veltran {

// Copy: up to `count` characters from position `from` (a position below 1
// counts as 1).
std::u16string_view copy_text(std::u16string_view s, std::int64_t from, std::int64_t count);
// Pos: 1-based position of the first occurrence, 0 when absent or empty.
std::int32_t pos_text(std::u16string_view needle, std::u16string_view haystack);
// Delete: without `count` characters from `from`; unchanged when `from` is
// outside 1..length or `count` <= 0.
std::u16string delete_text(std::u16string_view s, std::int64_t from, std::int64_t count);
// Insert: `piece` inserted before position `at`, clipped to 1..length+1.
std::u16string insert_text(std::u16string_view piece, std::u16string_view s, std::int64_t at);
// SetLength on a string: cut, or lengthened with blanks.
std::u16string resize_text(std::u16string_view s, std::int64_t length);

// Case by the locale's rules (characters beyond the BMP are kept).
std::u16string upper_text(std::u16string_view s, const std::locale& locale);
std::u16string lower_text(std::u16string_view s, const std::locale& locale);
// NameCase: lower case, then the first character and each one after a blank
// in upper case.
std::u16string name_case(std::u16string_view s, const std::locale& locale);
// CompareText: case-insensitive comparison by the locale's collation;
// negative, 0 or positive.
int compare_text(std::u16string_view a, std::u16string_view b, const std::locale& locale);
// Trim, TrimLeft, TrimRight: without leading and/or trailing characters of
// code 32 or less.
std::u16string_view trim_text(std::u16string_view s);
std::u16string_view trim_left_text(std::u16string_view s);
std::u16string_view trim_right_text(std::u16string_view s);
// StringOfChar: `count` copies of the first character of `ch` (none for a
// count <= 0); an empty `ch` raises the range error.
std::u16string string_of_char(std::u16string_view ch, std::int64_t count);
// IntToHex: upper-case hexadecimal of the value's two's complement (32 bits
// when it fits an Integer, else 64), zero-padded to `digits` (at most 32).
std::u16string int_to_hex(std::int64_t value, std::int64_t digits);

// StringReplace's flags, as the integer constants rfReplaceAll and
// rfIgnoreCase; a script may combine them with `or`.
enum TReplaceFlags : std::int32_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
// StringReplace: the first (or every) occurrence of `pattern` replaced;
// with rfIgnoreCase matched by the locale's upper case. An empty pattern
// changes nothing.
std::u16string replace_text(std::u16string_view s, std::u16string_view pattern,
                            std::u16string_view replacement, std::int32_t flags,
                            const std::locale& locale);

// Chr: the character of a code 0..0x10FFFF by character_of_code (two units
// beyond the BMP); other codes raise the range error.
std::u16string chr_text(std::int64_t code);
// Ord: the character_code of the first character (a surrogate pair counts
// as one); the empty string raises the range error.
std::int32_t ord_text(std::u16string_view s);

// ExtractFilePath: up to and including the last '\', '/' or drive ':'; empty
// when there is none. Both delimiters count, since scripts written on Windows
// name paths with '\'.
std::u16string_view extract_file_path(std::u16string_view file_name);

} // namespace veltran
