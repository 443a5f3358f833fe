/*
 * Escapes and unescapes attribute values byte by byte. Each escaped byte becomes a reference of at
 * most three digits, which xml_unescape turns back into that same byte, so a value reads back as
 * written.
 */
#include "engine/xml/xml_text.h"

#include "engine/text/codepage.h"

namespace veltran {
namespace {

constexpr std::string_view quot_entity = "&quot;";

bool needs_reference(char c) {
    return c == '\r' || c == '\n' || c == '"' || c == '<' || c == '>';
}

void append_reference(std::string& out, unsigned char code) {
    out += "&#";
    out += std::to_string(code);
    out += ';';
}

// Reads "&#N;" at raw[i]; returns its length, or 0 when it is not one.
std::size_t read_reference(std::string_view raw, std::size_t i, char& decoded) {
    std::size_t k = i + 2;
    char32_t code = 0;
    while (k < raw.size() && raw[k] >= '0' && raw[k] <= '9') {
        // Digits are still consumed once code passes 0x10FFFF, but the value stops growing, so a
        // long digit run cannot overflow.
        if (code <= 0x10FFFF) code = code * 10 + static_cast<char32_t>(raw[k] - '0');
        ++k;
    }
    // Without digits or a ';' there is no reference: "&#;" and "&#12" at the end are copied as
    // they stand.
    if (k == i + 2 || k >= raw.size() || raw[k] != ';') return 0;
    decoded = code <= 0xFF ? static_cast<char>(code) : cp1252_from_code_point(code);
    // Example: "&#38;" at i gives code 38, decoded '&', and length 5.
    return k + 1 - i;
}

} // namespace

void append_xml_escaped(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const std::string_view rest = value.substr(i);
        // Example: a&#b becomes a&#38;#b, while the '&' in a & b stays as it is.
        if (needs_reference(c) ||
            (c == '&' && (rest.starts_with("&#") || rest.starts_with(quot_entity))))
            append_reference(out, static_cast<unsigned char>(c));
        else
            out += c;
    }
}

std::string xml_escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    append_xml_escaped(out, value);
    return out;
}

std::string xml_unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        char decoded;
        std::size_t len = 0;
        if (raw.substr(i).starts_with("&#"))
            len = read_reference(raw, i, decoded);
        else if (raw.substr(i).starts_with(quot_entity))
            len = quot_entity.size(), decoded = '"';
        if (len) {
            out += decoded;
            i += len;
        } else {
            // Any other '&', such as the one in &amp;, is copied unchanged.
            out += raw[i++];
        }
    }
    return out;
}

} // namespace veltran
