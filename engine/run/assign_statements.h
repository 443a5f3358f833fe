#pragma once
// Assignments to a variable that compiled code writes in place: the value is
// converted by the variable's store policy, and the compound forms
// (x := x + e) read, combine and write back the one slot. Appending to a
// string variable grows its buffer in place.

#include "engine/run/designator_nodes.h"
#include "engine/run/expression_nodes.h"
#include "engine/run/int_nodes.h"
#include "engine/run/node_forms.h"
#include "engine/run/statements.h"
#include "engine/run/variable_store.h"

#include <type_traits>

namespace veltran {

template <class Store> class TfsVarAssignStmt : public TfsStatement {
public:
    TfsVarAssignStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                     TfsNodePtr expression)
        : TfsStatement(program, where), slot_(slot), expression_(std::move(expression)) {}
    void Execute() override {
        if (!begin()) return;
        Store::put(slot_, expression_->eval());
    }

private:
    Variant& slot_;
    TfsNodePtr expression_;
};

// slot := another variable.
template <class Store> class TfsVarCopyStmt : public TfsStatement {
public:
    TfsVarCopyStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                   const Variant& source)
        : TfsStatement(program, where), slot_(slot), source_(source) {}
    void Execute() override {
        if (!begin()) return;
        Store::put(slot_, source_);
    }

private:
    Variant& slot_;
    const Variant& source_;
};

// slot := integer expression, on a variable of kind Integer; the expression
// read through an integer operand form (TfsIntNodeOperand, TfsIntFormOperand).
template <class Operand> class TfsIntAssignStmt : public TfsStatement {
public:
    TfsIntAssignStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                     TfsNodePtr expression)
        : TfsStatement(program, where), slot_(slot), expression_{std::move(expression)} {}
    void Execute() override {
        if (!begin()) return;
        slot_.set_int(fs_int32_of(expression_.get_int()));
    }

private:
    Variant& slot_;
    Operand expression_;
};

// slot := expression on a variable of kind Integer or Variant, the expression
// running no code and not an integer expression, yet often giving an Integer
// (an array element, a Variant holding one): then taken without a Variant,
// as is a Double result of arithmetic into a Variant variable.
template <class Store> class TfsIntTryAssignStmt : public TfsStatement {
public:
    TfsIntTryAssignStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                        TfsNodePtr expression)
        : TfsStatement(program, where), slot_(slot), expression_(std::move(expression)) {}
    void Execute() override {
        if (!begin()) return;
        std::int32_t value;
        if (expression_->eval_int32(value)) {
            slot_.set_int(value);
            return;
        }
        // Only a slot stored as it comes takes a Double as such.
        if constexpr (std::is_same_v<Store, TfsStoreRaw>) {
            TfsNumber n;
            if (expression_->eval_number(n) && n.is_double) {
                slot_.set_double(n.value);
                return;
            }
        }
        Store::put(slot_, expression_->eval());
    }

private:
    Variant& slot_;
    TfsNodePtr expression_;
};

// a[i] := integer expression, on an element of an array variable.
class TfsIntElementAssignStmt : public TfsStatement {
public:
    TfsIntElementAssignStmt(TfsScript& program, const TfsSourcePos& where,
                            std::unique_ptr<TfsArrayIndexNode> element, TfsNodePtr expression)
        : TfsStatement(program, where), element_(std::move(element)),
          expression_(std::move(expression)) {}
    void Execute() override {
        if (!begin()) return;
        std::int32_t value;
        if (expression_->eval_int32(value))
            element_->assign_int32(value);
        else
            element_->assign(expression_->eval());
    }

private:
    std::unique_ptr<TfsArrayIndexNode> element_;
    TfsNodePtr expression_;
};

// slot := slot op operand on a variable that holds any value (a Variant) or
// a Double, when both are numbers the operator combines without a Variant
// (see apply_number): the result stored in place. False otherwise, and then
// the Variant operation must run. operand(n) reads the operand's number.
template <class Store, class Op, class Operand>
[[gnu::always_inline]] inline bool fs_compound_by_number(Variant& slot, Operand operand) {
    constexpr bool number_store =
        std::is_same_v<Store, TfsStoreRaw> || std::is_same_v<Store, TfsStoreFloat>;
    if constexpr (number_store && TfsNumberOperator<Op>) {
        TfsNumber a, b, r;
        if (!fs_number_in(slot, a) || !operand(b) || !Op::apply_number(a, b, r)) return false;
        // A Double variable stores an Integer result as a Double.
        if (std::is_same_v<Store, TfsStoreFloat>) r.is_double = true;
        fs_set_number(slot, r);
        return true;
    } else {
        return false;
    }
}

// slot := slot op expression, where the expression cannot change the slot
// and runs no code (so that it may be evaluated again when the number path
// declines); Form is the expression's node form, or TfsNode.
template <class Store, class Op, class Form = TfsNode>
class TfsVarCompoundStmt : public TfsStatement {
public:
    TfsVarCompoundStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                       TfsNodePtr expression)
        : TfsStatement(program, where), slot_(slot), expression_(std::move(expression)) {}
    void Execute() override {
        if (!begin()) return;
        if (fs_compound_by_number<Store, Op>(
                slot_, [this](TfsNumber& n) { return fs_number_of<Form>(*expression_, n); }))
            return;
        by_variants();
    }

private:
    // Apart from Execute, whose common path then stays small.
    [[gnu::noinline]] void by_variants() {
        Store::put(slot_, Op::apply(slot_, expression_->eval()));
    }

    Variant& slot_;
    TfsNodePtr expression_;
};

// slot := slot op operand, where the operand is a constant (Operand is
// Variant: a copy kept here) or a variable (const Variant&: read in place).
template <class Store, class Op, class Operand>
class TfsVarCompoundValueStmt : public TfsStatement {
public:
    TfsVarCompoundValueStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                            const Variant& operand)
        : TfsStatement(program, where), slot_(slot), operand_(operand) {}
    void Execute() override {
        if (!begin()) return;
        if (fs_compound_by_number<Store, Op>(
                slot_, [this](TfsNumber& n) { return fs_number_in(operand_, n); }))
            return;
        Store::put(slot_, Op::apply(slot_, operand_));
    }

private:
    Variant& slot_;
    Operand operand_;
};

// s := s + e on a string variable.
class TfsStringAppendStmt : public TfsStatement {
public:
    TfsStringAppendStmt(TfsScript& program, const TfsSourcePos& where, Variant& slot,
                        TfsNodePtr expression)
        : TfsStatement(program, where), slot_(slot), expression_(std::move(expression)) {}
    void Execute() override {
        if (!begin()) return;
        const Variant tail = expression_->eval();
        // A number added to text follows the Variant rules, not concatenation.
        if (tail.is_string() || tail.is_empty())
            slot_.append_string(tail);
        else
            TfsStoreString::put(slot_, var_add(slot_, tail));
    }

private:
    Variant& slot_;
    TfsNodePtr expression_;
};

} // namespace veltran
