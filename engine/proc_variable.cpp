#include "engine/proc_variable.h"

#include "engine/run/run_state.h"
#include "engine/run/statements.h"

#include <algorithm>

namespace veltran {

TfsProcVariable::TfsProcVariable(std::string name, TfsVarType typ, std::string type_name,
                                 TfsScript* parent, bool is_func)
    : TfsCustomVariable(std::move(name), typ, std::move(type_name)), IsFunc(is_func),
      program_(std::make_unique<TfsScript>()) {
    IsReadOnly = true;
    if (parent) {
        program_->nest_in(*parent);
        program_->UseClassLateBinding = parent->UseClassLateBinding;
    }
}

TfsProcVariable::~TfsProcVariable() {
    // The parameters sit in the scope's table too; they belong to this item.
    for (int i = 0; i < Count(); ++i)
        program_->Remove(GetParam(i)).release();
}

Variant TfsProcVariable::GetValue() {
    return invoke();
}

void TfsProcVariable::find_frame() {
    frame_.clear();
    if (TfsVariable* result = IsFunc ? result_variable() : nullptr)
        frame_.push_back(result->PValue());
    for (int i = 0; i < Count(); ++i)
        frame_.push_back(GetParam(i).PValue());
    const auto entry_end = static_cast<std::ptrdiff_t>(frame_.size());
    for (int i = 0; i < program_->Count(); ++i) {
        auto* item = dynamic_cast<TfsCustomVariable*>(&program_->Items(i));
        if (!item || (!item->as_variable() && !item->as_param())) continue;
        Variant* slot = item->PValue();
        if (std::find(frame_.begin(), frame_.begin() + entry_end, slot) ==
            frame_.begin() + entry_end)
            frame_.push_back(slot);
    }
    frame_items_ = program_->Count();
    nested_body_ = &program_->Statement().innermost_list();
    run_nested_body_ = nested_body_->runner_apart();
}

namespace {

// Undoes what a call changed on its way out, also when an error passes.
class TCallGuard {
public:
    TCallGuard(TfsProcVariable& proc, TfsScript& scope, TfsScript* main)
        : proc_(proc), scope_(scope), run_(scope.run_state()), was_executing_(proc.Executing),
          was_running_(scope.IsRunning()), main_(main) {
        run_.check_machine_stack();
        proc.Executing = true;
        if (main_) {
            prog_running_ = main_->ProgRunning();
            main_->set_prog_running(&scope);
        }
        scope.flags = 0;
        scope.set_running(true);
        ++run_.depth;
    }
    ~TCallGuard() {
        --run_.depth;
        // A terminated run stays terminated in the callers' scopes too.
        scope_.flags = run_.terminated ? fs_exit_flag | fs_terminate_flag : 0;
        scope_.set_running(was_running_);
        if (main_) main_->set_prog_running(prog_running_);
        proc_.Executing = was_executing_;
    }
    TCallGuard(const TCallGuard&) = delete;
    TCallGuard& operator=(const TCallGuard&) = delete;

private:
    TfsProcVariable& proc_;
    TfsScript& scope_;
    TfsRunState& run_;
    bool was_executing_;
    bool was_running_;
    TfsScript* main_;
    TfsScript* prog_running_ = nullptr;
};

} // namespace

// Runs the body under the call guard, with the result reset first, and
// reads the result (read) before the guard undoes the call's bookkeeping.
template <class Read> auto TfsProcVariable::run(Read read) {
    // The main program is found once Execute has made one.
    if (!main_program_) main_program_ = program_->main_program();
    TCallGuard guard(*this, *program_, main_program_);
    if (TfsVariable* result = IsFunc ? result_variable() : nullptr) {
        // An empty value, converted as the result's kind converts it: 0, '', False.
        if (!result_reset_known_) {
            result_reset_ = stored_for_kind(result->Typ, Variant());
            result_reset_known_ = true;
        }
        *result->PValue() = result_reset_;
    }
    program_->run_block();
    return read();
}

Variant TfsProcVariable::result_value() {
    TfsVariable* result = IsFunc ? result_variable() : nullptr;
    if (!result) return Variant::null();
    return result->is_plain() ? *result->PValue() : result->GetValue();
}

std::int64_t TfsProcVariable::int_result_slow() {
    TfsVariable* result = result_variable();
    return (result->is_plain() ? *result->PValue() : result->GetValue()).to_int64();
}

Variant TfsProcVariable::invoke() {
    return run([this] { return result_value(); });
}

std::int64_t TfsProcVariable::invoke_int() {
    return run([this] { return int_result(); });
}

} // namespace veltran
