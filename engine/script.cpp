/*
 * Implements the scope: a name table, registration of host items, running and calling script
 * procedures, and the record of errors and executable lines. The name table is a vector of entries
 * sorted by upper-case key with key_less, searched by binary search in this scope and then outward
 * through Parent. Nested scopes share one run state, which TRunEntry resets only at the outermost
 * entry from the host, so a call made during a run keeps that run's step budget and hook. Compiled
 * statements refer to items by address, so every path that frees items first drops the statements
 * of this scope or of its procedures.
 */
#include "engine/script.h"

#include "engine/lib/core_names.h"
#include "engine/lib/library_modules.h"
#include "engine/proc_variable.h"
#include "engine/run/run_state.h"
#include "engine/run/statements.h"
#include "engine/script_exception.h"
#include "engine/text/text.h"

#include <algorithm>

namespace veltran {
namespace {

// Starts and ends one run of a script as seen from the host (Execute or a
// call): the outermost entry resets the run state and resolves the hook.
class TRunEntry {
public:
    // Only the outermost entry (depth 0) resets the shared state; a nested Execute or call keeps
    // the outer run's budget and hook. The destructor lowers depth even when an exception passes.
    TRunEntry(TfsScript& script, TfsRunState& run) : run_(run) {
        if (run_.depth == 0) {
            run_.terminated = false;
            run_.limit_reached = false;
            // A StepLimit of zero or less means no limit; traced is then set only by a hook, so
            // untraced runs take the fast path of TfsStatement::begin.
            run_.step_limited = script.StepLimit > 0;
            run_.steps_left = script.StepLimit;
            const TfsScript* hooked = script.run_line_scope();
            run_.hook = hooked ? &hooked->OnRunLine : nullptr;
            // The interval is at least 1, so a RunLineInterval of 0 or less calls the hook before
            // every statement.
            run_.hook_interval = hooked ? std::max(1, hooked->RunLineInterval) : 1;
            run_.hook_countdown = run_.hook_interval;
            run_.traced = run_.hook || run_.step_limited;
            run_.error_pos = nullptr;
            run_.error = nullptr;
            run_.stack_limit = fs_machine_stack_limit();
        }
        ++run_.depth;
    }
    ~TRunEntry() { --run_.depth; }
    TRunEntry(const TRunEntry&) = delete;
    TRunEntry& operator=(const TRunEntry&) = delete;

private:
    TfsRunState& run_;
};

// The order of the upper-case keys. Names mostly differ in their first
// character, which settles most steps of a search without a call to memcmp.
bool key_less(std::string_view a, std::string_view b) {
    // Casting to unsigned char matches the order that std::string_view's comparison uses, so both
    // branches sort alike; an empty key always falls through to the full comparison.
    if (!a.empty() && !b.empty() && a.front() != b.front())
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
    return a < b;
}

} // namespace

// The block's position record is the first element of source_positions_, which clear_statements
// keeps and nest_in reuses.
TfsScript::TfsScript() : own_run_(std::make_unique<TfsRunState>()), run_(own_run_.get()) {
    statement_ = std::make_unique<TfsStatement>(*this, source_pos("", ""));
}

// Frees every entry from last to first, through the same path that Clear uses.
TfsScript::~TfsScript() {
    free_entries_if([](const TfsObject&) { return true; });
}

// The block is rebuilt once run_ points at the parent's run state, reusing the first position
// record instead of adding one; anything already in the old block is discarded.
void TfsScript::nest_in(TfsScript& parent) {
    Parent = &parent;
    run_ = parent.run_;
    own_run_.reset();
    statement_ = std::make_unique<TfsStatement>(*this, source_positions_.front());
}

// ---- the name table -------------------------------------------------------

void TfsScript::add_entry(const std::string& name, TfsObject& item,
                          std::unique_ptr<TfsObject> owned) {
    // The item takes the scope's current AddedBy, which AddRTTI and fsGlobalUnit set to the
    // library marker so that Clear later keeps those items.
    auto* variable = dynamic_cast<TfsCustomVariable*>(&item);
    if (variable) variable->AddedBy = AddedBy;
    std::string key = upper_ascii(name);
    // Before the entries of the same name, so that the newest is found first.
    const auto at =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const TEntry& e, const std::string& k) { return key_less(e.key, k); });
    // lower_bound places the new entry before any existing entry with the same key, and both
    // lookups stop at the first equal key, so the newest entry shadows the older ones.
    entries_.insert(at, TEntry{std::move(key), &item, variable, std::move(owned)});
}

