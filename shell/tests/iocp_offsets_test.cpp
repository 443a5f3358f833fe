/*
 * Checks that read_iocp_offsets keeps only offset lines with a usable id, a variable and a factor,
 * in any attribute order, and returns them sorted by offset.
 */
#include "shell/iocp_offsets.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

TEST(IocpOffsets, ReadsOffsetLinesSortedAndSkipsTheRest) {
    const std::string text = "<offsets>\r\n"
                             "  <offset id=\"300\" variable=\"GEAR\" factor=\"1\"/>\r\n"
                             "<offset id=\"0x10\" variable=\"HEX\" factor=\"1\"/>\n"
                             "<offset id=\"12\" variable=\"no factor\"/>\n"
                             "<offset id=\"7\" factor=\"0.5\" variable=\"COM1\" id=\"9\"/>\n"
                             "<offset id=\"\" variable=\"empty\" factor=\"1\"/>\n"
                             "<offset id=\"-4\" variable=\"NEG\" factor=\"2\"/>\n"
                             "</offsets>";
    const auto rows = read_iocp_offsets(text);
    // The hex id, the missing factor and the empty id are skipped; -4, 7 and 300 remain in
    // ascending order.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].offset, -4);
    // The first id of the line counts.
    EXPECT_EQ(rows[1].offset, 7);
    EXPECT_EQ(rows[1].name, "COM1");
    EXPECT_EQ(rows[1].factor, "0.5");
    EXPECT_EQ(rows[2].offset, 300);
    EXPECT_EQ(rows[2].name, "GEAR");
}

} // namespace
} // namespace veltran
