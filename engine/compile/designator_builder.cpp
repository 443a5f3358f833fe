// Designators: a name followed by members, indexes and call arguments,
// resolved to the items they denote and lowered to the node that reads and
// writes them fastest.
#include "engine/compile/il_compiler.h"
#include "engine/front/il_element.h"
#include "engine/front/parser.h"
#include "engine/front/token_value.h"
#include "engine/proc_variable.h"
#include "engine/run/designator_nodes.h"
#include "engine/script.h"
#include "engine/script_exception.h"

namespace veltran {

// One argument of a designator step: its value, where it stands (null for
// a default) and, for a macro, its source text.
struct TfsDesignatorArg {
    TfsExpression value;
    // Null for an argument that check_arguments filled in from a default.
    const TfsILElement* at = nullptr;
    // Filled only when the step's item is a macro. single_item_node then passes this text in place
    // of the value.
    std::string source;
};

// One item of a designator while it is built.
struct TfsDesignatorStep {
    TfsCustomVariable* ref;
    std::vector<TfsDesignatorArg> args;
    // While false, the next "[" is taken as the start of an index method's arguments.
    bool indexed = false; // an indexed property that received its "["
};

namespace {

// A procedure or helper yields a result at run time, so its value at compile time tells nothing
// about what follows it.
bool is_call(const TfsCustomVariable& item) {
    return dynamic_cast<const TfsProcVariable*>(&item) ||
           dynamic_cast<const TfsCustomHelper*>(&item);
}

[[noreturn]] void undeclared(const std::string& name) {
    raise_error("Undeclared identifier: " + quoted(name));
}

// Looks up a helper by name through Find. If it is missing or is not a helper, compilation stops
// with "Undeclared identifier".
TfsCustomVariable& shared_helper(const TfsScript& prog, const char* name) {
    auto* helper = dynamic_cast<TfsCustomHelper*>(prog.Find(name));
    if (!helper) undeclared(name);
    return *helper;
}

// A plain variable gets a node typed by its store, chosen by its type and holds_text. A read-only
// one becomes a constant, holding the value it has now. A parameter is read through the raw store.
// Every other item gets the generic item node.
TfsNodePtr variable_node(TfsCustomVariable& ref) {
    auto* variable = ref.as_variable();
    if (variable && variable->is_plain()) {
        // A constant never changes: its value is the node.
        if (variable->IsReadOnly) return std::make_unique<TfsConstNode>(*variable->PValue());
        return with_store_for(variable->Typ, variable->holds_text(), [&](auto store) -> TfsNodePtr {
            return std::make_unique<TfsVariableNode<decltype(store)>>(*variable);
        });
    }
    if (ref.as_param()) return std::make_unique<TfsVariableNode<TfsStoreRaw>>(ref);
    return std::make_unique<TfsItemNode>(ref);
}

// Moves the nodes out, so each step's arguments can be turned into nodes only once.
std::vector<TfsNodePtr> nodes_of(std::vector<TfsDesignatorArg>& args) {
    std::vector<TfsNodePtr> nodes;
    nodes.reserve(args.size());
    for (TfsDesignatorArg& a : args)
        nodes.push_back(std::move(a.value.node));
    return nodes;
}

// How many argument expressions the element holds in all: what any of its
// steps can receive, so that an argument list grows at most once.
std::size_t expression_count(const TfsILElement& xi) {
    std::size_t count = 0;
    for (const TfsILElement& c : xi)
        count += il_is(c, TfsILKind::Expr) ? 1 : 0;
    return count;
}

} // namespace

// Node children add steps and Expr children become arguments of the last step. A first name
// covered by a WITH, or any later name that next_step cannot resolve, makes the whole designator
// late-bound.
TfsDesignator TfsILCompiler::DoDesignator(const TfsILElement& xi, TfsScript& prog,
                                          TfsEmitOp emit_op, bool need_result) {
    at(xi);
    if (xi.Count() && il_is(xi.Items(0), TfsILKind::Addr)) {
        // @Name is the name itself, as a string.
        if (xi.Count() != 2) raise_error("Variable required");
        TfsDesignator d;
        // @Name yields only its text, with no lookup of the name.
        d.node = std::make_unique<TfsConstNode>(ansi_text_value(il_text(xi.Items(1))));
        d.type = {fvtString, "String"};
        return d;
    }
    std::vector<TfsDesignatorStep> steps;
    for (const TfsILElement& c : xi) {
        mark(c);
        if (il_is(c, TfsILKind::Expr)) {
            if (steps.empty()) raise_error("Identifier expected");
            TfsDesignatorStep& step = steps.back();
            if (step.args.empty()) step.args.reserve(expression_count(xi));
            std::string source =
                step.ref->IsMacro ? source_between(il_pos(c), c.Prop("pos1")) : std::string();
            step.args.push_back({expression(c, prog), &c, std::move(source)});
            continue;
        }
        if (il_is(c, TfsILKind::Addr)) raise_error("Variable required");
        if (!il_is(c, TfsILKind::Node)) continue;
        const std::string name = il_text(c);
        if (steps.empty()) {
            if (const TWithEntry* with = with_entry_for(name, prog))
                return late_bound_member(xi, *with, prog, need_result);
            steps.push_back({&find_simple_name(name, prog), {}, false});
            if (emit_op == TfsEmitOp::emCreate) {
                if (!dynamic_cast<TfsClassVariable*>(steps.back().ref))
                    raise_error("Class type required");
                // Because undeclared never returns, emCreate always ends in an error, after the
                // class check.
                undeclared("Create"); // registered classes carry no members here
            }
            continue;
        }
        // The designator is compiled again at run time from a copy, so steps built so far are
        // dropped.
        if (!next_step(steps, name, prog)) return late_bound(xi, prog, need_result);
    }
    if (steps.empty()) raise_error("Identifier expected");
    if (emit_op == TfsEmitOp::emFree) {
        const TfsVarType kind = steps.back().ref->Typ;
        if (kind != fvtClass && kind != fvtVariant) raise_error("Class type required");
        // As with emCreate, emFree raises an error after the type check.
        undeclared("Free");
    }
    return finish_designator(steps, prog, need_result);
}

// Appends the item `name` (a member, or "[" for an index) resolves to after
// the last one; false when the designator can only be resolved at run time.
bool TfsILCompiler::next_step(std::vector<TfsDesignatorStep>& steps, const std::string& name,
                              TfsScript& prog) {
    TfsCustomVariable& previous = *steps.back().ref;
    const bool index = name == "[";
    auto* method = previous.as_method();
    if (method && method->IndexMethod && !steps.back().indexed) {
        if (!index) raise_error("Index required");
        steps.back().indexed = true; // the indexes are the method's arguments
        return true;
    }
    TfsVarType kind = previous.Typ;
    auto add = [&](TfsCustomVariable& item) { steps.push_back({&item, {}, false}); };
    if (kind == fvtVariant) {
        // A value decides what follows: known at compile time only for
        // variables; a call result is indexed as an array.
        if (is_call(previous)) {
            if (!index && !at_run_time_) return false;
            if (!index) undeclared(name);
            add(shared_helper(prog, "__ArrayHelper"));
            return true;
        }
        const Variant value = previous.GetValue();
        if (value.is_null()) {
            if (!at_run_time_) return false;
            if (!index) undeclared(name);
            add(shared_helper(prog, "__ArrayHelper"));
            return true;
        }
        if (value.is_array()) {
            if (!index) raise_error("Index required");
            add(shared_helper(prog, "__ArrayHelper"));
            return true;
        }
        if (!value.is_string()) {
            // An object: without run-time type information it has no members.
            if (index) raise_error("Array type required");
            undeclared(name);
        }
        kind = fvtString;
    }
    switch (kind) {
    case fvtString:
        if (!index) raise_error("Strings doesn't have properties or methods");
        add(shared_helper(prog, "__StringHelper"));
        return true;
    case fvtClass: {
        if (!prog.FindClass(previous.TypeName))
            raise_error("Unknown type: " + quoted(previous.TypeName));
        if (index)
            raise_error("Class " + cp1252_to_utf8(previous.TypeName) +
                        " does not have a default property");
        const Variant value = is_call(previous) ? Variant::null() : previous.GetValue();
        const bool nil =
            value.is_null() || value.is_empty() || (value.is_integer() && value.int64_value() == 0);
        // A nil class value may be bound late only while the script is not running and
        // UseClassLateBinding is set. Otherwise the member is reported as undeclared.
        if (nil && !prog.IsRunning() && prog.UseClassLateBinding && !at_run_time_) return false;
        undeclared(name);
    }
    case fvtArray:
        // A declared array has its own helper, from create_variable. Any other array value uses
        // the shared one.
        if (auto* helper = dynamic_cast<TfsArrayHelper*>(previous.RefItem))
            add(*helper);
        else
            add(shared_helper(prog, "__ArrayHelper"));
        return true;
    default: raise_error("Array type required");
    }
}

// For example, with 3 parameters of which 1 is required, a call with 2 arguments passes; the third
// is filled from DefValue. Only the given arguments are type-checked, with error_at_ on each
// argument in turn.
void TfsILCompiler::check_arguments(TfsDesignatorStep& step) {
    const TfsCustomVariable& ref = *step.ref;
    const int given = static_cast<int>(step.args.size());
    if (given < ref.GetNumberOfRequiredParams()) raise_error("Not enough actual parameters");
    if (given > ref.Count()) raise_error("Too many actual parameters");
    // Makes sure DefValue holds the evaluated default before it is copied into the call.
    if (given < ref.Count()) resolve_defaults(ref);
    for (int i = given; i < ref.Count(); ++i)
        step.args.push_back({constant_expression(ref.GetParam(i).DefValue), nullptr, {}});
    for (int i = 0; i < given; ++i) {
        const TfsDesignatorArg& arg = step.args[static_cast<std::size_t>(i)];
        error_at_ = arg.at;
        check_compatible(ref.GetParam(i).type_rec(), arg.value.type);
    }
}

TfsDesignator TfsILCompiler::finish_designator(std::vector<TfsDesignatorStep>& steps,
                                               TfsScript& prog, bool need_result) {
    for (TfsDesignatorStep& step : steps)
        check_arguments(step);
    TfsDesignatorStep& first = steps.front();
    const TfsCustomVariable& last = *steps.back().ref;
    TfsDesignator d;
    d.type = last.type_rec();
    // A constructor's result is used as a class value.
    if (last.Typ == fvtConstructor) d.type.Typ = fvtClass;
    d.read_only = last.IsReadOnly;

    if (steps.size() == 1) {
        d.item = first.ref;
        d.node = single_item_node(first, prog, need_result);
        return d;
    }
    if (steps.size() == 2) {
        TfsCustomVariable& base = *first.ref;
        auto* variable = base.as_variable();
        // A text variable with one index reads a single character through a dedicated node.
        if (base.holds_text() && steps[1].args.size() == 1) {
            d.node =
                std::make_unique<TfsStringIndexNode>(base, std::move(steps[1].args[0].value.node));
            return d;
        }
        if (variable && variable->Typ == fvtArray && variable->is_plain() &&
            steps[1].ref == base.RefItem) {
            d.node = std::make_unique<TfsArrayIndexNode>(base, nodes_of(steps[1].args));
            return d;
        }
    }
    std::vector<TfsDesignatorItem> items;
    for (TfsDesignatorStep& step : steps) {
        TfsDesignatorItem item;
        item.ref = step.ref;
        item.args = nodes_of(step.args);
        items.push_back(std::move(item));
    }
    // The general path: every step is walked at run time through the run-state slots.
    auto chain = std::make_unique<TfsChainNode>(std::move(items), prog.run_state().slots);
    chain->set_need_result(need_result);
    d.node = std::move(chain);
    return d;
}

TfsNodePtr TfsILCompiler::single_item_node(TfsDesignatorStep& step, TfsScript& prog,
                                           bool need_result) {
    TfsCustomVariable& ref = *step.ref;
    if (auto* proc = ref.as_proc())
        return std::make_unique<TfsProcCallNode>(*proc, nodes_of(step.args));
    if (auto* method = ref.as_method()) {
        // A macro receives the source text of each argument instead of its value.
        if (method->IsMacro)
            for (TfsDesignatorArg& arg : step.args)
                if (!arg.source.empty())
                    arg.value.node =
                        std::make_unique<TfsConstNode>(Variant::from_ansi(arg.source).to_ustring());
        std::vector<TfsNodePtr> args = nodes_of(step.args);
        return std::make_unique<TfsMethodCallNode>(*method, std::move(args), need_result,
                                                   prog.run_state().slots);
    }
    return variable_node(ref);
}

// ---- late binding and WITH ------------------------------------------------------------

TfsDesignator TfsILCompiler::late_bound(const TfsILElement& xi, TfsScript& prog, bool need_result) {
    // The copy is shared with the factory, so it outlives the IL tree, which dispatch_releasing
    // may free. The script and scope are captured as pointers and must outlive the node.
    auto copy = std::make_shared<TfsILTree>();
    copy->SetRoot(copy->AddCopy(xi));
    TfsScript* script = &script_;
    TfsScript* scope = &prog;
    const bool declare_vars = declare_vars_;
    TfsDesignator d;
    d.node = std::make_unique<TfsLateBoundNode>([=]() {
        // When the node calls the factory, a fresh compiler with at_run_time_ set compiles the
        // designator then. It has no source text, so source_between returns nothing for macro
        // arguments there.
        TfsILCompiler compiler(*script, {}, declare_vars);
        compiler.at_run_time_ = true;
        return compiler.DoDesignator(copy->Root(), *scope, TfsEmitOp::emNone, need_result).node;
    });
    d.type = {fvtVariant, "Variant"};
    d.read_only = false;
    return d;
}

TfsDesignator TfsILCompiler::late_bound_member(const TfsILElement& xi, const TWithEntry& with,
                                               TfsScript& prog, bool need_result) {
    // The same access path with the WITH object's hidden variable in front.
    TfsILTree copy;
    std::vector<TfsILIndex> kids;
    kids.push_back(copy.AddLeaf("node", with.name, il_pos(xi)));
    for (const TfsILElement& child : xi)
        kids.push_back(copy.AddCopy(child));
    // The tree is local; late_bound copies it again into a tree it shares with the factory.
    copy.SetRoot(copy.AddLike(xi, kids));
    return late_bound(copy.Root(), prog, need_result);
}

const TfsILCompiler::TWithEntry* TfsILCompiler::with_entry_for(const std::string& name,
                                                               TfsScript& scope) const {
    // Searches the innermost WITH first, and only among entries for this scope. Non-Variant
    // entries are skipped.
    for (auto it = with_list_.rbegin(); it != with_list_.rend(); ++it) {
        if (it->scope != &scope) continue;
        // Registered classes carry no members here, so only a Variant object
        // can supply a member, and only a name that means nothing else.
        if (it->variable->Typ == fvtVariant) return scope.Find(name) ? nullptr : &*it;
    }
    return nullptr;
}

std::string TfsILCompiler::source_between(const std::string& pos, const std::string& pos1) {
    if (source_.empty()) return {};
    // Both positions become 1-based offsets, and to is exclusive. From 5 to 9 gives substr(4, 4),
    // characters 5 to 8. A bad line gives -1, which the range check rejects.
    const int from = plain_position(PosToPoint(pos));
    const int to = plain_position(PosToPoint(pos1));
    if (from < 1 || to < from || static_cast<std::size_t>(to) > source_.size() + 1) return {};
    return std::string(
        source_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)));
}

int TfsILCompiler::plain_position(TfsPoint pt) {
    if (line_starts_.empty()) {
        line_starts_.push_back(0);
        for (std::size_t i = 0; i < source_.size(); ++i)
            if (source_[i] == '\n') line_starts_.push_back(static_cast<int>(i + 1));
    }
    if (pt.Y < 1 || pt.Y > static_cast<int>(line_starts_.size())) return -1;
    return pt.X + line_starts_[static_cast<std::size_t>(pt.Y - 1)];
}

} // namespace veltran
