/*
 * Lays a value out by an edit mask in two passes. parse_mask turns the mask text into cells, each
 * a literal or a place carrying the case in force where it stood. format_mask_text then picks the
 * value's characters for the places with place_characters, pads them in front when the mask has !,
 * and writes literal cells as they are and place cells through the case mapping. Nothing is kept
 * between calls; the settings supply the separators and the locale used for case.
 */
#include "engine/lib/sys_mask_text.h"

#include "engine/lib/sys_strings.h"

#include <vector>

namespace veltran {
namespace {

enum class TCase { keep, upper, lower };

// One position of the laid-out text: a literal, or a place for a character
// of the value with the case it is shown in.
struct TMaskCell {
    bool place;
    char16_t literal;
    TCase letter_case;
};

bool is_place(char16_t c) {
    return std::u16string_view(u"LlAaCc09#").find(c) != std::u16string_view::npos;
}

struct TMask {
    std::vector<TMaskCell> cells;
    bool blanks_first = false;
    bool save_literals = true;
};

TMask parse_mask(std::u16string_view edit_mask, const TFormatSettings& fs) {
    TMask mask;
    TCase letter_case = TCase::keep;
    std::size_t i = 0;
    for (; i < edit_mask.size(); ++i) {
        const char16_t c = edit_mask[i];
        if (c == u';') break;
        // A backslash at the very end has nothing to escape, so it falls through to the last
        // branch and shows as a literal backslash.
        if (c == u'\\' && i + 1 < edit_mask.size()) {
            mask.cells.push_back({false, edit_mask[++i], letter_case});
        } else if (c == u'<' && i + 1 < edit_mask.size() && edit_mask[i + 1] == u'>') {
            letter_case = TCase::keep;
            ++i;
        } else if (c == u'<' || c == u'>') {
            letter_case = c == u'<' ? TCase::lower : TCase::upper;
        } else if (c == u'!') {
            mask.blanks_first = true;
        } else if (is_place(c)) {
            mask.cells.push_back({true, 0, letter_case});
        } else {
            const char16_t literal = c == u':'   ? fs.time_separator
                                     : c == u'/' ? fs.date_separator
                                     : c == u'_' ? u' '
                                                 : c;
            mask.cells.push_back({false, literal, letter_case});
        }
    }
    // When the loop stopped at ';', i still points at it, so only the character right after
    // decides: "00/00;0" sets save_literals to false. Without a ';', i equals the size and the
    // default stays.
    if (i + 1 < edit_mask.size() && edit_mask[i + 1] == u'0') mask.save_literals = false;
    return mask;
}

// The characters of the value that go into places, in order.
std::u16string place_characters(const TMask& mask, std::u16string_view value) {
    // With save 0 the whole value is place characters, used in order exactly as they stand.
    if (!mask.save_literals) return std::u16string(value);
    std::u16string chars;
    std::size_t v = 0;
    // A place takes the next value character, and a literal cell skips a value character only when
    // it matches. So under "00-00" both "12-34" and "1234" give "1234".
    for (const TMaskCell& cell : mask.cells) {
        if (v >= value.size()) break;
        if (cell.place)
            chars += value[v++];
        else if (value[v] == cell.literal)
            ++v;
    }
    return chars;
}

} // namespace

std::u16string format_mask_text(std::u16string_view edit_mask, std::u16string_view value,
                                const TFormatSettings& fs) {
    const TMask mask = parse_mask(edit_mask, fs);
    std::u16string chars = place_characters(mask, value);
    std::size_t places = 0;
    for (const TMaskCell& cell : mask.cells)
        places += cell.place;
    // Only ! pads a short value in front; otherwise the missing places take blanks at the end
    // through the fallback below.
    if (chars.size() < places && mask.blanks_first) chars.insert(0, places - chars.size(), u' ');
    std::u16string out;
    std::size_t next = 0;
    for (const TMaskCell& cell : mask.cells) {
        if (!cell.place) {
            out += cell.literal;
            continue;
        }
        // Once chars runs out each place shows a blank, and value characters beyond the last place
        // are dropped.
        const std::u16string one(1, next < chars.size() ? chars[next] : u' ');
        ++next;
        switch (cell.letter_case) {
        case TCase::upper: out += upper_text(one, fs.text_locale); break;
        case TCase::lower: out += lower_text(one, fs.text_locale); break;
        case TCase::keep: out += one; break;
        }
    }
    return out;
}

} // namespace veltran
