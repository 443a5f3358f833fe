// Expressions: the flat item list of an `expr` element becomes a binary tree
// by operator priority, is typed bottom-up, and is lowered to executable
// nodes whose operands are read in place where they can be.
#include "engine/compile/expression_builder.h"

#include "engine/compile/il_compiler.h"
#include "engine/front/il_element.h"
#include "engine/front/token_value.h"
#include "engine/run/designator_nodes.h"
#include "engine/run/expression_nodes.h"
#include "engine/run/run_state.h"
#include "engine/run/set_expression.h"
#include "engine/script.h"
#include "engine/script_exception.h"

#include <vector>

namespace veltran {
namespace {

// One row of the operator table. Lookups ignore case, so the lowercased text that
// add_expression_items passes still matches these upper-case entries.
struct TOperatorText {
    std::string_view text; // upper case
    TfsOp op;
    int priority;
};

// A lower priority binds tighter; operands have priority 0.
constexpr TOperatorText operators[] = {
    {" ", TfsOp::none, 7},     {">", TfsOp::great, 4},          {"<", TfsOp::less, 4},
    {"<=", TfsOp::less_eq, 4}, {">=", TfsOp::great_eq, 4},      {"<>", TfsOp::non_eq, 4},
    {"=", TfsOp::eq, 4},       {"+", TfsOp::plus, 3},           {"STRCAT", TfsOp::strcat, 3},
    {"-", TfsOp::minus, 3},    {"OR", TfsOp::or_, 3},           {"XOR", TfsOp::xor_, 3},
    {"*", TfsOp::mul, 2},      {"/", TfsOp::div_float, 2},      {"DIV", TfsOp::div_int, 2},
    {"MOD", TfsOp::mod, 2},    {"AND", TfsOp::and_, 2},         {"SHL", TfsOp::shl, 2},
    {"SHR", TfsOp::shr, 2},    {"(", TfsOp::left_bracket, 6},   {")", TfsOp::right_bracket, 5},
    {"NOT", TfsOp::not_, 1},   {"UNMINUS", TfsOp::un_minus, 1}, {"IN", TfsOp::in, 4},
    {"IS", TfsOp::is, 4},
};

// An empty text is looked up as " ", which yields TfsOp::none with the root's priority 7. Any text
// not in the table raises "Expression expected".
const TOperatorText& operator_of(const std::string& text) {
    const std::string_view name = text.empty() ? std::string_view(" ") : std::string_view(text);
    // The size first: most operators are one character, and most entries
    // of that size differ in it.
    for (const TOperatorText& o : operators)
        if (o.text.size() == name.size() && same_text_ignoring_case(name, o.text)) return o;
    raise_error("Expression expected");
}

// Prefix operators have no left operand when they arrive. They are attached below the insertion
// point like operands, and the operand that follows fills their left slot, which is where lower
// reads NOT and unary minus.
bool is_prefix(TfsOp op) {
    return op == TfsOp::left_bracket || op == TfsOp::un_minus || op == TfsOp::not_;
}

// Fills left first and right second. A binary operator already holds its left operand once
// inserted, so the next operand lands in its right slot. The root, "(" and prefix operators
// receive their single child in left.
void attach(TfsBuildNode& parent, std::unique_ptr<TfsBuildNode> child) {
    child->parent = &parent;
    (parent.left ? parent.right : parent.left) = std::move(child);
}

// The slot of `parent` that holds `child`.
std::unique_ptr<TfsBuildNode>& slot_of(TfsBuildNode& parent, const TfsBuildNode* child) {
    // Any pointer other than the left child selects the right slot, so child must really be a
    // child of parent.
    return parent.left.get() == child ? parent.left : parent.right;
}

// A literal's static type follows from its variant type. Every variant type not listed here,
// integers of any width among them, is typed fvtInt. A varDouble value, for example, gets
// fvtFloat.
TfsTypeRec constant_type(const Variant& value) {
    switch (value.vtype()) {
    case varBoolean: return {fvtBool, ""};
    case varSingle:
    case varDouble:
    case varCurrency: return {fvtFloat, ""};
    case varInt64: return {fvtInt64, ""};
    case varString:
    case varOleStr:
    case varUString: return {fvtString, ""};
    default: return {fvtInt, ""};
    }
}

} // namespace

// ---- the node cache --------------------------------------------------------------------

namespace {

// Freed build nodes of this thread. Bounded: an expression of a million
// terms hands its nodes back to the heap beyond the bound.
class TBuildNodeCache {
public:
    // Once this many freed nodes wait here, a further freed node goes straight back to the heap.
    static constexpr std::size_t capacity = 4096;
    // With capacity reserved up front, give never reallocates the vector.
    TBuildNodeCache() { free_.reserve(capacity); }
    // The cached entries are raw storage whose nodes were already destroyed, so only the memory is
    // released, at thread exit.
    ~TBuildNodeCache() {
        for (void* node : free_)
            ::operator delete(node);
    }
    TBuildNodeCache(const TBuildNodeCache&) = delete;
    TBuildNodeCache& operator=(const TBuildNodeCache&) = delete;

