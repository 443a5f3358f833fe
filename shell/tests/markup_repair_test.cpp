// The tolerant pass over hand-laid project files: what it escapes and what
// it must leave alone.
#include "shell/markup_repair.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

// A bare "&" is escaped unless it starts a complete entity reference; "<" and ">" are escaped only
// inside attribute values and the text of a Description element.
TEST(MarkupRepair, EscapesOnlyBareCharactersInValuesAndTheDescription) {
    struct Case {
        const char* text;
        const char* repaired;
    };
    const Case cases[] = {
        {R"(<a v="x & y">)", R"(<a v="x &amp; y">)"},
        {R"(<a v='1<2>0'>)", R"(<a v='1&lt;2&gt;0'>)"},
        {R"(<a v="&amp;&#65;&#x1F;&lt;">)", R"(<a v="&amp;&#65;&#x1F;&lt;">)"},
        {R"(<a v="&; &#; &#x; &#1x; & amp;">)",
         R"(<a v="&amp;; &amp;#; &amp;#x; &amp;#1x; &amp; amp;">)"},
        {R"(<a v="it's" w='say "hi" & go'>)", R"(<a v="it's" w='say "hi" &amp; go'>)"},
        {"<Description>x & <y> &amp;</Description>",
         "<Description>x &amp; &lt;y&gt; &amp;</Description>"},
        {"<Description a=\"1\">\r\n<b>\r\n</Description>",
         "<Description a=\"1\">\r\n&lt;b&gt;\r\n</Description>"},
        {"<DescriptionX>a & b</DescriptionX>", "<DescriptionX>a & b</DescriptionX>"},
        {"<Description/>a & b", "<Description/>a & b"},
        {"<p><![CDATA[a & <b> \"]]></p>", "<p><![CDATA[a & <b> \"]]></p>"},
        {"<!-- a & \"b -->", "<!-- a & \"b -->"},
        {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>"},
        {"text & more", "text & more"},
        {"<a v=\"unterminated & ", "<a v=\"unterminated &amp; "},
        {"<Description>never closed & <", "<Description>never closed &amp; &lt;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escape_bare_markup(c.text), c.repaired) << c.text;
}

} // namespace
} // namespace veltran
