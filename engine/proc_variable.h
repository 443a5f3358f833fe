#pragma once
// A script procedure or function: an item of its declaring scope that owns a
// scope of its own (parameters, locals, body). It sits above the script model
// because it holds a TfsScript, so the item kinds below need no script.

#include "engine/run/run_state.h"
#include "engine/run/statements.h"
#include "engine/script.h"
#include "engine/script_items.h"

#include <memory>
#include <string>
#include <vector>

namespace veltran {

// A script procedure or function with its own scope for parameters and
// locals. Reading its value calls it with the values its parameters hold.
class TfsProcVariable : public TfsCustomVariable {
public:
    TfsProcVariable(std::string name, TfsVarType typ, std::string type_name, TfsScript* parent,
                    bool is_func);
    ~TfsProcVariable() override;

    Variant GetValue() override;
    TfsProcVariable* as_proc() override { return this; }
    // Runs the body once (the parameters already hold the arguments); the
    // result is the Result variable's value for a function, null otherwise.
    Variant invoke();
    // The same for a function whose Result is a plain Integer variable: its
    // value as an integer, without a Variant on the way.
    std::int64_t invoke_int();
    // The same for a call made while another call of this procedure is in
    // progress (recursion), with the bookkeeping such an entry still needs:
    // the scope is running and Executing is set already. The caller has
    // saved the frame (see frame()) and set the parameters and the result
    // (to result_reset(), known once a call has begun).
    template <class Read> auto run_nested(Read read);
    Variant nested_invoke();
    std::int64_t nested_invoke_int();
    const Variant& result_reset() const { return result_reset_; }

    TfsScript& Program() const { return *program_; }
    TfsVariable* result_variable() const { return static_cast<TfsVariable*>(RefItem); }
    // The values of every variable and parameter of the scope: what a call
    // saves and restores around a recursive call. The result (of a function)
    // and the parameters come first, in their order: the values a call sets
    // before its body can read them.
    const std::vector<Variant*>& frame();

    bool Executing = false;
    bool IsFunc;

private:
    template <class Read> auto run(Read read);
    Variant result_value();
    std::int64_t int_result() {
        TfsVariable* result = result_variable();
        const Variant& value = *result->PValue();
        if (result->is_plain() && value.is_int32()) return std::int64_t{value.int_value()};
        return int_result_slow();
    }
    std::int64_t int_result_slow();

    std::unique_ptr<TfsScript> program_;
    TfsScript* main_program_ = nullptr;
    Variant result_reset_;
    bool result_reset_known_ = false;
    void find_frame();
    std::vector<Variant*> frame_;
    int frame_items_ = -1; // the scope's item count the frame was found for
    // What a nested call runs: the body's statements, found with the frame,
    // which every nested call asks for first (the body is complete once the
    // procedure runs).
    TfsStatement* nested_body_ = nullptr;
    TfsStatement::TRunApart run_nested_body_ = nullptr;
};

inline const std::vector<Variant*>& TfsProcVariable::frame() {
    if (frame_items_ != program_->Count()) find_frame();
    return frame_;
}

// Inline: it is most of a recursive call's own work.
template <class Read> [[gnu::always_inline]] inline auto TfsProcVariable::run_nested(Read read) {
    TfsScript& scope = *program_;
    TfsRunState& run = scope.run_state();
    run.check_machine_stack();
    // The caller's scope (another procedure's, in mutual recursion) comes
    // back as the running program, also when an error passes.
    struct TEnd {
        TfsScript& scope;
        TfsRunState& run;
        TfsScript* main;
        TfsScript* caller;
        ~TEnd() {
            // A terminated run stays terminated in the callers' scopes too.
            scope.flags = run.terminated ? fs_exit_flag | fs_terminate_flag : 0;
            if (main) main->set_prog_running(caller);
        }
    } end{scope, run, main_program_, main_program_ ? main_program_->ProgRunning() : nullptr};
    if (main_program_) main_program_->set_prog_running(&scope);
    scope.flags = 0;
    run_nested_body_(*nested_body_);
    return read();
}

inline Variant TfsProcVariable::nested_invoke() {
    return run_nested([this] { return result_value(); });
}

inline std::int64_t TfsProcVariable::nested_invoke_int() {
    return run_nested([this] { return int_result(); });
}

} // namespace veltran
