/*
 * Reads and edits ini text held as one string. Sections and keys are found by their trimmed names,
 * with case ignored. find walks the lines once, skipping a leading UTF-8 BOM, and records the
 * first matching section's key and the place a new key would go. read returns a view of the found
 * value. write replaces that value on its line, adds the key after the section's last non-blank
 * line, or appends a new section at the end, using the line break the text already has.
 */
#include "host/ini_file.h"

#include "engine/text/text.h"

#include <algorithm>

namespace veltran {
namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

enum class TLineKind { other, section, key };

struct TIniLine {
    TLineKind kind = TLineKind::other;
    std::string_view name; // section or key name, a view into the text
    std::string_view value;
};

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

// Removes one pair of matching outer quotes. Example: 'abc' gives abc, while 'abc" is kept as it
// is.
std::string_view unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// A line starting with '[' that has a ']' is a section named by the text up to the last ']';
// without ']' it is read as a key line. The key ends at the first '=', so a value may hold '='.
TIniLine parse_line(std::string_view line) {
    const std::string_view t = trim_view(line);
    if (t.empty() || t.front() == ';') return {};
    if (t.front() == '[') {
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos)
            return {TLineKind::section, trim_view(t.substr(1, close - 1)), {}};
    }
    const std::size_t equals = t.find('=');
    if (equals == std::string_view::npos) return {};
    return {TLineKind::key, trim_view(t.substr(0, equals)),
            unquoted(trim_view(t.substr(equals + 1)))};
}

// Where the line after `line` starts: past its CR LF, LF or lone CR.
std::size_t next_line_start(std::string_view text, std::string_view line) {
    // line is a view into text, so its offset comes from the pointer difference.
    std::size_t at = static_cast<std::size_t>(line.data() - text.data()) + line.size();
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    return at;
}

std::string single_line(std::string_view text) {
    // Turning inner line breaks into blanks keeps a written name or value on a single line.
    std::string line = trim(text);
    std::replace_if(line.begin(), line.end(), is_line_break, ' ');
    return line;
}

} // namespace

struct TIniText::TPlace {
    bool section_found = false;
    std::size_t insert_at = 0; // after the last line of the section that is not blank
    std::optional<std::string_view> key;
    std::string_view value;
};

TIniText::TIniText(std::string text) : text_(std::move(text)) {}

// The search stops at the next section after the match. Blank lines at the end of the section are
// not counted in insert_at, so a new key goes before them.
TIniText::TPlace TIniText::find(std::string_view section, std::string_view key) const {
    const std::string_view text = text_;
    const std::string_view wanted_section = trim_view(section);
    const std::string_view wanted_key = trim_view(key);
    TPlace place;
    bool inside = false;
    bool first = true;
    for (std::string_view line : split_lines(text)) {
        if (first && line.starts_with(utf8_bom)) line.remove_prefix(utf8_bom.size());
        first = false;
        const TIniLine parsed = parse_line(line);
        if (parsed.kind == TLineKind::section) {
            if (inside) break; // only the first section of a name counts
            inside = same_text_ignoring_case(parsed.name, wanted_section);
            place.section_found = inside;
            if (inside) place.insert_at = next_line_start(text, line);
            continue;
        }
        if (!inside) continue;
        if (!trim_view(line).empty()) place.insert_at = next_line_start(text, line);
        if (parsed.kind == TLineKind::key && same_text_ignoring_case(parsed.name, wanted_key)) {
            place.key = parsed.name;
            place.value = parsed.value;
            break;
        }
    }
    return place;
}

std::optional<std::string_view> TIniText::read(std::string_view section,
                                               std::string_view key) const {
    const TPlace place = find(section, key);
    if (!place.key) return std::nullopt;
    return place.value;
}

void TIniText::write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string section_name = single_line(section);
    const std::string key_name = single_line(key);
    const std::string value_text = single_line(value);
    const TPlace place = find(section_name, key_name);
    if (place.key) {
        // Keep the key as the file spells it and the indentation before it.
        const std::size_t begin = static_cast<std::size_t>(place.key->data() - text_.data());
        // Everything from the key to the end of the line is replaced, including quotes or anything
        // after the old value.
        const std::size_t end = std::min(text_.find_first_of("\r\n", begin), text_.size());
        text_.replace(begin, end - begin, std::string(*place.key) + "=" + value_text);
        return;
    }
    if (!place.section_found) {
        // A missing section is appended at the end of the text with its key as the following line.
        insert_line(text_.size(), "[" + section_name + "]");
        insert_line(text_.size(), key_name + "=" + value_text);
        return;
    }
    insert_line(place.insert_at, key_name + "=" + value_text);
}

std::string_view TIniText::line_break() const {
    // The first line break in the text sets the style; text without one gets CR LF.
    const std::size_t at = text_.find_first_of("\r\n");
    if (at == std::string::npos) return "\r\n";
    if (text_[at] == '\n') return "\n";
    return at + 1 < text_.size() && text_[at + 1] == '\n' ? "\r\n" : "\r";
}

void TIniText::insert_line(std::size_t at, std::string_view line) {
    const std::string_view eol = line_break();
    std::string piece;
    // When the insertion point follows a last line with no break, a break is added first so the
    // new line starts on its own line.
    if (at > 0 && !is_line_break(text_[at - 1])) piece += eol;
    piece += line;
    piece += eol;
    text_.insert(at, piece);
}

} // namespace veltran
