/*
 * Implements the Variant operations that the inline fast paths in the header pass on. Each operand
 * is first reduced by number_of to a TNumber, with strings parsed through detail::string_number.
 * Arithmetic takes the larger of the two TNum values as the result class, so the enum order is the
 * widening order. Sums, differences and products use overflow-checking builtins and raise a
 * Variant overflow instead of wrapping. DIV, MOD, the shifts and bitwise logic work on the 64-bit
 * pair from integers_of with a width flag. Binary operations, NOT and negation give Null for a
 * Null operand, while comparison orders Null first.
 */
#include "engine/variant_ops.h"

#include "engine/script_exception.h"
#include "engine/text/codepage.h"

#include <cmath>

namespace veltran {
namespace {

// The numeric classes, in the order in which a mix widens.
enum class TNum { int32, int64, currency, single, dbl, date };

// An operand reduced to a number: the class and its value as integer (int32,
// int64, currency scaled by 10000) or float (single, double, date).
struct TNumber {
    TNum kind;
    std::int64_t i = 0;
    double d = 0;
};

// Booleans count as -1 and Empty as 0. LongWord joins the int64 class because its values reach
// 4294967295.
TNumber number_of(const Variant& v) {
    switch (v.vtype()) {
    case varEmpty: return {TNum::int32};
    case varBoolean: return {TNum::int32, v.bool_value() ? -1 : 0};
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: return {TNum::int32, v.int64_value()};
    case varLongWord:
    case varInt64: return {TNum::int64, v.int64_value()};
    case varUInt64:
        // A UInt64 of 2^63 or more has no int64 form and becomes a Double instead.
        if (v.int64_value() < 0) return {TNum::dbl, 0, v.to_double()};
        return {TNum::int64, v.int64_value()};
    case varCurrency: return {TNum::currency, v.int64_value()};
    case varSingle: return {TNum::single, 0, v.to_double()};
    case varDouble: return {TNum::dbl, 0, v.double_value()};
    case varDate: return {TNum::date, 0, v.double_value()};
    case varString:
    case varOleStr:
    // Strings reduce to the parsed Integer, Int64 or Double; text that is none of these raises the
    // type-cast error naming Double.
    case varUString: return number_of(detail::string_number(v, varDouble));
    default: raise_invalid_variant_op();
    }
}

double float_of(const TNumber& n) {
    switch (n.kind) {
    case TNum::int32:
    case TNum::int64: return static_cast<double>(n.i);
    case TNum::currency: return static_cast<double>(n.i) / 10000.0;
    default: return n.d;
    }
}

bool is_integral(TNum k) {
    return k == TNum::int32 || k == TNum::int64;
}

// An int32-class result becomes an Integer when it fits and an Int64 otherwise, e.g. 65536 *
// 65536. An int64-class result stays Int64 even when small.
Variant integer_result(std::int64_t r, bool overflowed, TNum kind) {
    if (overflowed) raise_variant_overflow();
    if (kind == TNum::int32) return detail::int_result(r);
    return Variant(r);
}

Variant currency_result(std::int64_t r, bool overflowed) {
    if (overflowed) raise_variant_overflow();
    return Variant::of_currency(r);
}

enum class TArith { add, sub, mul };

// +, - and * of two numbers by the widening rules.
Variant arithmetic(TArith op, const TNumber& x, const TNumber& y) {
    // Relies on the enum order: Integer with Currency gives Currency, Currency with Single gives
    // Single, and anything with a date gives a date.
    const TNum kind = std::max(x.kind, y.kind);
    if (is_integral(kind)) {
        std::int64_t r;
        bool overflowed = op == TArith::add   ? __builtin_add_overflow(x.i, y.i, &r)
                          : op == TArith::sub ? __builtin_sub_overflow(x.i, y.i, &r)
                                              : __builtin_mul_overflow(x.i, y.i, &r);
        return integer_result(r, overflowed, kind);
    }
    // The other operand is an integer and is scaled by 10000 first: Currency 1.5 (raw 15000) plus
    // 2 gives raw 35000, which is 3.5.
    if (kind == TNum::currency && op != TArith::mul) {
        std::int64_t a = x.i, b = y.i, r = 0;
        bool overflowed = (x.kind != TNum::currency && __builtin_mul_overflow(x.i, 10000, &a)) ||
                          (y.kind != TNum::currency && __builtin_mul_overflow(y.i, 10000, &b));
        overflowed = overflowed || (op == TArith::add ? __builtin_add_overflow(a, b, &r)
                                                      : __builtin_sub_overflow(a, b, &r));
        return currency_result(r, overflowed);
    }
    if (kind == TNum::currency) {
        if (x.kind == TNum::currency && y.kind == TNum::currency) {
            // The product of two scaled values carries the scale twice.
            const long double r = static_cast<long double>(x.i) * y.i / 10000.0L;
            const bool fits = r > -9.2e18L && r < 9.2e18L;
            return currency_result(fits ? static_cast<std::int64_t>(std::nearbyint(r)) : 0, !fits);
        }
        // Currency times an integer needs no rescaling: raw 15000 times 3 is raw 45000, which is
        // 4.5.
        std::int64_t r = 0;
        const bool overflowed = __builtin_mul_overflow(x.i, y.i, &r);
        return currency_result(r, overflowed);
    }
    const double a = float_of(x), b = float_of(y);
    const double r = op == TArith::add ? a + b : op == TArith::sub ? a - b : a * b;
    if (kind == TNum::date) {
        const bool both_dates = x.kind == TNum::date && y.kind == TNum::date;
        // Products and date-minus-date differences become plain Doubles; every other result here
        // keeps the date type.
        if (op == TArith::mul || (op == TArith::sub && both_dates))
            return detail::float_result(r, a, b);
        return Variant::of_date(r);
    }
    // A Single result survives only without a currency operand; Currency beside Single gives a
    // Double.
    if (kind == TNum::single && x.kind != TNum::currency && y.kind != TNum::currency)
        return Variant::of_single(static_cast<float>(r));
    return detail::float_result(r, a, b);
}

// Two Empties fail the last test and add as numbers, giving Integer 0.
bool concatenates(const Variant& a, const Variant& b) {
    return (a.is_string() || a.is_empty()) && (b.is_string() || b.is_empty()) &&
           (a.is_string() || b.is_string());
}

Variant concatenation(const Variant& a, const Variant& b) {
    if (a.vtype() == varString && b.vtype() == varString)
        return Variant::from_ansi(std::string(a.ansi_view()) + std::string(b.ansi_view()));
    // Two ANSI strings stay ANSI. Otherwise the left side becomes a UString unless it is already
    // wide, and the right side is appended to it.
    Variant r = a.is_wide_string() ? a : a.to_ustring();
    r.append_string(b);
    return r;
}

// The operands of an integer operation (DIV, MOD, SHL, SHR, bitwise logic).
struct TIntPair {
    std::int64_t a, b;
    bool wide; // 64-bit operation
};

TIntPair integers_of(const Variant& a, const Variant& b) {
    const TNumber x = number_of(a), y = number_of(b);
    auto value = [](const Variant& v, const TNumber& n) {
        // Non-integers go through to_int64, which rounds half to even and unscales currency, so
        // Double 2.5 gives 2.
        return is_integral(n.kind) ? n.i : v.to_int64();
    };
    const std::int64_t i = value(a, x), j = value(b, y);
    auto narrow = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // The 64-bit width follows from an Int64-class operand or from a value outside 32 bits, such
    // as Double 5e9.
    const bool wide = x.kind == TNum::int64 || y.kind == TNum::int64 || !narrow(i) || !narrow(j);
    return {i, j, wide};
}

Variant integer_of_width(std::int64_t r, bool wide) {
    return wide ? Variant(r) : Variant(static_cast<std::int32_t>(r));
}

enum class TLogic { and_, or_, xor_ };

Variant logic(TLogic op, const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    // Boolean logic applies to two Booleans, or to a Boolean beside a string read by to_bool.
    // Every other mix is bitwise, so True AND 6 is 6 because True is -1.
    const bool logical =
        (a.is_bool() && (b.is_bool() || b.is_string())) || (b.is_bool() && a.is_string());
    if (logical) {
        const bool x = a.to_bool(), y = b.to_bool();
        return Variant(op == TLogic::and_ ? x && y : op == TLogic::or_ ? x || y : x != y);
    }
    const TIntPair p = integers_of(a, b);
    const std::int64_t r = op == TLogic::and_  ? p.a & p.b
                           : op == TLogic::or_ ? p.a | p.b
                                               : p.a ^ p.b;
    return integer_of_width(r, p.wide);
}

TVarOrder order_of(double x, double y) {
    if (x < y) return TVarOrder::less;
    if (x > y) return TVarOrder::greater;
    if (x == y) return TVarOrder::equal;
    return TVarOrder::unordered;
}

template <class T> TVarOrder order_of_values(const T& x, const T& y) {
    return x < y ? TVarOrder::less : x == y ? TVarOrder::equal : TVarOrder::greater;
}

TVarOrder string_order(const Variant& a, const Variant& b) {
    // Two ANSI strings compare bytewise. Any other pair is compared as UTF-16 text by
    // compare_by_character_code, and the sign of its result is mapped onto the order.
    if (a.vtype() == varString && b.vtype() == varString)
        return order_of_values(a.ansi_view(), b.ansi_view());
    const Variant x = a.is_wide_string() ? a : a.to_ustring();
    const Variant y = b.is_wide_string() ? b : b.to_ustring();
    return order_of_values(compare_by_character_code(x.wide_view(), y.wide_view()), 0);
}

} // namespace

namespace detail {

Variant var_add_slow(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    // Concatenation is checked before numbers, so "1" + "2" gives "12", while "1" + 2 parses the
    // string and gives 3.
    if (concatenates(a, b)) return concatenation(a, b);
    return arithmetic(TArith::add, number_of(a), number_of(b));
}

Variant var_sub_slow(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    return arithmetic(TArith::sub, number_of(a), number_of(b));
}

Variant var_mul_slow(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    return arithmetic(TArith::mul, number_of(a), number_of(b));
}

TVarOrder var_compare_slow(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) {
        if (a.is_null() && b.is_null()) return TVarOrder::equal;
        return a.is_null() ? TVarOrder::less : TVarOrder::greater;
    }
    if (a.is_array() || b.is_array()) raise_invalid_variant_op();
    // Empty beside Empty or beside a string compares as text, so Empty equals Empty and sorts
    // before "a"; Empty beside a number compares as 0.
    if (concatenates(a, b) || (a.is_empty() && b.is_empty())) return string_order(a, b);
    if (a.is_bool() && b.is_bool()) return order_of_values(a.bool_value(), b.bool_value());
    // Here True counts as 1, not -1, so it sorts above False just as it does between two Booleans.
    if ((a.is_bool() && b.is_string()) || (b.is_bool() && a.is_string()))
        return order_of_values(a.to_bool() ? 1 : 0, b.to_bool() ? 1 : 0);
    const TNumber x = number_of(a), y = number_of(b);
    // Integer and currency pairs compare exactly, without the rounding a double would bring to
    // large Int64 values.
    if (is_integral(x.kind) && is_integral(y.kind)) return order_of_values(x.i, y.i);
    if (x.kind == TNum::currency && y.kind == TNum::currency) return order_of_values(x.i, y.i);
    return order_of(float_of(x), float_of(y));
}

} // namespace detail

