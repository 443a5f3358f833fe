/*
 * Escapes stray `&`, `<` and `>` in project text in one left-to-right pass so that the result
 * parses as XML. TRepair copies plain text as it is and sends each `<` to markup(). markup()
 * copies CDATA sections, comments, processing instructions and `<!` declarations whole; otherwise
 * it walks a tag and escapes its quoted values. After a Description start tag, the text up to
 * `</Description` is escaped too. Every step advances the cursor at_, so run() always ends.
 */
#include "shell/markup_repair.h"

#include <cctype>

namespace veltran {
namespace {

constexpr std::string_view description_open = "Description";
constexpr std::string_view description_close = "</Description";

// `&` at `at` starts "&name;", "&#digits;" or "&#xhex;".
bool starts_reference(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    const bool numeric = i < text.size() && text[i] == '#';
    const bool hex = numeric && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
    i += numeric ? (hex ? 2 : 1) : 0;
    const std::size_t first = i;
    for (; i < text.size() && text[i] != ';'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool fits = hex ? std::isxdigit(c)
                          : numeric
                              ? std::isdigit(c)
                              : std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
        if (!fits) return false;
    }
    // Needs a closing `;` with at least one fitting character before it. "&amp;" at 0 stops at 4
    // and passes. "&;" has nothing between the `&` and the `;`, and "& x;" fails on the space, so
    // neither passes.
    return i < text.size() && i > first;
}

class TRepair {
public:
    explicit TRepair(std::string_view text) : text_(text) { out_.reserve(text.size() + 64); }

    std::string run() {
        while (at_ < text_.size()) {
            if (text_[at_] == '<')
                markup();
            else
                out_ += text_[at_++];
        }
        return std::move(out_);
    }

private:
    bool next_is(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

    // Copies up to and including `end`, or the rest of the text.
    void copy_through(std::string_view end) {
        const std::size_t stop = text_.find(end, at_);
        const std::size_t until = stop == std::string_view::npos ? text_.size() : stop + end.size();
        out_ += text_.substr(at_, until - at_);
        at_ = until;
    }

    // One character of text that may not hold markup.
    void escaped_character() {
        const char c = text_[at_];
        // A `&` that already starts a reference is kept, so escaped text is not escaped twice.
        if (c == '&' && !starts_reference(text_, at_))
            out_ += "&amp;";
        else if (c == '<')
            out_ += "&lt;";
        else if (c == '>')
            out_ += "&gt;";
        else
            out_ += c;
        ++at_;
    }

    // The longer `<![CDATA[` and `<!--` prefixes must be tested before the bare `<!`, which would
    // stop a CDATA section or a comment at its first `>`.
    void markup() {
        if (next_is("<![CDATA[")) return copy_through("]]>");
        if (next_is("<!--")) return copy_through("-->");
        if (next_is("<?")) return copy_through("?>");
        if (next_is("<!")) return copy_through(">");
        tag();
    }

    // A start or end tag; a Description start tag is followed by its text.
    void tag() {
        const std::size_t start = at_;
        out_ += text_[at_++];
        while (at_ < text_.size() && text_[at_] != '>') {
            const char c = text_[at_];
            if (c == '"' || c == '\'')
                attribute_value(c);
            else
                out_ += text_[at_++];
        }
        if (at_ >= text_.size()) return;
        out_ += text_[at_++];
        // The tag without its `<` and `>`: for `<Description lang="en">` this is `Description
        // lang="en"`.
        const std::string_view tag_text = text_.substr(start + 1, at_ - start - 2);
        if (is_description_start(tag_text)) description_text();
    }

    void attribute_value(char quote) {
        out_ += text_[at_++];
        while (at_ < text_.size() && text_[at_] != quote)
            escaped_character();
        if (at_ < text_.size()) out_ += text_[at_++];
    }

    static bool is_description_start(std::string_view tag_text) {
        // End tags start with `/` and never match here. A trailing `/` marks an empty element,
        // which has no text to escape. A name such as `DescriptionX` fails the whitespace test
        // below.
        if (!tag_text.starts_with(description_open) || tag_text.ends_with("/")) return false;
        const std::string_view rest = tag_text.substr(description_open.size());
        return rest.empty() || std::isspace(static_cast<unsigned char>(rest.front()));
    }

    // Everything up to the element's end tag is its text.
    void description_text() {
        // Stops at the end tag without consuming it, so run() next copies it as an ordinary tag.
        // With no end tag, the rest of the text is escaped.
        while (at_ < text_.size() && !next_is(description_close))
            escaped_character();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string out_;
};

} // namespace

std::string escape_bare_markup(std::string_view text) {
    return TRepair(text).run();
}

} // namespace veltran