TfsObject& TfsScript::Add(const std::string& name, std::unique_ptr<TfsObject> item) {
    // The reference is taken before the move, since item is empty afterwards.
    TfsObject& ref = *item;
    add_entry(name, ref, std::move(item));
    return ref;
}

void TfsScript::AddReference(const std::string& name, TfsObject& item) {
    add_entry(name, item, nullptr);
}

// A linear search by address. An entry added by AddReference is still erased, but nothing is
// returned for it.
std::unique_ptr<TfsObject> TfsScript::Remove(TfsObject& item) {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TEntry& e) { return e.item == &item; });
    if (at == entries_.end()) return nullptr;
    std::unique_ptr<TfsObject> owned = std::move(at->owned);
    entries_.erase(at);
    return owned;
}

TfsObject& TfsScript::Items(int index) const {
    if (index < 0 || index >= Count())
        raise_error("List index out of bounds (" + std::to_string(index) + ")");
    return *entries_[static_cast<std::size_t>(index)].item;
}

// A non-variable item under the name yields null here, even when an older entry of that name is a
// variable.
TfsCustomVariable* TfsScript::FindLocal(std::string_view name) const {
    // One scope: folding while comparing costs less than an upper-case copy.
    // Keys are upper case, so this order is the keys' order.
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const TEntry& e, std::string_view n) { return compare_ignoring_case(e.key, n) < 0; });
    if (at == entries_.end() || compare_ignoring_case(at->key, name) != 0) return nullptr;
    return at->variable;
}

// Inner scopes shadow outer ones. When an entry in this scope is not a variable, find_key returns
// null and the search goes on to the parent.
TfsCustomVariable* TfsScript::Find(std::string_view name) const {
    // The key once for all the scopes on the way out.
    const std::string key = upper_ascii(name);
    for (const TfsScript* s = this; s; s = s->Parent)
        if (TfsCustomVariable* item = s->find_key(key)) return item;
    return nullptr;
}

TfsCustomVariable* TfsScript::find_key(std::string_view key) const {
    const auto at =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const TEntry& e, std::string_view k) { return key_less(e.key, k); });
    if (at == entries_.end() || at->key != key) return nullptr;
    return at->variable;
}

TfsClassVariable* TfsScript::FindClass(std::string_view name) const {
    return dynamic_cast<TfsClassVariable*>(Find(name));
}

// Freeing an item may shrink the table; the index check skips positions that have fallen past its
// end.
void TfsScript::free_entries_if(const std::function<bool(const TfsObject&)>& doomed) {
    // From the last entry to the first, taking each out before freeing it.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (i >= entries_.size() || !doomed(*entries_[i].item)) continue;
        std::unique_ptr<TfsObject> owned = std::move(entries_[i].owned);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        owned.reset();
    }
}

namespace {

// Library items are the RTTI modules, which AddRTTI enters under an empty name, and variables
// stamped with the library marker.
bool is_library(const TfsObject& item) {
    if (dynamic_cast<const TfsRTTIModule*>(&item)) return true;
    const auto* v = dynamic_cast<const TfsCustomVariable*>(&item);
    return v && v->AddedBy == fs_library_marker;
}

} // namespace

// The depth is that of the shared run state, so any scope nested in a running one refuses too.
void TfsScript::refuse_while_running(const char* operation) const {
    if (run_->depth > 0) raise_error(std::string("Cannot ") + operation + " a running script");
}

// Compiled code refers to items by address: once items go, so does every
// statement that might refer to them.
void TfsScript::clear_statements() {
    statement_->Clear();
    // The block's own record stays: the statement list refers to it.
    source_positions_.resize(1);
    run_->began = nullptr;
}

// Procedure scopes hold statements that may refer to items of this scope, so they are cleared
// recursively.
void TfsScript::forget_compiled_code() {
    clear_statements();
    for (const TEntry& e : entries_)
        if (auto* proc = dynamic_cast<TfsProcVariable*>(e.item))
            proc->Program().forget_compiled_code();
}

// Statements go before items so that no statement keeps the address of a freed item.
void TfsScript::Clear() {
    refuse_while_running("clear");
    clear_statements();
    free_entries_if([](const TfsObject& item) { return !is_library(item); });
    unit_lines_.clear();
    error_msg_.clear();
    error_pos_.clear();
    error_unit_.clear();
}

