#pragma once
// How every link reports its state to the connection manager.

#include <cstdint>
#include <functional>

namespace veltran {

// status: 0 up, 1 failed, -1 stopped, 10..13 iFly states.
using TOnStatus = std::function<void(std::int32_t id, std::int32_t status)>;

namespace link_status {
inline constexpr std::int32_t up = 0;
inline constexpr std::int32_t failed = 1;
inline constexpr std::int32_t stopped = -1;
} // namespace link_status

} // namespace veltran
