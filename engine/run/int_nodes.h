#pragma once
// Integer expressions evaluated as 64-bit integers: an operator over
// operands that are integer expressions themselves (see TfsNode::is_int),
// calls of functions with an Integer result among them.
// eval() keeps the Variant semantics; eval_int() and the comparisons'
// eval_bool() compute the same values without Variants. An intermediate
// result beyond 64 bits raises "Variant overflow", as the Variant path does.

#include "engine/run/expression_nodes.h"
#include "engine/script_exception.h"

#include <cstdint>

namespace veltran {

struct TfsIntAdd : TfsOpAdd {
    static std::int64_t apply_int(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (__builtin_add_overflow(a, b, &r)) raise_variant_overflow();
        return r;
    }
};
struct TfsIntSub : TfsOpSub {
    static std::int64_t apply_int(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (__builtin_sub_overflow(a, b, &r)) raise_variant_overflow();
        return r;
    }
};
struct TfsIntMul : TfsOpMul {
    static std::int64_t apply_int(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (__builtin_mul_overflow(a, b, &r)) raise_variant_overflow();
        return r;
    }
};
// Whether a division may use the 32-bit instruction, several times faster
// than the 64-bit one: both operands fit, and the divisor is not -1 (whose
// quotient of INT32_MIN does not).
inline bool fs_int32_division(std::int64_t a, std::int64_t b) {
    return a == static_cast<std::int32_t>(a) && b == static_cast<std::int32_t>(b) && b != -1;
}
struct TfsIntDiv : TfsOpIntDiv {
    static std::int64_t apply_int(std::int64_t a, std::int64_t b) {
        if (b == 0) raise_div_by_zero();
        if (fs_int32_division(a, b))
            return static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b);
        if (a == INT64_MIN && b == -1) raise_variant_overflow();
        return a / b;
    }
};
struct TfsIntMod : TfsOpMod {
    static std::int64_t apply_int(std::int64_t a, std::int64_t b) {
        if (b == 0) raise_div_by_zero();
        if (fs_int32_division(a, b))
            return static_cast<std::int32_t>(a) % static_cast<std::int32_t>(b);
        return b == -1 ? 0 : a % b;
    }
};

template <class Op, bool (*Holds)(std::int64_t, std::int64_t)> struct TfsIntCompare : Op {
    static bool test_int(std::int64_t a, std::int64_t b) { return Holds(a, b); }
};
inline bool fs_int_less(std::int64_t a, std::int64_t b) {
    return a < b;
}
inline bool fs_int_less_eq(std::int64_t a, std::int64_t b) {
    return a <= b;
}
inline bool fs_int_greater(std::int64_t a, std::int64_t b) {
    return a > b;
}
inline bool fs_int_greater_eq(std::int64_t a, std::int64_t b) {
    return a >= b;
}
inline bool fs_int_equal(std::int64_t a, std::int64_t b) {
    return a == b;
}
inline bool fs_int_not_equal(std::int64_t a, std::int64_t b) {
    return a != b;
}
using TfsIntLess = TfsIntCompare<TfsOpLess, fs_int_less>;
using TfsIntLessEq = TfsIntCompare<TfsOpLessEq, fs_int_less_eq>;
using TfsIntGreater = TfsIntCompare<TfsOpGreater, fs_int_greater>;
using TfsIntGreaterEq = TfsIntCompare<TfsOpGreaterEq, fs_int_greater_eq>;
using TfsIntEqual = TfsIntCompare<TfsOpEqual, fs_int_equal>;
using TfsIntNotEqual = TfsIntCompare<TfsOpNotEqual, fs_int_not_equal>;

// Integer operand forms: a variable of kind Integer, a constant, a node.
struct TfsIntSlotOperand {
    const Variant* slot;
    std::int64_t get_int() const { return slot->is_int32() ? slot->int_value() : slot->to_int64(); }
    bool get_int32(std::int32_t& out) const { return fs_int32_in(*slot, out); }
    const Variant& get() const { return *slot; }
    bool may_call() const { return false; }
};
struct TfsIntConstOperand {
    Variant value;
    std::int64_t get_int() const { return value.int64_value(); }
    bool get_int32(std::int32_t& out) const { return fs_int32_in(value, out); }
    const Variant& get() const { return value; }
    bool may_call() const { return false; }
};
struct TfsIntNodeOperand {
    TfsNodePtr node;
    std::int64_t get_int() const { return node->eval_int(); }
    bool get_int32(std::int32_t& out) const { return node->eval_int32(out); }
    Variant get() const { return node->eval(); }
    bool may_call() const { return node->may_call(); }
};

