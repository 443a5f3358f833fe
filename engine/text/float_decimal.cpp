/*
 * Turns a double into the shortest decimal digits that read back as the same value, then rounds
 * those digits half away from zero. float_decimal takes the digits and exponent from std::to_chars
 * scientific output. round_decimals converts a count of decimal places into a count of significant
 * digits and hands it to round_significant.
 */
#include "engine/text/float_decimal.h"

#include <charconv>
#include <cmath>

namespace veltran {
namespace {

void strip_trailing_zeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

TFloatDecimal float_decimal(double value) {
    TFloatDecimal d;
    // signbit keeps the sign of -0.0 even though zero returns with no digits, so callers decide
    // whether to show a minus.
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    // Shortest round-trip form: "d.ddde+XX".
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    const std::string_view exp_text = text.substr(e + 1);
    std::from_chars(exp_text.data() + (exp_text[0] == '+'), exp_text.data() + exp_text.size(),
                    exponent);
    // to_chars gives d.ddd x 10^e while the struct holds 0.ddd x 10^exponent, hence the +1:
    // 2.675e+00 becomes digits "2675" with exponent 1.
    d.exponent = exponent + 1;
    strip_trailing_zeros(d.digits);
    return d;
}

void TFloatDecimal::round_significant(int significant) {
    if (significant < 0) significant = 0;
    if (static_cast<int>(digits.size()) <= significant) return;
    // Only the first dropped digit decides, so "2675" at 3 digits becomes "268". A carry turns
    // trailing 9s into 0: "995" at 2 digits becomes "100" with exponent + 1, then is stripped to
    // "1".
    const bool up = digits[static_cast<std::size_t>(significant)] >= '5';
    digits.resize(static_cast<std::size_t>(significant));
    if (up) {
        int i = significant - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    strip_trailing_zeros(digits);
    // Rounding to 0 digits without a carry leaves no digits, so the exponent is reset to the zero
    // form.
    if (digits.empty()) exponent = 0;
}

void TFloatDecimal::round_decimals(int decimals) {
    if (is_zero()) return;
    // keep is the number of integer digits plus decimals. 0.0056 (digits 56, exponent -2) at 2
    // decimals gives keep 0, and the round up yields "1" at exponent -1, which is 0.01. For 0.0004
    // at 2 decimals, keep is -1, so the result is zero.
    const int keep = exponent + decimals;
    if (keep < 0) {
        digits.clear();
        exponent = 0;
        return;
    }
    round_significant(keep);
}

} // namespace veltran