// Every compiled statement, including those of nested procedure scopes, is dropped before the
// matching items are freed; library items survive unless owner is the library marker.
void TfsScript::RemoveItems(TfsAddedBy owner) {
    refuse_while_running("change");
    forget_compiled_code();
    free_entries_if([owner](const TfsObject& item) {
        const auto* v = dynamic_cast<const TfsCustomVariable*>(&item);
        return v && v->AddedBy == owner;
    });
}

// ---- registration ---------------------------------------------------------

TfsVarType TfsScript::kind_of_type(std::string_view type_name) const {
    const TfsCustomVariable* item = Find(type_name);
    return item ? item->Typ : fvtClass;
}

// The walk stops after 256 ancestors, so a chain deeper than that answers false.
bool TfsScript::descends_from(std::string_view derived, std::string_view base) const {
    const TfsClassVariable* c = FindClass(derived);
    // A bounded walk: a host may register classes whose ancestors form a loop.
    for (int depth = 0; c && depth < 256; ++depth) {
        if (same_text_ignoring_case(c->Name(), base)) return true;
        c = FindClass(c->Ancestor());
    }
    return false;
}

void TfsScript::AddType(const std::string& type_name, TfsVarType parent_type) {
    // Find looks outward, so a name already in any parent scope also makes this do nothing.
    if (Find(type_name)) return;
    Add(type_name, std::make_unique<TfsTypeVariable>(type_name, parent_type, type_name));
}

TfsCustomVariable& TfsScript::add_value_item(const std::string& name, const std::string& type_name,
                                             const Variant& value, bool read_only) {
    const TfsVarType kind = kind_of_type(type_name);
    auto item = std::make_unique<TfsVariable>(name, kind, type_name);
    // The value is written before IsReadOnly is set, so a constant can receive its value.
    item->SetValue(value);
    item->IsReadOnly = read_only;
    return static_cast<TfsCustomVariable&>(Add(name, std::move(item)));
}

void TfsScript::AddConst(const std::string& name, const std::string& type_name,
                         const Variant& value) {
    if (!Find(name)) add_value_item(name, type_name, value, true);
}

void TfsScript::AddVariable(const std::string& name, const std::string& type_name,
                            const Variant& value) {
    // The scope's OnGetVarValue handler is copied at registration; changing it later does not
    // reach variables already added.
    if (!Find(name)) add_value_item(name, type_name, value, false).OnGetVarValue = OnGetVarValue;
}

// Members take consecutive values from 0, or powers of two from 1 for a set: "A, B, C" gives 0, 1,
// 2 as an enum and 1, 2, 4 as a set. Names are trimmed around each comma.
void TfsScript::add_enum_values(const std::string& type_name, std::string_view names, bool as_set) {
    Add(type_name, std::make_unique<TfsVariable>(type_name, fvtEnum, type_name));
    std::int64_t value = as_set ? 1 : 0;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string_view::npos) comma = names.size();
        const std::string name = trim(names.substr(start, comma - start));
        auto item = std::make_unique<TfsVariable>(name, fvtEnum, type_name);
        *item->PValue() = Variant(static_cast<std::int32_t>(value));
        item->IsReadOnly = true;
        Add(name, std::move(item));
        value = as_set ? value * 2 : value + 1;
        start = comma + 1;
    }
}

void TfsScript::AddEnum(const std::string& type_name, std::string_view names) {
    add_enum_values(type_name, names, false);
}

void TfsScript::AddEnumSet(const std::string& type_name, std::string_view names) {
    add_enum_values(type_name, names, true);
}

TfsMethodHelper& TfsScript::add_method(const std::string& syntax, const std::string& category,
                                       const std::string& description) {
    auto method = std::make_unique<TfsMethodHelper>(syntax, *this);
    method->Category = category;
    // An empty description defaults to the name that TfsMethodHelper reads from the declaration.
    method->Description = description.empty() ? method->Name() : description;
    const std::string name = method->Name();
    return static_cast<TfsMethodHelper&>(Add(name, std::move(method)));
}

TfsMethodHelper& TfsScript::AddMethod(const std::string& syntax, TfsCallMethodEvent call_event,
                                      const std::string& category, const std::string& description) {
    TfsMethodHelper& method = add_method(syntax, category, description);
    method.OnCall = std::move(call_event);
    return method;
}

