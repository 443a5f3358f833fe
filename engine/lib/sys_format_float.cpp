/*
 * Formats a number with a FormatFloat picture. format_float splits the picture into ';' sections
 * that lie outside quotes, picks the section for the value's sign, and scans that section once
 * into a TLayout of placeholder counts. It then rounds the value's decimal digits to what the
 * layout allows and hands the section, layout and digits to TSectionWriter. The writer's
 * constructor fixes the integer digits, fraction digits and exponent. write then walks the section
 * a second time, emitting digits at placeholders and adding separators, the exponent and literal
 * text in order. Every pass skips quoted text with the same helper, so a ';', '0' or 'E' inside
 * quotes never counts.
 */
#include "engine/lib/sys_format_float.h"

#include "engine/text/float_decimal.h"
#include "engine/text/float_text.h"

#include <cmath>
#include <vector>

namespace veltran {
namespace {

// Sections without scientific notation first round to this many significant digits and then to
// their fraction places; scientific sections round to their own placeholder count instead.
constexpr int significant_digits = 15;

// What a section asks for, from one pass over it.
struct TLayout {
    // The '0' and '#' placeholders before the first '.'. Together with first_int_zero this sets
    // the least number of integer digits: "#,##0" has 4 places with its first zero at 3, so at
    // least one digit is shown.
    int int_places = 0;
    int first_int_zero = -1; // index of the first '0' among the integer places
    // The '0' and '#' placeholders after a '.'; quoted text and the zeros of an exponent are not
    // counted.
    int frac_places = 0;
    int last_frac_zero = -1; // index of the last '0' among the fraction places
    // Set by a ',' anywhere outside quotes, whatever its position.
    bool grouped = false;
    // Set only by the first E+, E-, e+ or e-; a later one is not taken as an exponent here.
    bool scientific = false;
};

// A bare 'E' is not an exponent and stays literal text; the check on i + 1 stops a trailing 'E'
// from reading past the end.
bool is_exponent_at(std::u16string_view s, std::size_t i) {
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() &&
           (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// The literal text quoted at i; `next` becomes the position after it.
std::u16string_view quoted_at(std::u16string_view s, std::size_t i, std::size_t& next) {
    // The closing quote must match the opening one. An unclosed quote runs to the end of the text.
    // For example, 'ab'x at 0 has its close at 3, returns ab, and sets next to 4.
    const std::size_t close = s.find(s[i], i + 1);
    const std::size_t end = close == std::u16string_view::npos ? s.size() : close;
    next = close == std::u16string_view::npos ? s.size() : close + 1;
    return s.substr(i + 1, end - i - 1);
}

bool is_quote(char16_t c) {
    return c == u'\'' || c == u'"';
}

// Always returns at least one section; "a;;b" gives three, and format_float treats the empty
// middle one as absent.
std::vector<std::u16string_view> sections_of(std::u16string_view picture) {
    std::vector<std::u16string_view> sections;
    std::size_t start = 0, i = 0;
    while (i < picture.size()) {
        if (is_quote(picture[i])) {
            // Quoted text is jumped over so that a ';' inside it does not split.
            quoted_at(picture, i, i);
        } else if (picture[i] == u';') {
            sections.push_back(picture.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

TLayout layout_of(std::u16string_view section) {
    TLayout l;
    bool point = false;
    for (std::size_t i = 0; i < section.size();) {
        const char16_t c = section[i];
        if (is_quote(c)) {
            quoted_at(section, i, i);
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (point) {
                if (c == u'0') l.last_frac_zero = l.frac_places;
                ++l.frac_places;
            } else {
                // Only the first '0' is recorded, because every integer place after it must show a
                // digit as well.
                if (c == u'0' && l.first_int_zero < 0) l.first_int_zero = l.int_places;
                ++l.int_places;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            l.grouped = true;
        } else if (!l.scientific && is_exponent_at(section, i)) {
            // The sign and the exponent's '0's are stepped over so they are not counted as integer
            // or fraction places.
            l.scientific = true;
            i += 2;
            while (i < section.size() && section[i] == u'0')
                ++i;
            continue;
        }
        ++i;
    }
    return l;
}

// Writes one section with the value's digits.
class TSectionWriter {
public:
    TSectionWriter(std::u16string_view section, const TLayout& layout, const TFloatDecimal& d,
                   const TFormatSettings& fs);
    std::u16string write(bool minus);

private:
    // The integer digits from..to-1 (negative indexes stand for nothing).
    void integer_digits(int from, int to);
    void exponent(std::u16string_view notation);

    std::u16string_view section_;
    const TLayout& layout_;
    const TFormatSettings& fs_;
    std::string int_digits_;  // the integer digits shown, padded to the least count
    std::string frac_digits_; // the fraction digits shown
    int exponent_ = 0;
    std::u16string out_;
};

TSectionWriter::TSectionWriter(std::u16string_view section, const TLayout& layout,
                               const TFloatDecimal& d, const TFormatSettings& fs)
    : section_(section), layout_(layout), fs_(fs) {
    // In scientific mode the integer part is the first int_places digits; otherwise it is
    // d.exponent digits. The fraction digits continue from the same index, int_count.
    const int int_count = layout.scientific ? layout.int_places : d.exponent;
    for (int i = 0; i < int_count; ++i)
        int_digits_ += d.digit(i);
    // Leading zeros are stripped so that '#' places show nothing for them; the padding step below
    // adds back only the zeros that the '0' places ask for.
    while (!int_digits_.empty() && int_digits_[0] == '0')
        int_digits_.erase(0, 1);
    // "#,##0" with 0.5 gives least 4 - 3 = 1, so the empty integer part becomes "0". With no '0'
    // among the integer places the least is 0, so ".00" gives .50.
    const int least = layout.first_int_zero < 0 ? 0 : layout.int_places - layout.first_int_zero;
    if (static_cast<int>(int_digits_.size()) < least)
        int_digits_.insert(0, static_cast<std::size_t>(least) - int_digits_.size(), '0');
    for (int k = 0; k < layout.frac_places; ++k)
        frac_digits_ += d.digit(int_count + k);
    // Trailing zeros are trimmed, but never past the last '0' placeholder. "0.0#" keeps "5" from
    // digits "50" and keeps "0" from "00".
    while (static_cast<int>(frac_digits_.size()) > layout.last_frac_zero + 1 &&
           frac_digits_.back() == '0')
        frac_digits_.pop_back();
    // What remains of d.exponent once int_places digits stand before the point. 1234.5 with
    // "0.00E+00" has 4 integer digits, giving 4 - 1 = 3 and 1.23E+03. A zero value always gets 0.
    exponent_ = d.is_zero() ? 0 : d.exponent - layout.int_places;
}

// A negative 'to' writes nothing, and 'from' is clamped to 0.
void TSectionWriter::integer_digits(int from, int to) {
    for (int j = std::max(from, 0); j < to; ++j) {
        out_ += static_cast<char16_t>(int_digits_[static_cast<std::size_t>(j)]);
        const int places_left = static_cast<int>(int_digits_.size()) - 1 - j;
        // A separator follows a digit when the count of digits still to its right is a positive
        // multiple of three. "1234567" gets one after '1' and one after '4', giving 1,234,567.
        if (layout_.grouped && !layout_.scientific && places_left > 0 && places_left % 3 == 0)
            out_ += fs_.thousand_separator;
    }
}

// notation is the E or e, its sign, and then the '0's that set the least number of exponent
// digits.
void TSectionWriter::exponent(std::u16string_view notation) {
    out_ += notation[0];
    // A negative exponent always shows '-'; a positive one shows '+' only with the E+ form.
    if (exponent_ < 0)
        out_ += u'-';
    else if (notation[1] == u'+')
        out_ += u'+';
    const std::string digits = std::to_string(std::abs(exponent_));
    // Pads with zeros to the count of '0's. Exponent 3 with "E+00" gives E+03; with "E-" it gives
    // E3.
    for (std::size_t n = digits.size(); n < notation.size() - 2; ++n)
        out_ += u'0';
    out_.append(digits.begin(), digits.end());
}

// Consumes the writer's output, so it is called once for each writer.
std::u16string TSectionWriter::write(bool minus) {
    if (minus) out_ += u'-';
    const int shown = static_cast<int>(int_digits_.size());
    // Integer place k shows digit shown - int_places + k; the digits before
    // the first place all appear at it.
    const int offset = shown - layout_.int_places;
    int int_place = 0;
    std::size_t frac_place = 0;
    bool point_seen = false, integer_written = false, exponent_written = false;
    // A point or exponent with no integer placeholder before it still shows the integer digits,
    // and only once.
    const auto integer_if_no_places = [&] {
        if (!integer_written) integer_digits(0, shown);
        integer_written = true;
    };
    for (std::size_t i = 0; i < section_.size();) {
        const char16_t c = section_[i];
        if (is_quote(c)) {
            out_ += quoted_at(section_, i, i);
            continue;
        }
        if ((c == u'0' || c == u'#') && !point_seen) {
            // The first place starts at digit 0 so that it takes every digit beyond the
            // placeholders.
            integer_digits(int_place == 0 ? 0 : offset + int_place, offset + int_place + 1);
            ++int_place;
            integer_written = true;
        } else if (c == u'0' || c == u'#') {
            // Placeholders past the trimmed fraction digits write nothing, which is how trailing
            // '#'s disappear.
            if (frac_place < frac_digits_.size())
                out_ += static_cast<char16_t>(frac_digits_[frac_place]);
            ++frac_place;
        } else if (c == u'.') {
            if (!point_seen) {
                integer_if_no_places();
                // The separator is written only if fraction digits remain, so "0.##" with 3 gives
                // "3".
                if (!frac_digits_.empty()) out_ += fs_.decimal_separator;
                point_seen = true;
            }
        } else if (c == u',') {
            // Only switches grouping on.
        } else if (!exponent_written && is_exponent_at(section_, i)) {
            integer_if_no_places();
            std::size_t end = i + 2;
            while (end < section_.size() && section_[end] == u'0')
                ++end;
            exponent(section_.substr(i, end - i));
            exponent_written = true;
            i = end;
            continue;
        } else {
            // Any other character, including an 'E' without a sign, is copied as it is.
            out_ += c;
        }
        ++i;
    }
    return std::move(out_);
}

} // namespace

std::u16string format_float(std::u16string_view picture, double value, const TFormatSettings& fs) {
    // An empty picture, infinity and NaN all take FloatToStr's text.
    if (picture.empty() || !std::isfinite(value)) return float_to_str(value, fs);
    const std::vector<std::u16string_view> sections = sections_of(picture);
    std::u16string_view section = sections[0];
    bool own_sign = false;
    // The section is chosen from the unrounded value: -0.001 with "0.00;(0.00)" uses the second
    // section and shows (0.00). A zero value with no third section, or an empty one, uses the
    // first.
    if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    } else if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        own_sign = true;
    }
    const TLayout layout = layout_of(section);
    TFloatDecimal d = float_decimal(std::fabs(value));
    // A section without placeholders drops the value's digits, so only its literal text shows.
    if (layout.int_places + layout.frac_places == 0) d = TFloatDecimal{};
    // Scientific sections round to the number of placeholders; others round to 15 significant
    // digits and then to the fraction places.
    d.round_significant(layout.scientific ? layout.int_places + layout.frac_places
                                          : significant_digits);
    if (!layout.scientific) d.round_decimals(layout.frac_places);
    // The sign is added only when the first section stands in for a negative value and the rounded
    // digits are not zero, so -0.001 with "0.00" gives 0.00.
    const bool minus = value < 0 && !own_sign && !d.is_zero();
    return TSectionWriter(section, layout, d, fs).write(minus);
}

} // namespace veltran
