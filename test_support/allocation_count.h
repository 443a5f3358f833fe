#pragma once
// The heap allocations of a program: linking allocation_count.cpp replaces
// the global operator new and new[] with ones that count their calls.

#include <cstdint>

namespace veltran::bench {

// Every operator new and new[] since the program started.
std::int64_t allocations_so_far();

} // namespace veltran::bench
