#pragma once
// The text WriteDisplaysSwap shows: the board layer's transformation of a
// display text before it is laid out on the digits.

#include <string>
#include <string_view>

namespace veltran {

// `text` reversed, then `fill` appended (digits - length of text) times
// (none when that is 0 or less).
std::string swap_display_text(std::string_view text, std::string_view fill, int digits);

} // namespace veltran
