#include "engine/run/designator_nodes.h"

#include "engine/run/expression_nodes.h"
#include "engine/run/int_nodes.h"

#include "engine/proc_variable.h"
#include "engine/run/run_state.h"
#include "engine/script.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <typeinfo>

namespace veltran {
namespace {

// Exchanges two values by their bytes: a value refers to its buffer by a
// plain pointer, so its bytes may move, and no reference count changes.
void exchange(Variant& a, Variant& b) noexcept {
    alignas(Variant) unsigned char t[sizeof(Variant)];
    std::memcpy(t, static_cast<const void*>(&a), sizeof(Variant));
    std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(Variant));
    std::memcpy(static_cast<void*>(&b), t, sizeof(Variant));
}

// Saves the locals of a procedure that is already running and puts them back
// when the inner call is done, also when an error passes: the inner call
// starts from the outer call's values and leaves them as they were.
class TSavedFrame {
public:
    TSavedFrame(TfsProcVariable& proc, TfsSlotStack& stack)
        : frame_(proc.frame()), stack_(stack), count_(frame_.size()),
          saved_(stack.acquire(count_)) {
        copy_from(frame_.data(), 0);
    }
    // For a call that sets the first `entry` values (the result and the
    // parameters) anyway: `fill` writes their new values into the first
    // saved slots, while the outer call's values are still in place; they
    // are then exchanged instead of copied.
    template <class Fill>
    TSavedFrame(TfsProcVariable& proc, TfsSlotStack& stack, std::size_t entry, Fill fill)
        : frame_(proc.frame()), stack_(stack), count_(frame_.size()),
          saved_(stack.acquire(count_)) {
        try {
            fill(saved_);
        } catch (...) {
            // The frame is untouched; the slots go back cleared.
            stack_.release(count_);
            throw;
        }
        // Locals: a value's bytes written through memcpy could be the members
        // as far as the compiler knows, which it would then reload each time.
        Variant* const* frame = frame_.data();
        Variant* const saved = saved_;
        for (std::size_t i = 0; i < entry; ++i)
            exchange(*frame[i], saved[i]);
        copy_from(frame, entry);
    }
    ~TSavedFrame() { restore(); }
    TSavedFrame(const TSavedFrame&) = delete;
    TSavedFrame& operator=(const TSavedFrame&) = delete;
    // Puts the values back once; a second call does nothing.
    void restore() {
        if (!saved_) return;
        // Read afresh: a late-bound designator resolved by the inner call may
        // have added items to the scope, and the frame with them.
        Variant* const* frame = frame_.data();
        Variant* const saved = saved_;
        const std::size_t count = count_;
        for (std::size_t i = 0; i < count; ++i) {
            // Never the same slot: a plain release and move, without the
            // self-assignment test of a move assignment; the stack's slots
            // go back empty.
            Variant& slot = *frame[i];
            slot.~Variant();
            new (&slot) Variant(std::move(saved[i]));
        }
        stack_.release_moved(count);
        saved_ = nullptr;
    }

private:
    void copy_from(Variant* const* frame, std::size_t first) {
        // The stack's slots come empty: copying over them releases nothing.
        for (std::size_t i = first; i < count_; ++i)
            new (&saved_[i]) Variant(*frame[i]);
    }

    const std::vector<Variant*>& frame_;
    TfsSlotStack& stack_;
    std::size_t count_;
    Variant* saved_;
};

// The by-reference values of a recursive call go to the outer call's
// variables, which are the outer values put back first.
[[gnu::noinline]] void write_back_around(TfsArguments& args, TfsSlotStack& stack,
                                         TSavedFrame& saved) {
    TfsStackSlots results(stack, args.by_ref_count());
    args.take_results(results.data());
    saved.restore();
    args.write_results(results.data());
}

bool reads_no_parameter(const TfsNode& arg, const std::vector<Variant*>& params) {
    if (arg.constant()) return true;
    return arg.storage() && std::find(params.begin(), params.end(), arg.storage()) == params.end();
}

} // namespace

TfsStringIndexNode::TfsStringIndexNode(TfsCustomVariable& variable, TfsNodePtr index)
    : variable_(variable), index_(std::move(index)) {}

