#pragma once
// Operator nodes of compiled expressions. Every binary operator evaluates its
// left operand before its right one and applies the Variant operation; the
// compiler picks the form whose operands are read in place (a variable, a
// constant) so that x + 1 costs no virtual call for its operands.

#include "engine/run/node.h"
#include "engine/variant_ops.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace veltran {

// The operators, each with `apply` (and `test` for the comparisons). Two
// Integers are added, subtracted and multiplied here, inline in the node, as
// var_add and its kin would do it; everything else goes to them. The
// arithmetic ones also have `apply_int32`: the Integer `apply` gives for two
// Integers, or false when it gives something else (or raises); and those
// over floats `apply_number`: the Integer or Double `apply` gives for two
// numbers, or false when it gives something else or raises (an overflow, a
// division by zero), which the Variant operation then reports.
[[gnu::always_inline]] inline bool fs_fits_int32(std::int64_t r, std::int32_t& out) {
    if (r < INT32_MIN || r > INT32_MAX) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}
// A Double result the Variant operation gives as it is.
[[gnu::always_inline]] inline bool fs_double_result(double r, TfsNumber& out) {
    if (!std::isfinite(r)) return false;
    out = {r, true};
    return true;
}
template <std::int64_t (*Int)(std::int64_t, std::int64_t), double (*Float)(double, double),
          Variant (*Any)(const Variant&, const Variant&)>
struct TfsOpArithmetic {
    static Variant apply(const Variant& a, const Variant& b) {
        if (a.is_int32() && b.is_int32())
            return detail::int_result(Int(a.int_value(), b.int_value()));
        return Any(a, b);
    }
    [[gnu::always_inline]] static bool apply_int32(std::int32_t a, std::int32_t b,
                                                   std::int32_t& out) {
        return fs_fits_int32(Int(a, b), out);
    }
    // Two Integers stay Integer (while they fit); an Integer beside a Double
    // widens to Double.
    [[gnu::always_inline]] static bool apply_number(const TfsNumber& a, const TfsNumber& b,
                                                    TfsNumber& out) {
        if (a.is_double || b.is_double) return fs_double_result(Float(a.value, b.value), out);
        std::int32_t r;
        if (!apply_int32(static_cast<std::int32_t>(a.value), static_cast<std::int32_t>(b.value), r))
            return false;
        out = {static_cast<double>(r), false};
        return true;
    }
};
// Exact for two 32-bit operands (no 64-bit overflow); for doubles, the
// float operation.
template <class T> T fs_plus(T a, T b) {
    return a + b;
}
template <class T> T fs_minus(T a, T b) {
    return a - b;
}
template <class T> T fs_times(T a, T b) {
    return a * b;
}
struct TfsOpAdd : TfsOpArithmetic<fs_plus, fs_plus, var_add> {};
struct TfsOpSub : TfsOpArithmetic<fs_minus, fs_minus, var_sub> {};
struct TfsOpMul : TfsOpArithmetic<fs_times, fs_times, var_mul> {};
struct TfsOpDiv {
    static Variant apply(const Variant& a, const Variant& b) { return var_div(a, b); }
    // "/" gives a Double even for two Integers.
    static bool apply_number(const TfsNumber& a, const TfsNumber& b, TfsNumber& out) {
        return b.value != 0 && fs_double_result(a.value / b.value, out);
    }
};
// The operators that combine two numbers without Variants.
template <class Op>
concept TfsNumberOperator = requires(TfsNumber n) {
    Op::apply_number(n, n, n);
};

