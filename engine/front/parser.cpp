/*
 * Scans script text for a grammar-driven parser. Positions are 1-based indexes into text_, which
 * SetText stores with a NUL after the last character. Skipping blanks and comments is steered by
 * byte tables that skip_settings_changed rebuilds from the comment, continuation and end-of-line
 * settings, so every setter touching those settings calls it. Each Scan or Get method reads one
 * kind of token at position_: it either moves past the token, or leaves position_ where it was and
 * returns empty. y_list_ records where each line starts, which turns a position into a line:column
 * point and back.
 */
#include "engine/front/parser.h"

#include "engine/script_error.h"
#include "engine/text/codepage.h"
#include "engine/text/text.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace veltran {
namespace {

constexpr char line_feed = '\n';
constexpr char carriage_return = '\r';

bool is_eol(char c) {
    return c == line_feed || c == carriage_return;
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int hex_value(char c) {
    return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
// Bytes 127 and above count as word characters in ScanWord and IsWordStart, whatever the
// identifier charset holds.
bool is_high(char c) {
    return static_cast<unsigned char>(c) >= 127;
}
// Codes 0..8 and 10..31: a quoted part may not hold them (tab is allowed).
bool breaks_quoted(char c) {
    return static_cast<unsigned char>(c) < 32 && c != '\t';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// A hash that ignores ASCII case, as the keyword comparison does. Every
// identifier is looked up, so it reads only the size, the first, middle and
// last characters: keywords seldom share all four, and a shared slot costs
// one more comparison.
std::size_t hash_ignoring_case(std::string_view word) {
    std::size_t h = word.size();
    if (word.empty()) return h;
    // For "begin", h starts at 5 and then folds in 'B', 'G' (index 5/2 = 2) and 'N'.
    for (const char c : {word.front(), word[word.size() / 2], word.back()})
        h = h * 31 + static_cast<unsigned char>(upper(c));
    return h;
}

// A character code of a literal (#n, \xn): one byte, or the 1252 byte of a
// larger code point.
char code_to_char(unsigned long code) {
    // A code above 0x10FFFF is clamped before conversion; digits_value already caps long runs at
    // 0x110000, which ends up here as 0x10FFFF.
    return code <= 0xFF ? static_cast<char>(code)
                        : cp1252_from_code_point(static_cast<char32_t>(std::min(code, 0x10FFFFUL)));
}

// Value of a digit run, saturating rather than overflowing.
unsigned long digits_value(std::string_view digits, bool hex) {
    unsigned long value = 0;
    for (char c : digits) {
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(hex ? hex_value(c) : c - '0');
        // Stopping at the first value past 0x10FFFF keeps value * 16 from overflowing on long
        // digit runs.
        if (value > 0x10FFFF) return 0x110000;
    }
    return value;
}

// Digits are in the set, but ScanWord and IsWordStart refuse them as a first character, so they
// only continue a word.
TfsIdentifierCharset default_charset() {
    TfsIdentifierCharset set;
    for (int c = '0'; c <= '9'; ++c)
        set.set(static_cast<std::size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c)
        set.set(static_cast<std::size_t>(c));
    for (int c = 'a'; c <= 'z'; ++c)
        set.set(static_cast<std::size_t>(c));
    set.set('_');
    return set;
}

} // namespace

// Reads "line:column" into Y and X, so "12:5" gives Y=12 and X=5. from_chars leaves a field
// unchanged when its part is empty or not a number, and a text without a colon sets only Y.
TfsPoint PosToPoint(std::string_view pos) {
    TfsPoint pt;
    const std::size_t colon = pos.find(':');
    const std::string_view line = pos.substr(0, colon);
    std::from_chars(line.data(), line.data() + line.size(), pt.Y);
    if (colon != std::string_view::npos) {
        const std::string_view column = pos.substr(colon + 1);
        std::from_chars(column.data(), column.data() + column.size(), pt.X);
    }
    return pt;
}

namespace {

// "line:column" into `text`, which has room for two ints and the colon.
char* write_point_pos(char* text, TfsPoint pt) {
    // Each int takes at most 11 characters with its sign, so 23 bytes are enough for the callers'
    // 24-byte buffers.
    char* end = std::to_chars(text, text + 11, pt.Y).ptr;
    *end++ = ':';
    return std::to_chars(end, end + 11, pt.X).ptr;
}

} // namespace

void AppendPointPos(std::string& out, TfsPoint pt) {
    char text[24];
    out.append(text, write_point_pos(text, pt));
}

std::string PointToPos(TfsPoint pt) {
    char text[24];
    return std::string(text, write_point_pos(text, pt));
}

TfsParser::TfsParser() {
    Clear();
}

// Resets to the defaults: { } and (* *) blocks, // line comments, $ as the hex prefix, single
// quotes, and letters, digits and underscore for identifiers.
void TfsParser::Clear() {
    keywords_.clear();
    keyword_slots_.clear();
    case_sensitive_ = false;
    set_pair(block1_, "{,}");
    set_pair(block2_, "(*,*)");
    comment_line1_ = "//";
    comment_line2_.clear();
    hex_sequence_.assign(1, '$'); // assign(1, c): GCC 12 misreports "$" (-Wrestrict)
    identifier_charset_ = default_charset();
    skip_char_.clear();
    skip_eol_ = true;
    skip_space_ = true;
    string_quotes_.assign(1, '\'');
    use_y_ = true;
    spec_str_char_ = false;
    // Called last, so that the start tables reflect the comment openers just set.
    skip_settings_changed();
}

// skip_starts_ marks every byte that can begin something SkipSpaces must pass over: a blank, a
// comment opener's first character, or the continuation character's first; on any other byte
// skip_spaces stops at once.
void TfsParser::skip_settings_changed() {
    comment_starts_.reset();
    for (const std::string* open : {&comment_line1_, &comment_line2_, &block1_.open, &block2_.open})
        if (!open->empty()) comment_starts_.set(static_cast<unsigned char>(open->front()));
    for (std::size_t c = 0; c < skip_starts_.size(); ++c)
        skip_starts_[c] = is_blank(static_cast<char>(c)) || comment_starts_[c];
    if (!skip_char_.empty()) skip_starts_[static_cast<unsigned char>(skip_char_.front())] = true;
    forget_skip();
}

// Splits "open,close" at the first comma. With no comma, close stays empty: skip_block then never
// treats the pair as a block, though its open still marks a comment start.
void TfsParser::set_pair(TCommentPair& pair, std::string_view value) {
    pair.pair = value;
    const std::size_t comma = value.find(',');
    pair.open = value.substr(0, comma);
    pair.close =
        comma == std::string_view::npos ? std::string() : std::string(value.substr(comma + 1));
}

void TfsParser::SetCommentBlock1(std::string_view value) {
    set_pair(block1_, value);
    skip_settings_changed();
}

void TfsParser::SetCommentBlock2(std::string_view value) {
    set_pair(block2_, value);
    skip_settings_changed();
}

void TfsParser::SetCommentLine1(std::string_view value) {
    comment_line1_ = value;
    skip_settings_changed();
}

void TfsParser::SetCommentLine2(std::string_view value) {
    comment_line2_ = value;
    skip_settings_changed();
}

void TfsParser::SetSkiPChar(std::string_view value) {
    skip_char_ = value;
    skip_settings_changed();
}

void TfsParser::SetSkipEOL(bool value) {
    skip_eol_ = value;
    skip_settings_changed();
}

// keywords_ stays sorted ignoring case and holds each word once in that sense, so a word that
// differs only in case is not added again.
void TfsParser::AddKeyword(std::string_view word) {
    const auto at = std::lower_bound(
        keywords_.begin(), keywords_.end(), word,
        [](const std::string& a, std::string_view b) { return compare_ignoring_case(a, b) < 0; });
    if (at != keywords_.end() && compare_ignoring_case(*at, word) == 0) return;
    keywords_.emplace(at, word);
    keyword_slots_.clear(); // indexed again when next asked
}

// Open addressing with at most one keyword in four slots, so that a probe
// for an identifier that is no keyword mostly meets a free slot at once.
void TfsParser::index_keywords() const {
    // The table size is the least power of two that is at least 16 and gives four slots per
    // keyword; for example, 5 keywords need 20 slots, so 32. A power of two lets the hash be
    // masked.
    std::size_t size = 16;
    while (size < 4 * keywords_.size())
        size *= 2;
    keyword_slots_.assign(size, 0);
    for (std::size_t i = 0; i < keywords_.size(); ++i) {
        std::size_t slot = hash_ignoring_case(keywords_[i]) & (size - 1);
        while (keyword_slots_[slot])
            slot = (slot + 1) & (size - 1);
        // Slots store index + 1, so that 0 marks a free slot, which ends a probe in IsKeyWord.
        keyword_slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

void TfsParser::SetText(std::string_view text) {
    // Positions are ints, so a text of INT_MAX bytes or more is refused.
    if (text.size() >= static_cast<std::size_t>(INT_MAX)) throw TfsError("Text too long");
    // Sized to the text, and the last text's storage goes: a long text set
    // to empty frees it. (Swapped, not moved: a move from a short string
    // copies into the old storage and keeps it.)
    std::string copy;
    copy.reserve(text.size() + 1);
    copy.append(text).push_back('\0');
    text_.swap(copy);
    size_ = static_cast<int>(text.size());
    position_ = last_position_ = 1;
    y_list_ = std::vector<int>{0};
    if (use_y_) {
        const std::string_view view = Text(); // found with memchr
        for (std::size_t at = view.find(line_feed); at != std::string_view::npos;
             at = view.find(line_feed, at + 1))
            y_list_.push_back(static_cast<int>(at) + 1);
    }
    forget_skip();
}

// Asked at nearly every blank skip for each comment opener; the first
// character settles almost every answer without a call to compare.
bool TfsParser::starts_with(int position, std::string_view s) const {
    // The size check keeps the compared slice inside the text. An empty s never matches, so an
    // unset opener or continuation character is never found.
    return !s.empty() && position + static_cast<int>(s.size()) - 1 <= size_ &&
           at(position) == s.front() &&
           std::string_view(text_).substr(static_cast<std::size_t>(position - 1), s.size()) == s;
}

// Takes positions [from, to): slice(3, 6) is the characters at positions 3, 4 and 5.
std::string_view TfsParser::slice(int from, int to) const {
    return std::string_view(text_).substr(static_cast<std::size_t>(from - 1),
                                          static_cast<std::size_t>(to - from));
}

// Replaces the whole identifier set; digits placed here still cannot start a word.
void TfsParser::ConstructCharset(std::string_view chars) {
    identifier_charset_.reset();
    for (char c : chars)
        identifier_charset_.set(static_cast<unsigned char>(c));
}

// Every control byte and the space count as blank, line feeds included. With skip_eol_ off a
// carriage return is not blank, so it stops the skip and GetEOL can find it.
bool TfsParser::is_blank(char c) const {
    return static_cast<unsigned char>(c) <= ' ' && (skip_eol_ || c != carriage_return);
}

void TfsParser::skip_eol_run() {
    while (position_ <= size_ && is_eol(at(position_)))
        ++position_;
}

void TfsParser::skip_spaces() {
    const int from = position_;
    // Each continuation character asks for one run of line ends after the
    // blanks and comments that follow it.
    int pending_eols = 0;
    for (;;) {
        while (position_ <= size_ && is_blank(at(position_)))
            ++position_;
        // Most runs of blanks end at a token.
        if (pending_eols == 0 && !skip_starts_[static_cast<unsigned char>(at(position_))]) break;
        if (starts_with(position_, skip_char_)) {
            position_ += static_cast<int>(skip_char_.size());
            ++pending_eols;
            continue;
        }
        if (position_ < size_ && skip_comment()) continue;
        // When a token comes before the line end that a continuation asks for, the loop ends at
        // that token and the request is dropped.
        if (pending_eols > 0 && position_ <= size_ && is_eol(at(position_))) {
            skip_eol_run();
            --pending_eols;
            continue;
        }
        break;
    }
    last_position_ = position_;
    skip_from_ = from;
    skip_to_ = position_;
}

bool TfsParser::skip_comment() {
    if (!comment_starts_[static_cast<unsigned char>(at(position_))]) return false;
    if (starts_with(position_, comment_line1_) || starts_with(position_, comment_line2_)) {
        const int start = position_;
        // With skip_eol_ off, a line comment stops before a carriage return, except when the
        // comment begins the text or follows a line feed. The line feed itself is left for the
        // next blank run.
        const bool stop_at_cr = !skip_eol_ && start != 1 && at(start - 1) != line_feed;
        while (position_ <= size_ && at(position_) != line_feed &&
               !(stop_at_cr && at(position_) == carriage_return))
            ++position_;
        return true;
    }
    return skip_block(block1_) || skip_block(block2_);
}

bool TfsParser::skip_block(const TCommentPair& pair) {
    if (pair.close.empty() || !starts_with(position_, pair.open)) return false;
    const int close = static_cast<int>(pair.close.size());
    position_ = std::min(position_ + close, size_ + 1);
    const std::size_t found = std::string_view(text_.data(), static_cast<std::size_t>(size_))
                                  .find(pair.close, static_cast<std::size_t>(position_ - 1));
    // An unclosed block runs to the end of the text.
    position_ = found == std::string_view::npos ? size_ + 1 : static_cast<int>(found) + 1;
    position_ = std::min(position_ + close, size_ + 1);
    return true;
}

bool TfsParser::IsPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
           (c >= '{' && c <= '~');
}

bool TfsParser::IsWordStart(char c) const {
    return is_high(c) || (identifier_charset_[static_cast<unsigned char>(c)] && !is_digit(c));
}

std::string_view TfsParser::ScanWord() {
    if (skip_space_) SkipSpaces();
    const int start = position_;
    const char first = at(position_);
    // A word starts with a high byte, or with a charset character that is no digit, and then runs
    // over high bytes and any charset character. With the default set, "_a1 b" yields "_a1".
    if (position_ > size_ ||
        !(is_high(first) ||
          (identifier_charset_[static_cast<unsigned char>(first)] && !is_digit(first))))
        return {};
    ++position_;
    while (position_ <= size_ && (is_high(at(position_)) ||
                                  identifier_charset_[static_cast<unsigned char>(at(position_))]))
        ++position_;
    return slice(start, position_);
}

std::string_view TfsParser::ScanIdent() {
    const std::string_view word = ScanWord();
    if (word.empty() || !IsKeyWord(word)) return word;
    // A keyword is given back: position_ returns to its start so the caller can read it as
    // something else, while the blanks skipped before it stay skipped.
    position_ -= static_cast<int>(word.size());
    return {};
}

std::string TfsParser::GetWord() {
    return std::string(ScanWord());
}
std::string TfsParser::GetIdent() {
    return std::string(ScanIdent());
}

bool TfsParser::IsKeyWord(std::string_view word) const {
    // Case-sensitive lookup scans the list, because the sorted order and the hash both ignore
    // case.
    if (case_sensitive_)
        return std::find(keywords_.begin(), keywords_.end(), word) != keywords_.end();
    if (keywords_.empty()) return false;
    // Built lazily, because AddKeyword clears the table on every addition.
    if (keyword_slots_.empty()) index_keywords();
    const std::size_t mask = keyword_slots_.size() - 1;
    for (std::size_t slot = hash_ignoring_case(word) & mask; keyword_slots_[slot];
         slot = (slot + 1) & mask)
        if (compare_ignoring_case(keywords_[keyword_slots_[slot] - 1], word) == 0) return true;
    return false;
}

char TfsParser::ScanChar() {
    const char c = at(position_);
    // Reads one punctuation byte without skipping blanks first; 0 means none, which GetChar turns
    // into an empty string.
    if (position_ > size_ || !IsPunctuation(c)) return 0;
    ++position_;
    return c;
}

std::string TfsParser::GetChar() {
    const char c = ScanChar();
    return c ? std::string(1, c) : std::string();
}

bool TfsParser::read_digits(bool hex) {
    const int start = position_;
    // Has no end check of its own: the run stops at the first non-digit, such as the NUL kept
    // after the text.
    while (hex ? is_hex_digit(at(position_)) : is_digit(at(position_)))
        ++position_;
    return position_ > start;
}

bool TfsParser::read_unsigned_integer() {
    if (starts_with(position_, hex_sequence_)) {
        position_ += static_cast<int>(hex_sequence_.size());
        return read_digits(true);
    }
    return read_digits(false);
}

// The fraction needs digits after the dot, or the whole real fails. An exponent without digits is
// dropped, leaving position_ on the 'E': "1e+" reads "1", and "1.5E3" reads all five characters.
bool TfsParser::read_unsigned_real() {
    if (!read_unsigned_integer()) return false;
    if (at(position_) == '.') {
        ++position_;
        if (!read_digits(false)) return false;
    }
    if (at(position_) == 'E' || at(position_) == 'e') {
        const int scale = position_++;
        if (at(position_) == '+' || at(position_) == '-') ++position_;
        if (!read_digits(false)) position_ = scale;
    }
    return true;
}

std::string TfsParser::GetNumber() {
    if (skip_space_) SkipSpaces();
    const int start = position_;
    // A failed real such as "3." with no fraction digits is read again as the plain integer "3".
    if (!read_unsigned_real()) {
        position_ = start;
        if (!read_unsigned_integer()) {
            position_ = start;
            return {};
        }
    }
    std::string number(slice(start, position_));
    // A custom hex prefix is rewritten to '$', so callers see one form: with "0x" as the prefix,
    // "0x1F" becomes "$1F".
    if (hex_sequence_ != "$" && !hex_sequence_.empty())
        for (std::size_t at = number.find(hex_sequence_); at != std::string::npos;
             at = number.find(hex_sequence_, at + 1))
            number.replace(at, hex_sequence_.size(), 1, '$');
    return number;
}

// Reads one quoted part into out. If a control byte, including the NUL after the text, comes
// before the closing quote, out and position_ are restored and the part fails.
bool TfsParser::read_quoted(std::string& out) {
    const int start = position_;
    const std::size_t kept = out.size();
    const char quote = string_quotes_.front();
    for (++position_;;) {
        char c = at(position_);
        if (breaks_quoted(c)) break;
        if (c == quote) {
            // With spec_str_char_ off, a doubled quote stands for one quote character. With it on,
            // a quote always closes the part, and escapes use backslash instead.
            if (spec_str_char_ || at(position_ + 1) != quote) {
                ++position_;
                return true;
            }
            ++position_; // a doubled quote stands for one
        } else if (spec_str_char_ && c == '\\') {
            c = at(++position_);
            if (breaks_quoted(c)) break;
            // \x followed by hex digits gives a character code, so \x41 gives 'A'. \n and \r give
            // line feed and carriage return, and any other escaped character stands for itself, so
            // \x with no hex digit gives 'x'.
            if (c == 'x' && is_hex_digit(at(position_ + 1))) {
                const int digits = ++position_;
                read_digits(true);
                out += code_to_char(digits_value(slice(digits, position_), true));
                continue;
            }
            c = c == 'n' ? line_feed : c == 'r' ? carriage_return : c;
        }
        out += c;
        ++position_;
    }
    out.resize(kept);
    position_ = start;
    return false;
}

// Reads #n, or #$n with the hex prefix: "#65" appends 'A'. A '#' with no digits after it is not
// consumed.
bool TfsParser::read_control(std::string& out) {
    const int start = position_++;
    const bool hex = starts_with(position_, hex_sequence_);
    if (hex) position_ += static_cast<int>(hex_sequence_.size());
    const int digits = position_;
    if (!read_digits(hex)) {
        position_ = start;
        return false;
    }
    out += code_to_char(digits_value(slice(digits, position_), hex));
    return true;
}

bool TfsParser::read_part(std::string& out) {
    const char c = at(position_);
    if (position_ > size_) return false;
    if (!string_quotes_.empty() && c == string_quotes_.front()) return read_quoted(out);
    return c == '#' && read_control(out);
}

// Adjacent parts join into one string: 'ab'#13#10'cd' gives ab, CR, LF, cd, and the result is
// wrapped in single quotes.
std::string TfsParser::GetString() {
    if (skip_space_) SkipSpaces();
    std::string text;
    bool read = false;
    while (read_part(text))
        read = true;
    if (!read) return {};
    return "'" + text + "'";
}

// Reads up to the '>' or ']' that closes a bracket opened before the start. Nested '<' and '[' are
// counted, brackets inside single or double quotes are ignored, and no blanks are skipped first.
// position_ stays on the closer, which is not returned: "a<b>c>" gives "a<b>c". Without a closer
// it reads to the end.
std::string TfsParser::GetFRString() {
    const int start = position_;
    int depth = 1;
    bool in_double = false, in_single = false;
    for (; position_ <= size_; ++position_) {
        const char c = at(position_);
        if (c == '"' && !in_single) {
            in_double = !in_double;
        } else if (c == '\'' && !in_double) {
            in_single = !in_single;
        } else if (!in_double && !in_single) {
            if (c == '<' || c == '[') ++depth;
            if ((c == '>' || c == ']') && --depth == 0) break;
        }
    }
    return std::string(slice(start, position_));
}

// A run of line ends of any length and mix counts as one, so several blank lines give a single
// true.
bool TfsParser::GetEOL() {
    if (skip_space_) SkipSpaces();
    if (position_ > size_ || !is_eol(at(position_))) return false;
    skip_eol_run();
    return true;
}

// In "ab\ncd" with y_list_ {0, 3}, position 4 finds entry 1 and gives X = 4 - 3 = 1 and Y = 2; the
// line feed at position 3 finds entry 0 and gives 3:1.
TfsPoint TfsParser::find_xy() const {
    // The last line start before the position; GetXY has tried the hint.
    const auto line = static_cast<std::size_t>(
        std::lower_bound(y_list_.begin(), y_list_.end(), position_) - y_list_.begin() - 1);
    line_hint_ = line;
    return {position_ - y_list_[line], static_cast<int>(line + 1)};
}

std::string TfsParser::GetXYPosition() const {
    return PointToPos(GetXY());
}

// Does the reverse of find_xy: 2:1 in "ab\ncd" gives 3 + 1 = 4. A Y outside the known lines gives
// -1, and X is not checked against the line's length.
int TfsParser::GetPlainPosition(TfsPoint pt) const {
    if (pt.Y < 1 || pt.Y > static_cast<int>(y_list_.size())) return -1;
    return pt.X + y_list_[static_cast<std::size_t>(pt.Y - 1)];
}

} // namespace veltran
