// The declaration pass: variables, constants, parameters, procedures and
// functions with their scopes, type names, units, and the lookup of names.
#include "engine/compile/il_compiler.h"
#include "engine/front/il_element.h"
#include "engine/front/il_tree.h"
#include "engine/proc_variable.h"
#include "engine/run/designator_nodes.h"
#include "engine/run/run_state.h"
#include "engine/run/statements.h"
#include "engine/script.h"
#include "engine/script_exception.h"
#include "engine/xml/xml_document.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace veltran {

// The stack limit is read once here and used by check_machine_stack. declare_vars_ decides what
// find_simple_name does with an unknown name: raise an error, or add a new Variant variable to the
// script.
TfsILCompiler::TfsILCompiler(TfsScript& script, std::string_view source, bool declare_vars)
    : script_(script), stack_limit_(fs_machine_stack_limit()), source_(source),
      declare_vars_(declare_vars) {}

TfsILCompiler::~TfsILCompiler() = default;

// Prefers the element that error_at_ points at. include_unit stores the position as text and
// clears error_at_ when that element's tree is about to be destroyed.
std::string TfsILCompiler::error_pos() const {
    return error_at_ ? il_pos(*error_at_) : error_pos_text_;
}

// Resets every per-run member first, so one compiler can parse again. Any std::exception thrown
// while compiling becomes the script's error, together with the position and the unit it happened
// in, and the result is false.
bool TfsILCompiler::ParseILScript(const TfsILElement& root) {
    with_list_.clear();
    pending_defaults_.clear();
    unit_name_.clear();
    error_at_ = nullptr;
    error_pos_text_.clear();
    // Keeps the current message and position but clears the unit (the third argument is the unit,
    // as the catch below shows).
    script_.set_error(script_.ErrorMsg(), script_.ErrorPos(), "");
    // Grammar-wide type aliases are recognised only as the root's last child when that child is a
    // Types element.
    grammar_types_ = root.Count() && il_is(root.Items(root.Count() - 1), TfsILKind::Types)
                         ? &root.Items(root.Count() - 1)
                         : nullptr;
    try {
        block(root, script_);
    } catch (const std::exception& e) {
        script_.set_error(e.what(), error_pos(), unit_name_);
        return false;
    }
    script_.set_error(script_.ErrorMsg(), "", "");
    return true;
}

// While releasing_ is set, block compiles this tree's root with dispatch_releasing, which frees
// elements that are no longer needed as it goes.
bool TfsILCompiler::ParseILScript(TfsILTree& tree) {
    releasing_ = &tree;
    const bool parsed = ParseILScript(tree.Root());
    releasing_ = nullptr;
    return parsed;
}

// ---- blocks ------------------------------------------------------------------

void TfsILCompiler::block(const TfsILElement& e, TfsScript& scope) {
    // Saved and restored around the block, so a nested block sees its own types while it is
    // compiled and the outer types again afterwards.
    const TfsILElement* outer = block_types_;
    block_types_ = il_child(e, "types");
    // Procedure items exist before any body is compiled, so a procedure may
    // call one declared after it.
    declare_procedures(e, scope);
    // Only the root of the releasing tree releases as it goes. Procedure bodies and units compiled
    // through block use dispatch_children.
    if (releasing_ && &e == &releasing_->Root())
        dispatch_releasing(e, scope);
    else
        dispatch_children(e, scope, scope.Statement());
    block_types_ = outer;
}

