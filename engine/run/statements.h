#pragma once
// The statements of a compiled script. Each belongs to a scope and uses that
// scope's control-flow flags (break, continue, exit, terminate): a statement
// list stops when a flag is set, loops consume break and continue, and a call
// or Execute ends on exit and clears it. Run-time errors are exceptions.

#include "engine/run/node.h"
#include "engine/run/run_state.h"
#include "engine/source_pos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltran {

class TfsScript;
class TfsSetExpression;

// The bits of a scope's control-flow flags.
inline constexpr std::uint8_t fs_break_flag = 1;
inline constexpr std::uint8_t fs_continue_flag = 2;
inline constexpr std::uint8_t fs_exit_flag = 4;
inline constexpr std::uint8_t fs_terminate_flag = 8;
class TfsVariable;
class TfsStatement;
using TfsStatementPtr = std::unique_ptr<TfsStatement>;

class TfsStatement {
public:
    TfsStatement(TfsScript& program, const TfsSourcePos& where);
    virtual ~TfsStatement();
    TfsStatement(const TfsStatement&) = delete;
    TfsStatement& operator=(const TfsStatement&) = delete;

    // The base class is a statement list: it runs its children in order.
    // Out of line: a call through a statement's pointer would otherwise
    // be guessed to be this one and get the list's loop inlined.
    virtual void Execute();
    // The statement-list behaviour, inline for the statements (IF, loops)
    // that run a list of their own once per pass.
    void run_children() { run_list(flags_, run_, items_.data(), items_.data() + items_.size()); }
    // The same over [first, last), with the scope's flags and the run state
    // passed in, so that a loop can keep them in registers across its passes.
    static void run_list(std::uint8_t& flags, TfsRunState& run, const TfsStatementPtr* first,
                         const TfsStatementPtr* last) {
        // After a statement any flag ends the list, so Terminate needs
        // testing only before the first, and nothing after the last.
        if ((flags & fs_terminate_flag) || first == last) return;
        for (;;) {
            // Costs nothing unless an error passes: then the innermost
            // statement it passes is where it arose.
            try {
                (*first)->Execute();
            } catch (...) {
                run.note_error_at((*first)->where_);
                throw;
            }
            if (++first == last || flags) return;
        }
    }

    // run_children for a list that is the last thing its statement runs (an
    // IF's branch): a list of one statement, the most common, runs here
    // without the loop, keeping only that statement across the call; a
    // longer one runs apart, so that its loop's registers are not saved
    // around the one statement.
    [[gnu::always_inline]] void run_children_last() {
        if (items_.size() != 1) {
            run_children_apart();
            return;
        }
        if (flags_ & fs_terminate_flag) return;
        TfsStatement& only = *items_.front();
        try {
            only.Execute();
        } catch (...) {
            run_.note_error_at(only.where_);
            throw;
        }
    }
    [[gnu::noinline]] void run_children_apart() { run_children(); }

    // The list whose run is this list's run: past lists that hold nothing
    // but one other list of the same scope (a procedure's body block), which
    // add no work of their own around it.
    TfsStatement& innermost_list();
    // run_children out of line, for the callers it would crowd: a function
    // of the list, chosen once for its size when the list is complete.
    using TRunApart = void (*)(TfsStatement& list);
    TRunApart runner_apart() const;

    TfsStatement& Add(std::unique_ptr<TfsStatement> statement);
    int Count() const { return static_cast<int>(items_.size()); }
    TfsStatement& Items(int index) const { return *items_[static_cast<std::size_t>(index)]; }
    void Clear() { items_.clear(); }
    TfsScript& Program() const { return program_; }

protected:
    // Before a statement's own work: it becomes the statement that began
    // last; the run-line hook and the step limit.
    // False when the run is terminated and the statement must not run.
    // Always inline: called out of line it costs more than its own work.
    [[gnu::always_inline]] bool begin() {
        if (!run_.traced) [[likely]] {
            run_.began = &where_;
            return true;
        }
        // Between two calls of the hook a run without step limit only counts.
        if (!run_.step_limited && run_.hook_countdown > 1) {
            --run_.hook_countdown;
            run_.began = &where_;
            return !(flags_ & fs_terminate_flag);
        }
        return begin_traced();
    }
    // After each pass of a loop: counts it against the step limit.
    void count_pass() {
        if (run_.step_limited) count_step();
    }
    // One pass of a loop's body: false when the loop must end (BREAK,
    // EXIT, Terminate); a CONTINUE is consumed.
    bool run_pass() {
        run_children();
        // Most passes end untraced with no flag set.
        return !(run_.traced || flags_) || end_pass();
    }
    // The rest of a pass when it is traced or a flag is set.
    bool end_pass();
    // Whether a loop must end after its pass (BREAK, EXIT, Terminate).
    bool stopped() const { return (flags_ & (fs_break_flag | fs_exit_flag)) != 0; }
    void clear_flag(std::uint8_t flag) { flags_ &= static_cast<std::uint8_t>(~flag); }

    TfsScript& program_;
    TfsRunState& run_;
    std::uint8_t& flags_; // the scope's control-flow flags
    std::vector<TfsStatementPtr> items_;

private:
    // run_children over a list of one statement (the most common body):
    // nothing follows it, so no flag needs testing after it, and only the
    // list is kept across the call, for the error path.
    static void run_only_child(TfsStatement& list);
    bool begin_traced();
    void count_step();
    const TfsSourcePos& where_;
};

