/*
 * Runs the statement tree of a compiled script. Statements of one script share its flags byte and
 * run state: BREAK, CONTINUE and EXIT set bits there, and loops test them after each pass through
 * end_pass and clear BREAK when they finish. Each statement starts with begin(), which when
 * tracing counts the step, records the position and calls the run-line hook. CASE builds a lookup
 * table from its Integer labels on its first run.
 */
#include "engine/run/statements.h"

#include "engine/run/run_state.h"
#include "engine/run/set_expression.h"
#include "engine/script.h"
#include "engine/script_exception.h"
#include "engine/variant_ops.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <typeinfo>

namespace veltran {

TfsStatement::TfsStatement(TfsScript& program, const TfsSourcePos& where)
    : program_(program), run_(program.run_state()), flags_(program.flags), where_(where) {}

TfsStatement::~TfsStatement() = default;

void TfsStatement::Execute() {
    run_children();
}

TfsStatement& TfsStatement::Add(std::unique_ptr<TfsStatement> statement) {
    items_.push_back(std::move(statement));
    return *items_.back();
}

TfsStatement& TfsStatement::innermost_list() {
    TfsStatement* list = this;
    // Descends only through plain lists holding exactly one statement; it stops at any other kind
    // of statement, or at a list bound to another flags byte, so the result stays in this scope.
    while (list->items_.size() == 1) {
        TfsStatement& only = *list->items_.front();
        if (typeid(only) != typeid(TfsStatement) || &only.flags_ != &flags_) break;
        list = &only;
    }
    return *list;
}

TfsStatement::TRunApart TfsStatement::runner_apart() const {
    // One statement gets a runner that skips the list's loop; any other count runs all children.
    if (items_.size() == 1) return &run_only_child;
    return [](TfsStatement& list) { list.run_children(); };
}

void TfsStatement::run_only_child(TfsStatement& list) {
    if (list.flags_ & fs_terminate_flag) return;
    try {
        list.items_.front()->Execute();
    } catch (...) {
        // Records the child's position for the error, then rethrows it unchanged.
        list.run_.note_error_at(list.items_.front()->where_);
        throw;
    }
}

bool TfsStatement::end_pass() {
    // Each pass also reaches the hook at the loop's own position, so that a
    // loop with an empty body can still be watched and terminated.
    if (run_.traced) begin();
    if (!flags_) return true;
    if (stopped()) return false;
    // A pending CONTINUE is done once the pass is over; clearing it lets the next pass run.
    clear_flag(fs_continue_flag);
    return true;
}

bool TfsStatement::begin_traced() {
    count_pass();
    if (!run_.limit_reached) {
        run_.began = &where_;
        // With hook_interval 3 the countdown goes 3, 2, 1 and the hook is called on every third
        // statement, then reset.
        if (run_.hook && --run_.hook_countdown <= 0) {
            run_.hook_countdown = run_.hook_interval;
            if (*run_.hook) (*run_.hook)(program_, where_.unit, where_.pos);
        }
    }
    // False tells the caller to skip its own work.
    return !(flags_ & fs_terminate_flag);
}

void TfsStatement::count_step() {
    // steps_left counts down past zero: with 2 left, two more steps go on and the third stops the
    // run.
    if (--run_.steps_left >= 0) return;
    run_.limit_reached = true;
    run_.terminated = true;
    program_.terminate_scopes();
}

// ---- assignments and calls ----------------------------------------------

TfsAssignmentStmt::TfsAssignmentStmt(TfsScript& program, const TfsSourcePos& where,
                                     TfsNodePtr target, TfsNodePtr expression)
    : TfsStatement(program, where), target_(std::move(target)), expression_(std::move(expression)) {
}

void TfsAssignmentStmt::Execute() {
    if (!begin()) return;
    target_->assign(expression_->eval());
}

TfsCompoundAssignStmt::TfsCompoundAssignStmt(TfsScript& program, const TfsSourcePos& where,
                                             TfsNodePtr target, TfsNodePtr expression,
                                             TfsAssignOp op)
    : TfsAssignmentStmt(program, where, std::move(target), std::move(expression)), op_(op) {}

void TfsCompoundAssignStmt::Execute() {
    if (!begin()) return;
    // The target is read before the operand is evaluated and written once: x += 2 with x = 3
    // assigns var_add(3, 2) = 5.
    const Variant current = target_->eval();
    const Variant operand = expression_->eval();
    switch (op_) {
    case TfsAssignOp::plus: target_->assign(var_add(current, operand)); break;
    case TfsAssignOp::minus: target_->assign(var_sub(current, operand)); break;
    case TfsAssignOp::mul: target_->assign(var_mul(current, operand)); break;
    case TfsAssignOp::div: target_->assign(var_div(current, operand)); break;
    }
}

TfsCallStmt::TfsCallStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr designator,
                         int modificator)
    : TfsStatement(program, where), designator_(std::move(designator)), modificator_(modificator) {}

