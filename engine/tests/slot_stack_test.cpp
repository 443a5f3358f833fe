#include "engine/run/run_state.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

// Fills n slots with the numbers first, first + 1, ...
void fill(Variant* slots, std::size_t n, std::int32_t first) {
    for (std::size_t i = 0; i < n; ++i)
        slots[i] = Variant(first + static_cast<std::int32_t>(i));
}

bool holds(const Variant* slots, std::size_t n, std::int32_t first) {
    for (std::size_t i = 0; i < n; ++i)
        if (!slots[i].is_int32() || slots[i].int_value() != first + static_cast<std::int32_t>(i))
            return false;
    return true;
}

// Frames too big for what is left of a chunk go to the next one; giving them
// back returns to the lower chunk where it was left, and its frames keep
// their values throughout.
TEST(SlotStack, FramesCrossChunksAndComeBackToWhereTheyWere) {
    TfsSlotStack stack;
    Variant* low = stack.acquire(4000);
    fill(low, 4000, 0);
    Variant* next = stack.acquire(200); // 96 slots left below: a new chunk
    EXPECT_NE(next, low + 4000);
    fill(next, 200, 10000);
    Variant* above = stack.acquire(50); // fits above it in the same chunk
    EXPECT_EQ(above, next + 200);
    stack.release(50);
    stack.release(200);
    Variant* rest = stack.acquire(96); // the lower chunk's remainder
    EXPECT_EQ(rest, low + 4000);
    EXPECT_TRUE(holds(low, 4000, 0));
    stack.release(96);
    Variant* again = stack.acquire(200); // the upper chunk, reused
    EXPECT_EQ(again, next);
    EXPECT_TRUE(again[0].is_empty()) << "released slots come back empty";
    stack.release(200);
    stack.release(4000);
}

TEST(SlotStack, AFrameBiggerThanAChunkGetsAChunkOfItsOwn) {
    TfsSlotStack stack;
    Variant* small = stack.acquire(10);
    fill(small, 10, 7);
    Variant* big = stack.acquire(5000);
    fill(big, 5000, 100);
    Variant* after = stack.acquire(3); // the big chunk is full
    fill(after, 3, 50);
    EXPECT_TRUE(holds(big, 5000, 100));
    for (std::size_t i = 0; i < 3; ++i)
        after[i] = Variant();
    stack.release_moved(3);
    stack.release(5000);
    EXPECT_EQ(stack.acquire(1), small + 10);
    EXPECT_TRUE(holds(small, 10, 7));
    stack.release(1);
    stack.release(10);
}

} // namespace
} // namespace veltran
