#pragma once
// The compiled forms of designators: a variable read and written in place,
// one character of a string variable, one element of an array variable, a
// call of a script procedure or a registered function, the general access
// path, and a designator resolved at its first use (late binding).

#include "engine/method_helper.h"
#include "engine/proc_variable.h"
#include "engine/run/node.h"
#include "engine/run/run_state.h"
#include "engine/run/variable_store.h"
#include "engine/script_items.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace veltran {

// A variable (or parameter) without read hook, read and written in place.
template <class Store> class TfsVariableNode : public TfsNode {
public:
    explicit TfsVariableNode(TfsCustomVariable& variable)
        : variable_(variable), slot_(*variable.PValue()) {}
    Variant eval() override { return slot_; }
    bool eval_bool() override { return slot_.to_bool(); }
    bool is_int() const override { return std::is_same_v<Store, TfsStoreInt>; }
    std::int64_t eval_int() override {
        return slot_.is_int32() ? slot_.int_value() : slot_.to_int64();
    }
    void assign(const Variant& value) override {
        if (!variable_.IsReadOnly) Store::put(slot_, value);
    }
    bool writable() const override { return !variable_.IsReadOnly; }
    Variant* storage() const override { return &slot_; }
    TfsCustomVariable* item() const override { return &variable_; }
    bool may_call() const override { return false; }

private:
    TfsCustomVariable& variable_;
    Variant& slot_;
};

// An item read and written through its GetValue and SetValue (a variable
// with a read hook, an accessor, a type name).
class TfsItemNode : public TfsNode {
public:
    explicit TfsItemNode(TfsCustomVariable& item) : item_(item) {}
    Variant eval() override { return item_.GetValue(); }
    void assign(const Variant& value) override { item_.SetValue(value); }
    bool writable() const override { return !item_.IsReadOnly; }
    TfsCustomVariable* item() const override { return &item_; }

private:
    TfsCustomVariable& item_;
};

// s[i] on a string variable: a one-character string.
class TfsStringIndexNode : public TfsNode {
public:
    TfsStringIndexNode(TfsCustomVariable& variable, TfsNodePtr index);
    Variant eval() override;
    void assign(const Variant& value) override;
    bool writable() const override { return true; }
    bool may_call() const override { return index_->may_call(); }

private:
    TfsCustomVariable& variable_;
    TfsNodePtr index_;
};

// a[i, j, k] on an array variable, read and written in place.
class TfsArrayIndexNode final : public TfsNode {
public:
    TfsArrayIndexNode(TfsCustomVariable& variable, std::vector<TfsNodePtr> indexes);
    Variant eval() override;
    // An Integer element at one index that runs no code; false otherwise.
    bool eval_int32(std::int32_t& out) override {
        const Variant* element = plain_element();
        return element && element->is_int32() && (out = element->int_value(), true);
    }
    // The element at one index that runs no code, read in place, for the
    // operators that hold the node; null otherwise, and also out of bounds:
    // eval() then raises the error.
    [[gnu::always_inline]] const Variant* plain_element() {
        if (!plain_single_index_) return nullptr;
        return variable_.PValue()->array_item1(first_index());
    }
    bool plain_single_index() const { return plain_single_index_; }
    void assign(const Variant& value) override;
    // assign(Variant(value)), without the virtual calls; an element of a
    // one-dimensional array is set in place, without a Variant.
    void assign_int32(std::int32_t value) {
        if (indexes_.size() != 1) {
            assign(Variant(value));
            return;
        }
        const std::int32_t i = first_index();
        Variant* element = variable_.IsReadOnly ? nullptr : variable_.PValue()->array_slot1(i);
        if (element)
            element->set_int(value);
        else
            store1(i, Variant(value));
    }
    bool writable() const override { return true; }
    bool may_call() const override;

private:
    void store1(std::int32_t i, const Variant& value) {
        Variant& a = *variable_.PValue();
        if (variable_.IsReadOnly || a.try_array_put1(i, value) || a.array_dim_count() != 1) return;
        a.array_put1(i, value);
    }
    int load(std::int32_t* index);
    std::int32_t first_index() {
        if (index_slot_ && index_slot_->is_int32()) return index_slot_->int_value();
        return evaluated_first_index();
    }
    // Out of line, so that the callers' common path stays small.
    std::int32_t evaluated_first_index();

    TfsCustomVariable& variable_;
    std::vector<TfsNodePtr> indexes_;
    // A single index that is an Integer variable, read in place.
    const Variant* index_slot_ = nullptr;
    // A single index whose evaluation runs no code, so that it may be
    // evaluated again when eval_int32 declines.
    bool plain_single_index_ = false;
};

// An argument that is a variable plus or minus an Integer constant (n - 1,
// the argument of most recursive calls): its Integer computed where it is
// stored, as the node's eval_int32 would, without calling it.
struct TfsIntStep {
    const Variant* slot = nullptr;
    std::int64_t delta = 0;
    [[gnu::always_inline]] bool apply(std::int32_t& out) const {
        if (!slot || !slot->is_int32()) return false;
        const std::int64_t r = slot->int_value() + delta;
        if (r != static_cast<std::int32_t>(r)) return false;
        out = static_cast<std::int32_t>(r);
        return true;
    }
};