Variant var_div(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    const double x = float_of(number_of(a)), y = float_of(number_of(b));
    // 0/0 and NaN/0 raise raise_float_invalid; any other zero divisor, such as 1/0, raises the
    // zero-divide error.
    if (y == 0) {
        if (x == 0 || std::isnan(x)) raise_float_invalid();
        raise_float_zero_divide();
    }
    return detail::float_result(x / y, x, y);
}

Variant var_int_div(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    const TIntPair p = integers_of(a, b);
    if (p.b == 0) raise_div_by_zero();
    if (p.a == INT64_MIN && p.b == -1) raise_variant_overflow();
    // Narrow quotients go through int_result because INT32_MIN DIV -1 is 2147483648, which needs
    // an Int64.
    return p.wide ? Variant(p.a / p.b) : detail::int_result(p.a / p.b);
}

Variant var_mod(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    const TIntPair p = integers_of(a, b);
    if (p.b == 0) raise_div_by_zero();
    // Any value MOD -1 is 0, and skipping % here avoids INT64_MIN % -1, which C++ leaves
    // undefined. Otherwise the sign follows the dividend: -7 MOD 3 is -1.
    if (p.b == -1) return integer_of_width(0, p.wide);
    return integer_of_width(p.a % p.b, p.wide);
}

