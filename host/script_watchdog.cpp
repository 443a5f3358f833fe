/*
 * Sets the deadline from now; a limit of zero or less leaves expired() false.
 */
#include "host/script_watchdog.h"

namespace veltran {

void TScriptWatchdog::arm(std::int32_t limit_ms) {
    limit_ms_ = limit_ms;
    limited_ = limit_ms > 0;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
}

} // namespace veltran