void TfsCallStmt::Execute() {
    if (!begin()) return;
    // Zero evaluates the designator for its effect and drops the value; otherwise the modificator
    // is added, so 1 turns 4 into 5.
    if (modificator_ == 0) {
        designator_->eval();
        return;
    }
    designator_->assign(var_add(designator_->eval(), Variant(modificator_)));
}

// ---- conditions ------------------------------------------------------------

TfsIfStmt::TfsIfStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition)
    : TfsStatement(program, where), condition_(std::move(condition)), else_(program, where) {}

void TfsIfStmt::Execute() {
    if (!begin()) return;
    run_branch(condition_->eval_bool());
}

TfsCaseSelector::TfsCaseSelector(TfsScript& program, const TfsSourcePos& where,
                                 std::unique_ptr<TfsSetExpression> set)
    : TfsStatement(program, where), set_(std::move(set)) {}

TfsCaseSelector::~TfsCaseSelector() = default;

bool TfsCaseSelector::Check(const Variant& value) const {
    return set_->Check(value);
}

TfsCaseStmt::TfsCaseStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition)
    : TfsStatement(program, where), condition_(std::move(condition)), else_(program, where) {}

namespace {

// Beyond this many values from the lowest to the highest label a CASE tests
// its selectors one by one.
constexpr std::int64_t case_table_span = 1024;

} // namespace

void TfsCaseStmt::make_table() {
    // Set first, so the build is tried only once, even when it gives no table.
    table_made_ = true;
    std::int64_t low = INT64_MAX, high = INT64_MIN;
    for (const auto& s : items_) {
        const auto* ranges = static_cast<TfsCaseSelector&>(*s).set().int_ranges();
        // One selector with a label that is not an Integer constant leaves the CASE without a
        // table.
        if (!ranges) return;
        for (const TfsIntRange& r : *ranges) {
            if (r.low > r.high) continue;
            low = std::min<std::int64_t>(low, r.low);
            high = std::max<std::int64_t>(high, r.high);
        }
    }
    // No labels, or a span of 1024 values or more, gives no table: labels 0 and 1023 fit in 1024
    // entries, 0 and 1024 do not. The int64 bounds keep high - low exact for any Int32 labels.
    if (low > high || high - low >= case_table_span) return;
    table_low_ = low;
    // Labels 3 and 5..7 give low 3 and five entries: 3 holds the first selector, 4 is null, 5 to 7
    // hold the second.
    table_.assign(static_cast<std::size_t>(high - low + 1), nullptr);
    for (const auto& s : items_) {
        auto& selector = static_cast<TfsCaseSelector&>(*s);
        for (const TfsIntRange& r : *selector.set().int_ranges())
            for (std::int64_t v = r.low; v <= r.high; ++v) {
                TfsCaseSelector*& entry = table_[static_cast<std::size_t>(v - low)];
                // Where labels overlap the earlier selector keeps the value, the one the test in
                // order would find.
                if (!entry) entry = &selector;
            }
    }
}

TfsStatement& TfsCaseStmt::chosen_int(std::int64_t value) {
    if (value < table_low_) return else_;
    // Unsigned: exact however far above the table the value lies.
    const std::uint64_t k =
        static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(table_low_);
    // Example: table_low_ -5 and value 10 give k 15; any k at or beyond the table size falls to
    // the ELSE part.
    if (k >= table_.size()) return else_;
    TfsCaseSelector* selector = table_[k];
    return selector ? static_cast<TfsStatement&>(*selector) : else_;
}