void TfsILCompiler::dispatch_releasing(const TfsILElement& root, TfsScript& scope) {
    // A child reads only its own subtree and the types (a parameter's default
    // waits in its procedure's subtree until the body is built). Children
    // are built in order, so what the children from i on still need starts
    // at the lowest index of their subtrees and of the types.
    TfsILTree& tree = *releasing_;
    const int count = root.Count();
    // needed[i] is the lowest index still needed by children i onward; needed[count] covers only
    // the root and the types. For example, with the root at index 100, child subtrees starting at
    // 0, 40 and 70, and the types starting at 70, needed is {0, 40, 70, 70}. After child 0 is
    // built, everything below 40 is released.
    std::vector<TfsILIndex> needed(static_cast<std::size_t>(count) + 1, tree.IndexOf(root));
    for (const TfsILElement* types : {block_types_, grammar_types_})
        if (types) needed.back() = std::min(needed.back(), tree.FirstOf(*types));
    for (int i = count - 1; i >= 0; --i)
        needed[static_cast<std::size_t>(i)] =
            std::min(needed[static_cast<std::size_t>(i) + 1], tree.FirstOf(root.Items(i)));
    for (int i = 0; i < count; ++i) {
        dispatch(root.Items(i), scope, scope.Statement());
        // error_at_ may still point into the child just built, so it is moved to the root, which
        // survives ReleaseBelow.
        error_at_ = &root; // the child's elements may go now
        tree.ReleaseBelow(needed[static_cast<std::size_t>(i) + 1]);
    }
}

// Recurses into compound statements, so procedures nested in them are declared in the same scope
// as the top-level ones.
void TfsILCompiler::declare_procedures(const TfsILElement& e, TfsScript& scope) {
    // Compound statements nest as deep as an IL document does.
    check_machine_stack();
    for (const TfsILElement& child : e) {
        if (il_is(child, TfsILKind::Procedure) || il_is(child, TfsILKind::Function))
            declare_procedure(child, scope);
        else if (il_is(child, TfsILKind::CompoundStmt))
            declare_procedures(child, scope);
    }
}

namespace {

// The name of a procedure element: its first child, or the `name` child of a function.
const TfsILElement* procedure_name(const TfsILElement& e) {
    // Returns null for a function without a name child or a procedure without children.
    // declare_procedure reports that null as "Identifier expected".
    if (il_is(e, TfsILKind::Function)) return il_child(e, "name");
    return e.Count() ? &e.Items(0) : nullptr;
}

} // namespace

// A plain procedure gets result {fvtInt, ""} and is not a function. A function defaults to
// Variant. A function whose type is "void" (in any case) is also created as a non-function, with
// no Result variable.
void TfsILCompiler::declare_procedure(const TfsILElement& e, TfsScript& scope) {
    at(e);
    const TfsILElement* name_leaf = procedure_name(e);
    if (!name_leaf) raise_error("Identifier expected");
    const std::string name = il_text(*name_leaf);
    // Moved to the name, so a redeclaration error points at the name rather than the whole
    // procedure.
    at(*name_leaf);
    check_redeclared(name, scope);

    TfsTypeRec result{fvtInt, ""};
    bool is_func = false;
    if (il_is(e, TfsILKind::Function)) {
        result = {fvtVariant, "Variant"};
        if (const TfsILElement* type = il_child(e, "type")) {
            at(*type);
            result = resolve_type(il_text(*type));
        }
        is_func = !same_text_ignoring_case(result.TypeName, "void");
    }
    auto proc =
        std::make_unique<TfsProcVariable>(name, result.Typ, result.TypeName, &scope, is_func);
    proc->SourcePos = il_pos(e);
    proc->SourceUnit = unit_name_;
    TfsScript& body = proc->Program();
    // Result lives in the body's own scope. RefItem links the procedure item to it.
    if (is_func) {
        auto& variable = static_cast<TfsCustomVariable&>(body.Add(
            "Result", std::make_unique<TfsVariable>("Result", result.Typ, result.TypeName)));
        proc->RefItem = &variable;
    }
    // Parameters go into the body's scope, so the body finds them by name.
    if (const TfsILElement* params = il_child(e, "parameters"))
        declare_parameters(*params, *proc, body);
    scope.Add(name, std::move(proc));
}

