/*
 * Implements the library's numeric functions on doubles and Variants, turning results that stop
 * being finite numbers into the floating-point errors. integer_value gives rounded results their
 * Integer or Int64 type, and checked compares each result with its argument. Min, Max and Sqr
 * first normalise their operands with number before choosing or multiplying. TRandomGenerator
 * keeps one 64-bit state that next advances and randomize reseeds from the clock.
 */
#include "engine/lib/sys_math.h"

#include "engine/script_exception.h"
#include "engine/variant_ops.h"

#include <chrono>
#include <cmath>

namespace veltran {
namespace {

Variant integer_value(double whole) {
    // The negated test also rejects NaN. The range is -2^63 up to but not including 2^63, so 3e9
    // becomes an Int64, 7 stays an Integer, and 2^63 raises.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) raise_float_invalid();
    const auto i = static_cast<std::int64_t>(whole);
    if (i >= INT32_MIN && i <= INT32_MAX) return Variant(static_cast<std::int32_t>(i));
    return Variant(i);
}

// A result of a finite argument that is no longer a finite number.
double checked(double argument, double result) {
    // Only a change from a non-NaN argument to NaN, or from a finite argument to infinity, raises:
    // exp(1000) overflows, but exp of infinity returns infinity.
    if (std::isnan(result) && !std::isnan(argument)) raise_float_invalid();
    if (std::isinf(result) && std::isfinite(argument)) raise_float_overflow();
    return result;
}

} // namespace

Variant round_value(double x) {
    return integer_value(std::nearbyint(x)); // the default rounding mode: halves to even
}

Variant trunc_value(double x) {
    return integer_value(std::trunc(x));
}

double int_part(double x) {
    return std::trunc(x);
}

double frac_part(double x) {
    // For an infinite x, inf - inf is NaN and raises the invalid-operation error; frac_part(-2.5)
    // is -0.5.
    return checked(x, x - std::trunc(x));
}

Variant floor_value(double x) {
    return integer_value(std::floor(x));
}

Variant ceil_value(double x) {
    return integer_value(std::ceil(x));
}

namespace {

Variant number(const Variant& x) {
    // Integers stay as they are; any other value is converted with to_double.
    return x.is_integer() ? x : Variant(x.to_double());
}

bool less(const Variant& a, const Variant& b) {
    if (a.is_integer() && b.is_integer()) return a.to_int64() < b.to_int64();
    return a.to_double() < b.to_double();
}

// The chosen one of two numbers: as it is when both are integers, else as a float.
Variant either(const Variant& a, const Variant& b, bool first) {
    const Variant& chosen = first ? a : b;
    // With mixed operands the chosen one comes back as a float, so Min(2, 3.5) is 2.0 rather than
    // the integer 2.
    return a.is_integer() && b.is_integer() ? chosen : Variant(chosen.to_double());
}

} // namespace

Variant min_value(const Variant& a, const Variant& b) {
    const Variant x = number(a), y = number(b);
    // On a tie less is false, so the second operand is returned.
    return either(x, y, less(x, y));
}

Variant max_value(const Variant& a, const Variant& b) {
    const Variant x = number(a), y = number(b);
    return either(x, y, less(y, x));
}

Variant square_value(const Variant& x) {
    const Variant n = number(x);
    return var_mul(n, n);
}

double checked_power(double base, double exponent) {
    // The zero exponent is tested first, so 0^0 and even NaN^0 give 1.
    if (exponent == 0) return 1;
    if (base == 0) {
        if (exponent < 0) raise_float_zero_divide();
        return 0;
    }
    // -8 ^ (1/3) raises here instead of pow returning NaN, while -8 ^ 2 passes because 2 is whole.
    if (base < 0 && std::trunc(exponent) != exponent) raise_float_invalid();
    const double result = std::pow(base, exponent);
    if (std::isinf(result) && std::isfinite(base) && std::isfinite(exponent))
        raise_float_overflow();
    return result;
}

double checked_sqrt(double x) {
    if (x < 0) raise_float_invalid();
    return std::sqrt(x);
}

double checked_ln(double x) {
    if (x < 0) raise_float_invalid();
    if (x == 0) raise_float_zero_divide();
    return std::log(x);
}

double checked_exp(double x) {
    return checked(x, std::exp(x));
}

double checked_sin(double x) {
    return checked(x, std::sin(x));
}

double checked_cos(double x) {
    return checked(x, std::cos(x));
}

double checked_tan(double x) {
    // Sine and cosine are each checked first; the quotient is then checked against x, so a result
    // that becomes infinite raises overflow.
    return checked(x, checked_sin(x) / checked_cos(x));
}

double checked_arc_tan(double x) {
    return std::atan(x);
}

double TRandomGenerator::next() {
    // splitmix64: small, fast and well distributed; 53 bits make the double.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits scaled by 2^-53 give a multiple of 2^-53 in [0, 1), which can never reach 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void TRandomGenerator::randomize() {
    // The clock's tick count becomes the whole state, so two calls within the same tick start the
    // same sequence.
    state_ = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace veltran