TfsStatement& TfsCaseStmt::chosen(const Variant& value) {
    // A value that is not an Int32, or a CASE without a table, tests selectors in order and takes
    // the first that matches.
    if (!table_.empty() && value.is_int32()) return chosen_int(value.int_value());
    for (const auto& s : items_) {
        auto& selector = static_cast<TfsCaseSelector&>(*s);
        if (selector.Check(value)) return selector;
    }
    return else_;
}

void TfsCaseStmt::Execute() {
    if (!table_made_) make_table();
    // An Integer condition picks from the table without a Variant (a value
    // beyond 32 bits is no Integer label).
    if (!table_.empty() && condition_->is_int()) {
        const std::int64_t value = condition_->eval_int();
        if (!begin()) return;
        chosen_int(value).Execute();
        return;
    }
    const Variant value = condition_->eval();
    if (!begin()) return;
    chosen(value).Execute();
}

// ---- loops -----------------------------------------------------------------

TfsWhileStmt::TfsWhileStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition)
    : TfsStatement(program, where), condition_(std::move(condition)) {}

void TfsWhileStmt::Execute() {
    if (!begin()) return;
    while (condition_->eval_bool()) {
        if (!run_pass()) break;
    }
    // Cleared so that a BREAK ends only this loop, not the loops around it.
    clear_flag(fs_break_flag);
}

TfsRepeatStmt::TfsRepeatStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition,
                             bool inverse)
    : TfsStatement(program, where), condition_(std::move(condition)), inverse_(inverse) {}

void TfsRepeatStmt::Execute() {
    if (!begin()) return;
    for (;;) {
        if (!run_pass()) break;
        // With inverse_ false the loop ends once the condition is true; with inverse_ true, once
        // it is false.
        if (condition_->eval_bool() != inverse_) break;
    }
    clear_flag(fs_break_flag);
}

TfsForStmt::TfsForStmt(TfsScript& program, const TfsSourcePos& where, TfsVariable& variable,
                       TfsNodePtr begin_value, TfsNodePtr end_value, bool down)
    : TfsStatement(program, where), variable_(*variable.PValue()),
      begin_value_(std::move(begin_value)), end_value_(std::move(end_value)), down_(down) {}

void TfsForStmt::Execute() {
    // Both bounds are read once, as Int32, before begin(); the body cannot change how many passes
    // run.
    const std::int32_t first = begin_value_->eval().to_int();
    const std::int32_t last = end_value_->eval().to_int();
    if (!begin()) return;
    // A body of one statement, the most common, runs without the list's loop.
    const bool single = items_.size() == 1;
    if (down_) {
        // TO from 7 to 5, or DOWNTO from 5 to 7, runs no pass.
        if (first >= last)
            single ? run_passes<-1, true>(first, last) : run_passes<-1, false>(first, last);
    } else {
        if (first <= last)
            single ? run_passes<1, true>(first, last) : run_passes<1, false>(first, last);
    }
    clear_flag(fs_break_flag);
}

// The number of passes is fixed before the first one: the counter, not the
// variable (which the body may change), decides when the loop ends. Testing
// for the last value after the pass keeps the counter within 32 bits.
template <int step, bool single>
void TfsForStmt::run_passes(std::int32_t first, std::int32_t last) {
    // Held in registers: as far as the compiler knows the body could change
    // the members, which it would then reload on every pass.
    Variant& variable = variable_;
    std::uint8_t& flags = flags_;
    TfsRunState& run = run_;
    const TfsStatementPtr* const body = items_.data();
    const TfsStatementPtr* const body_end = body + (single ? 1 : items_.size());
    for (std::int32_t value = first;; value += step) {
        // Set from the counter on each pass, so a change the body makes to the variable lasts only
        // until the next pass.
        variable.set_int(value);
        run_list(flags, run, body, body_end);
        if ((run.traced || flags) && !end_pass()) return;
        // For 1 to 3 the passes are 1, 2, 3; with last at INT32_MAX the loop still stops there
        // instead of stepping past it.
        if (value == last) return;
    }
}