// A VarParams marker makes only the next Var group by-reference. For example, [VarParams, Var(a,
// b), Var(c)] gives a and b by reference and c by value.
void TfsILCompiler::declare_parameters(const TfsILElement& e, TfsCustomVariable& proc,
                                       TfsScript& scope) {
    bool by_ref = false;
    for (const TfsILElement& group : e) {
        if (il_is(group, TfsILKind::VarParams)) {
            by_ref = true;
            continue;
        }
        if (!il_is(group, TfsILKind::Var)) continue;
        for (const TfsILElement& ident : group) {
            if (!il_is(ident, TfsILKind::Ident)) continue;
            at(ident);
            const std::string name = il_text(ident);
            check_redeclared(name, scope);
            // The cast holds because create_variable builds a TfsParamItem whenever its parameter
            // flag is true.
            std::unique_ptr<TfsParamItem> param(static_cast<TfsParamItem*>(
                create_variable(group, name, scope, true, by_ref).release()));
            // For now DefValue is the type's initial value (or the array). resolve_defaults
            // replaces it with the evaluated default.
            param->DefValue = param->GetValue();
            // The default is read where the procedure stands, when its body is
            // compiled or a call leaves it out, whichever comes first: it sees
            // the constants declared before the procedure.
            if (param->IsOptional)
                pending_defaults_[&proc].push_back({param.get(), il_child(group, "init"), &scope});
            // The procedure owns the parameter; the body scope only gets a reference to it under
            // its name.
            scope.AddReference(name, proc.AddParam(std::move(param)));
        }
        by_ref = false;
    }
}

void TfsILCompiler::compile_procedure_body(const TfsILElement& e, TfsScript& scope) {
    at(e);
    const TfsILElement* name_leaf = procedure_name(e);
    const std::string name = name_leaf ? il_text(*name_leaf) : std::string();
    // Finds the item that declare_procedure added to this same scope, so the body is compiled into
    // that procedure's Program.
    auto* proc = dynamic_cast<TfsProcVariable*>(scope.FindLocal(name));
    if (!proc) raise_error("Undeclared identifier: " + quoted(name));
    // Defaults are fixed before the body is compiled, so the body sees their final values.
    resolve_defaults(*proc);
    block(e, proc->Program());
}

// Evaluates each pending default of the procedure once, at compile time. Both
// compile_procedure_body and check_arguments call it. For a procedure with no pending entry, or
// whose defaults were already resolved, it returns at once.
void TfsILCompiler::resolve_defaults(const TfsCustomVariable& proc) {
    const auto found = pending_defaults_.find(&proc);
    if (found == pending_defaults_.end()) return;
    // The list is moved out and erased before any evaluation, so a re-entrant call for the same
    // procedure finds no entry and returns. Moving into a local also keeps the list alive after
    // erase.
    const std::vector<TPendingDefault> pending = std::move(found->second);
    pending_defaults_.erase(found);
    const TfsILElement* outer_at = error_at_;
    for (const TPendingDefault& d : pending) {
        TfsExpression def = expression(d.init->Items(0), *d.scope);
        check_compatible(d.param->type_rec(), def.type);
        d.param->SetValue(def.node->eval());
        d.param->DefValue = d.param->GetValue();
    }
    // expression and check_compatible move error_at_; the caller's position is restored
    // afterwards.
    error_at_ = outer_at;
}

// ---- variables and constants ----------------------------------------------------

void TfsILCompiler::declare_variables(const TfsILElement& e, TfsScript& scope) {
    // Every identifier in the group shares the group's type and initializer. Each gets its own
    // variable and its own assignment statement.
    const TfsILElement* init = il_child(e, "init");
    for (const TfsILElement& ident : e) {
        if (!il_is(ident, TfsILKind::Ident)) continue;
        at(ident);
        const std::string name = il_text(ident);
        check_redeclared(name, scope);
        auto& variable = static_cast<TfsCustomVariable&>(
            scope.Add(name, create_variable(e, name, scope, false, false)));
        // Without an initializer the variable keeps the initial value that create_variable gave
        // it.
        if (!init || init->Count() == 0) continue;
        // The initializer runs where the declaration stands: globals when
        // Execute runs, locals on every call.
        at(e);
        // A writable designator straight to the new variable, built by hand instead of being
        // looked up by name.
        TfsDesignator target;
        target.node = std::make_unique<TfsItemNode>(variable);
        target.type = variable.type_rec();
        target.read_only = false;
        target.item = &variable;
        TfsExpression value = expression(init->Items(0), scope);
        // The initializer expression moved error_at_, so the position is set back for errors
        // raised while building the assignment.
        at(e);
        scope.Statement().Add(assignment_to(std::move(target), std::move(value), e, scope));
        scope.AddCodeLine(unit_name_, il_pos(e));
    }
}