// The argument list of a call: one node per parameter (defaults filled in),
// evaluated in order and stored into the parameters, and the by-reference
// parameters written back into their arguments afterwards.
class TfsArguments {
public:
    TfsArguments(std::vector<TfsNodePtr> args, std::vector<Variant*> params,
                 std::vector<bool> by_ref, TfsSlotStack& stack);
    void store();
    // The values store() would store, into empty slots instead; the
    // arguments with a step (see find_steps; null: none) by their step.
    void evaluate_into(Variant* values, const TfsIntStep* steps) const;
    void write_back();
    // For a recursive call: the by-reference values are taken before the
    // caller's locals come back and written afterwards.
    void take_results(Variant* out) const;
    void write_results(Variant* in);
    std::size_t by_ref_count() const { return by_ref_.size(); }
    std::size_t count() const { return args_.size(); }
    // Whether no argument runs code when evaluated.
    bool pure() const { return pure_; }
    // The step of each argument for evaluate_into; null when none has one.
    std::unique_ptr<TfsIntStep[]> find_steps() const;

private:
    void store_through_temporaries();
    // Kept out of store(), whose loop over variables and constants then
    // needs no room for the Integer.
    void store_evaluated(std::size_t i);
    Variant value_of(std::size_t i) const { return sources_[i] ? *sources_[i] : args_[i]->eval(); }
    // evaluate_into for an argument read through its node; out of line, so
    // that the loop over the others needs no room for the node's call.
    void evaluate_node_into(std::size_t i, Variant* value) const;

    std::vector<TfsNodePtr> args_;
    // Arguments that are a variable or a constant, read in place.
    std::vector<const Variant*> sources_;
    std::vector<Variant*> params_;
    std::vector<std::size_t> by_ref_;
    bool through_temporaries_;
    bool pure_;
    TfsSlotStack& stack_;
};

// A call of a script procedure or function.
class TfsProcCallNode : public TfsNode {
public:
    TfsProcCallNode(TfsProcVariable& proc, std::vector<TfsNodePtr> args);
    Variant eval() override;
    bool is_int() const override { return int_result_; }
    std::int64_t eval_int() override;
    TfsCustomVariable* item() const override { return &proc_; }

private:
    // A call, with `run` running the body and reading its result.
    template <class Run> auto call(Run run);
    // A call while another call of the procedure is in progress; `nested`
    // runs the body with the frame saved and the parameters set.
    template <class Run, class Nested> auto call_recursive(Run run, Nested nested);
    Variant eval_recursive();

    TfsProcVariable& proc_;
    TfsRunState& run_;
    TfsArguments args_;
    // A function whose result is a plain Integer variable returns an Integer.
    bool int_result_;
    // Every parameter gets an argument that runs no code.
    bool pure_args_;
    // Where the parameters start in the callee's frame: after its result
    // (0 or 1).
    std::uint8_t first_param_;
    // The values a call sets: the result and the parameters.
    std::uint32_t entry_count_;
    // The arguments' steps for a recursive call (see find_steps).
    std::unique_ptr<TfsIntStep[]> steps_;
};

// A call of a registered function.
class TfsMethodCallNode : public TfsNode {
public:
    TfsMethodCallNode(TfsMethodHelper& method, std::vector<TfsNodePtr> args, bool need_result,
                      TfsSlotStack& stack);
    Variant eval() override;
    TfsCustomVariable* item() const override { return &method_; }
    void set_need_result(bool need) { need_result_ = need; }

private:
    TfsMethodHelper& method_;
    TfsArguments args_;
    bool need_result_;
};

// One step of a general access path.
struct TfsDesignatorItem {
    TfsCustomVariable* ref = nullptr; // the item stepped to
    TfsNodePtr nested;                // or a nested designator
    std::vector<TfsNodePtr> args;     // call arguments or indexes
    bool index = false;               // an index access
};

// A general access path (members, indexes after calls, accessors), walked
// item by item with a running value.
class TfsChainNode : public TfsNode {
public:
    TfsChainNode(std::vector<TfsDesignatorItem> items, TfsSlotStack& stack);
    Variant eval() override { return walk(nullptr); }
    void assign(const Variant& value) override { walk(&value); }
    bool writable() const override;
    void set_need_result(bool need) { need_result_ = need; }

private:
    // What an accessor held at its step: its parent's value and its indexes.
    struct TAccessorState {
        Variant parent;
        std::vector<Variant> indexes;
    };

    Variant walk(const Variant* written);
    Variant step(TfsDesignatorItem& item, TfsCustomVariable* previous, Variant value,
                 const Variant* written, bool last, TAccessorState* kept);
    void write_through_accessors(const Variant& value, std::vector<TAccessorState>& states);

    std::vector<TfsDesignatorItem> items_;
    bool need_result_ = true;
    // The last item is an element (of an array or a string) after an
    // accessor (a character of an array element, an element of an element):
    // a write must go back up through both, while the shared accessors may
    // have served others since.
    bool nested_accessors_ = false;
    TfsSlotStack& stack_;
};

// A designator compiled again at its first use, when the values that decide
// what its members and indexes mean are known; it then stays resolved.
class TfsLateBoundNode : public TfsNode {
public:
    using TResolver = std::function<TfsNodePtr()>;
    explicit TfsLateBoundNode(TResolver resolver) : resolver_(std::move(resolver)) {}
    Variant eval() override { return resolved().eval(); }
    void assign(const Variant& value) override { resolved().assign(value); }
    bool writable() const override { return true; }

private:
    TfsNode& resolved();

    TResolver resolver_;
    TfsNodePtr node_;
};

} // namespace veltran
