/*
 * Replaces the global operator new and new[] with versions that add one to a relaxed atomic
 * counter and take memory from malloc. The matching deletes release it with free.
 * allocations_so_far reads the counter.
 */
#include "test_support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> allocations{0};

void* counted_allocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request asks malloc for one byte, so a usable pointer still comes back. A null
    // result becomes std::bad_alloc.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

// Arrays too: a Variant array or a slot chunk is allocated by new[].
void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace veltran::bench {

std::int64_t allocations_so_far() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace veltran::bench