Variant TfsStringIndexNode::eval() {
    const std::int32_t n = index_->eval().to_int();
    return string_char_at(variable_.GetValue(), n);
}

void TfsStringIndexNode::assign(const Variant& value) {
    const std::int32_t n = index_->eval().to_int();
    variable_.SetValue(string_with_char(variable_.GetValue(), n, value));
}

TfsArrayIndexNode::TfsArrayIndexNode(TfsCustomVariable& variable, std::vector<TfsNodePtr> indexes)
    : variable_(variable), indexes_(std::move(indexes)) {
    if (indexes_.size() == 1 && indexes_[0]->is_int()) index_slot_ = indexes_[0]->storage();
    plain_single_index_ = indexes_.size() == 1 && !indexes_[0]->may_call();
}

[[gnu::noinline]] std::int32_t TfsArrayIndexNode::evaluated_first_index() {
    return indexes_[0]->eval().to_int();
}

bool TfsArrayIndexNode::may_call() const {
    return std::any_of(indexes_.begin(), indexes_.end(),
                       [](const TfsNodePtr& n) { return n->may_call(); });
}

// The dimensions the indexes apply to, evaluated; 0 when the value is not an
// array of one to three dimensions indexed by enough expressions.
int TfsArrayIndexNode::load(std::int32_t* index) {
    const int given = static_cast<int>(indexes_.size());
    for (int i = 0; i < std::min(given, 3); ++i)
        index[i] = indexes_[static_cast<std::size_t>(i)]->eval().to_int();
    const int dims = variable_.PValue()->array_dim_count();
    return dims >= 1 && dims <= 3 && dims <= given ? dims : 0;
}

Variant TfsArrayIndexNode::eval() {
    if (indexes_.size() == 1) {
        const std::int32_t i = first_index();
        const Variant& a = *variable_.PValue();
        if (const Variant* element = a.array_item1(i)) return *element;
        if (a.array_dim_count() != 1) return Variant::null();
        return a.array_get1(i);
    }
    std::int32_t index[3];
    const int dims = load(index);
    if (dims == 0) return Variant::null();
    return variable_.PValue()->array_get(std::span(index, static_cast<std::size_t>(dims)));
}

void TfsArrayIndexNode::assign(const Variant& value) {
    if (indexes_.size() == 1) {
        store1(first_index(), value);
        return;
    }
    std::int32_t index[3];
    const int dims = load(index);
    if (dims == 0 || variable_.IsReadOnly) return;
    if (dims == 1)
        variable_.PValue()->array_put1(index[0], value);
    else
        variable_.PValue()->array_put(std::span(index, static_cast<std::size_t>(dims)), value);
}

TfsArguments::TfsArguments(std::vector<TfsNodePtr> args, std::vector<Variant*> params,
                           std::vector<bool> by_ref, TfsSlotStack& stack)
    : args_(std::move(args)), params_(std::move(params)), stack_(stack) {
    for (const TfsNodePtr& a : args_)
        sources_.push_back(a->constant() ? a->constant() : a->storage());
    for (std::size_t i = 0; i < by_ref.size() && i < args_.size(); ++i)
        if (by_ref[i]) by_ref_.push_back(i);
    pure_ =
        std::none_of(args_.begin(), args_.end(), [](const TfsNodePtr& a) { return a->may_call(); });
    // Storing one argument must not change what a later one reads.
    through_temporaries_ =
        args_.size() > 1 && !std::all_of(args_.begin(), args_.end(), [&](const TfsNodePtr& a) {
            return reads_no_parameter(*a, params_);
        });
}

