/*
 * Tests the debug procedure. debug_line quotes the module code and the text as Code="...",
 * Text="...", dropping trailing blanks but keeping leading ones. script_debug sends that line both
 * to the shell's log list and to the attached view, where the view gets it behind the debug
 * channel's prefix.
 */
#include "host/debug_procedure.h"

#include "fake_log_view.h"
#include "shell/log_channel.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

// One input text for the code "Panel" and the exact line debug_line must give for it.
struct TDebugCase {
    const char* text;
    const char* expected;
};

class DebugLineCases : public ::testing::TestWithParam<TDebugCase> {};

// Only trailing spaces and tabs are cut, so "  x" keeps its indent while "   " becomes an empty
// quoted text.
TEST_P(DebugLineCases, QuotesTheTextWithoutItsTrailingBlanks) {
    EXPECT_EQ(debug_line("Panel", GetParam().text), GetParam().expected);
}

// The last case feeds one high byte and expects two bytes in its place, so the text is re-encoded
// rather than copied byte for byte.
INSTANTIATE_TEST_SUITE_P(Debug, DebugLineCases,
                         ::testing::Values(TDebugCase{"x  ", R"(Code="Panel", Text="x")"},
                                           TDebugCase{"  x", R"(Code="Panel", Text="  x")"},
                                           TDebugCase{"a b\t", R"(Code="Panel", Text="a b")"},
                                           TDebugCase{"   ", R"(Code="Panel", Text="")"},
                                           TDebugCase{"caf\xE9",
                                                      "Code=\"Panel\", Text=\"caf\xC3\xA9\""}));

// The log list stores the bare line, while the view's html line has channel_prefix(log_debug) in
// front of it; the trailing blank of "hello " is trimmed in both.
TEST(Debug, WritesOnTheDebugChannel) {
    TShell shell;
    test::TFakeLogView view;
    shell.set_view(&view);
    script_debug(shell, "Panel", "hello ");
    const std::string line = R"(Code="Panel", Text="hello")";
    EXPECT_EQ(shell.log_list(), std::vector<std::string>{line});
    EXPECT_EQ(view.html_lines, std::vector<std::string>{channel_prefix(log_debug) + line});
}

} // namespace
} // namespace veltran
