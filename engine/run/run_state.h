#pragma once
// What a running script needs besides its variables: the state of one run,
// shared by a script and its procedure scopes, with the stack where calls
// save the locals of a recursive procedure and keep argument values, so that
// a call never allocates; and the guard against machine stack exhaustion.

#include "engine/source_pos.h"
#include "engine/variant.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veltran {

class TfsScript;

// Raises "Stack overflow" when the machine stack of the calling thread is
// nearly used up, so that deep recursion in a script, or a deeply nested
// program, fails cleanly instead of crashing.
void fs_check_machine_stack();

// Slots handed out last in, first out, in chunks that are kept for reuse.
// The current chunk's free range is kept as pointers, so that taking and
// giving back slots is a comparison and an addition.
class TfsSlotStack {
public:
    // n slots (n > 0), valid until release(n); they come back empty.
    Variant* acquire(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - top_) >= n) {
            Variant* slots = top_;
            top_ += n;
            return slots;
        }
        return acquire_in_new_chunk(n);
    }
    void release(std::size_t n) {
        top_ -= n;
        for (std::size_t i = 0; i < n; ++i)
            top_[i] = Variant();
        if (top_ == base_ && current_ > 0) leave_chunk();
    }
    // The same for slots whose values were all moved out already.
    void release_moved(std::size_t n) {
        top_ -= n;
        if (top_ == base_ && current_ > 0) leave_chunk();
    }

private:
    Variant* acquire_in_new_chunk(std::size_t n);
    // Back to the chunk before the current one, which is empty now.
    void leave_chunk();
    void enter_chunk(std::size_t index);

    struct TChunk {
        std::unique_ptr<Variant[]> slots;
        std::size_t size = 0;
        std::size_t used = 0; // up to date for the chunks below the current one
    };
    std::vector<TChunk> chunks_;
    std::size_t current_ = 0;
    Variant* base_ = nullptr;
    Variant* top_ = nullptr;
    Variant* limit_ = nullptr;
};

struct TfsRunState {
    // The run-line hook in effect, resolved when a run starts, and the
    // statements and loop passes left before it is called next.
    const std::function<void(TfsScript&, const std::string&, const std::string&)>* hook = nullptr;
    std::int32_t hook_interval = 1;
    std::int32_t hook_countdown = 1;
    // Statements and loop passes left before the step limit stops the run.
    std::int64_t steps_left = 0;
    bool step_limited = false;
    // Whether statements must do more than their own work: a hook or a step
    // limit. Set with them, so that each statement tests one flag.
    bool traced = false;
    bool limit_reached = false;
    // Terminate was called; stays set until the outermost call returns.
    bool terminated = false;
    // Nesting of Execute, host calls and procedure calls in progress.
    int depth = 0;
    // Below this machine stack address a call raises "Stack overflow".
    std::uintptr_t stack_limit = 0;
    TfsSlotStack slots;
    // The statement that began last, kept after the run ends: what a command
    // line names when a run fails, without the cost of a run-line hook.
    const TfsSourcePos* began = nullptr;
    // Where the last error of this run arose (null: before any statement),
    // and that error, so that the statements around it keep the record.
    const TfsSourcePos* error_pos = nullptr;
    std::exception_ptr error;

    // Called while an error passes a statement; only the first statement a
    // given error passes is recorded.
    void note_error_at(const TfsSourcePos& where);

    void check_machine_stack() const {
        if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_limit)
            fs_check_machine_stack();
    }
};

// The stack limit of the calling thread (0 when it cannot be known).
std::uintptr_t fs_machine_stack_limit();

// Slots of a run's slot stack for the lifetime of the object.
class TfsStackSlots {
public:
    TfsStackSlots(TfsSlotStack& stack, std::size_t n)
        : stack_(stack), n_(n), slots_(n ? stack.acquire(n) : nullptr) {}
    ~TfsStackSlots() {
        if (n_ == 0) return;
        if (moved_)
            stack_.release_moved(n_);
        else
            stack_.release(n_);
    }
    // Says that every slot's value has been moved out, so none needs clearing.
    void all_moved() { moved_ = true; }
    TfsStackSlots(const TfsStackSlots&) = delete;
    TfsStackSlots& operator=(const TfsStackSlots&) = delete;
    Variant& operator[](std::size_t i) { return slots_[i]; }
    Variant* data() { return slots_; }

private:
    TfsSlotStack& stack_;
    std::size_t n_;
    Variant* slots_;
    bool moved_ = false;
};

} // namespace veltran
