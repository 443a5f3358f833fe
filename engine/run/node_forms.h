#pragma once
// The operator nodes loops use most, of a known form (a variable beside a
// variable or a constant, an array element beside a constant), so that a
// statement holding one can call it directly: without the virtual call its
// work is inlined into the statement's.

#include "engine/run/element_operand.h"
#include "engine/run/expression_nodes.h"

namespace veltran {

template <class Op> using TfsSlotConstNode = TfsBinaryNode<Op, TfsSlotOperand, TfsConstOperand>;
template <class Op> using TfsConstSlotNode = TfsBinaryNode<Op, TfsConstOperand, TfsSlotOperand>;
template <class Op> using TfsSlotSlotNode = TfsBinaryNode<Op, TfsSlotOperand, TfsSlotOperand>;
template <class Op>
using TfsElementConstNode = TfsBinaryNode<Op, TfsElementOperand, TfsConstOperand>;

// f called with the node as the first of Forms it is; what f gives for a
// null pointer (no form) otherwise.
template <class Form, class... Rest, class F>
auto fs_with_form(TfsNode& node, F& f) -> decltype(f(static_cast<Form*>(nullptr))) {
    if (auto* n = dynamic_cast<Form*>(&node)) return f(n);
    if constexpr (sizeof...(Rest) > 0)
        return fs_with_form<Rest...>(node, f);
    else
        return f(static_cast<Form*>(nullptr));
}

// A comparison by Op of a variable with a constant or a variable, or of an
// element with a constant. The compiler knows the operator, so only its
// three forms are tried.
template <class Op, class F> auto with_comparison_form(TfsNode& node, F&& f) {
    return fs_with_form<TfsSlotConstNode<Op>, TfsSlotSlotNode<Op>, TfsElementConstNode<Op>>(node,
                                                                                            f);
}

// Arithmetic over two variables, or a variable and a constant.
template <class F> auto with_arithmetic_form(TfsNode& node, F&& f) {
    return [&]<class... Ops>(const Ops&...) {
        return fs_with_form<TfsSlotSlotNode<Ops>..., TfsSlotConstNode<Ops>...,
                            TfsConstSlotNode<Ops>...>(node, f);
    }(TfsOpAdd{}, TfsOpSub{}, TfsOpMul{}, TfsOpDiv{});
}

// Arithmetic over a variable and an element (total + a[i]).
template <class F> auto with_element_arithmetic_form(TfsNode& node, F&& f) {
    return [&]<class... Ops>(const Ops&...) {
        return fs_with_form<TfsBinaryNode<Ops, TfsSlotOperand, TfsElementOperand>...>(node, f);
    }(TfsOpAdd{}, TfsOpSub{}, TfsOpMul{});
}

// An operand that is a node of a known form, called directly.
template <class Form> struct TfsFormOperand {
    std::unique_ptr<Form> node;
    Variant get() const { return node->Form::eval(); }
    [[gnu::always_inline]] bool get_int32(std::int32_t& out) const {
        return node->Form::eval_int32(out);
    }
    [[gnu::always_inline]] bool get_number(TfsNumber& out) const {
        return node->Form::eval_number(out);
    }
    bool may_call() const { return false; }
};

// A node's eval_number and eval_bool, called directly when Form is its form
// (TfsNode: through the virtual call).
template <class Form>
[[gnu::always_inline]] inline bool fs_number_of(TfsNode& node, TfsNumber& out) {
    if constexpr (std::is_same_v<Form, TfsNode>)
        return node.eval_number(out);
    else
        return static_cast<Form&>(node).Form::eval_number(out);
}
template <class Form> [[gnu::always_inline]] inline bool fs_bool_of(TfsNode& node) {
    if constexpr (std::is_same_v<Form, TfsNode>)
        return node.eval_bool();
    else
        return static_cast<Form&>(node).Form::eval_bool();
}

} // namespace veltran