namespace {

// The step of a node slot op constant of the form Node, for an Integer
// constant; none otherwise.
template <class Node>
bool find_int_step(const TfsNode& arg, std::int64_t sign, const Variant*& slot,
                   std::int64_t& delta) {
    // The node forms are final: their type is compared, cheaper than a cast.
    static_assert(std::is_final_v<Node>);
    if (typeid(arg) != typeid(Node)) return false;
    const auto& node = static_cast<const Node&>(arg);
    if (!node.right().value.is_int32()) return false;
    slot = node.left().slot;
    delta = sign * node.right().value.int_value();
    return true;
}

bool find_int_step(const TfsNode& arg, const Variant*& slot, std::int64_t& delta) {
    return find_int_step<TfsBinaryNode<TfsOpAdd, TfsSlotOperand, TfsConstOperand>>(arg, 1, slot,
                                                                                   delta) ||
           find_int_step<TfsBinaryNode<TfsOpSub, TfsSlotOperand, TfsConstOperand>>(arg, -1, slot,
                                                                                   delta) ||
           find_int_step<TfsIntSlotConstNode<TfsIntAdd>>(arg, 1, slot, delta) ||
           find_int_step<TfsIntSlotConstNode<TfsIntSub>>(arg, -1, slot, delta);
}

} // namespace

std::unique_ptr<TfsIntStep[]> TfsArguments::find_steps() const {
    std::unique_ptr<TfsIntStep[]> steps;
    for (std::size_t i = 0; i < args_.size(); ++i) {
        TfsIntStep step;
        if (sources_[i] || !find_int_step(*args_[i], step.slot, step.delta)) continue;
        if (!steps) steps = std::make_unique<TfsIntStep[]>(args_.size());
        steps[i] = step;
    }
    return steps;
}

void TfsArguments::store() {
    const std::size_t n = args_.size();
    if (through_temporaries_) {
        store_through_temporaries();
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (const Variant* source = sources_[i])
            *params_[i] = *source;
        else
            store_evaluated(i);
    }
}

void TfsArguments::store_evaluated(std::size_t i) {
    // An Integer (n - 1 of an Integer n) goes in without a Variant on the way.
    std::int32_t value;
    if (args_[i]->eval_int32(value))
        params_[i]->set_int(value);
    else
        *params_[i] = args_[i]->eval();
}

void TfsArguments::store_through_temporaries() {
    const std::size_t n = args_.size();
    TfsStackSlots values(stack_, n);
    for (std::size_t i = 0; i < n; ++i)
        values[i] = value_of(i);
    for (std::size_t i = 0; i < n; ++i)
        *params_[i] = std::move(values[i]);
    values.all_moved();
}

// Inlined into the recursive call, whose path it is most of.
[[gnu::always_inline]] inline void TfsArguments::evaluate_into(Variant* values,
                                                               const TfsIntStep* steps) const {
    // The slots come empty: writing over them releases nothing.
    const std::size_t n = args_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t value;
        if (const Variant* source = sources_[i])
            new (&values[i]) Variant(*source);
        else if (steps && steps[i].apply(value))
            new (&values[i]) Variant(value);
        else
            evaluate_node_into(i, &values[i]);
    }
}

[[gnu::noinline]] void TfsArguments::evaluate_node_into(std::size_t i, Variant* value) const {
    std::int32_t n;
    if (args_[i]->eval_int32(n))
        new (value) Variant(n);
    else
        new (value) Variant(args_[i]->eval());
}

void TfsArguments::write_back() {
    for (std::size_t i : by_ref_)
        args_[i]->assign(*params_[i]);
}

void TfsArguments::take_results(Variant* out) const {
    for (std::size_t k = 0; k < by_ref_.size(); ++k)
        out[k] = *params_[by_ref_[k]];
}

void TfsArguments::write_results(Variant* in) {
    for (std::size_t k = 0; k < by_ref_.size(); ++k)
        args_[by_ref_[k]]->assign(in[k]);
}

namespace {

std::vector<Variant*> parameter_slots(TfsCustomVariable& callee) {
    std::vector<Variant*> slots;
    for (int i = 0; i < callee.Count(); ++i)
        slots.push_back(callee.GetParam(i).PValue());
    return slots;
}

std::vector<bool> by_reference(const TfsCustomVariable& callee) {
    std::vector<bool> flags;
    for (int i = 0; i < callee.Count(); ++i)
        flags.push_back(callee.GetParam(i).IsVarParam);
    return flags;
}

std::vector<Variant*> argument_slots(TfsMethodHelper& method) {
    std::vector<Variant*> slots;
    for (Variant& v : method.arguments())
        slots.push_back(&v);
    return slots;
}

} // namespace

