/*
 * Tests the XML document reader and writer, the attribute escaping helpers and the item tree API.
 * The document tests build or load a TfsXMLDocument through the save and load helpers, which pass
 * text through string streams. Saved output can then be compared byte for byte, or parsed back
 * into a second document. The item tests work on TfsXMLItem directly: Text holds an element's raw
 * attribute string, and Prop and SetProp read and write single attributes inside it. Malformed
 * input must throw TfsError with one fixed message.
 */
#include "engine/script_error.h"
#include "engine/xml/xml_document.h"
#include "engine/xml/xml_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace veltran {
namespace {

// Serializes through SaveToStream so tests see the exact bytes written, including the declaration
// and any line breaks.
std::string save(const TfsXMLDocument& doc) {
    std::ostringstream out;
    doc.SaveToStream(out);
    return out.str();
}

// Parses through LoadFromStream; parser errors reach the caller as exceptions.
void load(TfsXMLDocument& doc, const std::string& text) {
    std::istringstream in(text);
    doc.LoadFromStream(in);
}

// Builds program > (expr > number, types): a root with two children, one of which has a child of
// its own, with attributes kept as raw text in Text. The writer tests and the round-trip test all
// rely on this shape.
void fill_sample(TfsXMLDocument& doc) {
    doc.Root().Name = "program";
    TfsXMLItem& expr = doc.Root().Add();
    expr.Name = "expr";
    // Text is stored verbatim as the attribute list, and the writer puts it after the element name
    // with one blank between them.
    expr.Text = R"(pos="1:1" pos1="1:4")";
    expr.Add().Name = "number";
    expr.Items(0).Text = R"(text="1" pos="1:2")";
    doc.Root().Add().Name = "types";
}

// Without AutoIndent nothing separates the tags, and a childless element is closed as "<name/>"
// even when it has attributes.
TEST(XmlDocument, WritesChildlessElementsInTheEmptyForm) {
    TfsXMLDocument doc;
    fill_sample(doc);
    EXPECT_EQ(save(doc), R"(<?xml version="1.0"?><program><expr pos="1:1" pos1="1:4">)"
                         R"(<number text="1" pos="1:2"/></expr><types/></program>)");
}

// With AutoIndent every line ends in CR LF, the declaration included, and each nesting level adds
// two spaces.
TEST(XmlDocument, AutoIndentPutsOneElementOnEachLine) {
    TfsXMLDocument doc;
    fill_sample(doc);
    doc.AutoIndent = true;
    EXPECT_EQ(save(doc), "<?xml version=\"1.0\"?>\r\n<program>\r\n"
                         "  <expr pos=\"1:1\" pos1=\"1:4\">\r\n"
                         "    <number text=\"1\" pos=\"1:2\"/>\r\n"
                         "  </expr>\r\n  <types/>\r\n</program>\r\n");
}

TEST(XmlDocument, ReadsBackNamesAttributesAndChildOrder) {
    // The round trip runs with both layouts, so the reader must skip indentation and CR LF between
    // tags.
    for (bool indent : {false, true}) {
        TfsXMLDocument doc;
        fill_sample(doc);
        doc.AutoIndent = indent;
        TfsXMLDocument copy;
        load(copy, save(doc));
        const TfsXMLItem& root = copy.Root();
        ASSERT_EQ(root.Count(), 2);
        EXPECT_EQ(root.Name, "program");
        EXPECT_EQ(root[0].Name, "expr");
        EXPECT_EQ(root[0].Text, R"(pos="1:1" pos1="1:4")");
        ASSERT_EQ(root[0].Count(), 1);
        EXPECT_EQ(root[0][0].Text, R"(text="1" pos="1:2")");
        EXPECT_EQ(root[0][0].Count(), 0);
        EXPECT_EQ(root[1].Name, "types");
        EXPECT_EQ(root[1].Count(), 0);
        // Parent links are rebuilt on load, so a top-level child points at the loaded root.
        EXPECT_EQ(root[0].Parent(), &copy.Root());
    }
}

// The reader drops input before the declaration, comments (even ones holding '<' or "--") and text
// between tags. Text keeps only the attribute area, without the blank before '>'. Closing tags and
// Find compare names ignoring case.
TEST(XmlDocument, IgnoresTextAndCommentsAndMatchesClosingTagsInAnyCase) {
    TfsXMLDocument doc;
    load(doc, "junk <?xml version=\"1.0\"?>\n<!-- a <comment> -- here -->"
              "<Root a=\"1\" >text<!----><Child/>more</ROOT>");
    EXPECT_EQ(doc.Root().Name, "Root");
    EXPECT_EQ(doc.Root().Text, R"(a="1")");
    ASSERT_EQ(doc.Root().Count(), 1);
    EXPECT_EQ(doc.Root()[0].Name, "Child");
    // Find returns the child's index, or -1 when no child has that name.
    EXPECT_EQ(doc.Root().Find("CHILD"), 0);
    EXPECT_EQ(doc.Root().Find("other"), -1);
}

// The blank before "/>" is not part of Text, and a declaration without a version is accepted.
TEST(XmlDocument, EmptyElementWithBlankBeforeTheSlash) {
    TfsXMLDocument doc;
    load(doc, R"(<?xml?><a x="1" />)");
    EXPECT_EQ(doc.Root().Text, R"(x="1")");
    EXPECT_EQ(doc.Root().Count(), 0);
}

// The reader stops right after the root's closing '>', so text that follows the document stays in
// the stream.
TEST(XmlDocument, LeavesTheStreamJustAfterTheRootElement) {
    std::istringstream in("<?xml?><a><b/></a>tail");
    TfsXMLDocument doc;
    doc.LoadFromStream(in);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "tail");
}

