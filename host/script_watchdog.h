#pragma once
// The watchdog of one module's script calls: armed when the host calls into
// the script, asked by the run-line hook before every statement and loop
// pass. The clock is read only every `check_interval` questions, so the hook
// stays a decrement and a compare on most statements.

#include <chrono>
#include <cstdint>

namespace veltran {

class TScriptWatchdog {
public:
    static constexpr std::int32_t check_interval = 256;

    // Starts a call that may run `limit_ms` milliseconds (0 or less: forever).
    void arm(std::int32_t limit_ms);
    // Whether the armed call has run past its limit.
    bool expired() {
        if (--countdown_ > 0) return false;
        countdown_ = check_interval;
        return limited_ && std::chrono::steady_clock::now() >= deadline_;
    }
    std::int32_t limit_ms() const { return limit_ms_; }

private:
    std::chrono::steady_clock::time_point deadline_;
    std::int32_t limit_ms_ = 0;
    std::int32_t countdown_ = check_interval;
    bool limited_ = false;
};

} // namespace veltran
