/*
 * Tests the TfsParser readers: skipping blanks and comments under each setting, then identifiers,
 * keywords, numbers, string literals, punctuation, bracketed report strings, line ends and
 * position texts. Most cases make a fresh parser, apply an optional setup, set the text, run one
 * reader, and compare the returned text and the 1-based position it leaves. Settings can change
 * between reads, and Clear restores their defaults.
 */
#include "engine/front/parser.h"
#include "engine/text/text.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltran {
namespace {

using std::string_literals::operator""s;

// One reader applied to a text: what it returns and where it leaves the parser.
struct ReadCase {
    std::string text;
    std::string result;
    // The 1-based index of the next unread character; a text read to its end leaves its length
    // plus one.
    int position; // after the read
};

using Reader = std::function<std::string(TfsParser&)>;

// Each case gets a fresh parser, so settings and position cannot leak between cases; setup runs
// before SetText.
void expect_reads(const Reader& read, const std::vector<ReadCase>& cases,
                  const std::function<void(TfsParser&)>& setup = {}) {
    for (const ReadCase& c : cases) {
        TfsParser parser;
        if (setup) setup(parser);
        parser.SetText(c.text);
        EXPECT_EQ(read(parser), c.result) << '"' << c.text << '"';
        EXPECT_EQ(parser.Position(), c.position) << '"' << c.text << '"';
    }
}

// Returns the character SkipSpaces stops on, read at Position() - 1 because positions start at 1,
// so every case given to it stops on a character.
std::string skip(TfsParser& p) {
    p.SkipSpaces();
    return std::string(1, p.Text()[static_cast<std::size_t>(p.Position() - 1)]);
}

TEST(Parser, SkipsBlanksAndComments) {
    const auto end = [](const std::string& s) { return static_cast<int>(s.size()) + 1; };
    // In the mixed case x sits at 20: each block comment ends at its closer and the line comment
    // at its line feed, all passed over.
    std::vector<ReadCase> cases = {
        {" \t\r\n x", "x", 6},
        {"{a{b}x", "x", 6},  // braces do not nest
        {"(*)x*)y", "y", 7}, // "(*)" does not close itself
        {"{}x", "x", 3},     // empty comments
        {"(**)x", "x", 5},   // the shortest closed one
        {"(* a *) { b } // c\nx", "x", 20},
        {"//\r\nx", "x", 5},
        {"x{", "x", 1},
    };
    expect_reads(skip, cases);
    // Unterminated comments and a text of NUL bytes run to the end.
    for (const std::string& text : {"{ open"s, "(* open *"s, "// no line end"s, "\0\0\0"s}) {
        TfsParser parser;
        parser.SetText(text);
        parser.SkipSpaces();
        // Both positions land one past the last byte; the s literals keep their NUL bytes, and the
        // skip passes over them as blanks.
        EXPECT_EQ(parser.Position(), end(text)) << text;
        EXPECT_EQ(parser.LastPosition(), end(text));
    }
    // A comment introducer that is the last character is punctuation.
    TfsParser parser;
    parser.SetText("a {");
    parser.SetPosition(3);
    parser.SkipSpaces();
    EXPECT_EQ(parser.GetChar(), "{");
}

TEST(Parser, LineEndsAndContinuationWhenLineEndsAreSignificant) {
    const auto significant = [](TfsParser& p) { p.SetSkipEOL(false); };
    expect_reads(skip, {{" \r\nx", "\r", 2}, {"// c\r\nx", "x", 7}, {"a // c\r\nx", "a", 1}},
                 significant);
    // The comment ends at its carriage return only when it does not start a line.
    TfsParser parser;
    significant(parser);
    parser.SetText("a // c\r\nx");
    parser.SetPosition(2);
    parser.SkipSpaces();
    // Here the comment does not start a line, so the skip stops on the carriage return at 7 and
    // leaves the line end to GetEOL, which consumes the CR LF before GetWord finds x.
    EXPECT_EQ(parser.Position(), 7);
    EXPECT_TRUE(parser.GetEOL());
    EXPECT_EQ(parser.GetWord(), "x");

    // The skip character joins lines: from 2, the blank, the backslash, the brace comment and both
    // line ends after it are passed over, so b is read with no line end reported before it.
    parser.SetSkiPChar("\\");
    parser.SetText("a \\ {c} \r\n\r\n  b\r\nc");
    parser.SetPosition(2);
    parser.SkipSpaces();
    EXPECT_EQ(parser.GetWord(), "b");
    EXPECT_TRUE(parser.GetEOL());
    EXPECT_EQ(parser.GetWord(), "c");
    EXPECT_FALSE(parser.GetEOL());
}

TEST(Parser, ReadsIdentifiersAndKeywords) {
    const auto with_keywords = [](TfsParser& p) {
        p.AddKeyword("end");
        p.AddKeyword("begin");
    };
    const Reader ident = [](TfsParser& p) { return p.GetIdent(); };
    const Reader word = [](TfsParser& p) { return p.GetWord(); };
    // An identifier cannot start with a digit or be a keyword in any case, but BEGINNER, which
    // only starts with one, is read whole; a leading NUL is skipped, so a is read from 2.
    expect_reads(ident,
                 {
                     {"  abc1+", "abc1", 7},
                     {"_x", "_x", 3},
                     {"1abc", "", 1},
                     {"\xE9t\xE9!", "\xE9t\xE9", 4}, // codes of 127 and more are letters
                     {"x\x7F", "x\x7F", 3},
                     {"Begin", "", 1},
                     {"BEGINNER", "BEGINNER", 9},
                     {"\0a"s, "a", 3},
                 },
                 with_keywords);
    expect_reads(word, {{"Begin x", "Begin", 6}, {"+", "", 1}}, with_keywords);

    TfsParser parser;
    with_keywords(parser);
    // The list does not keep the order of AddKeyword, which received end first.
    EXPECT_EQ(parser.Keywords(), (std::vector<std::string>{"begin", "end"}));
    for (const char* w : {"begin", "BEGIN", "End"})
        EXPECT_TRUE(parser.IsKeyWord(w)) << w;
    EXPECT_FALSE(parser.IsKeyWord("beg"));
    parser.SetCaseSensitive(true);
    EXPECT_TRUE(parser.IsKeyWord("begin"));
    EXPECT_FALSE(parser.IsKeyWord("Begin"));
}

// Enough keywords that some share a first letter, a length or a probe
// sequence; ones added after a look-up are found too, and Clear forgets them.
TEST(Parser, EveryKeywordIsFoundInAnyCaseWhenMany) {
    TfsParser parser;
    std::vector<std::string> words;
    for (const char* stem : {"a", "ab", "Ba", "proc", "Procedure", "x_1", "\xE9t\xE9"})
        for (int i = 0; i < 6; ++i)
            words.push_back(stem + std::to_string(i));
    // Each word is looked up both before and after it is added, so the table must find words added
    // after earlier look-ups.
    for (const std::string& w : words) {
        EXPECT_FALSE(parser.IsKeyWord(w)) << w;
        parser.AddKeyword(w);
        EXPECT_TRUE(parser.IsKeyWord(w)) << w;
    }
    for (const std::string& w : words) {
        EXPECT_TRUE(parser.IsKeyWord(upper_ascii(w))) << w;
        EXPECT_TRUE(parser.IsKeyWord(lower_ascii(w))) << w;
        EXPECT_FALSE(parser.IsKeyWord(w + "_")) << w;
        EXPECT_FALSE(parser.IsKeyWord(w.substr(0, w.size() - 1))) << w;
    }
    EXPECT_FALSE(parser.IsKeyWord("\xC9T\xC9"
                                  "0")); // only ASCII letters fold
    parser.Clear();
    EXPECT_FALSE(parser.IsKeyWord(words.front()));
}

TEST(Parser, IdentifierCharsetIsReplacedButHighCodesStayLetters) {
    TfsParser parser;
    // The new set replaces the default one: z now stops the read, while the byte C4 still counts
    // as a letter, and a dot may start a word.
    parser.ConstructCharset("ab.");
    parser.SetText("a.b\xC4z");
    EXPECT_EQ(parser.GetWord(), "a.b\xC4");
    parser.SetText(".a");
    EXPECT_EQ(parser.GetWord(), ".a");
}

TEST(Parser, ReadsNumbers) {
    const Reader number = [](TfsParser& p) { return p.GetNumber(); };
    // A dot counts as a fraction only before a digit, and an exponent only with its digits, so
    // 1..5, 1e, 1e+ and 1.e5 all stop after 1, at 2.
    expect_reads(number, {
                             {" 42;", "42", 4},
                             {"1..5", "1", 2},
                             {"1.5e3", "1.5e3", 6},
                             {"2.5E-3x", "2.5E-3", 7},
                             {"$FF", "$FF", 4},
                             {"$ff.5", "$ff.5", 6},
                             {"1e", "1", 2},
                             {"1e+", "1", 2},
                             {"1.e5", "1", 2},
                             {"12abc", "12", 3},
                             {"$", "", 1},
                             {"$g", "", 1},
                             {"x", "", 1},
                         });
    // With 0x as the hex prefix, 0x1F comes back as $1F, and the position 5 rests on the plus.
    expect_reads(number, {{"0x1F+0x2", "$1F", 5}, {"3", "3", 2}},
                 [](TfsParser& p) { p.SetHexSequence("0x"); });
}

TEST(Parser, ReadsStringLiterals) {
    const Reader string = [](TfsParser& p) { return p.GetString(); };
    // Quoted parts and #-codes join with no blank between them into one single-quoted result. When
    // the last part is unclosed, the earlier parts are kept and the position stays at 7, on the
    // failing quote; a line end inside quotes fails the whole read at 1.
    expect_reads(string, {
                             {"'It''s'", "'It's'", 8},
                             {"'a'#13#10'b';", "'a\r\nb'", 13},
                             {"#$41", "'A'", 5},
                             {"#65#66", "'AB'", 7},
                             {"#8364", "'\x80'", 6}, // the euro sign's code point
                             {"'tab\there'", "'tab\there'", 11},
                             {"''", "''", 3},
                             {"'a' #13", "'a'", 4},       // parts are not separated by blanks
                             {"'open\nx'", "", 1},        // no line end inside quotes
                             {"'a'#10'open", "'a\n'", 7}, // a failing part keeps the ones before
                             {"'end of text", "", 1},
                             {"#", "", 1},
                             {"#x", "", 1},
                             {"'a'#", "'a'", 4},
                             {"x", "", 1},
                         });
    // With escapes on, a backslash takes the next character, or a hex code after x, and a doubled
    // quote closes one part and opens another, so it adds no quote.
    expect_reads(string,
                 {
                     {"'a\\nb\\x41\\'c'", "'a\nbA'c'", 14},
                     {"'it''s'", "'its'", 8}, // a doubled quote is two parts
                     {"'\\", "", 1},
                 },
                 [](TfsParser& p) { p.SetSpecStrChar(true); });
    expect_reads(string, {{"\"a\"\"b\"", "'a\"b'", 7}},
                 [](TfsParser& p) { p.SetStringQuotes("\""); });
}

TEST(Parser, PunctuationIsReadWithoutBlankSkip) {
    const Reader punctuation = [](TfsParser& p) { return p.GetChar(); };
    expect_reads(punctuation, {{"+x", "+", 2},
                               {"~", "~", 2},
                               {"`", "`", 2},
                               {" +", "", 1},
                               {"a", "", 1},
                               {"\x80", "", 1},
                               {"", "", 1}});
}

TEST(Parser, BracketedReportStringRunsToTheMatchingBracket) {
    const Reader report = [](TfsParser& p) { return p.GetFRString(); };
    // The read stops before the first > outside quotes, square brackets and inner angle pairs. In
    // a<b>c>rest it stops on the second > at 6 and leaves it unread. A stray ] also ends it, and a
    // text with no > is read whole.
    expect_reads(report, {
                             {"a<b>c>rest", "a<b>c", 6},
                             {"'>'\">\"x>", "'>'\">\"x", 8},
                             {"[x]y>", "[x]y", 5},
                             {"a]>", "a", 2},
                             {"open", "open", 5},
                         });
}

TEST(Parser, GetEOLConsumesARunOfLineEnds) {
    const auto significant = [](TfsParser& p) { p.SetSkipEOL(false); };
    const Reader eol = [](TfsParser& p) { return p.GetEOL() ? "eol"s : ""s; };
    // The blanks before a run are skipped and the position stops on the blank after it, at 7; two
    // bare line feeds are passed over to 3, yet GetEOL reports false.
    expect_reads(eol,
                 {{"  \r\n\r\n x", "eol", 7}, {"\r\r\nx", "eol", 4}, {"\n\n", "", 3}, {"x", "", 1}},
                 significant);
    expect_reads(eol, {{"  \r\n x", "", 6}});
}

TEST(Parser, PositionTextsCountLinesByLineFeed) {
    TfsParser parser;
    parser.SetText("ab\ncd\r\nef");
    const std::pair<int, const char*> cases[] = {
        {1, "1:1"}, {3, "1:3"}, {4, "2:1"}, {6, "2:3"}, {7, "2:4"}, {8, "3:1"}, {10, "3:3"},
    };
    for (auto [position, text] : cases) {
        parser.SetPosition(position);
        EXPECT_EQ(parser.GetXYPosition(), text) << position;
    }
    // GetPlainPosition turns line:column back into a position, 3:2 being f at 9; a line past the
    // text or an empty text gives -1.
    EXPECT_EQ(parser.GetPlainPosition(PosToPoint("2:1")), 4);
    EXPECT_EQ(parser.GetPlainPosition(PosToPoint("3:2")), 9);
    EXPECT_EQ(parser.GetPlainPosition(PosToPoint("4:1")), -1);
    EXPECT_EQ(parser.GetPlainPosition(PosToPoint("")), -1);
    parser.SetPosition(1000);
    EXPECT_EQ(parser.Position(), 10);
    parser.SetText("");
    EXPECT_EQ(parser.GetXYPosition(), "1:1");
}

TEST(Parser, PosToPointReadsLineThenColumn) {
    EXPECT_EQ(PosToPoint("3:5").Y, 3);
    EXPECT_EQ(PosToPoint("3:5").X, 5);
    EXPECT_EQ(PosToPoint("").Y, 0);
    EXPECT_EQ(PosToPoint("").X, 0);
}

// A skip that starts right at a character only a setting makes skippable.
TEST(Parser, BlankSkipStartsAtWhatTheSettingsMakeSkippable) {
    // Each text starts with the character its setting governs, so the skip's very first step must
    // honour it; comment pairs are written open,close.
    const struct {
        std::function<void(TfsParser&)> setup;
        ReadCase read;
    } cases[] = {
        {[](TfsParser& p) { p.SetSkiPChar("\\"); }, {"\\\r\nx", "x", 4}},
        {[](TfsParser& p) { p.SetSkipEOL(false); }, {"\r\nx", "\r", 1}},
        {[](TfsParser& p) { p.SetSkipEOL(false), p.SetSkipEOL(true); }, {"\r\nx", "x", 3}},
        {[](TfsParser& p) { p.SetCommentLine2("#"); }, {"#\nx", "x", 3}},
        {[](TfsParser& p) { p.SetCommentBlock2("<,>"); }, {"<a>x", "x", 4}},
        {[](TfsParser& p) { p.SetCommentBlock1(""); }, {"{a}x", "{", 1}},
    };
    for (const auto& c : cases)
        expect_reads(skip, {c.read}, c.setup);
}

TEST(Parser, ClearRestoresEveryDefault) {
    TfsParser parser;
    parser.AddKeyword("x");
    parser.SetCaseSensitive(true);
    parser.SetCommentBlock1("<,>");
    parser.SetCommentBlock2("");
    parser.SetCommentLine1("#");
    parser.SetCommentLine2(";");
    parser.SetHexSequence("0x");
    parser.ConstructCharset("q");
    parser.SetSkiPChar("\\");
    parser.SetSkipEOL(false);
    parser.SetSkipSpace(false);
    parser.SetStringQuotes("\"");
    parser.SetSpecStrChar(true);
    parser.SetUseY(false);
    parser.Clear();
    EXPECT_TRUE(parser.Keywords().empty());
    EXPECT_FALSE(parser.CaseSensitive());
    EXPECT_EQ(parser.CommentBlock1(), "{,}");
    EXPECT_EQ(parser.CommentBlock2(), "(*,*)");
    EXPECT_EQ(parser.CommentLine1(), "//");
    EXPECT_EQ(parser.CommentLine2(), "");
    EXPECT_EQ(parser.HexSequence(), "$");
    EXPECT_EQ(parser.IdentifierCharset().count(), 63u);
    EXPECT_EQ(parser.SkiPChar(), "");
    EXPECT_TRUE(parser.SkipEOL());
    EXPECT_TRUE(parser.SkipSpace());
    EXPECT_EQ(parser.StringQuotes(), "'");
    EXPECT_FALSE(parser.SpecStrChar());
    EXPECT_TRUE(parser.UseY());
}

TEST(Parser, SettingsChangeTheRememberedBlankSkip) {
    TfsParser parser;
    parser.SetText("# c\nx");
    parser.SkipSpaces();
    EXPECT_EQ(parser.Position(), 1);
    parser.SetCommentLine2("#");
    parser.SkipSpaces();
    EXPECT_EQ(parser.Position(), 5);
    parser.SetPosition(1);
    parser.SetCommentBlock1("#,x"); // a pair without close half is no comment
    parser.SetCommentLine2("");
    parser.SkipSpaces();
    // The block opens at # and closes at the x at 5, so the skip ends one past the text, at 6.
    EXPECT_EQ(parser.Position(), 6);
    parser.SetCommentBlock1("#");
    parser.SetPosition(1);
    parser.SkipSpaces();
    EXPECT_EQ(parser.Position(), 1);
}

} // namespace
} // namespace veltran
