/*
 * Escapes text for XML attribute values, element text and CDATA sections, and reads element text
 * and numbers back through pugixml. The attribute and text escapers share one loop, escape, which
 * drops NUL bytes and either replaces a character with the reference its table returns or copies
 * it when the table returns an empty view. The number readers trim the text first and accept a
 * value only when from_chars consumes all of it; otherwise they return 0.
 */
#include "shell/xml_text.h"

#include "engine/text/text.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace veltran {
namespace {

// Tab, LF and CR also become numeric references, because an XML reader normalises raw whitespace
// in attribute values to spaces.
std::string_view attribute_reference(char c) {
    switch (c) {
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return {};
    }
}

// Quotes and whitespace may stand as they are in element text, so only the three markup characters
// are replaced.
std::string_view text_reference(char c) {
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return {};
    }
}

// A NUL byte has no form an XML file can hold, not even a reference: the
// reader would stop there and the whole file would be lost. It is left out.
bool writable(char c) {
    return c != '\0';
}

template <typename Reference> std::string escape(std::string_view s, Reference reference) {
    std::string out;
    // The input size is a lower bound, since references only lengthen the text and only NULs
    // shorten it.
    out.reserve(s.size());
    for (char c : s) {
        if (!writable(c)) continue;
        const std::string_view ref = reference(c);
        if (ref.empty())
            out += c;
        else
            out += ref;
    }
    return out;
}

} // namespace

std::string escape_attribute(std::string_view value) {
    return escape(value, attribute_reference);
}

std::string escape_text(std::string_view text) {
    return escape(text, text_reference);
}

std::string escape_cdata(std::string_view text) {
    // NULs go first: leaving one out of "]]\0>" must not close the section.
    std::string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), writable);
    std::string out;
    out.reserve(kept.size());
    // Each "]]>" closes the section after "]]" and opens a new one for ">"; "a]]>b" becomes
    // "a]]]]><![CDATA[>b", and the two sections read back joined give "a]]>b".
    for (std::size_t pos = 0;;) {
        const std::size_t end = kept.find("]]>", pos);
        if (end == std::string::npos) {
            out.append(kept, pos);
            return out;
        }
        out.append(kept, pos, end - pos);
        out += "]]]]><![CDATA[>";
        pos = end + 3;
    }
}

// Joins character data and CDATA children in document order; comments and the text inside child
// elements are not included.
std::string element_text(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

std::int32_t int_value(const pugi::xml_attribute& attribute) {
    const std::string_view s = trim_view(attribute.value());
    std::int32_t value = 0;
    // from_chars rejects a leading '+', so it is skipped: "+7" gives 7, " 12 " gives 12 after
    // trimming, and "12abc" gives 0 because parsing stops before "abc".
    const char* begin = s.data() + (s.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

float float_value(const pugi::xml_attribute& attribute) {
    // A copy is taken so commas can become points in place: "1,5" gives "1.5" and then 1.5f.
    std::string s = trim(attribute.value());
    for (char& c : s)
        if (c == ',') c = '.';
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

std::string float_text(float value, char decimal_separator) {
    char buffer[32];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // value; on error the text is empty.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    for (char& c : text)
        if (c == '.') c = decimal_separator;
    return text;
}

} // namespace veltran

namespace veltran {

bool parse_xml(std::string_view text, pugi::xml_document& document) {
    // With encoding_auto, pugixml detects the encoding from the byte order mark or the
    // declaration; the parse result converts to true on success.
    return document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
}

} // namespace veltran