namespace {

// Bool starts false, Char and String start empty, numbers and classes start at 0, and every other
// kind starts null. next_step treats an integer 0 in a class variable as nil.
Variant initial_value(TfsVarType kind) {
    switch (kind) {
    case fvtBool: return Variant(false);
    case fvtChar:
    case fvtString: return Variant(u"");
    case fvtInt:
    case fvtFloat:
    case fvtClass:
    case fvtInt64: return Variant(0);
    default: return Variant::null();
    }
}

// The bounds of one array dimension: a size n gives 0..n-1.
TArrayBound dimension(const std::vector<Variant>& values) {
    // A size of 5 gives 0..4. Bounds 2 and 7 give 2..7.
    if (values.size() == 1) return {0, values[0].to_int() - 1};
    return {values[0].to_int(), values[1].to_int()};
}

} // namespace

// Bounds are evaluated at compile time. Only the first two expressions of each Dim are used. An
// array with no Dim gets a single dimension 0..0.
Variant TfsILCompiler::array_value(const TfsILElement& array, TfsScript& scope) {
    std::vector<TArrayBound> bounds;
    for (const TfsILElement& dim : array) {
        if (!il_is(dim, TfsILKind::Dim)) continue;
        at(dim);
        std::vector<Variant> values;
        for (const TfsILElement& bound : dim)
            if (il_is(bound, TfsILKind::Expr) && values.size() < 2)
                values.push_back(expression(bound, scope).node->eval());
        if (values.empty()) raise_error("Expression expected");
        bounds.push_back(dimension(values));
    }
    if (bounds.empty()) bounds.push_back({0, 0});
    return Variant::array(bounds);
}

std::unique_ptr<TfsCustomVariable> TfsILCompiler::create_variable(const TfsILElement& group,
                                                                  const std::string& name,
                                                                  TfsScript& scope, bool parameter,
                                                                  bool by_ref) {
    TfsTypeRec type{fvtVariant, "Variant"};
    if (const TfsILElement* type_leaf = il_child(group, "type")) {
        at(*type_leaf);
        type = resolve_type(il_text(*type_leaf));
    }
    // The element type is kept before Typ becomes fvtArray; the array helper needs the element
    // type.
    const TfsTypeRec element = type;
    Variant value = initial_value(type.Typ);
    TfsArrayHelper* helper = nullptr;
    if (const TfsILElement* array = il_child(group, "array")) {
        value = array_value(*array, scope);
        type.Typ = fvtArray;
        auto accessor = std::make_unique<TfsArrayHelper>("", value.array_dim_count(), element.Typ,
                                                         element.TypeName);
        // The unnamed helper is added to the scope and linked through RefItem. finish_designator
        // uses that link to pick TfsArrayIndexNode for a plain array variable.
        helper = &static_cast<TfsArrayHelper&>(scope.Add("", std::move(accessor)));
    }
    const TfsILElement* init = il_child(group, "init");
    // Only a parameter's initializer counts here. A variable's initializer is compiled by
    // declare_variables as an assignment.
    const bool has_default = parameter && init && init->Count(); // see declare_parameters

    std::unique_ptr<TfsCustomVariable> item;
    if (parameter)
        item = std::make_unique<TfsParamItem>(name, type.Typ, type.TypeName, has_default, by_ref);
    else if (type.Typ == fvtChar || type.Typ == fvtString)
        item = std::make_unique<TfsStringVariable>(name, type.Typ, type.TypeName);
    else
        item = std::make_unique<TfsVariable>(name, type.Typ, type.TypeName);
    item->SetValue(value);
    item->RefItem = helper;
    item->SourcePos = il_pos(group);
    item->SourceUnit = unit_name_;
    item->OnGetVarValue = scope.OnGetVarValue;
    return item;
}

// The first child is the name and the second is the value expression. The value is evaluated once,
// here, and the constant takes the expression's type.
void TfsILCompiler::declare_constant(const TfsILElement& e, TfsScript& scope) {
    at(e);
    if (e.Count() < 2) raise_error("Expression expected");
    const std::string name = il_text(e.Items(0));
    at(e.Items(0));
    check_redeclared(name, scope);
    TfsExpression value = expression(e.Items(1), scope);
    auto constant = std::make_unique<TfsVariable>(name, value.type.Typ, value.type.TypeName);
    *constant->PValue() = value.node->eval();
    // variable_node turns every read of a read-only plain variable into a constant node.
    constant->IsReadOnly = true;
    constant->SourcePos = il_pos(e);
    constant->SourceUnit = unit_name_;
    scope.Add(name, std::move(constant));
}