TfsProcCallNode::TfsProcCallNode(TfsProcVariable& proc, std::vector<TfsNodePtr> args)
    : proc_(proc), run_(proc.Program().run_state()),
      args_(std::move(args), parameter_slots(proc), by_reference(proc), run_.slots),
      int_result_(proc.IsFunc && proc.result_variable() && proc.result_variable()->Typ == fvtInt &&
                  proc.result_variable()->is_plain()),
      pure_args_(args_.pure() && args_.count() == static_cast<std::size_t>(proc.Count())),
      first_param_(proc.IsFunc && proc.result_variable() ? 1 : 0),
      entry_count_(static_cast<std::uint32_t>(first_param_ + args_.count())),
      // Only a recursive call with such arguments evaluates them apart.
      steps_(pure_args_ ? args_.find_steps() : nullptr) {}

template <class Run> auto TfsProcCallNode::call(Run run) {
    args_.store();
    auto result = run();
    args_.write_back();
    return result;
}

namespace {

// An inner call whose arguments may run code: they see the outer values and
// are stored once those are saved. Out of line, so that the common recursive
// path stays small.
template <class Run>
[[gnu::noinline]] auto call_saving_first(TfsProcVariable& proc, TfsArguments& args,
                                         TfsSlotStack& stack, Run run) {
    TSavedFrame saved(proc, stack);
    args.store();
    auto result = run();
    if (args.by_ref_count()) write_back_around(args, stack, saved);
    return result;
}

} // namespace

template <class Run, class Nested> auto TfsProcCallNode::call_recursive(Run run, Nested nested) {
    if (!pure_args_) return call_saving_first(proc_, args_, run_.slots, run);
    // The arguments run no code, so they may be evaluated before the outer
    // call's values are saved; the result starts from its reset value like
    // the parameters from theirs.
    TSavedFrame saved(proc_, run_.slots, entry_count_, [this](Variant* slots) {
        // A plain Integer result resets to 0 (the empty value as an Integer),
        // stored without a copy's test for a buffer.
        if (int_result_)
            new (slots) Variant(std::int32_t{0});
        else if (first_param_)
            new (slots) Variant(proc_.result_reset());
        args_.evaluate_into(slots + first_param_, steps_.get());
    });
    auto result = nested();
    if (args_.by_ref_count()) write_back_around(args_, run_.slots, saved);
    return result;
}

// The recursive path kept apart, so that the plain call's path stays small.
[[gnu::noinline]] Variant TfsProcCallNode::eval_recursive() {
    return call_recursive([this] { return proc_.invoke(); },
                          [this] { return proc_.nested_invoke(); });
}

Variant TfsProcCallNode::eval() {
    if (proc_.Executing) return eval_recursive();
    return call([this] { return proc_.invoke(); });
}

// A recursive integer function (the common case of recursion) has the
// recursive path inline.
std::int64_t TfsProcCallNode::eval_int() {
    if (!proc_.Executing) return call([this] { return proc_.invoke_int(); });
    return call_recursive([this] { return proc_.invoke_int(); },
                          [this] { return proc_.nested_invoke_int(); });
}

TfsMethodCallNode::TfsMethodCallNode(TfsMethodHelper& method, std::vector<TfsNodePtr> args,
                                     bool need_result, TfsSlotStack& stack)
    : method_(method), args_(std::move(args), argument_slots(method), by_reference(method), stack),
      need_result_(need_result) {}

Variant TfsMethodCallNode::eval() {
    args_.store();
    method_.NeedResult = need_result_;
    Variant result = method_.call();
    args_.write_back();
    return result;
}

namespace {

TfsCustomHelper* accessor_of(const TfsDesignatorItem& item) {
    return dynamic_cast<TfsCustomHelper*>(item.ref);
}

bool is_element(const TfsDesignatorItem& item) {
    return dynamic_cast<TfsArrayHelper*>(item.ref) || dynamic_cast<TfsStringHelper*>(item.ref);
}

} // namespace