TfsVbForStmt::TfsVbForStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr variable,
                           TfsNodePtr begin_value, TfsNodePtr end_value, TfsNodePtr step)
    : TfsStatement(program, where), variable_(std::move(variable)),
      begin_value_(std::move(begin_value)), end_value_(std::move(end_value)),
      step_(std::move(step)) {}

void TfsVbForStmt::Execute() {
    Variant value = begin_value_->eval();
    const Variant last = end_value_->eval();
    const Variant step = step_ ? step_->eval() : Variant(1);
    if (!begin()) return;
    // A step of zero or more counts up; up stops once value exceeds last, down once it falls below
    // it.
    const bool up = var_compare(step, Variant(0)) != TVarOrder::less;
    while (up ? var_compare(value, last) != TVarOrder::greater
              : var_compare(value, last) != TVarOrder::less) {
        // From 1 to 10 step 4 assigns 1, 5 and 9, and 13 ends the loop; the count follows value,
        // not the variable.
        variable_->assign(value);
        if (!run_pass()) break;
        value = var_add(value, step);
    }
    clear_flag(fs_break_flag);
}

TfsCppForStmt::TfsCppForStmt(TfsScript& program, const TfsSourcePos& where)
    : TfsStatement(program, where), first_(program, where), second_(program, where) {}

void TfsCppForStmt::Execute() {
    if (!begin()) return;
    // The first part runs once; the second runs after each pass that did not end the loop.
    first_.Execute();
    while (condition_->eval_bool()) {
        if (!run_pass()) break;
        second_.Execute();
    }
    clear_flag(fs_break_flag);
}

// ---- try -------------------------------------------------------------------

TfsTryStmt::TfsTryStmt(TfsScript& program, const TfsSourcePos& where, bool is_except)
    : TfsStatement(program, where), is_except_(is_except), except_(program, where) {}

void TfsTryStmt::Execute() {
    if (!begin()) return;
    if (!is_except_) {
        try {
            TfsStatement::Execute();
        } catch (...) {
            run_finally_part();
            throw;
        }
        run_finally_part();
        return;
    }
    std::string class_name, message;
    try {
        TfsStatement::Execute();
        return;
    } catch (const TfsException& e) {
        class_name = e.class_name();
        message = e.message();
    } catch (const std::bad_alloc&) {
        class_name = "EOutOfMemory";
        message = "Out of memory";
    } catch (const std::exception& e) {
        class_name = "Exception";
        message = e.what();
    }
    // The EXCEPT part reads the error from these script variables.
    program_.SetVariable("ExceptionClassName", Variant::from_utf8(class_name));
    program_.SetVariable("ExceptionMessage", Variant::from_utf8(message));
    except_.Execute();
}

// The FINALLY part runs whatever left the protected part (an error, EXIT,
// BREAK, CONTINUE) and then lets it carry on.
void TfsTryStmt::run_finally_part() {
    constexpr std::uint8_t pending = fs_break_flag | fs_continue_flag | fs_exit_flag;
    // EXIT in the protected part sets fs_exit_flag; it is cleared so the FINALLY statements run,
    // then restored so the EXIT still takes effect.
    const std::uint8_t saved = flags_ & pending;
    flags_ &= static_cast<std::uint8_t>(~pending);
    except_.Execute();
    flags_ |= saved;
}

// ---- jumps and with ----------------------------------------------------------

void TfsBreakStmt::Execute() {
    // No begin(): BREAK and CONTINUE are neither traced nor counted.
    flags_ |= fs_break_flag;
}

void TfsContinueStmt::Execute() {
    flags_ |= fs_continue_flag;
}

void TfsExitStmt::Execute() {
    // Unlike BREAK, EXIT is traced and counted; begin()'s result is ignored and the flag is set
    // either way.
    begin();
    flags_ |= fs_exit_flag;
}

TfsWithStmt::TfsWithStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr designator,
                         TfsVariable& variable)
    : TfsStatement(program, where), designator_(std::move(designator)), variable_(variable) {}

void TfsWithStmt::Execute() {
    // No begin(): the designator is evaluated into the variable each time, without tracing.
    variable_.SetValue(designator_->eval());
}

} // namespace veltran