struct TfsOpIntDiv {
    static Variant apply(const Variant& a, const Variant& b) {
        if (a.is_int32() && b.is_int32() && b.int_value() > 0)
            return Variant(a.int_value() / b.int_value());
        return var_int_div(a, b);
    }
    static bool apply_int32(std::int32_t a, std::int32_t b, std::int32_t& out) {
        if (b <= 0) return false;
        out = a / b;
        return true;
    }
};
struct TfsOpMod {
    static Variant apply(const Variant& a, const Variant& b) {
        if (a.is_int32() && b.is_int32() && b.int_value() > 0)
            return Variant(a.int_value() % b.int_value());
        return var_mod(a, b);
    }
    static bool apply_int32(std::int32_t a, std::int32_t b, std::int32_t& out) {
        if (b <= 0) return false;
        out = a % b;
        return true;
    }
};
struct TfsOpShl {
    static Variant apply(const Variant& a, const Variant& b) { return var_shl(a, b); }
};
struct TfsOpShr {
    static Variant apply(const Variant& a, const Variant& b) { return var_shr(a, b); }
};
struct TfsOpAnd {
    static Variant apply(const Variant& a, const Variant& b) { return var_and(a, b); }
};
struct TfsOpOr {
    static Variant apply(const Variant& a, const Variant& b) { return var_or(a, b); }
};
struct TfsOpXor {
    static Variant apply(const Variant& a, const Variant& b) { return var_xor(a, b); }
};

template <bool (*Holds)(TVarOrder)> struct TfsOpCompare {
    static bool test(const Variant& a, const Variant& b) { return Holds(var_compare(a, b)); }
    // Two numbers compare as var_compare compares them: as doubles, exact
    // for every Integer.
    [[gnu::always_inline]] static bool test_number(const TfsNumber& a, const TfsNumber& b) {
        const double x = a.value, y = b.value;
        return Holds(x < y    ? TVarOrder::less
                     : x > y  ? TVarOrder::greater
                     : x == y ? TVarOrder::equal
                              : TVarOrder::unordered);
    }
    // Two Integers compare as their numbers do, without the doubles.
    [[gnu::always_inline]] static bool test_int32(std::int32_t x, std::int32_t y) {
        return Holds(x < y ? TVarOrder::less : x > y ? TVarOrder::greater : TVarOrder::equal);
    }
    static Variant apply(const Variant& a, const Variant& b) { return Variant(test(a, b)); }
};
[[gnu::always_inline]] inline bool fs_less(TVarOrder o) {
    return o == TVarOrder::less;
}
[[gnu::always_inline]] inline bool fs_less_eq(TVarOrder o) {
    return o == TVarOrder::less || o == TVarOrder::equal;
}
[[gnu::always_inline]] inline bool fs_greater(TVarOrder o) {
    return o == TVarOrder::greater;
}
[[gnu::always_inline]] inline bool fs_greater_eq(TVarOrder o) {
    return o == TVarOrder::greater || o == TVarOrder::equal;
}
[[gnu::always_inline]] inline bool fs_equal(TVarOrder o) {
    return o == TVarOrder::equal;
}
[[gnu::always_inline]] inline bool fs_not_equal(TVarOrder o) {
    return o != TVarOrder::equal;
}
using TfsOpLess = TfsOpCompare<fs_less>;
using TfsOpLessEq = TfsOpCompare<fs_less_eq>;
using TfsOpGreater = TfsOpCompare<fs_greater>;
using TfsOpGreaterEq = TfsOpCompare<fs_greater_eq>;
using TfsOpEqual = TfsOpCompare<fs_equal>;
using TfsOpNotEqual = TfsOpCompare<fs_not_equal>;

// A value's Integer, when it holds one.
[[gnu::always_inline]] inline bool fs_int32_in(const Variant& value, std::int32_t& out) {
    if (!value.is_int32()) return false;
    out = value.int_value();
    return true;
}

// Operand forms: any node, a variable read in place, a constant.
struct TfsNodeOperand {
    TfsNodePtr node;
    Variant get() const { return node->eval(); }
    bool get_int32(std::int32_t& out) const { return node->eval_int32(out); }
    bool get_number(TfsNumber& out) const { return node->eval_number(out); }
    bool may_call() const { return node->may_call(); }
};
struct TfsSlotOperand {
    const Variant* slot;
    const Variant& get() const { return *slot; }
    bool get_int32(std::int32_t& out) const { return fs_int32_in(*slot, out); }
    bool get_number(TfsNumber& out) const { return fs_number_in(*slot, out); }
    bool may_call() const { return false; }
};
struct TfsConstOperand {
    Variant value;
    const Variant& get() const { return value; }
    bool get_int32(std::int32_t& out) const { return fs_int32_in(value, out); }
    bool get_number(TfsNumber& out) const { return fs_number_in(value, out); }
    bool may_call() const { return false; }
};