// target := expression, through a writable designator.
class TfsAssignmentStmt : public TfsStatement {
public:
    TfsAssignmentStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr target,
                      TfsNodePtr expression);
    void Execute() override;

protected:
    TfsNodePtr target_;
    TfsNodePtr expression_;
};

// The compound forms target := target op expression.
enum class TfsAssignOp { plus, minus, mul, div };

class TfsCompoundAssignStmt : public TfsAssignmentStmt {
public:
    TfsCompoundAssignStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr target,
                          TfsNodePtr expression, TfsAssignOp op);
    void Execute() override;

private:
    TfsAssignOp op_;
};

// A designator read for its effect (a call); with a modificator "+" or "-"
// the designator is incremented or decremented instead.
class TfsCallStmt : public TfsStatement {
public:
    TfsCallStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr designator,
                int modificator);
    void Execute() override;

private:
    TfsNodePtr designator_;
    int modificator_; // 0, +1 or -1
};

class TfsIfStmt : public TfsStatement {
public:
    TfsIfStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition);
    void Execute() override;
    TfsStatement& ElseStmt() { return else_; }

protected:
    [[gnu::always_inline]] void run_branch(bool condition) {
        if (condition)
            run_children_last();
        else
            else_.run_children_last();
    }

    TfsNodePtr condition_;
    TfsStatement else_;
};

class TfsCaseSelector : public TfsStatement {
public:
    TfsCaseSelector(TfsScript& program, const TfsSourcePos& where,
                    std::unique_ptr<TfsSetExpression> set);
    ~TfsCaseSelector() override;
    bool Check(const Variant& value) const;
    const TfsSetExpression& set() const { return *set_; }

private:
    std::unique_ptr<TfsSetExpression> set_;
};

// Its children are the TfsCaseSelectors.
class TfsCaseStmt : public TfsStatement {
public:
    TfsCaseStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition);
    void Execute() override;
    TfsStatement& ElseStmt() { return else_; }

private:
    // The statement for a value: a selector or the else part.
    TfsStatement& chosen(const Variant& value);
    TfsStatement& chosen_int(std::int64_t value);
    // Made at the first run, once the selectors are all there.
    void make_table();

    TfsNodePtr condition_;
    TfsStatement else_;
    // When every selector is made of Integer constants spanning few values:
    // for each value from table_low_ on, the first selector that holds it
    // (null: none), so that an Integer picks its statement by one lookup.
    std::vector<TfsCaseSelector*> table_;
    std::int64_t table_low_ = 0;
    bool table_made_ = false;
};

// Its children are the body.
class TfsWhileStmt : public TfsStatement {
public:
    TfsWhileStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition);
    void Execute() override;

private:
    TfsNodePtr condition_;
};

class TfsRepeatStmt : public TfsStatement {
public:
    TfsRepeatStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr condition,
                  bool inverse);
    void Execute() override;

private:
    TfsNodePtr condition_;
    bool inverse_;
};

// FOR over a variable that compiled code may write directly.
class TfsForStmt : public TfsStatement {
public:
    TfsForStmt(TfsScript& program, const TfsSourcePos& where, TfsVariable& variable,
               TfsNodePtr begin_value, TfsNodePtr end_value, bool down);
    void Execute() override;

private:
    template <int step, bool single> void run_passes(std::int32_t first, std::int32_t last);

    Variant& variable_;
    TfsNodePtr begin_value_;
    TfsNodePtr end_value_;
    bool down_;
};

// The FOR of other grammars: Variant bounds and an optional step.
class TfsVbForStmt : public TfsStatement {
public:
    TfsVbForStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr variable,
                 TfsNodePtr begin_value, TfsNodePtr end_value, TfsNodePtr step);
    void Execute() override;

private:
    TfsNodePtr variable_;
    TfsNodePtr begin_value_;
    TfsNodePtr end_value_;
    TfsNodePtr step_; // may be null: 1
};

// for (first; condition; second) body, of other grammars.
class TfsCppForStmt : public TfsStatement {
public:
    TfsCppForStmt(TfsScript& program, const TfsSourcePos& where);
    void Execute() override;
    TfsStatement& FirstStmt() { return first_; }
    TfsStatement& SecondStmt() { return second_; }
    void set_condition(TfsNodePtr condition) { condition_ = std::move(condition); }

private:
    TfsStatement first_;
    TfsNodePtr condition_;
    TfsStatement second_;
};

// Its children are the protected statements.
class TfsTryStmt : public TfsStatement {
public:
    TfsTryStmt(TfsScript& program, const TfsSourcePos& where, bool is_except);
    void Execute() override;
    TfsStatement& ExceptStmt() { return except_; }

private:
    void run_finally_part();

    bool is_except_;
    TfsStatement except_;
};

class TfsBreakStmt : public TfsStatement {
public:
    using TfsStatement::TfsStatement;
    void Execute() override;
};

class TfsContinueStmt : public TfsStatement {
public:
    using TfsStatement::TfsStatement;
    void Execute() override;
};

class TfsExitStmt : public TfsStatement {
public:
    using TfsStatement::TfsStatement;
    void Execute() override;
};

// Evaluates a WITH object once into its hidden variable.
class TfsWithStmt : public TfsStatement {
public:
    TfsWithStmt(TfsScript& program, const TfsSourcePos& where, TfsNodePtr designator,
                TfsVariable& variable);
    void Execute() override;

private:
    TfsNodePtr designator_;
    TfsVariable& variable_;
};

} // namespace veltran
