#pragma once
// A script procedure or function: an item of its declaring scope that owns a
// scope of its own (parameters, locals, body). It sits above the script model
// because it holds a TfsScript, so the item kinds below need no script.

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

    std::unique_ptr<TfsScript> program_;
    TfsScript* main_program_ = nullptr;
    Variant result_reset_;
    bool result_reset_known_ = false;
    void find_frame();
    std::vector<Variant*> frame_;
    int frame_items_ = -1; // the scope's item count the frame was found for
};

inline const std::vector<Variant*>& TfsProcVariable::frame() {
    if (frame_items_ != program_->Count()) find_frame();
    return frame_;
}

} // namespace veltran