Variant var_shl(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    const TIntPair p = integers_of(a, b);
    // The shift runs on unsigned values so that bits wrap instead of overflowing, and the count is
    // masked. 1 SHL 31 on Integers is -2147483648, and a count of 33 shifts by 1.
    if (p.wide)
        return Variant(static_cast<std::int64_t>(static_cast<std::uint64_t>(p.a) << (p.b & 63)));
    return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.a) << (p.b & 31)));
}

Variant var_shr(const Variant& a, const Variant& b) {
    if (a.is_null() || b.is_null()) return Variant::null();
    const TIntPair p = integers_of(a, b);
    if (p.wide)
        return Variant(static_cast<std::int64_t>(static_cast<std::uint64_t>(p.a) >> (p.b & 63)));
    // The shift is zero-filling: -1 SHR 28 on Integers gives 15.
    return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.a) >> (p.b & 31)));
}

Variant var_and(const Variant& a, const Variant& b) {
    return logic(TLogic::and_, a, b);
}
Variant var_or(const Variant& a, const Variant& b) {
    return logic(TLogic::or_, a, b);
}
Variant var_xor(const Variant& a, const Variant& b) {
    return logic(TLogic::xor_, a, b);
}

Variant var_not(const Variant& a) {
    if (a.is_null()) return a;
    if (a.is_bool()) return Variant(!a.bool_value());
    const TNumber n = number_of(a);
    // The width comes from the class, not the value: NOT of an Int64 or of any non-integer gives
    // an Int64. For example, NOT 2.5 rounds to 2 and gives Int64 -3.
    const std::int64_t i = is_integral(n.kind) ? n.i : a.to_int64();
    return integer_of_width(~i, n.kind != TNum::int32);
}

Variant var_neg(const Variant& a) {
    if (a.is_null()) return a;
    const TNumber n = number_of(a);
    switch (n.kind) {
    case TNum::int32:
    case TNum::int64: {
        std::int64_t r = 0;
        // Negation is done as 0 - i with an overflow check. Negating Integer -2147483648 gives
        // Int64 2147483648, and negating INT64_MIN raises overflow.
        const bool overflowed = __builtin_sub_overflow(std::int64_t{0}, n.i, &r);
        return integer_result(r, overflowed, n.kind);
    }
    case TNum::currency: {
        std::int64_t r = 0;
        const bool overflowed = __builtin_sub_overflow(std::int64_t{0}, n.i, &r);
        return currency_result(r, overflowed);
    }
    case TNum::single: return Variant::of_single(static_cast<float>(-n.d));
    case TNum::date: return Variant::of_date(-n.d);
    default: return Variant(-n.d);
    }
}

} // namespace veltran
