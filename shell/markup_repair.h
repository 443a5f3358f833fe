#pragma once
// The tolerant reading of hand-laid project files. Older files were written
// with titles, values and description lines exactly as typed, so a `&`, `<`
// or `>` in them leaves the file not well-formed. This pass escapes those
// characters where they cannot be markup: inside quoted attribute values and
// inside the Description element. CDATA sections, comments and processing
// instructions are copied unchanged.

#include <string>
#include <string_view>

namespace veltran {

// The text with every bare `&` (one that starts no character or entity
// reference) and every `<` and `>` escaped inside attribute values and the
// Description element's text.
std::string escape_bare_markup(std::string_view text);

} // namespace veltran
