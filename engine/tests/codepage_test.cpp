#include "engine/text/codepage.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

struct CodepageCase {
    std::string ansi;
    std::string utf8;
};

class CodepageRoundTrip : public testing::TestWithParam<CodepageCase> {};

TEST_P(CodepageRoundTrip, ConvertsBothWays) {
    EXPECT_EQ(cp1252_to_utf8(GetParam().ansi), GetParam().utf8);
    EXPECT_EQ(utf8_to_cp1252(GetParam().utf8), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodepageRoundTrip,
    testing::Values(CodepageCase{"ABC", "ABC"}, CodepageCase{"\x80", "\xE2\x82\xAC"}, // euro sign
                    CodepageCase{"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                   // été
                    CodepageCase{"\x9F", "\xC5\xB8"},                                 // Ÿ
                    CodepageCase{"\x81", "\xC2\x81"}, // undefined byte
                    CodepageCase{"\xFF", "\xC3\xBF"},
                    CodepageCase{std::string("\0x", 2), std::string("\0x", 2)}));

TEST(Codepage, UnrepresentableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1252("\xE4\xB8\xAD"), "?");         // a CJK character
    EXPECT_EQ(utf8_to_cp1252("a\xF0\x9F\x98\x80z"), "a?z"); // outside the BMP
    EXPECT_EQ(utf8_to_cp1252("a\xC3"), "a?");               // truncated sequence
    EXPECT_EQ(utf8_to_cp1252("\xC0\xAF"), "??");            // overlong '/'
    EXPECT_EQ(utf8_to_cp1252("\xED\xA0\x80"), "???");       // surrogate
}

TEST(Codepage, CharacterCodesAreThe1252BytesThenCodePoints) {
    EXPECT_EQ(character_code(U'\u201A'), 130);
    EXPECT_EQ(character_code(U'\u00E9'), 0xE9);
    EXPECT_EQ(character_code(U'\u0081'), 0x81);  // undefined in 1252: its own byte
    EXPECT_EQ(character_code(U'\u0082'), 0x82);  // a C1 control 1252 lacks
    EXPECT_EQ(character_code(U'\u0434'), 0x434); // beyond 1252
    EXPECT_EQ(character_of_code(130), U'\u201A');
    EXPECT_EQ(character_of_code(0x434), U'\u0434');
}

TEST(Codepage, StringsOrderByCharacterCode) {
    const struct {
        std::u16string_view a, b;
        int order;
    } cases[] = {
        {u"\u201A", u"\u00FF", -1},   // code 130 before 255
        {u"\u20AC", u"\u0100", -1},   // code 128 before 256
        {u"a\u0082", u"a\u201A", -1}, // one code: the code points decide, never equal
        {u"ab", u"abc", -1},          {u"\u00E9t\u00E9", u"\u00E9t\u00E9", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_by_character_code(c.a, c.b), c.order) << utf16_to_utf8(c.a);
        EXPECT_EQ(compare_by_character_code(c.b, c.a), -c.order) << utf16_to_utf8(c.a);
    }
}

TEST(Codepage, ValidatesUtf8) {
    EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9"));
    EXPECT_FALSE(is_valid_utf8("\xE9t\xE9"));
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));
    EXPECT_FALSE(is_valid_utf8("\xC3\xA9 ok \xC3")); // truncated after an ASCII run
}

// ASCII runs are skipped a word at a time: a non-ASCII byte is found at
// any place in or across a word, and so is a run's last byte.
TEST(Codepage, NonAsciiIsFoundAtEveryPlaceOfALongRun) {
    const std::string run(21, 'a');
    for (std::size_t at = 0; at <= run.size(); ++at) {
        const std::string head = run.substr(0, at), tail = run.substr(at);
        EXPECT_EQ(utf8_to_cp1252(head + "\xC3\xA9" + tail), head + "\xE9" + tail) << at;
        EXPECT_TRUE(is_valid_utf8(head + "\xC3\xA9" + tail)) << at;
        EXPECT_FALSE(is_valid_utf8(head + "\xE9" + tail)) << at;
        EXPECT_EQ(utf8_to_cp1252(head + "\xC3"), head + "?") << at;
    }
}

} // namespace
} // namespace veltran
