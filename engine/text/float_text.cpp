/*
 * Writes a double as general, exponent, fixed or money text. Each public function first handles
 * NaN and infinities through special_text, then gets digits from float_decimal and rounds them.
 * The helpers then write places through TFloatDecimal::digit, which returns '0' beyond the stored
 * digits. Fixed and money share fixed_decimal and append_amount, and fall back to the 15-digit
 * general form when the integer part exceeds 18 digits; money then arranges the amount and
 * currency string by a layout number.
 */
#include "engine/text/float_text.h"

#include "engine/text/float_decimal.h"

#include <cmath>
#include <cstdlib>

namespace veltran {
namespace {

// Digits past this place have no meaning in a fixed form; larger values are
// written in the general form instead.
constexpr int max_fixed_integer_digits = 18;

bool special_text(double value, std::u16string& out) {
    if (std::isnan(value)) {
        out = u"NAN";
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? u"INF" : u"-INF";
        return true;
    }
    return false;
}

// Writes places from..to-1, counted from the first significant digit; places beyond the digits
// come out as '0', which pads decimals.
void append_digits(std::u16string& out, const TFloatDecimal& d, int from, int to) {
    for (int i = from; i < to; ++i)
        out += static_cast<char16_t>(d.digit(i));
}

// min_digits adds leading zeros: exponent 5 with min_digits 3 gives "005", or "+005" with
// plus_sign.
void append_exponent(std::u16string& out, int exponent, bool plus_sign, int min_digits) {
    if (exponent < 0)
        out += u'-';
    else if (plus_sign)
        out += u'+';
    const std::string digits = std::to_string(std::abs(exponent));
    for (int n = static_cast<int>(digits.size()); n < min_digits; ++n)
        out += u'0';
    out.append(digits.begin(), digits.end());
}

// The integer part, grouped by three with `separator` unless it is 0.
void append_integer_part(std::u16string& out, const TFloatDecimal& d, char16_t separator) {
    // A value below 1 has exponent 0 or less, so its integer part is a single 0.
    if (d.exponent <= 0) {
        out += u'0';
        return;
    }
    for (int i = 0; i < d.exponent; ++i) {
        out += static_cast<char16_t>(d.digit(i));
        // places_left counts the integer digits still to come, and a separator follows when a
        // multiple of three remain: 1234567 (exponent 7) becomes 1,234,567.
        const int places_left = d.exponent - 1 - i;
        if (separator && places_left > 0 && places_left % 3 == 0) out += separator;
    }
}

// The rounded amount without its sign; thousands grouped unless `group` is 0.
void append_amount(std::u16string& out, const TFloatDecimal& d, int decimals, char16_t group,
                   char16_t decimal_separator) {
    append_integer_part(out, d, group);
    if (decimals > 0) {
        out += decimal_separator;
        // Decimals start at place exponent: 0.05 (digits "5", exponent -1) at 2 decimals reads
        // places -1 and 0, giving "05".
        append_digits(out, d, d.exponent, d.exponent + decimals);
    }
}

// The value rounded to `decimals` places; false for a value too large for a
// fixed form.
bool fixed_decimal(double value, int decimals, TFloatDecimal& d) {
    d = float_decimal(value);
    // The limit is checked before rounding, so a value with 18 integer digits that rounds up to 19
    // is still written fixed.
    if (d.exponent > max_fixed_integer_digits) return false;
    d.round_decimals(decimals);
    return true;
}

std::u16string money_layout(int layout, const std::u16string& amount, const std::u16string& cur,
                            bool negative) {
    // Positive layout 0 and any number outside 1..3 put the currency string first with no blank.
    // Negative layout 1 and any number outside 0..15 give "-" followed by the currency string and
    // then the amount.
    if (!negative) {
        switch (layout) {
        case 1: return amount + cur;
        case 2: return cur + u" " + amount;
        case 3: return amount + u" " + cur;
        default: return cur + amount;
        }
    }
    switch (layout) {
    case 0: return u"(" + cur + amount + u")";
    case 2: return cur + u"-" + amount;
    case 3: return cur + amount + u"-";
    case 4: return u"(" + amount + cur + u")";
    case 5: return u"-" + amount + cur;
    case 6: return amount + u"-" + cur;
    case 7: return amount + cur + u"-";
    case 8: return u"-" + amount + u" " + cur;
    case 9: return u"-" + cur + u" " + amount;
    case 10: return amount + u" " + cur + u"-";
    case 11: return cur + u" " + amount + u"-";
    case 12: return cur + u" -" + amount;
    case 13: return amount + u"- " + cur;
    case 14: return u"(" + cur + u" " + amount + u")";
    case 15: return u"(" + amount + u" " + cur + u")";
    default: return u"-" + cur + amount;
    }
}

} // namespace

std::u16string float_general_text(double value, int precision, char16_t decimal_separator) {
    std::u16string out;
    if (special_text(value, out)) return out;
    TFloatDecimal d = float_decimal(value);
    // Rounding happens before the notation is chosen, so a carry that adds an integer digit can
    // move the text into the E form.
    d.round_significant(precision);
    if (d.is_zero()) return u"0";
    if (d.negative) out += u'-';
    const int count = static_cast<int>(d.digits.size());
    // The E form is used when the integer part needs more digits than precision allows, or when
    // the value is below 0.0001. 0.00001 has exponent -4 and gives "1E-5", while 0.0001 has
    // exponent -3 and stays "0.0001".
    if (d.exponent > precision || d.exponent < -3) {
        append_digits(out, d, 0, 1);
        if (count > 1) {
            out += decimal_separator;
            append_digits(out, d, 1, count);
        }
        out += u'E';
        append_exponent(out, d.exponent - 1, false, 0);
        return out;
    }
    append_integer_part(out, d, 0);
    // Decimals stop at the last significant digit, so no trailing zeros appear.
    if (count > d.exponent) {
        out += decimal_separator;
        append_digits(out, d, d.exponent, count);
    }
    return out;
}

std::u16string float_exponent_text(double value, int precision, char16_t decimal_separator) {
    std::u16string out;
    if (special_text(value, out)) return out;
    // At least one digit is written, since the mantissa always has one before the point.
    if (precision < 1) precision = 1;
    TFloatDecimal d = float_decimal(value);
    d.round_significant(precision);
    // Negative zero prints with no minus sign and with exponent +000.
    if (d.negative && !d.is_zero()) out += u'-';
    append_digits(out, d, 0, 1);
    if (precision > 1) {
        out += decimal_separator;
        // Places beyond the stored digits print as '0', so 2.5 at precision 4 gives "2.500E+000".
        append_digits(out, d, 1, precision);
    }
    out += u'E';
    append_exponent(out, d.is_zero() ? 0 : d.exponent - 1, true, 3);
    return out;
}

std::u16string float_fixed_text(double value, int decimals, bool grouped,
                                const TFormatSettings& fs) {
    std::u16string out;
    if (special_text(value, out)) return out;
    TFloatDecimal d;
    if (!fixed_decimal(value, decimals, d))
        return float_general_text(value, 15, fs.decimal_separator);
    // The sign comes from the rounded value: -0.004 at 2 decimals rounds to zero and prints
    // "0.00".
    if (d.negative && !d.is_zero()) out += u'-';
    append_amount(out, d, decimals, grouped ? fs.thousand_separator : u'\0', fs.decimal_separator);
    return out;
}

std::u16string float_money_text(double value, int decimals, const TFormatSettings& fs) {
    std::u16string out;
    if (special_text(value, out)) return out;
    TFloatDecimal d;
    if (!fixed_decimal(value, decimals, d))
        return float_general_text(value, 15, fs.decimal_separator);
    // The same rule picks the money layout, so -0.004 at 2 decimals uses the positive layout.
    const bool negative = d.negative && !d.is_zero();
    std::u16string amount;
    append_amount(amount, d, decimals, fs.thousand_separator, fs.decimal_separator);
    return money_layout(negative ? fs.neg_curr_format : fs.currency_format, amount,
                        fs.currency_string, negative);
}

} // namespace veltran