TfsChainNode::TfsChainNode(std::vector<TfsDesignatorItem> items, TfsSlotStack& stack)
    : items_(std::move(items)), stack_(stack) {
    const std::size_t n = items_.size();
    nested_accessors_ = n >= 2 && is_element(items_[n - 1]) && accessor_of(items_[n - 2]);
}

bool TfsChainNode::writable() const {
    const TfsDesignatorItem& last = items_.back();
    return last.ref && !last.ref->IsReadOnly;
}

Variant TfsChainNode::walk(const Variant* written) {
    // Through nested accessors a write reads down to the last element, keeping
    // every accessor's state, and then writes the changed values back up.
    const bool through_accessors = written && nested_accessors_;
    std::vector<TAccessorState> states(through_accessors ? items_.size() : 0);
    const Variant* direct = through_accessors ? nullptr : written;
    Variant value = Variant::null();
    TfsCustomVariable* previous = nullptr;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        value = step(items_[k], previous, std::move(value), direct, k + 1 == items_.size(),
                     states.empty() ? nullptr : &states[k]);
        previous = items_[k].ref;
    }
    if (through_accessors) write_through_accessors(*written, states);
    return value;
}

void TfsChainNode::write_through_accessors(const Variant& value,
                                           std::vector<TAccessorState>& states) {
    Variant changed = value;
    for (std::size_t k = items_.size() - 1;; --k) {
        TfsCustomHelper& accessor = *accessor_of(items_[k]);
        TAccessorState& state = states[k];
        for (std::size_t i = 0; i < state.indexes.size(); ++i)
            accessor.GetParam(static_cast<int>(i)).SetValue(state.indexes[i]);
        if (k > 0 && accessor_of(items_[k - 1]) && accessor.put_element(state.parent, changed)) {
            changed = std::move(state.parent);
            continue;
        }
        accessor.ParentRef = k > 0 ? items_[k - 1].ref : nullptr;
        accessor.ParentValue = std::move(state.parent);
        accessor.SetValue(changed);
        accessor.ParentValue = Variant();
        return;
    }
}

Variant TfsChainNode::step(TfsDesignatorItem& item, TfsCustomVariable* previous, Variant value,
                           const Variant* written, bool last, TAccessorState* kept) {
    if (item.nested) return item.nested->eval();
    TfsCustomVariable& ref = *item.ref;
    auto* proc = dynamic_cast<TfsProcVariable*>(&ref);
    std::optional<TSavedFrame> saved;
    if (proc && proc->Executing) saved.emplace(*proc, stack_);

    const std::size_t n = item.args.size();
    if (n) {
        TfsStackSlots values(stack_, n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = item.args[i]->eval();
        for (std::size_t i = 0; i < n; ++i)
            ref.GetParam(static_cast<int>(i)).SetValue(values[i]);
    }
    if (auto* helper = dynamic_cast<TfsCustomHelper*>(&ref)) {
        helper->ParentRef = previous;
        helper->ParentValue = std::move(value);
    }
    Variant result;
    if (written && last) {
        ref.SetValue(*written);
    } else {
        ref.NeedResult = !last || need_result_;
        result = ref.GetValue();
    }
    if (auto* helper = dynamic_cast<TfsCustomHelper*>(&ref)) {
        if (kept) {
            kept->parent = std::move(helper->ParentValue);
            for (int i = 0; i < helper->Count(); ++i)
                kept->indexes.push_back(helper->GetParam(i).GetValue());
        }
        helper->ParentValue = Variant();
    }

    std::vector<Variant> by_ref;
    for (std::size_t i = 0; i < n; ++i)
        if (ref.GetParam(static_cast<int>(i)).IsVarParam)
            by_ref.push_back(ref.GetParam(static_cast<int>(i)).GetValue());
    if (saved) saved->restore();
    for (std::size_t i = 0, k = 0; i < n; ++i)
        if (ref.GetParam(static_cast<int>(i)).IsVarParam) item.args[i]->assign(by_ref[k++]);
    return result;
}

TfsNode& TfsLateBoundNode::resolved() {
    if (!node_) {
        node_ = resolver_();
        resolver_ = nullptr;
    }
    return *node_;
}

} // namespace veltran