void TfsILCompiler::include_unit(const TfsILElement& e, TfsScript& scope) {
    at(e);
    const std::string outer = unit_name_;
    // While the unit is compiled, errors and SourceUnit refer to it by name.
    unit_name_ = e.Prop("unit");
    std::string il_text_of_unit;
    // The OnGetILUnit callback may supply the unit's IL as XML text. If it supplies nothing, the
    // element's own children are compiled as blocks into the same scope.
    if (script_.OnGetILUnit) script_.OnGetILUnit(script_, unit_name_, il_text_of_unit);
    if (!il_text_of_unit.empty()) {
        TfsXMLDocument unit;
        std::istringstream in(il_text_of_unit);
        unit.LoadFromStream(in);
        TfsILTree tree;
        tree.SetRoot(tree.AddXml(unit.Root()));
        try {
            block(tree.Root(), scope);
        } catch (...) {
            // The tree is a local here, so the position is captured as text before the tree is
            // destroyed. Clearing error_at_ makes error_pos use that text.
            error_pos_text_ = error_pos(); // the tree goes with this scope
            error_at_ = nullptr;
            throw;
        }
    } else {
        for (const TfsILElement& child : e)
            block(child, scope);
    }
    // Restored only on success: an error reports the unit it happened in.
    unit_name_ = outer;
}

// ---- names and types ----------------------------------------------------------------

void TfsILCompiler::check_redeclared(const std::string& name, const TfsScript& scope) {
    // Uses FindLocal, the lookup that compile_procedure_body also uses on the declaring scope.
    if (scope.FindLocal(name)) raise_error("Identifier redeclared: " + quoted(name));
}

namespace {

// The type an alias of a `types` element stands for, or the name itself.
std::string alias_target(const TfsILElement* types, const std::string& name) {
    // Resolves only one level of alias: a name found in types yields its "type" property, which is
    // not looked up again.
    if (!types) return name;
    const int i = types->Find(name);
    return i < 0 ? name : types->Items(i).Prop("type");
}

} // namespace

TfsTypeRec TfsILCompiler::resolve_type(const std::string& type_name) {
    std::string name = type_name;
    const std::string local = alias_target(block_types_, name);
    // Block types come first. Grammar types are consulted only when the block types left the name
    // unchanged. If the block types map T to Integer, the grammar types are skipped and the kind
    // comes from the script's item named Integer.
    name = local != name ? local : alias_target(grammar_types_, name);
    const TfsCustomVariable* item = script_.Find(name);
    // A name with no script item is taken to be a class, and it must be a class the script knows.
    const TfsVarType kind = item ? item->Typ : fvtClass;
    if (kind == fvtClass && !script_.FindClass(name)) raise_error("Unknown type: " + quoted(name));
    return {kind, name};
}

TfsCustomVariable& TfsILCompiler::find_simple_name(const std::string& name, TfsScript& scope) {
    // Without declare_vars_, an unknown name is added to script_, the top-level script, not to the
    // scope being compiled.
    if (TfsCustomVariable* item = scope.Find(name)) return *item;
    if (declare_vars_) raise_error("Undeclared identifier: " + quoted(name));
    // Without declarations, an unknown name is a Variant variable of the script.
    return static_cast<TfsCustomVariable&>(
        script_.Add(name, std::make_unique<TfsVariable>(name, fvtVariant, "Variant")));
}

void TfsILCompiler::check_compatible(const TfsTypeRec& target, const TfsTypeRec& value) {
    // Lets types_compatible ask the script about class ancestry when the target and value are
    // classes.
    const auto descends = [this](std::string_view derived, std::string_view base) {
        return script_.descends_from(derived, base);
    };
    if (!types_compatible(target, value, TfsCheck::assignment, descends))
        raise_error(incompatible_types_message(target, value));
}

} // namespace veltran