template <class Op, class L, class R> class TfsIntBinaryNode final : public TfsNode {
public:
    static constexpr bool comparison = requires { Op::test_int(0, 0); };

    TfsIntBinaryNode(L left, R right) : left_(std::move(left)), right_(std::move(right)) {}

    Variant eval() override {
        if constexpr (comparison) {
            return Variant(eval_bool());
        } else {
            // Most values are Integers: no Variant for each operand then.
            std::int32_t r;
            if (eval_int32(r)) return Variant(r);
            const Variant a = left_.get();
            return Op::apply(a, right_.get());
        }
    }
    // Always inline where an operator calls a node of known form directly.
    [[gnu::always_inline]] bool eval_int32(std::int32_t& out) override {
        if constexpr (comparison) {
            return false;
        } else {
            std::int32_t a, b;
            if (!left_.get_int32(a) || !right_.get_int32(b)) return false;
            const std::int64_t r = Op::apply_int(a, b);
            if (r != static_cast<std::int32_t>(r)) return false;
            out = static_cast<std::int32_t>(r);
            return true;
        }
    }
    bool eval_bool() override {
        if constexpr (comparison) {
            const std::int64_t a = left_.get_int();
            return Op::test_int(a, right_.get_int());
        } else {
            return eval().to_bool();
        }
    }
    bool is_int() const override { return !comparison; }
    [[gnu::always_inline]] std::int64_t eval_int() override {
        if constexpr (comparison) {
            return eval().to_int64();
        } else {
            const std::int64_t a = left_.get_int();
            return Op::apply_int(a, right_.get_int());
        }
    }
    bool may_call() const override { return left_.may_call() || right_.may_call(); }
    const L& left() const { return left_; }
    const R& right() const { return right_; }

private:
    L left_;
    R right_;
};

// An operand that is an integer operator node of a known form (a variable
// and a constant, as in i mod 2 or n + 1), called directly instead of
// through the node's virtual eval_int.
template <class Node> struct TfsIntFormOperand {
    TfsNodePtr node;
    std::int64_t get_int() const { return static_cast<Node&>(*node).Node::eval_int(); }
    bool get_int32(std::int32_t& out) const {
        return static_cast<Node&>(*node).Node::eval_int32(out);
    }
    Variant get() const { return node->eval(); }
    bool may_call() const { return false; }
};

template <class Op>
using TfsIntSlotConstNode = TfsIntBinaryNode<Op, TfsIntSlotOperand, TfsIntConstOperand>;

// Calls f with the node as its form when it is an arithmetic operator over a
// variable and a constant; otherwise gives what f gives, empty (a null
// pointer).
template <class F>
auto with_int_form(TfsNode& node, F&& f)
    -> decltype(f(static_cast<TfsIntSlotConstNode<TfsIntAdd>*>(nullptr))) {
    if (auto* n = dynamic_cast<TfsIntSlotConstNode<TfsIntAdd>*>(&node)) return f(n);
    if (auto* n = dynamic_cast<TfsIntSlotConstNode<TfsIntSub>*>(&node)) return f(n);
    if (auto* n = dynamic_cast<TfsIntSlotConstNode<TfsIntMul>*>(&node)) return f(n);
    if (auto* n = dynamic_cast<TfsIntSlotConstNode<TfsIntDiv>*>(&node)) return f(n);
    if (auto* n = dynamic_cast<TfsIntSlotConstNode<TfsIntMod>*>(&node)) return f(n);
    return {};
}

class TfsIntNegNode : public TfsNode {
public:
    explicit TfsIntNegNode(TfsNodePtr operand) : operand_(std::move(operand)) {}
    Variant eval() override {
        std::int32_t r;
        if (eval_int32(r)) return Variant(r);
        return var_neg(operand_->eval());
    }
    bool is_int() const override { return true; }
    std::int64_t eval_int() override { return TfsIntSub::apply_int(0, operand_->eval_int()); }
    bool eval_int32(std::int32_t& out) override {
        std::int32_t v;
        if (!operand_->eval_int32(v) || v == INT32_MIN) return false;
        out = -v;
        return true;
    }
    bool may_call() const override { return operand_->may_call(); }

private:
    TfsNodePtr operand_;
};

// The integer an integer expression gives, as it is stored into an Integer.
inline std::int32_t fs_int32_of(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) raise_variant_overflow();
    return static_cast<std::int32_t>(v);
}

} // namespace veltran
