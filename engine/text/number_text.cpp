/*
 * Converts between numbers or date-time values and the engine's fixed text form. float_to_text
 * reshapes printf's %G output. parse_integer_text and parse_float_text check the whole trimmed
 * text themselves and pass only well-formed digits to the conversion; overflows decides whether an
 * out-of-range float fails or becomes zero. date_time_to_text turns a day number into a date
 * through civil_from_days, plus a time of day; date_of is the inverse for dates.
 */
#include "engine/text/number_text.h"

#include "engine/text/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace veltran {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The value 0..15 of a hexadecimal digit in either case; -1 for any other character, which callers
// treat as malformed.
int hex_digit(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string float_to_text(double value, int precision) {
    // The special values are caught before %G, so their spelling does not depend on the C library.
    // Zero of either sign becomes "0".
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", precision, value);
    // %G writes "1E+20" and "1E-05"; the engine's form is "1E20" and "1E-5".
    std::string text = buf;
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    const bool negative = text[e + 1] == '-';
    // %G always writes a sign after E, so the exponent digits start two past it. Leading zeros are
    // skipped but the last digit is kept, so "1E-05" becomes "1E-5".
    std::size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0')
        ++digits;
    return mantissa + "E" + (negative ? "-" : "") + text.substr(digits);
}

bool parse_integer_text(std::string_view text, std::int64_t& value) {
    text = trim_view(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    if (!text.empty() && text[0] == '$') {
        text.remove_prefix(1);
        // An empty text after '$', or more than sixteen digits, fails, so the shifts never push
        // bits out of the 64-bit magnitude.
        if (text.empty() || text.size() > 16) return false;
        for (char c : text) {
            const int d = hex_digit(c);
            if (d < 0) return false;
            magnitude = magnitude << 4 | static_cast<unsigned>(d);
        }
        // Sixteen hex digits are a bit pattern, as in Pascal's $FFFFFFFFFFFFFFFF = -1.
        value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
        return true;
    }
    if (text.empty()) return false;
    for (char c : text) {
        if (!is_digit(c)) return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        // Magnitudes up to 2^63 are allowed so that "-9223372036854775808" parses. The test before
        // multiplying keeps magnitude * 10 + d from passing that limit.
        if (magnitude > (UINT64_C(9223372036854775808) - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    // 2^63 itself is valid only when negated.
    if (!negative && magnitude > INT64_MAX) return false;
    value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

// The power of ten of the first significant digit of a well-formed number
// (digits, '.', exponent); whether it is too large or too small for a double
// when the conversion reports a value out of range.
bool overflows(std::string_view number) {
    // order starts at 0 on the first significant digit. Each further digit before the point adds
    // one, and each fractional zero up to and including the first significant fractional digit
    // subtracts one. "123.4e300" gives 2 + 300 > 0, too large; "0.001e-400" gives -3 - 400, too
    // small.
    long order = 0;
    bool seen_point = false, significant = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            seen_point = true;
        } else if (!significant && number[i] == '0') {
            if (seen_point) --order;
        } else if (!significant) {
            significant = true;
            if (seen_point) --order;
        } else if (!seen_point) {
            ++order;
        }
    }
    // Without an exponent the order alone decides. A '+' is skipped because from_chars does not
    // accept one.
    const std::string_view exponent = i < number.size() ? number.substr(i + 1) : "0";
    long e = 0;
    std::from_chars(exponent.data() + (exponent.starts_with('+') ? 1 : 0),
                    exponent.data() + exponent.size(), e);
    return order + e > 0;
}

bool parse_float_text(std::string_view text, double& value) {
    text = trim_view(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t number_start = i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i]))
            ++i, ++digits;
    }
    // At least one digit is needed in the integer part or the fraction, so "." and "e5" fail.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t exponent_start = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        // An 'e' must be followed by exponent digits; "1e" and "1e+" fail.
        if (i == exponent_start) return false;
    }
    // Anything left over, such as a second '.', a letter or an inner blank, fails the whole text.
    if (i != text.size()) return false;
    // from_chars takes no '+' and no leading '.'; hand it a canonical copy.
    std::string canonical;
    if (text[0] == '-') canonical += '-';
    // For example, "+.5" becomes "0.5" and "-.5e1" becomes "-0.5e1".
    if (text[number_start] == '.') canonical += '0';
    canonical.append(text.substr(number_start));
    double parsed = 0;
    const auto [end, ec] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    if (end != canonical.data() + canonical.size()) return false;
    // Out of range leaves the result unset: too large is an error, too small
    // is zero.
    if (ec == std::errc::result_out_of_range) {
        if (overflows(text.substr(number_start))) return false;
        // A value too small to represent keeps its sign as a signed zero.
        parsed = text[0] == '-' ? -0.0 : 0.0;
    }
    value = parsed;
    return true;
}

std::string date_time_to_text(double date_time) {
    // Non-finite values, and any beyond 3e6 days, are written as plain numbers instead of dates.
    if (!std::isfinite(date_time) || std::abs(date_time) > 3e6) return float_to_text(date_time);
    const double whole = std::trunc(date_time);
    // The time of day is the absolute fraction in milliseconds. So -1.25 is day -1 (29/12/1899) at
    // 06:00:00.
    std::int64_t ms = std::llround(std::abs(date_time - whole) * 86400000.0);
    std::int64_t days = static_cast<std::int64_t>(whole);
    // A fraction that rounds to a whole day moves the date one day away from zero. For example,
    // 0.9999999999 prints as "31/12/1899" with no time.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += date_time < 0 ? -1 : 1;
    }
    const TDateParts d = civil_from_days(days);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    if (ms != 0) {
        // Milliseconds are cut to whole seconds, so 2.5 prints "01/01/1900 12:00:00".
        const std::int64_t seconds = ms / 1000;
        std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), " %02d:%02d:%02d",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60));
    }
    return buf;
}

TDateParts civil_from_days(std::int64_t days) {
    // Howard Hinnant's algorithm, shifted to the 1899 epoch.
    const std::int64_t z = days - 25569 + 719468; // 25569: days from 30/12/1899 to 1/1/1970
    // Floor division for negative z. Each 400-year era has 146097 days.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    TDateParts d;
    // Day 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304 counted from 1 March, and mp 9.
    // That is day 30, month 12, year 1899.
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months are counted from March, so January and February belong to the next year.
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

double date_of(int year, int month, int day) {
    // Days from civil (Howard Hinnant's algorithm), shifted to the 1899 epoch.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 is computed in 64 bits. There is no validation, so day 32 of a month runs on
    // into the next month.
    return static_cast<double>(std::int64_t{era} * 146097 + doe - 719468 + 25569);
}

} // namespace veltran
