#pragma once
// Windows-1252 stands in for the ANSI code page: the engine keeps 8-bit text
// in it, and files and windows use UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltran {

// Converts Windows-1252 bytes to UTF-8. The five bytes 1252 leaves undefined
// map to the C1 control of the same value, so every byte survives a round trip.
std::string cp1252_to_utf8(std::string_view ansi);

// Converts UTF-8 to Windows-1252; characters it cannot hold become '?', and so
// does every byte of a malformed sequence.
std::string utf8_to_cp1252(std::string_view utf8);

// The Windows-1252 byte of a Unicode code point; '?' when 1252 has none.
char cp1252_from_code_point(char32_t cp);

// True if the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view bytes);

// One Windows-1252 byte as a UTF-16 code unit.
char16_t cp1252_to_utf16(unsigned char byte);

// Character codes as scripts see them (#n, Chr, Ord and the order of
// characters): codes 0..255 are the Windows-1252 bytes, as script text is
// read, so #130, Chr(130) and a typed U+201A are one character of code 130;
// a character 1252 lacks keeps its Unicode code point as its code.
std::int32_t character_code(char32_t cp);
// The character of a code 0..0x10FFFF.
char32_t character_of_code(std::uint32_t code);
// Orders two UTF-16 strings by the codes of their units; units of one code
// (a 1252 character and the C1 control of its byte) follow their code points.
int compare_by_character_code(std::u16string_view a, std::u16string_view b);

// UTF-8 to UTF-16; every byte of a malformed sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);

} // namespace veltran