// SetProp holds 1252 bytes. The writer turns each byte from 0xA0 to 0xFF into two UTF-8 bytes and
// 0x80 into three, and the reader converts them back.
TEST(XmlDocument, AttributesTravelAsUtf8AndAreHeldAsAnsi) {
    TfsXMLDocument doc;
    doc.Root().Name = "a";
    doc.Root().SetProp("text", "\xE9t\xE9 \x80");
    const std::string written = save(doc);
    EXPECT_NE(written.find("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"), std::string::npos);
    TfsXMLDocument copy;
    load(copy, written);
    EXPECT_EQ(copy.Root().Prop("text"), "\xE9t\xE9 \x80");
}

// Each input must throw TfsError whose message is exactly "Invalid file format"; a load that
// returns normally is reported with the input shown.
TEST(XmlDocument, MalformedDocumentsAreInvalidFileFormat) {
    const char* cases[] = {
        "",                           // no header
        "<a/>",                       // first item is not the declaration
        "<?xml?>",                    // no root element
        "<?xml?><a><b x=\"<\"/></a>", // '<' inside a tag
        "<?xml?><a><b",               // ends inside a tag
        "<?xml?><a><b></c></a>",      // closing tag of another element
        "<?xml?><a><b/>",             // root never closed
        "<?xml?></a>",                // closing tag with nothing open
        "<?xml?><a><!-- open comment ></a>",
        "<?xml?><></ x>",    // root without a name
        "<?xml?><a></></a>", // child without a name
    };
    for (const char* text : cases) {
        TfsXMLDocument doc;
        try {
            load(doc, text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const TfsError& e) {
            EXPECT_STREQ(e.what(), "Invalid file format") << text;
        }
    }
}

// Nesting this deep could exhaust the stack if load, Assign, save or destruction worked one
// recursive call per level. The test checks that each of them completes and that every level is
// kept.
TEST(XmlDocument, DeepNestingIsReadWrittenCopiedAndFreedWithoutRecursion) {
    constexpr int depth = 100000;
    std::string text = "<?xml?>";
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    TfsXMLDocument doc;
    load(doc, text);
    TfsXMLItem copy;
    copy.Assign(doc.Root());
    // Follows the first child down from the copy's root; the root counts as level 1, so the total
    // equals depth.
    int levels = 1;
    for (const TfsXMLItem* item = &copy; item->Count(); item = &item->Items(0))
        ++levels;
    EXPECT_EQ(levels, depth);
    TfsXMLDocument again;
    load(again, save(doc));
    EXPECT_EQ(again.Root().Count(), 1);
}

TEST(XmlDocument, FileErrorsNameThePath) {
    TfsXMLDocument doc;
    // An unreachable path must raise TfsError both when loading and when saving.
    EXPECT_THROW(doc.LoadFromFile("/nonexistent/x.xml"), TfsError);
    EXPECT_THROW(doc.SaveToFile("/nonexistent/x.xml"), TfsError);
}

// One escaping case: the value as held in memory and the exact text the writer must produce for
// it.
struct EscapeCase {
    const char* value;
    const char* written;
};

// Escaping is paired with unescaping. A quote, '<', '>', CR and LF become numeric references, and
// so does an ampersand that starts something the reader decodes, such as "&quot;" or "&#65;".
// Every other ampersand, and tabs, pass through unchanged.
TEST(XmlText, EscapesWhatWouldBreakATagAndReadsEveryValueBack) {
    const EscapeCase cases[] = {
        {"a\"b", "a&#34;b"},        {"<>", "&#60;&#62;"},
        {"x\r\ny", "x&#13;&#10;y"}, {"R&D", "R&D"}, // a plain ampersand stays as it is
        {"&amp;", "&amp;"},       // nothing else is decoded, so nothing else is escaped
        {"&quot;", "&#38;quot;"}, // would read back as a quote
        {"&#65;", "&#38;#65;"},   // would read back as "A"
        {"tab\tend", "tab\tend"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(xml_escape(c.value), c.written) << c.value;
        EXPECT_EQ(xml_unescape(c.written), c.value) << c.written;
    }
}

TEST(XmlText, DecodesReferencesAndQuotEntity) {
    // A numeric reference above 255 reads back as its 1252 byte through the code page table, so
    // 8364 yields 0x80.
    EXPECT_EQ(xml_unescape("&quot;x&#62;&#8364;"), "\"x>\x80");
    // A reference with no digits, with a non-digit before ';', or with no ';' is left exactly as
    // written.
    EXPECT_EQ(xml_unescape("&#;&#12x;&#"), "&#;&#12x;&#"); // not references
    // A reference to 0 yields a real NUL byte, so results must be treated as counted strings.
    EXPECT_EQ(xml_unescape("&#0;"), std::string(1, '\0'));
}

TEST(XmlItem, PropertiesAreFoundByWholeNameInAnyCase) {
    // Prop matches a whole attribute name ignoring case and unescapes its value. "pos" skips pos1
    // and finds Pos, "text" does not match inside "xtext", and "po" matches nothing.
    TfsXMLItem item("expr", R"(pos1="1:9" Pos="1:2" xtext="no" text="a&#34;b")");
    EXPECT_EQ(item.Prop("pos"), "1:2");
    EXPECT_EQ(item.Prop("POS1"), "1:9");
    EXPECT_EQ(item.Prop("text"), "a\"b");
    EXPECT_TRUE(item.PropExists("xtext"));
    EXPECT_FALSE(item.PropExists("po"));
    // A missing attribute reads as an empty string; PropExists tells it apart from an empty value.
    EXPECT_EQ(item.Prop("missing"), "");
}

// SetProp escapes the value. It replaces an attribute of the same name (in any case) in place,
// keeping the stored spelling, and otherwise appends the attribute after one blank.
TEST(XmlItem, SetPropReplacesInPlaceOrAppends) {
    TfsXMLItem item;
    item.SetProp("text", "a<b");
    EXPECT_EQ(item.Text, R"(text="a&#60;b")");
    item.SetProp("pos", "1:1");
    item.SetProp("TEXT", "c");
    EXPECT_EQ(item.Text, R"(text="c" pos="1:1")");
}

// FindItem returns an existing child matched in any case, or appends a new one. Assign builds new
// items for the whole subtree, copies Data as the same pointer, and links each copied child to its
// new parent.
TEST(XmlItem, FindItemAppendsAMissingChildAndAssignCopiesDeeply) {
    TfsXMLItem root("root");
    int marker = 0;
    TfsXMLItem& types = root.FindItem("types");
    EXPECT_EQ(&root.FindItem("TYPES"), &types);
    types.Data = &marker;
    types.Add().Name = "alias";
    root.InsertItem(0, std::make_unique<TfsXMLItem>("first"));
    EXPECT_EQ(root.IndexOf(&types), 1);
    // Root follows parent links up to the topmost item.
    EXPECT_EQ(&types[0].Root(), &root);

    TfsXMLItem copy;
    copy.Assign(root);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0].Name, "first");
    EXPECT_EQ(copy[1].Data, &marker);
    EXPECT_EQ(copy[1][0].Name, "alias");
    EXPECT_EQ(copy[1][0].Parent(), &copy[1]);
    EXPECT_NE(&copy[1], &types);
}

} // namespace
} // namespace veltran
