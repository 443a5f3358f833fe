#pragma once
// The watchdog of one module's script calls: armed when the host calls into
// the script, asked by the run-line hook, which the engine calls before every
// `check_interval`-th statement and loop pass, so that the clock is read only
// that often and the statements between cost a decrement in the engine.

#include <chrono>
#include <cstdint>

namespace veltran {

class TScriptWatchdog {
public:
    static constexpr std::int32_t check_interval = 256;

    // Starts a call that may run `limit_ms` milliseconds (0 or less: forever).
    void arm(std::int32_t limit_ms);
    // Whether the armed call has run past its limit.
    bool expired() const { return limited_ && std::chrono::steady_clock::now() >= deadline_; }
    std::int32_t limit_ms() const { return limit_ms_; }

private:
    std::chrono::steady_clock::time_point deadline_;
    std::int32_t limit_ms_ = 0;
    bool limited_ = false;
};

} // namespace veltran