    // Hands out storage sized for one TfsBuildNode. It reuses the most recently freed node and
    // asks the heap only when the cache is empty.
    void* take() {
        if (free_.empty()) return ::operator new(sizeof(TfsBuildNode));
        void* node = free_.back();
        free_.pop_back();
        return node;
    }
    void give(void* node) {
        if (free_.size() < capacity)
            free_.push_back(node);
        else
            ::operator delete(node);
    }
    std::size_t size() const { return free_.size(); }

private:
    std::vector<void*> free_;
};

// Each thread has its own cache, so take and give need no locking. A node freed on another thread
// joins that thread's cache.
TBuildNodeCache& build_node_cache() {
    thread_local TBuildNodeCache cache;
    return cache;
}

} // namespace

void* TfsBuildNode::operator new(std::size_t size) {
    // The class is final: every request is for one node.
    (void)size;
    // The storage comes from the calling thread's cache.
    return build_node_cache().take();
}

void TfsBuildNode::operator delete(void* node) {
    // The null check keeps null pointers out of the cache.
    if (node) build_node_cache().give(node);
}

std::size_t TfsBuildNode::cached() {
    // Counts only the calling thread's cache.
    return build_node_cache().size();
}

// ---- building the tree ---------------------------------------------------------------

void TfsExpressionTree::add_operand(std::unique_ptr<TfsBuildNode> operand) {
    // The new operand becomes the insertion point. A later operand nests below it, and a later
    // binary operator starts its climb from it.
    TfsBuildNode* node = operand.get();
    attach(*current_, std::move(operand));
    current_ = node;
}

// Worked example for a + b * c. "+" replaces a under the root and takes a as left, and b becomes
// its right. "*" (2) does not climb over "+" (3), so it replaces b and takes b as left, and c
// fills its right: a + (b * c). With equal priorities, as in a - b - c, the second "-" climbs over
// the first, so chains group to the left.
void TfsExpressionTree::add_operator(const std::string& text, const TfsILElement* at) {
    const TOperatorText& o = operator_of(text);
    auto node = std::make_unique<TfsBuildNode>();
    node->op = o.op;
    node->priority = o.priority;
    node->at = at;
    if (is_prefix(o.op)) return add_operand(std::move(node));
    if (o.op == TfsOp::right_bracket) return close_bracket();
    // Before any operand, a binary operator is attached under the root like an operand, and the
    // next operand becomes its left child.
    if (current_ == &root_) return add_operand(std::move(node));

    TfsBuildNode* child = current_;
    TfsBuildNode* parent = current_->parent;
    // Directly after "(" there is no operand to take over. The operator becomes the bracket's
    // child with an empty left slot.
    if (current_->op == TfsOp::left_bracket) {
        child = nullptr;
        parent = current_;
    }
    // The climb stops at the root, which has no parent, or below a node that binds less tightly.
    // "(" (6) stops every binary operator (2 to 4), while NOT (1) is climbed over: in NOT a = b,
    // "=" takes NOT's place and gives (NOT a) = b.
    while (parent->parent && node->priority >= parent->priority) {
        child = parent;
        parent = parent->parent;
    }
    // The address is kept because node is moved into the tree below.
    TfsBuildNode* inserted = node.get();
    if (child) {
        // The displaced subtree leaves the slot first. The new operator then takes the slot, and
        // the displaced subtree becomes its left operand.
        std::unique_ptr<TfsBuildNode>& slot = slot_of(*parent, child);
        std::unique_ptr<TfsBuildNode> moved = std::move(slot);
        node->parent = parent;
        slot = std::move(node);
        moved->parent = inserted;
        inserted->left = std::move(moved);
    } else {
        attach(*parent, std::move(node));
    }
    current_ = inserted;
}

void TfsExpressionTree::close_bracket() {
    // The climb passes operands and operators (priority 5 or less) and stops at the nearest "("
    // (6) or at the root (7). Reaching the root, which is no "(", raises, as does an empty "()".
    TfsBuildNode* open = current_;
    while (open && open->priority <= 5)
        open = open->parent;
    if (!open || open->op != TfsOp::left_bracket || !open->parent || !open->left)
        raise_error("Expression expected");
    // The bracket is spliced out: its content takes the bracket's slot in the parent. Because the
    // climb in add_operator starts above current_, that content is never compared by priority. In
    // (a + b) * c the whole sum becomes the left operand of "*".
    TfsBuildNode* parent = open->parent;
    std::unique_ptr<TfsBuildNode> inner = std::move(open->left);
    inner->parent = parent;
    current_ = inner.get();
    slot_of(*parent, open) = std::move(inner); // frees the "(" node
}

// The blank root has priority 7 and no parent, so no climb passes it, and it ends every climb
// loop.
TfsExpressionTree::TfsExpressionTree() : current_(&root_) {
    root_.op = TfsOp::none;
    root_.priority = 7;
}

std::unique_ptr<TfsBuildNode> TfsExpressionTree::take_root() {
    // The top node's parent is cleared because it pointed at root_, which dies with this tree. An
    // expression with no items raises here.
    std::unique_ptr<TfsBuildNode> top = std::move(root_.left);
    if (!top) raise_error("Expression expected");
    top->parent = nullptr;
    return top;
}

// ---- typing --------------------------------------------------------------------

namespace {

bool is_comparison(TfsOp op) {
    return op == TfsOp::great || op == TfsOp::less || op == TfsOp::less_eq ||
           op == TfsOp::great_eq || op == TfsOp::non_eq || op == TfsOp::eq;
}

bool operator_suits(TfsVarType kind, TfsOp op) {
    switch (kind) {
    case fvtBool:
        return op == TfsOp::non_eq || op == TfsOp::eq || op == TfsOp::or_ || op == TfsOp::xor_ ||
               op == TfsOp::and_ || op == TfsOp::not_;
    case fvtChar:
    case fvtString:
        return is_comparison(op) || op == TfsOp::plus || op == TfsOp::strcat || op == TfsOp::in;
    case fvtClass:
    case fvtArray: return op == TfsOp::non_eq || op == TfsOp::eq;
    default: return true;
    }
}

bool kinds_are(TfsVarType a, TfsVarType b, TfsVarType x, TfsVarType y) {
    return (a == x && b == y) || (a == y && b == x);
}

bool integral(TfsVarType k) {
    return k == fvtInt || k == fvtInt64;
}

} // namespace

// Post-order: both children are typed before their operator. Operands keep the type they were
// compiled with. "(" and none pass on their left child's type.
void type_expression(TfsBuildNode& node, const TfsScript& scope, const TfsILElement*& first_error) {
    fs_check_machine_stack();
    if (node.op == TfsOp::operand) return;
    if (node.left) type_expression(*node.left, scope, first_error);
    if (node.right) type_expression(*node.right, scope, first_error);
    const TfsTypeRec variant{fvtVariant, ""};
    const TfsTypeRec left = node.left ? node.left->type : variant;
    const TfsTypeRec right = node.right ? node.right->type : variant;
    if (node.op == TfsOp::left_bracket || node.op == TfsOp::none) {
        node.type = left;
        return;
    }
    const TfsOp op = node.op;
    // A unary operator has no right child, so its right type is Variant and this stays false for
    // NOT.
    node.optimize_bool = left.Typ == fvtBool && right.Typ == fvtBool;
    // IS between two class types skips the compatibility and operator checks.
    const bool unchecked = op == TfsOp::is && left.Typ == fvtClass && right.Typ == fvtClass;
    const auto descends = [&scope](std::string_view derived, std::string_view base) {
        return scope.descends_from(derived, base);
    };
    // operator_suits looks only at the left operand's kind. A String left with "-" fails, a
    // Boolean left with "+" fails, and Int or Float kinds accept every operator.
    const bool fits = unchecked || (types_compatible(left, right, TfsCheck::operand, descends) &&
                                    operator_suits(left.Typ, op));
    // An element without a position text (from an IL document) reports nothing.
    if (!fits && !first_error && node.at && !il_pos(*node.at).empty()) first_error = node.at;

    // The result takes the left operand's type, except in the cases below. Int mixed with Int64
    // keeps the left type.
    node.type = left;
    const TfsVarType a = left.Typ, b = right.Typ;
    const bool slash = op == TfsOp::div_float;
    // Int with Float and Float with Int64, in either order, give Float. "/" gives Float even over
    // two integral operands: 7 / 2 is typed fvtFloat, while 7 div 2 stays fvtInt.
    if (kinds_are(a, b, fvtInt, fvtFloat) || kinds_are(a, b, fvtFloat, fvtInt64) ||
        (slash && integral(a) && integral(b)))
        node.type = {fvtFloat, ""};
    if (is_comparison(op) || op == TfsOp::in || op == TfsOp::is) node.type = {fvtBool, ""};
}

// ---- the compiler's part ---------------------------------------------------------

std::unique_ptr<TfsBuildNode> TfsILCompiler::operand_node(TfsExpression operand) {
    // The position recorded is the element being handled when the operand is finished, which is
    // error_at_ at this moment.
    auto node = std::make_unique<TfsBuildNode>();
    node->op = TfsOp::operand;
    node->at = error_at_;
    node->type = operand.type;
    node->item = operand.item;
    node->operand = std::move(operand.node);
    return node;
}

void TfsILCompiler::add_expression_items(const TfsILElement& e, TfsScript& scope,
                                         TfsExpressionTree& tree) {
    // The stack is checked once for this frame, at the first item.
    if (e.Count()) at(e.Items(0));
    // Items arrive in source order and are fed to the tree one by one. The tree's priority rules,
    // not the IL nesting, shape the result.
    for (int i = 0; i < e.Count(); ++i) {
        const TfsILElement& c = e.Items(i);
        // Each item's position becomes the error position before the item is handled.
        mark(c);
        if (il_is(c, TfsILKind::Op)) {
            const std::string text = lower_ascii(il_text(c));
            // A trailing operator (other than ")") has nothing to apply to.
            if (text != ")" && i + 1 == e.Count()) continue;
            tree.add_operator(text, error_at_);
        } else if (il_is(c, TfsILKind::Number) || il_is(c, TfsILKind::String)) {
            // The token's text is converted to a value and becomes a constant operand, with its
            // type from constant_type.
            tree.add_operand(operand_node(constant_expression(token_value(il_text(c)))));
        } else if (il_is(c, TfsILKind::Dsgn) || il_is(c, TfsILKind::New)) {
            // For `new`, the designator is the element's `dsgn` child, compiled with emCreate.
            // Without that child the item raises.
            const bool create = il_is(c, TfsILKind::New);
            const TfsILElement* dsgn = create ? il_child(c, "dsgn") : &c;
            if (!dsgn) raise_error("Expression expected");
            TfsDesignator d =
                DoDesignator(*dsgn, scope, create ? TfsEmitOp::emCreate : TfsEmitOp::emNone);
            TfsExpression operand{std::move(d.node), d.type, d.item};
            tree.add_operand(operand_node(std::move(operand)));
        } else if (il_is(c, TfsILKind::Set)) {
            // A set literal is typed Variant and marked as a set.
            auto set = std::make_unique<TfsSetNode>(set_expression(c, scope));
            auto node = operand_node({std::move(set), {fvtVariant, ""}, nullptr});
            node->is_set = true;
            tree.add_operand(std::move(node));
        } else if (il_is(c, TfsILKind::Expr)) {
            // A nested `expr` adds its items to the same tree, in place, with no brackets of its
            // own.
            add_expression_items(c, scope, tree);
        }
    }
}

TfsTypedTree TfsILCompiler::typed_tree(const TfsILElement& e, TfsScript& scope) {
    at(e);
    // The nesting_ counter is raised before the check, so the 2001st nested level raises.
    if (++nesting_ > max_nesting) raise_error("Expression too complex");
    // Lowers nesting_ again when the function leaves after this point, by return or by exception.
    struct TLeave {
        int& n;
        ~TLeave() { --n; }
    } leave{nesting_};
    TfsExpressionTree tree;
    add_expression_items(e, scope, tree);
    TfsTypedTree typed{tree.take_root()};
    const TfsILElement* first_error = nullptr;
    type_expression(*typed.root, scope, first_error);
    if (first_error) {
        // The error is reported at the first ill-typed operator rather than at the last item
        // handled.
        error_at_ = first_error;
        raise_error("Incompatible types");
    }
    return typed;
}

TfsExpression TfsILCompiler::expression(const TfsILElement& e, TfsScript& scope) {
    // The typed build tree is freed when this function returns, and its nodes go back to the
    // thread's cache.
    TfsTypedTree typed = typed_tree(e, scope);
    return lower(*typed.root);
}

TfsExpression TfsILCompiler::constant_expression(const Variant& value) {
    // A literal is not a designator, so its item is null.
    return {std::make_unique<TfsConstNode>(value), constant_type(value), nullptr};
}

std::unique_ptr<TfsSetExpression> TfsILCompiler::set_expression(const TfsILElement& e,
                                                                TfsScript& scope) {
    at(e);
    auto set = std::make_unique<TfsSetExpression>();
    for (int i = 0; i < e.Count(); ++i) {
        const TfsILElement& c = e.Items(i);
        // Children that are not expressions, such as a `range` leaf not between two expressions,
        // are skipped. For items [expr 1, range, expr 5, expr 9], the set gets the range 1..5 and
        // then the value 9.
        if (!il_is(c, TfsILKind::Expr)) continue;
        TfsNodePtr low = expression(c, scope).node;
        // An expression, a `range` leaf and another expression form a range.
        if (i + 2 < e.Count() && il_is(e.Items(i + 1), TfsILKind::Range) &&
            il_is(e.Items(i + 2), TfsILKind::Expr)) {
            set->add_range(std::move(low), expression(e.Items(i + 2), scope).node);
            // Skips the `range` leaf and the upper bound just compiled.
            i += 2;
        } else {
            set->add_value(std::move(low));
        }
    }
    return set;
}

TfsExpression TfsILCompiler::lower(TfsBuildNode& node) {
    check_machine_stack();
    // The operand's node is moved out of the build node, so a build tree can be lowered only once.
    if (node.op == TfsOp::operand) return {std::move(node.operand), node.type, node.item};
    if (node.op == TfsOp::left_bracket || node.op == TfsOp::none) {
        if (!node.left) raise_error("Expression expected");
        return lower(*node.left);
    }
    // An operator with a missing operand raises. A leading "+" before b, for example, gets b as
    // its left child, has no right child, and raises here.
    if (!node.left) raise_error("Expression expected");
    const bool unary = node.op == TfsOp::not_ || node.op == TfsOp::un_minus;
    if (!unary && !node.right) raise_error("Expression expected");
    TfsNodePtr left = lower(*node.left).node;
    TfsNodePtr right = unary ? nullptr : lower(*node.right).node;
    // An operator whose operands are all constant is evaluated now: 2 * 3 becomes the constant 6.
    // IS is never folded.
    const bool constant = left->constant() && (unary || right->constant()) && node.op != TfsOp::is;
    TfsNodePtr result =
        operator_node(node.op, node.optimize_bool, std::move(left), std::move(right));
    return {constant ? fold_constant(std::move(result)) : std::move(result), node.type, nullptr};
}

} // namespace veltran
