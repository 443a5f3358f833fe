/*
 * Reverses a display text byte by byte, then appends the fill string once for each digit the text
 * lacks.
 */
#include "boards/display_swap.h"

namespace veltran {

std::string swap_display_text(std::string_view text, std::string_view fill, int digits) {
    std::string swapped(text.rbegin(), text.rend());
    for (int i = static_cast<int>(text.size()); i < digits; ++i)
        swapped += fill;
    return swapped;
}

} // namespace veltran
