#include "links/keystrokes/key_string.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

struct TKeyStringCase {
    std::string_view keys;
    std::string_view steps;
    bool ok = true;
};

class KeyString : public testing::TestWithParam<TKeyStringCase> {};

TEST_P(KeyString, ReadsIntoTheStepsThatTypeIt) {
    const TKeyStringCase& c = GetParam();
    const TKeyScript script = read_key_string(c.keys);
    EXPECT_EQ(describe_steps(script.steps), c.steps) << c.keys;
    EXPECT_EQ(script.ok, c.ok) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, KeyString,
    testing::Values(TKeyStringCase{"abc", "'a'x1 'b'x1 'c'x1"},
                    // A modifier prefix holds for the next key only.
                    TKeyStringCase{"^c", "+ctrl 'c'x1 -ctrl"},
                    TKeyStringCase{"+^%x", "+shift +ctrl +alt 'x'x1 -shift -ctrl -alt"},
                    // A group keeps it held up to the closing parenthesis.
                    TKeyStringCase{"+(ab)c", "+shift 'a'x1 'b'x1 -shift 'c'x1"},
                    TKeyStringCase{"~", "#13x1"}, TKeyStringCase{"%~x", "+alt #13x1 -alt 'x'x1"},
                    // Braced names, any case, with a repeat count after a blank.
                    TKeyStringCase{"{ENTER}", "#13x1"}, TKeyStringCase{"{enter}", "#13x1"},
                    TKeyStringCase{"{ENTER 3}", "#13x3"},
                    TKeyStringCase{"{BKSP}{BS}{BACKSPACE}", "#8x1 #8x1 #8x1"},
                    TKeyStringCase{"{F1}{F9}{F16}{PGUP}{DEL}", "#112x1 #120x1 #127x1 #33x1 #46x1"},
                    TKeyStringCase{"%{F4}", "+alt #115x1 -alt"},
                    // A one-character name types that (upper-cased) character.
                    TKeyStringCase{"{x 2}", "'X'x2"}, TKeyStringCase{"{+}", "'+'x1"},
                    TKeyStringCase{"{{}{}}", "'{'x1 '}'x1"},
                    TKeyStringCase{"{NUMLOCK 2}", "numlockx2"},
                    // Unknown names are reported and skipped; the rest is still sent.
                    TKeyStringCase{"{FOO}x", "!Invalid Key Name 'x'x1"},
                    TKeyStringCase{"+({FOO}b)", "+shift !Invalid Key Name 'b'x1 -shift"},
                    TKeyStringCase{"{}", "!Invalid Key Name"},
                    // A count that is not a number is an unknown key, not a count of 0.
                    TKeyStringCase{"{ENTER x}a", "!Invalid Key Name 'a'x1"},
                    // Counts stop at 999: more would hold the GUI thread for hours.
                    TKeyStringCase{"{ENTER 999}", "#13x999"},
                    TKeyStringCase{"{ENTER 1000}a", "!Invalid Key Name 'a'x1"},
                    TKeyStringCase{"{x 99999999}", "!Invalid Key Name"},
                    // The braced text is cut to 20 characters before it is read.
                    TKeyStringCase{"{BACKSPACE 00000000002}", "#8x0"},
                    TKeyStringCase{"{ABCDEFGHIJKLMNOPQRSTBKSP}", "!Invalid Key Name"},
                    TKeyStringCase{"\xC3\xA9", "U+233x1"},
                    // Without a closing brace reading stops, releasing what is held.
                    TKeyStringCase{"a{F13", "'a'x1 !No Close", false},
                    TKeyStringCase{"^(a{F13", "+ctrl 'a'x1 !No Close -ctrl", false},
                    TKeyStringCase{"", "", false}));

TEST(SpecialKeys, NamesAreUpperCaseAndExact) {
    EXPECT_EQ(special_key_code("SCROLLLOCK"), 145);
    EXPECT_EQ(special_key_code("BREAK"), 3);
    EXPECT_EQ(special_key_code("ESCAPE"), 27);
    EXPECT_EQ(special_key_code("esc"), 0);
    EXPECT_EQ(special_key_code("F17"), 0);
}

} // namespace
} // namespace veltran