TfsMethodHelper& TfsScript::AddMethod(const std::string& syntax, TfsCallMethodNewEvent call_event,
                                      const std::string& category, const std::string& description) {
    TfsMethodHelper& method = add_method(syntax, category, description);
    method.OnCallNew = std::move(call_event);
    return method;
}

TfsClassVariable* TfsScript::AddClass(const std::string& class_name, const std::string& ancestor) {
    // When the name exists but is not a class, the result is null.
    if (Find(class_name)) return FindClass(class_name);
    return &static_cast<TfsClassVariable&>(
        Add(class_name, std::make_unique<TfsClassVariable>(class_name, ancestor)));
}

void TfsScript::AddRTTI() {
    // Guarded by rtti_added_ so the modules are created once; the previous AddedBy is restored
    // afterwards.
    if (rtti_added_) return;
    const TfsAddedBy saved = AddedBy;
    AddedBy = fs_library_marker;
    for (TfsRTTIModuleFactory factory : fs_library_modules())
        Add("", factory(*this));
    AddedBy = saved;
    rtti_added_ = true;
}

namespace {

// shut_down marks a destroyed holder, so that a later request returns null instead of building a
// new root scope.
struct TGlobalUnitHolder {
    std::unique_ptr<TfsScript> script;
    bool shut_down = false;
    ~TGlobalUnitHolder() {
        shut_down = true;
        script.reset();
    }
};

} // namespace

TfsScript* fsGlobalUnit() {
    static TGlobalUnitHolder holder;
    if (holder.shut_down) return nullptr;
    // The core names are stamped as library items and AddedBy goes back to 0; AddRTTI stamps its
    // modules itself.
    if (!holder.script) {
        holder.script = std::make_unique<TfsScript>();
        holder.script->AddedBy = fs_library_marker;
        register_core_names(*holder.script);
        holder.script->AddedBy = 0;
        holder.script->AddRTTI();
    }
    return holder.script.get();
}

// ---- running ----------------------------------------------------------------

const TfsScript* TfsScript::run_line_scope() const {
    for (const TfsScript* s = this; s; s = s->Parent)
        if (s->OnRunLine) return s;
    return nullptr;
}

TfsScript* TfsScript::main_program() {
    for (TfsScript* s = this; s; s = s->Parent)
        if (s->main_prog_) return s;
    return nullptr;
}

void TfsScript::run_block() {
    // A qualified call: the block runs as a plain list without virtual dispatch.
    statement_->TfsStatement::Execute();
}

void TfsScript::terminate_scopes() {
    // Exit ends the current list and call, and Terminate stops every list before its first
    // statement; the flags are set recursively in procedure scopes because each scope has its own
    // flags.
    flags |= fs_exit_flag | fs_terminate_flag;
    for (const TEntry& e : entries_)
        if (auto* proc = dynamic_cast<TfsProcVariable*>(e.item)) proc->Program().terminate_scopes();
}

void TfsScript::Terminate() {
    run_->terminated = true;
    terminate_scopes();
}

bool TfsScript::step_limit_reached() const {
    return run_->limit_reached;
}

// TEnd is declared after the entry, so it clears this scope's flags and is_running_ before the
// depth drops, on return and on exceptions alike.
void TfsScript::Execute() {
    TRunEntry entry(*this, *run_);
    struct TEnd {
        TfsScript& s;
        ~TEnd() {
            s.flags = 0;
            s.is_running_ = false;
        }
    } end{*this};
    flags = 0;
    is_running_ = true;
    // Recorded so that main_program, searching outward from a nested scope, finds this scope.
    main_prog_ = this;
    statement_->Execute();
}

TfsProcVariable* TfsScript::FindProc(std::string_view name, bool sGlobal) const {
    return dynamic_cast<TfsProcVariable*>(sGlobal ? Find(name) : FindLocal(name));
}

