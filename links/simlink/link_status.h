#pragma once
// How a link reports its state to the connection manager: the link's slot and
// a status code (0 up, 1 failed, -1 stopped; the iFly link adds 10..13).

#include <functional>

namespace veltran {

using TOnStatus = std::function<void(int id, int code)>;

namespace link_status {
inline constexpr int up = 0;
inline constexpr int failed = 1;
inline constexpr int stopped = -1;
} // namespace link_status

// Reports through the callback when one is set.
inline void report_status(const TOnStatus& on_status, int id, int code) {
    if (on_status) on_status(id, code);
}

} // namespace veltran