template <class Op, class L, class R> class TfsBinaryNode final : public TfsNode {
public:
    TfsBinaryNode(L left, R right) : left_(std::move(left)), right_(std::move(right)) {}

    // A right operand computed by value (a node, an element) is computed
    // after the left one, which may change what it reads: the left value is
    // taken first.
    static constexpr bool right_by_value = !std::is_reference_v<decltype(std::declval<R>().get())>;

    Variant eval() override {
        if constexpr (right_by_value) {
            const Variant a = left_.get();
            return Op::apply(a, right_.get());
        } else {
            return Op::apply(left_.get(), right_.get());
        }
    }

    // Always inline where a statement calls a node of known form directly.
    [[gnu::always_inline]] bool eval_bool() override {
        if constexpr (requires { Op::test(Variant(), Variant()); }) {
            // Operands read in place that hold numbers, as they mostly do.
            if constexpr (!std::is_same_v<L, TfsNodeOperand> &&
                          !std::is_same_v<R, TfsNodeOperand>) {
                std::int32_t x, y;
                if (left_.get_int32(x) && right_.get_int32(y)) return Op::test_int32(x, y);
                TfsNumber a, b;
                if (left_.get_number(a) && right_.get_number(b)) return Op::test_number(a, b);
            }
            if constexpr (right_by_value) {
                const Variant a = left_.get();
                return Op::test(a, right_.get());
            } else {
                return Op::test(left_.get(), right_.get());
            }
        } else {
            return eval().to_bool();
        }
    }

    // Two Integer operands (array elements, Variants holding Integers): the
    // operator applied to them directly, without their Variants.
    [[gnu::always_inline]] bool eval_int32(std::int32_t& out) override {
        if constexpr (requires(std::int32_t n) { Op::apply_int32(n, n, n); }) {
            std::int32_t a, b;
            if (!left_.get_int32(a) || !right_.get_int32(b)) return false;
            return Op::apply_int32(a, b, out);
        } else {
            return false;
        }
    }

    // Two numbers (an Integer beside a Double, "/"): the operator applied to
    // them directly.
    [[gnu::always_inline]] bool eval_number(TfsNumber& out) override {
        if constexpr (TfsNumberOperator<Op>) {
            TfsNumber a, b;
            return left_.get_number(a) && right_.get_number(b) && Op::apply_number(a, b, out);
        } else {
            return TfsNode::eval_number(out);
        }
    }

    bool may_call() const override { return left_.may_call() || right_.may_call(); }
    const L& left() const { return left_; }
    const R& right() const { return right_; }

private:
    L left_;
    R right_;
};

// AND and OR of two Boolean operands: the right side runs only when the left
// one does not decide.
template <bool IsAnd> class TfsShortCircuitNode : public TfsNode {
public:
    TfsShortCircuitNode(TfsNodePtr left, TfsNodePtr right)
        : left_(std::move(left)), right_(std::move(right)) {}
    Variant eval() override {
        Variant a = left_->eval();
        if (a.to_bool() != IsAnd) return a;
        return right_->eval();
    }
    bool eval_bool() override {
        if (left_->eval_bool() != IsAnd) return !IsAnd;
        return right_->eval_bool();
    }
    bool may_call() const override { return left_->may_call() || right_->may_call(); }

private:
    TfsNodePtr left_;
    TfsNodePtr right_;
};

template <Variant (*Op)(const Variant&)> class TfsUnaryNode : public TfsNode {
public:
    explicit TfsUnaryNode(TfsNodePtr operand) : operand_(std::move(operand)) {}
    Variant eval() override { return Op(operand_->eval()); }
    bool may_call() const override { return operand_->may_call(); }

private:
    TfsNodePtr operand_;
};

} // namespace veltran
