#pragma once
// An operand that is one element of an array variable at an index that runs
// no code (a[i]): the operator reads the element in place instead of asking
// the node through a virtual call, which is most of the cost of summing an
// array.

#include "engine/run/designator_nodes.h"
#include "engine/run/expression_nodes.h"

#include <memory>

namespace veltran {

struct TfsElementOperand {
    std::unique_ptr<TfsArrayIndexNode> node;
    Variant get() const { return node->TfsArrayIndexNode::eval(); }
    [[gnu::always_inline]] bool get_int32(std::int32_t& out) const {
        const Variant* element = node->plain_element();
        return element && fs_int32_in(*element, out);
    }
    [[gnu::always_inline]] bool get_number(TfsNumber& out) const {
        const Variant* element = node->plain_element();
        return element && fs_number_in(*element, out);
    }
    bool may_call() const { return false; }
};

// The node as an element operand, when it is an element at an index that
// runs no code; otherwise null, and the node stays where it was.
inline std::unique_ptr<TfsArrayIndexNode> fs_plain_element(TfsNodePtr& node) {
    auto* element = dynamic_cast<TfsArrayIndexNode*>(node.get());
    if (!element || !element->plain_single_index()) return nullptr;
    node.release();
    return std::unique_ptr<TfsArrayIndexNode>(element);
}

} // namespace veltran
