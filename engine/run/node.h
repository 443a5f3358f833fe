#pragma once
// TfsNode: one executable node of a compiled expression or designator. The
// compiler resolves every name to the item it denotes, so a node holds direct
// references (a variable's storage, the procedure to call) and evaluating it
// only walks nodes.

#include "engine/variant.h"

#include <cstdint>
#include <memory>

namespace veltran {

class TfsCustomVariable;

// An Integer or a Double value as a double (exact for every Integer); most
// Variant arithmetic meets only these two and needs no Variant for them.
struct TfsNumber {
    double value;
    bool is_double;
};

// A value's number, when it holds an Integer or a Double.
[[gnu::always_inline]] inline bool fs_number_in(const Variant& v, TfsNumber& out) {
    if (v.vtype() == varDouble) {
        out = {v.double_value(), true};
        return true;
    }
    if (!v.is_int32()) return false;
    out = {static_cast<double>(v.int_value()), false};
    return true;
}

// Stores a number as eval() would have given it.
[[gnu::always_inline]] inline void fs_set_number(Variant& slot, const TfsNumber& n) {
    if (n.is_double)
        slot.set_double(n.value);
    else
        slot.set_int(static_cast<std::int32_t>(n.value));
}

class TfsNode {
public:
    virtual ~TfsNode() = default;
    virtual Variant eval() = 0;
    virtual bool eval_bool() { return eval().to_bool(); }

    // Integer expressions: when is_int() holds, eval_int() gives exactly the
    // value eval() would give, without making a Variant. Their leaves are
    // variables of kind Integer (which always hold an Integer), calls of
    // functions whose result is such a variable, and integer constants, so
    // they are used where the value becomes an integer anyway
    // (stored into an Integer variable, compared, used as a bound).
    virtual bool is_int() const { return false; }
    virtual std::int64_t eval_int() { return eval().to_int64(); }
    // The Integer eval() gives, when the integer expression's operands and
    // every intermediate result are 32-bit Integers (as they nearly always
    // are); false otherwise, and then eval() must give the value. A node
    // that may run code answers false before evaluating anything, so that
    // nothing runs twice.
    virtual bool eval_int32(std::int32_t&) { return false; }
    // The Integer or Double eval() gives, when it gives one of them and the
    // node computes it without a Variant (Variant arithmetic over Integers
    // and Doubles); false otherwise, and then eval() must give the value. As
    // with eval_int32, a node that may run code answers false before
    // evaluating anything.
    virtual bool eval_number(TfsNumber& out) {
        std::int32_t i;
        if (!eval_int32(i)) return false;
        out = {static_cast<double>(i), false};
        return true;
    }

    // Writable designators store the value (converted as their target
    // converts); every other node ignores it, which is what a by-reference
    // argument that is not a variable wants.
    virtual void assign(const Variant&) {}
    virtual bool writable() const { return false; }

    // What the compiler specialises on: a constant's value, the storage of a
    // variable that compiled code may read directly.
    virtual const Variant* constant() const { return nullptr; }
    virtual Variant* storage() const { return nullptr; }
    // The item a single-item designator denotes, or null.
    virtual TfsCustomVariable* item() const { return nullptr; }
    // Whether evaluating may run code (a call), so that argument lists know
    // when they need temporaries.
    virtual bool may_call() const { return true; }
};

using TfsNodePtr = std::unique_ptr<TfsNode>;

// A constant value.
class TfsConstNode : public TfsNode {
public:
    explicit TfsConstNode(Variant value) : value_(std::move(value)) {}
    Variant eval() override { return value_; }
    bool is_int() const override {
        return value_.vtype() == varInteger || value_.vtype() == varInt64;
    }
    std::int64_t eval_int() override { return value_.int64_value(); }
    bool eval_int32(std::int32_t& out) override {
        if (!value_.is_int32()) return false;
        out = value_.int_value();
        return true;
    }
    const Variant* constant() const override { return &value_; }
    bool may_call() const override { return false; }

private:
    Variant value_;
};

} // namespace veltran