Variant TfsScript::call_with(TfsProcVariable& func, std::span<const Variant> params,
                             Variant* copy_back) {
    // Arguments fill parameters from the first on; extra arguments raise an error, and parameters
    // without an argument keep their previous values.
    TRunEntry entry(*this, *run_); // first: a call that fails here has no position
    if (static_cast<int>(params.size()) > func.Count())
        raise_error("List index out of bounds (" + std::to_string(func.Count()) + ")");
    for (std::size_t i = 0; i < params.size(); ++i)
        func.GetParam(static_cast<int>(i)).SetValue(params[i]);
    Variant result = func.invoke();
    if (copy_back) {
        // Values are written back from the array's lower bound: with a low bound of 1, parameter 0
        // goes to element 1.
        for (std::size_t i = 0; i < params.size(); ++i)
            copy_back->array_put1(copy_back->array_bound(0).low + static_cast<std::int32_t>(i),
                                  func.GetParam(static_cast<int>(i)).GetValue());
    }
    return result;
}

namespace {

std::span<const Variant> elements_of(const Variant& params) {
    // Anything that is not a one-dimensional array, a null included, calls the procedure with no
    // arguments.
    if (params.array_dim_count() != 1) return {};
    return params.array_items();
}

} // namespace

Variant TfsScript::CallFunction(std::string_view name, const Variant& params, bool sGlobal) {
    TfsProcVariable* func = FindProc(name, sGlobal);
    return func ? call_with(*func, elements_of(params), nullptr) : Variant::null();
}

Variant TfsScript::CallFunction1(std::string_view name, Variant& params, bool sGlobal) {
    TfsProcVariable* func = FindProc(name, sGlobal);
    if (!func) return Variant::null();
    // The span points into the copy, since writing back into params would otherwise change the
    // elements as they are read.
    const Variant arguments = params; // keeps the elements while params is written
    return call_with(*func, elements_of(arguments), &params);
}

Variant TfsScript::CallFunction2(TfsProcVariable* func, const Variant& params) {
    return func ? call_with(*func, elements_of(params), nullptr) : Variant::null();
}

Variant TfsScript::CallFunction2(TfsProcVariable* func, std::span<const Variant> params) {
    return func ? call_with(*func, params, nullptr) : Variant::null();
}

Variant TfsScript::GetVariable(std::string_view name) const {
    TfsCustomVariable* item = Find(name);
    // A missing name gives null, indistinguishable from a variable holding null.
    return item ? item->GetValue() : Variant::null();
}

void TfsScript::SetVariable(std::string_view name, const Variant& value) {
    // An unknown name is added to this scope as a Variant variable, not to the scope where lookups
    // ended.
    if (TfsCustomVariable* item = Find(name))
        item->SetValue(value);
    else
        AddVariable(std::string(name), "Variant", value);
}

// ---- errors and the executable-line index -----------------------------------

void TfsScript::set_error(std::string message, std::string position, std::string unit) {
    error_msg_ = std::move(message);
    error_pos_ = std::move(position);
    error_unit_ = std::move(unit);
}

const TfsSourcePos& TfsScript::source_pos(std::string unit, std::string pos) {
    // A deque keeps earlier records in place as new ones are added, so statements and hooks may
    // hold their addresses.
    return source_positions_.emplace_back(TfsSourcePos{std::move(unit), std::move(pos)});
}

const std::string& TfsScript::RunErrorPos() const {
    static const std::string none;
    return run_->error_pos ? run_->error_pos->pos : none;
}

void TfsScript::AddCodeLine(const std::string& unit_name, std::string_view position) {
    const std::size_t colon = position.find(':');
    const std::string_view digits = position.substr(0, colon);
    int line = 0;
    for (char c : digits) {
        // Stopping above 100000000 keeps line * 10 + 9 within a 32-bit int.
        if (c < '0' || c > '9' || line > 100000000) return;
        line = line * 10 + (c - '0');
    }
    std::vector<int>& lines = unit_lines_[upper_ascii(unit_name)];
    // Lines mostly arrive in rising order, so they are appended; others are inserted in order.
    if (lines.empty() || lines.back() < line) {
        lines.push_back(line);
        return;
    }
    // Here line is no greater than the last element, so lower_bound always finds an element and at
    // can be dereferenced.
    const auto at = std::lower_bound(lines.begin(), lines.end(), line);
    if (*at != line) lines.insert(at, line);
}

bool TfsScript::IsExecutableLine(int line, const std::string& unit_name) const {
    // Unit names are matched ignoring ASCII case, as in AddCodeLine; the default empty name is the
    // main unit's key.
    const auto lines = unit_lines_.find(upper_ascii(unit_name));
    return lines != unit_lines_.end() &&
           std::binary_search(lines->second.begin(), lines->second.end(), line);
}

} // namespace veltran
