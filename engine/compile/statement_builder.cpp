// The statement dispatcher and the builders of every statement.
#include "engine/compile/il_compiler.h"
#include "engine/front/il_element.h"
#include "engine/run/assign_statements.h"
#include "engine/run/designator_nodes.h"
#include "engine/run/form_statements.h"
#include "engine/run/set_expression.h"
#include "engine/run/statements.h"
#include "engine/script.h"
#include "engine/script_exception.h"

#include <optional>

namespace veltran {
namespace {

// Calls f with an empty tag of the operator class, so a generic lambda is instantiated once per
// operator. Any value other than plus, minus or mul takes the division case.
template <class F> decltype(auto) with_operator(TfsAssignOp op, F&& f) {
    switch (op) {
    case TfsAssignOp::plus: return f(TfsOpAdd{});
    case TfsAssignOp::minus: return f(TfsOpSub{});
    case TfsAssignOp::mul: return f(TfsOpMul{});
    default: return f(TfsOpDiv{});
    }
}

// Only these four top operators can fold into a compound assignment. Of the divisions only
// div_float maps, so integer division and every other operator give nothing.
std::optional<TfsAssignOp> assign_op_of(TfsOp op) {
    switch (op) {
    case TfsOp::plus: return TfsAssignOp::plus;
    case TfsOp::minus: return TfsAssignOp::minus;
    case TfsOp::mul: return TfsAssignOp::mul;
    case TfsOp::div_float: return TfsAssignOp::div;
    default: return std::nullopt;
    }
}

// Inverse of assign_op_of; div maps back to float division.
TfsOp tfs_op_of(TfsAssignOp op) {
    switch (op) {
    case TfsAssignOp::plus: return TfsOp::plus;
    case TfsAssignOp::minus: return TfsOp::minus;
    case TfsAssignOp::mul: return TfsOp::mul;
    default: return TfsOp::div_float;
    }
}

// Text of a Modificator element; any other text gives nothing.
std::optional<TfsAssignOp> modificator_op(const std::string& text) {
    if (text == "+") return TfsAssignOp::plus;
    if (text == "-") return TfsAssignOp::minus;
    if (text == "*") return TfsAssignOp::mul;
    if (text == "/") return TfsAssignOp::div;
    return std::nullopt;
}

// Matches only a bare operand node holding this very item (pointer identity), not another name
// that reads it.
bool is_operand_of(const TfsBuildNode* node, const TfsCustomVariable* variable) {
    return node && node->op == TfsOp::operand && node->item == variable;
}

// x := x op e becomes x op= e (x := e op x too, for + and * on numbers):
// the operand left to evaluate, and the operator, or nothing.
std::optional<TfsAssignOp> self_assignment(TfsTypedTree& tree, const TfsDesignator& target,
                                           std::unique_ptr<TfsBuildNode>& operand) {
    // Only a variable or a parameter target can be rewritten. The top node must be a foldable
    // operator with both children present.
    const bool plain = target.item && (target.item->as_variable() || target.item->as_param());
    TfsBuildNode& top = *tree.root;
    const std::optional<TfsAssignOp> op = assign_op_of(top.op);
    if (!plain || !op || !top.left || !top.right) return std::nullopt;
    // Example: x := x - 1 gives operand "1" with minus. The branch is moved out of the tree, so
    // the caller must lower operand rather than the root.
    if (is_operand_of(top.left.get(), target.item)) {
        operand = std::move(top.right);
        return op;
    }
    // Example: x := 2 * x with an Integer x gives operand "2" with mul. Strings and Variants are
    // left out, because + may concatenate and e + x then differs from x + e.
    const TfsVarType kind = target.item->Typ;
    const bool commutes = *op == TfsAssignOp::plus || *op == TfsAssignOp::mul;
    if (commutes && kind != fvtString && kind != fvtVariant &&
        is_operand_of(top.right.get(), target.item)) {
        operand = std::move(top.left);
        return op;
    }
    return std::nullopt;
}

// The operator a lowered tree's top node is made for: brackets lower to what
// they enclose.
TfsOp top_operator(const TfsBuildNode& root) {
    // Descends only through bracket and none nodes that have a left child. Example: for "(a < b)"
    // the bracket node is skipped, and less is returned.
    const TfsBuildNode* node = &root;
    while ((node->op == TfsOp::left_bracket || node->op == TfsOp::none) && node->left)
        node = node->left.get();
    return node->op;
}

// f called with the operator class of a comparison (TfsOpLess for less...);
// what f gives for no form (null) for any other operator.
template <class F> auto with_comparison_op(TfsOp op, F&& f) -> decltype(f(TfsOpLess{})) {
    switch (op) {
    case TfsOp::less: return f(TfsOpLess{});
    case TfsOp::less_eq: return f(TfsOpLessEq{});
    case TfsOp::great: return f(TfsOpGreater{});
    case TfsOp::great_eq: return f(TfsOpGreaterEq{});
    case TfsOp::eq: return f(TfsOpEqual{});
    case TfsOp::non_eq: return f(TfsOpNotEqual{});
    // The null is converted to f's return type, so callers get an empty pointer and fall back to a
    // general statement.
    default: return nullptr;
    }
}

} // namespace

// ---- the dispatcher ----------------------------------------------------------------

void TfsILCompiler::dispatch_children(const TfsILElement& e, TfsScript& scope, TfsStatement& target,
                                      int from, int to) {
    // A negative to means up to the last child; children from..end-1 are dispatched into target in
    // order.
    const int end = to < 0 ? e.Count() : to;
    for (int i = from; i < end; ++i)
        dispatch(e.Items(i), scope, target);
}

void TfsILCompiler::dispatch(const TfsILElement& e, TfsScript& scope, TfsStatement& target) {
    // Records e as the current position, so errors raised while building it point here.
    at(e);
    switch (e.Kind()) {
    // Declarations, procedures, uses and compound statements return without adding a code line.
    // With, Return and built statements all add one.
    case TfsILKind::CompoundStmt: return dispatch_children(e, scope, target);
    case TfsILKind::Var: return declare_variables(e, scope);
    case TfsILKind::Const: return declare_constant(e, scope);
    case TfsILKind::Procedure:
    case TfsILKind::Function: return compile_procedure_body(e, scope);
    case TfsILKind::Uses: return include_unit(e, scope);
    case TfsILKind::With: with_statement(e, scope, target); break;
    case TfsILKind::Return: return_statement(e, scope, target); break;
    default: {
        std::unique_ptr<TfsStatement> statement = build_statement(e, scope);
        // An element that builds no statement is dropped and adds no code line.
        if (!statement) return; // not a statement
        target.Add(std::move(statement));
    }
    }
    scope.AddCodeLine(unit_name_, il_pos(e));
}

const TfsSourcePos& TfsILCompiler::where(const TfsILElement& e, TfsScript& scope) {
    return scope.source_pos(unit_name_, il_pos(e));
}

// Delete shares the call path; call tells it apart by kind and passes emFree.
std::unique_ptr<TfsStatement> TfsILCompiler::build_statement(const TfsILElement& e,
                                                             TfsScript& scope) {
    switch (e.Kind()) {
    case TfsILKind::AssignStmt: return assignment(e, scope);
    case TfsILKind::CallStmt:
    case TfsILKind::Delete: return call(e, scope);
    case TfsILKind::IfStmt: return if_statement(e, scope);
    case TfsILKind::CaseStmt: return case_statement(e, scope);
    case TfsILKind::WhileStmt: return while_statement(e, scope);
    case TfsILKind::RepeatStmt: return repeat_statement(e, scope);
    case TfsILKind::ForStmt: return for_statement(e, scope);
    case TfsILKind::VbForStmt: return vb_for_statement(e, scope);
    case TfsILKind::CppForStmt: return cpp_for_statement(e, scope);
    case TfsILKind::TryStmt: return try_statement(e, scope);
    case TfsILKind::Break: return std::make_unique<TfsBreakStmt>(scope, where(e, scope));
    case TfsILKind::Continue: return std::make_unique<TfsContinueStmt>(scope, where(e, scope));
    case TfsILKind::Exit: return std::make_unique<TfsExitStmt>(scope, where(e, scope));
    default: return nullptr;
    }
}

const TfsILElement& TfsILCompiler::child(const TfsILElement& e, int index) {
    // Raises "Expression expected" when the element has too few children, so builders can index
    // children without checking Count.
    if (index >= e.Count()) raise_error("Expression expected");
    return e.Items(index);
}

// ---- assignments and calls -----------------------------------------------------------

std::unique_ptr<TfsStatement> TfsILCompiler::assignment(const TfsILElement& e, TfsScript& scope) {
    // Children are the target, then an optional Modificator (as in x += e), then the value. The
    // read-only check comes after typing the value, so errors in the value are reported first.
    TfsDesignator target = DoDesignator(child(e, 0), scope, TfsEmitOp::emNone);
    int next = 1;
    std::optional<TfsAssignOp> op;
    if (il_is(child(e, 1), TfsILKind::Modificator)) {
        // An unknown modificator text leaves op empty, and the statement is treated as a plain
        // assignment.
        op = modificator_op(il_text(e.Items(1)));
        next = 2;
    }
    TfsTypedTree tree = typed_tree(child(e, next), scope);
    if (target.read_only) raise_error("Left side cannot be assigned to");
    check_compatible(target.type, tree.root->type);
    std::unique_ptr<TfsBuildNode> operand;
    // The x := x op e rewrite is tried only when no modificator was written. When it applies, only
    // the remaining operand is lowered.
    if (!op) op = self_assignment(tree, target, operand);
    TfsExpression value = lower(operand ? *operand : *tree.root);
    // Moves the error position back to the statement after the value has been lowered.
    at(e);
    return assignment_statement(std::move(target), std::move(value.node), op, e, scope);
}

// Compound-free assignment of an already lowered value, used for Result in return_statement.
std::unique_ptr<TfsStatement> TfsILCompiler::assignment_to(TfsDesignator target,
                                                           TfsExpression value,
                                                           const TfsILElement& e,
                                                           TfsScript& scope) {
    check_compatible(target.type, value.type);
    return assignment_statement(std::move(target), std::move(value.node), std::nullopt, e, scope);
}

// Chooses the statement class. A parameter, or a plain variable that is not read-only, is written
// straight into its Variant slot. Any other target, such as an array element or a member, is
// written through its designator node.
std::unique_ptr<TfsStatement> TfsILCompiler::assignment_statement(TfsDesignator target,
                                                                  TfsNodePtr value,
                                                                  std::optional<TfsAssignOp> op,
                                                                  const TfsILElement& e,
                                                                  TfsScript& scope) {
    const TfsSourcePos& pos = where(e, scope);
    // A designator of more than one item has none.
    auto* variable = target.item ? target.item->as_variable() : nullptr;
    const bool param = target.item && target.item->as_param();
    const bool in_place = (variable && variable->is_plain() && !variable->IsReadOnly) || param;
    if (!in_place) {
        // An integer value stored into an array element without an operator gets its own integer
        // element statement.
        if (!op && value->is_int() && dynamic_cast<TfsArrayIndexNode*>(target.node.get())) {
            std::unique_ptr<TfsArrayIndexNode> element(
                static_cast<TfsArrayIndexNode*>(target.node.release()));
            return std::make_unique<TfsIntElementAssignStmt>(scope, pos, std::move(element),
                                                             std::move(value));
        }
        if (!op)
            return std::make_unique<TfsAssignmentStmt>(scope, pos, std::move(target.node),
                                                       std::move(value));
        return std::make_unique<TfsCompoundAssignStmt>(scope, pos, std::move(target.node),
                                                       std::move(value), *op);
    }
    Variant& slot = *target.item->PValue();
    const bool text = target.item->holds_text();
    const TfsVarType kind = param ? fvtVariant : target.item->Typ;
    // Integer fast path for an Integer variable with an integer value. Division is excluded
    // because / gives a float. With an operator, the target node becomes the left operand, so x +=
    // e is assigned as the integer x + e.
    if (kind == fvtInt && !param && value->is_int() && (!op || *op != TfsAssignOp::div)) {
        // An Integer variable from an integer expression: no Variant on the
        // way (x op e of two integer expressions is one).
        if (op)
            value = operator_node(tfs_op_of(*op), false, std::move(target.node), std::move(value));
        // If a specialized form of the value exists, its statement is used; otherwise the general
        // integer-node operand reads it.
        if (auto direct = with_int_form(*value, [&](auto* form) -> std::unique_ptr<TfsStatement> {
                using Form = std::remove_pointer_t<decltype(form)>;
                return std::make_unique<TfsIntAssignStmt<TfsIntFormOperand<Form>>>(
                    scope, pos, slot, std::move(value));
            }))
            return direct;
        return std::make_unique<TfsIntAssignStmt<TfsIntNodeOperand>>(scope, pos, slot,
                                                                     std::move(value));
    }
    // with_store_for picks the store class by the target's kind and whether it holds text.
    return with_store_for(kind, text, [&](auto store) -> std::unique_ptr<TfsStatement> {
        using Store = decltype(store);
        // Without an operator, a value that is another slot is copied from it. An integer or
        // non-text Variant target whose value calls no code uses the try-assign statement. Any
        // other value goes through the general assignment.
        if (!op && value->storage())
            return std::make_unique<TfsVarCopyStmt<Store>>(scope, pos, slot, *value->storage());
        if (!op && (kind == fvtInt || (kind == fvtVariant && !text)) && !value->may_call())
            return std::make_unique<TfsIntTryAssignStmt<Store>>(scope, pos, slot, std::move(value));
        if (!op)
            return std::make_unique<TfsVarAssignStmt<Store>>(scope, pos, slot, std::move(value));
        // An operand that may call code may change the variable: read it first.
        if (value->may_call())
            return std::make_unique<TfsCompoundAssignStmt>(scope, pos, std::move(target.node),
                                                           std::move(value), *op);
        // A string += becomes an append to the slot.
        if (*op == TfsAssignOp::plus && text)
            return std::make_unique<TfsStringAppendStmt>(scope, pos, slot, std::move(value));
        return with_operator(*op, [&](auto operation) -> std::unique_ptr<TfsStatement> {
            using Op = decltype(operation);
            // A constant operand is held by value. A storage operand is held as a reference, so
            // each run reads its current value.
            if (const Variant* c = value->constant())
                return std::make_unique<TfsVarCompoundValueStmt<Store, Op, Variant>>(scope, pos,
                                                                                     slot, *c);
            if (const Variant* s = value->storage())
                return std::make_unique<TfsVarCompoundValueStmt<Store, Op, const Variant&>>(
                    scope, pos, slot, *s);
            // Arithmetic-form statements are made only for the raw store; with no form, the lambda
            // gives null and the general compound statement is used.
            if constexpr (std::is_same_v<Store, TfsStoreRaw>)
                if (auto direct = with_arithmetic_form(
                        *value, [&](auto* form) -> std::unique_ptr<TfsStatement> {
                            using Form = std::remove_pointer_t<decltype(form)>;
                            if (!form) return nullptr;
                            return std::make_unique<TfsVarCompoundStmt<Store, Op, Form>>(
                                scope, pos, slot, std::move(value));
                        }))
                    return direct;
            return std::make_unique<TfsVarCompoundStmt<Store, Op>>(scope, pos, slot,
                                                                   std::move(value));
        });
    });
}

std::unique_ptr<TfsStatement> TfsILCompiler::call(const TfsILElement& e, TfsScript& scope) {
    // Delete designates with emFree; any other call with emNone.
    const TfsEmitOp emit = il_is(e, TfsILKind::Delete) ? TfsEmitOp::emFree : TfsEmitOp::emNone;
    TfsDesignator d = DoDesignator(child(e, 0), scope, emit, false);
    int modificator = 0;
    if (e.Count() > 1 && il_is(e.Items(1), TfsILKind::Modificator)) {
        // A "-" modificator gives -1 and any other text +1. The target must be writable, as for an
        // assignment.
        modificator = il_text(e.Items(1)) == "-" ? -1 : 1;
        if (d.read_only) raise_error("Left side cannot be assigned to");
    }
    at(e);
    return std::make_unique<TfsCallStmt>(scope, where(e, scope), std::move(d.node), modificator);
}

void TfsILCompiler::return_statement(const TfsILElement& e, TfsScript& scope,
                                     TfsStatement& target) {
    // With one child, its value is assigned to Result, found by name in this scope. An Exit is
    // appended in every case, so a return without a value only exits.
    if (e.Count() == 1) {
        TfsCustomVariable& result = find_simple_name("Result", scope);
        TfsDesignator d;
        d.node = std::make_unique<TfsItemNode>(result);
        d.type = result.type_rec();
        d.read_only = result.IsReadOnly;
        d.item = &result;
        if (d.read_only) raise_error("Left side cannot be assigned to");
        TfsExpression value = expression(e.Items(0), scope);
        target.Add(assignment_to(std::move(d), std::move(value), e, scope));
    }
    target.Add(std::make_unique<TfsExitStmt>(scope, where(e, scope)));
}

// ---- conditions --------------------------------------------------------------------------

std::unique_ptr<TfsStatement> TfsILCompiler::if_statement(const TfsILElement& e, TfsScript& scope) {
    TfsTypedTree typed = typed_tree(child(e, 0), scope);
    const TfsOp op = top_operator(*typed.root);
    TfsExpression condition = lower(*typed.root);
    const TfsSourcePos& pos = where(e, scope);
    std::unique_ptr<TfsIfStmt> statement =
        with_comparison_op(op, [&]<class Op>(Op) -> std::unique_ptr<TfsIfStmt> {
            return with_comparison_form<Op>(*condition.node,
                                            [&](auto* form) -> std::unique_ptr<TfsIfStmt> {
                                                using Form = std::remove_pointer_t<decltype(form)>;
                                                if (!form) return nullptr;
                                                return std::make_unique<TfsIfFormStmt<Form>>(
                                                    scope, pos, std::move(condition.node));
                                            });
        });
    if (!statement) statement = std::make_unique<TfsIfStmt>(scope, pos, std::move(condition.node));
    // The then and else parts are optional children; their contents go into the statement and its
    // else list.
    if (const TfsILElement* then = il_child(e, "thenstmt"))
        dispatch_children(*then, scope, *statement);
    if (const TfsILElement* other = il_child(e, "elsestmt"))
        dispatch_children(*other, scope, statement->ElseStmt());
    return statement;
}

std::unique_ptr<TfsStatement> TfsILCompiler::case_statement(const TfsILElement& e,
                                                            TfsScript& scope) {
    // Child 0 is the selector expression. Each CaseSelector child holds a set expression and one
    // statement. A non-selector child becomes the else branch only when it is last; one anywhere
    // else is ignored.
    TfsExpression condition = expression(child(e, 0), scope);
    auto statement =
        std::make_unique<TfsCaseStmt>(scope, where(e, scope), std::move(condition.node));
    for (int i = 1; i < e.Count(); ++i) {
        const TfsILElement& c = e.Items(i);
        if (!il_is(c, TfsILKind::CaseSelector)) {
            if (i + 1 == e.Count()) dispatch(c, scope, statement->ElseStmt());
            continue;
        }
        // A selector written without a statement is left out.
        if (c.Count() != 2) continue;
        at(c);
        auto selector = std::make_unique<TfsCaseSelector>(scope, where(c, scope),
                                                          set_expression(c.Items(0), scope));
        dispatch(c.Items(1), scope, *selector);
        statement->Add(std::move(selector));
    }
    return statement;
}

// ---- loops -------------------------------------------------------------------------------

std::unique_ptr<TfsStatement> TfsILCompiler::while_statement(const TfsILElement& e,
                                                             TfsScript& scope) {
    // Child 0 is the condition; every later child is the loop body.
    TfsExpression condition = expression(child(e, 0), scope);
    auto statement =
        std::make_unique<TfsWhileStmt>(scope, where(e, scope), std::move(condition.node));
    dispatch_children(e, scope, *statement, 1);
    return statement;
}

std::unique_ptr<TfsStatement> TfsILCompiler::repeat_statement(const TfsILElement& e,
                                                              TfsScript& scope) {
    // The body comes first and the condition last, optionally followed by an Inverse marker.
    // Example: children body, cond, Inverse give condition_at 1 and a body of child 0. An empty
    // element gives -1 and raises.
    const bool inverse = e.Count() && il_is(e.Items(e.Count() - 1), TfsILKind::Inverse);
    const int condition_at = e.Count() - (inverse ? 2 : 1);
    if (condition_at < 0) raise_error("Expression expected");
    TfsExpression condition = expression(e.Items(condition_at), scope);
    auto statement =
        std::make_unique<TfsRepeatStmt>(scope, where(e, scope), std::move(condition.node), inverse);
    dispatch_children(e, scope, *statement, 0, condition_at);
    return statement;
}

std::unique_ptr<TfsStatement> TfsILCompiler::for_statement(const TfsILElement& e,
                                                           TfsScript& scope) {
    const TfsILElement& ident = child(e, 0);
    at(ident);
    TfsCustomVariable& control = find_simple_name(il_text(ident), scope);
    auto* variable = control.as_variable();
    const TfsVarType kind = control.Typ;
    // The control must be a variable, not a parameter, of Integer, Float, Variant or Int64 kind.
    if (!variable || (kind != fvtInt && kind != fvtFloat && kind != fvtVariant && kind != fvtInt64))
        raise_error("For loop variable must be numeric variable");
    if (variable->IsReadOnly) raise_error("Left side cannot be assigned to");
    TfsExpression first = expression(child(e, 1), scope);
    check_compatible(variable->type_rec(), first.type);
    int next = 2;
    // Children: name, first, an optional DownTo marker, then last, then the body. Example: with
    // DownTo, last is child 3 and the body starts at child 4.
    const bool down = il_is(child(e, next), TfsILKind::DownTo);
    if (down) ++next;
    TfsExpression last = expression(child(e, next), scope);
    check_compatible(variable->type_rec(), last.type);
    auto statement = std::make_unique<TfsForStmt>(
        scope, where(e, scope), *variable, std::move(first.node), std::move(last.node), down);
    dispatch_children(e, scope, *statement, next + 1);
    return statement;
}

std::unique_ptr<TfsStatement> TfsILCompiler::vb_for_statement(const TfsILElement& e,
                                                              TfsScript& scope) {
    const TfsILElement& head = child(e, 0);
    at(head);
    // The counter is either a designator or a simple name; no type check is made here.
    TfsNodePtr variable =
        il_is(head, TfsILKind::Dsgn)
            ? DoDesignator(head, scope, TfsEmitOp::emNone).node
            : std::make_unique<TfsItemNode>(find_simple_name(il_text(head), scope));
    TfsNodePtr first = expression(child(e, 1), scope).node;
    TfsNodePtr last = expression(child(e, 2), scope).node;
    int body = 3;
    TfsNodePtr step;
    // A step is taken only when a fourth child is an Expr; otherwise the body starts at child 3
    // and step stays empty.
    if (e.Count() > 3 && il_is(e.Items(3), TfsILKind::Expr)) {
        step = expression(e.Items(3), scope).node;
        body = 4;
    }
    auto statement =
        std::make_unique<TfsVbForStmt>(scope, where(e, scope), std::move(variable),
                                       std::move(first), std::move(last), std::move(step));
    dispatch_children(e, scope, *statement, body);
    return statement;
}

std::unique_ptr<TfsStatement> TfsILCompiler::cpp_for_statement(const TfsILElement& e,
                                                               TfsScript& scope) {
    auto statement = std::make_unique<TfsCppForStmt>(scope, where(e, scope));
    // Child 0 is the initial statement and child 1 the condition. Child 2, when present, is
    // dispatched into the step list whatever its kind. The body starts at child 3.
    dispatch(child(e, 0), scope, statement->FirstStmt());
    statement->set_condition(expression(child(e, 1), scope).node);
    if (e.Count() > 2) dispatch(e.Items(2), scope, statement->SecondStmt());
    dispatch_children(e, scope, *statement, 3);
    return statement;
}

// ---- try and with ------------------------------------------------------------------------

std::unique_ptr<TfsStatement> TfsILCompiler::try_statement(const TfsILElement& e,
                                                           TfsScript& scope) {
    // The kind is fixed by whether an exceptstmt child exists; otherwise it is a finally block.
    // Both kinds of handler go into ExceptStmt, and every other child forms the protected body.
    const bool is_except = il_child(e, "exceptstmt") != nullptr;
    auto statement = std::make_unique<TfsTryStmt>(scope, where(e, scope), is_except);
    for (const TfsILElement& c : e) {
        if (il_is(c, TfsILKind::ExceptStmt) || il_is(c, TfsILKind::FinallyStmt))
            dispatch_children(c, scope, statement->ExceptStmt());
        else
            dispatch(c, scope, *statement);
    }
    return statement;
}

std::string TfsILCompiler::hidden_with_name(const TfsScript& scope) const {
    // Returns the first _WithList_n that no open WITH uses (compared ignoring case) and no local
    // in scope has. Example: a WITH nested in one holding _WithList_0 gets _WithList_1.
    for (int n = 0;; ++n) {
        std::string name = "_WithList_" + std::to_string(n);
        const bool open =
            std::any_of(with_list_.begin(), with_list_.end(),
                        [&](const TWithEntry& w) { return same_text_ignoring_case(w.name, name); });
        if (!open && !scope.FindLocal(name)) return name;
    }
}

void TfsILCompiler::with_statement(const TfsILElement& e, TfsScript& scope, TfsStatement& target) {
    const int count = e.Count();
    std::size_t opened = 0;
    // Every child but the last is an object. Each one gets a hidden variable in scope and a
    // TfsWithStmt that stores the object into it. It is also pushed onto with_list_, where it
    // stays for the body's dispatch.
    for (int i = 0; i + 1 < count; ++i) {
        const TfsILElement& object = e.Items(i);
        TfsDesignator d = DoDesignator(object, scope, TfsEmitOp::emNone);
        // Only class or Variant objects are accepted.
        if (d.type.Typ != fvtClass && d.type.Typ != fvtVariant) raise_error("Class type required");
        const std::string name = hidden_with_name(scope);
        auto& variable = static_cast<TfsVariable&>(
            scope.Add(name, std::make_unique<TfsVariable>(name, d.type.Typ, d.type.TypeName)));
        target.Add(std::make_unique<TfsWithStmt>(scope, where(object, scope), std::move(d.node),
                                                 variable));
        with_list_.push_back({name, &variable, &scope});
        ++opened;
    }
    // The body; a WITH without one ends with a designator, which is no statement.
    if (count) dispatch(e.Items(count - 1), scope, target);
    // Pops only the entries this statement pushed, so outer WITHs stay open.
    with_list_.resize(with_list_.size() - opened);
}

} // namespace veltran
