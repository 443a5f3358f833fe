/*
 * Tests membership in a set constructor and builds its array value. While every entry added is an
 * Integer constant, the entries are also kept as plain integer ranges, so Check can test an
 * Integer without evaluating any node. The array value marks a range with a null between its
 * bounds, and TfsInArrayNode reads that layout back.
 */
#include "engine/run/set_expression.h"

#include "engine/script_exception.h"
#include "engine/variant_ops.h"

#include <algorithm>

namespace veltran {
namespace {

// True only when low <= value <= high; any other order var_compare reports makes it false.
bool within(const Variant& value, const Variant& low, const Variant& high) {
    const TVarOrder from = var_compare(low, value);
    const TVarOrder to = var_compare(value, high);
    return (from == TVarOrder::less || from == TVarOrder::equal) &&
           (to == TVarOrder::less || to == TVarOrder::equal);
}

const Variant* int_constant(const TfsNode* node) {
    const Variant* value = node ? node->constant() : nullptr;
    return value && value->is_int32() ? value : nullptr;
}

} // namespace

void TfsSetExpression::add_value(TfsNodePtr value) {
    note_entry(*value, nullptr);
    entries_.push_back({std::move(value), nullptr});
}

void TfsSetExpression::add_range(TfsNodePtr low, TfsNodePtr high) {
    note_entry(*low, high.get());
    entries_.push_back({std::move(low), std::move(high)});
}

void TfsSetExpression::note_entry(const TfsNode& low, const TfsNode* high) {
    const Variant* from = int_constant(&low);
    const Variant* to = high ? int_constant(high) : from;
    // Once one entry is not an Integer constant the flag stays false and the ranges are dropped; a
    // single value v becomes v..v, so [1, 3..5] gives 1..1 and 3..5.
    all_int_constants_ = all_int_constants_ && from && to;
    if (all_int_constants_)
        int_ranges_.push_back({from->int_value(), to->int_value()});
    else
        int_ranges_.clear();
}

bool TfsSetExpression::Check(const Variant& value) const {
    if (all_int_constants_ && value.is_int32()) {
        const std::int32_t v = value.int_value();
        return std::any_of(int_ranges_.begin(), int_ranges_.end(),
                           [v](const TfsIntRange& r) { return r.low <= v && v <= r.high; });
    }
    for (const TEntry& e : entries_) {
        if (!e.high) {
            if (var_equal(e.low->eval(), value)) return true;
            continue;
        }
        // Named so that the low bound is evaluated before the high one, since the order of
        // function arguments is unspecified.
        const Variant low = e.low->eval();
        if (within(value, low, e.high->eval())) return true;
    }
    return false;
}

Variant TfsSetExpression::GetValue() const {
    std::vector<Variant> items;
    for (const TEntry& e : entries_) {
        items.push_back(e.low->eval());
        if (e.high) {
            // [1, 3..5] becomes {1, 3, null, 5}.
            items.push_back(Variant::null());
            items.push_back(e.high->eval());
        }
    }
    return Variant::array_of(items);
}

bool TfsSetExpression::may_call() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const TEntry& e) {
        return e.low->may_call() || (e.high && e.high->may_call());
    });
}

bool TfsInArrayNode::eval_bool() {
    const Variant value = value_->eval();
    const Variant array = array_->eval();
    if (!array.is_array()) raise_invalid_variant_op();
    const std::span<const Variant> items = array.array_items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A null with a further element after it marks a range: {1, 3, null, 5} tests 1 by
        // equality, then 3..5, then skips past the bound 5.
        if (i + 2 < items.size() && items[i + 1].is_null()) {
            if (within(value, items[i], items[i + 2])) return true;
            i += 2;
            continue;
        }
        if (var_equal(items[i], value)) return true;
    }
    return false;
}

} // namespace veltran
