#include "engine/front/il_parser.h"

#include "engine/front/language_registry.h"
#include "engine/front/source_file.h"
#include "engine/script_error.h"
#include "engine/text/text.h"

#include <bit>
#include <filesystem>
#include <optional>
#include <utility>

namespace veltran {
namespace {

using TKind = TfsGrammarKind;
using TForest = std::vector<TfsILIndex>;
using TIncludeUnit = std::function<TfsILParser::TUnit(const std::string& name, int depth)>;

constexpr std::string_view nesting_message = "Nesting too deep";
constexpr std::string_view fallback_message = "Syntax error";

// The first error of the walk. Its position text is made once the walk is
// over: most errors are recorded and then forgotten by a loop.
struct TRecordedError {
    bool set = false;
    bool term = false;
    std::string_view message; // a grammar element's, or the walker's unit_error_msg
    int position = 0;         // where the text stands; -1: the walker's unit_error_pos

    bool operator==(const TRecordedError& other) const {
        return set == other.set && term == other.term && position == other.position &&
               message.data() == other.message.data() && message.size() == other.message.size();
    }
};

// Unwinds the whole walk when the nesting limit is reached.
struct TNestingLimit {
    int position;
};

// Where the output stood when an element started.
struct TOutMark {
    std::size_t forest;
    TfsILTree::TMark tree;
    bool operator==(const TOutMark&) const = default;
};

// The last match of a remembered rule, and what it changed: taken again when
// the rule is walked at the same place with the walk as it was then (nothing
// added to the tree since, the same nesting and the same recorded error).
struct TRememberedWalk {
    const TfsGrammarElement* rule = nullptr; // null: nothing to take
    int entry = 0, end = 0, depth = 0;
    TOutMark start{};
    TfsILTree::TMark tree_end{};
    std::uint64_t additions = 0;
    TRecordedError error_before, error_after;
    std::vector<TfsILIndex> out; // what it added to the forest
};

// One walk of a grammar over the parser's text. The output is a forest of
// complete elements in source order: an element remembers the forest's size
// at its entry, so wrapping makes the items produced since then the children
// of a new element, and failing truncates the forest back to that size and
// frees what the element added to the tree.
class TWalker {
public:
    TWalker(TfsParser& parser, TfsILTree& tree, const TfsGrammar& grammar,
            const TfsILOptions& options, int depth, TIncludeUnit include_unit)
        : parser_(parser), tree_(tree), node_names_(grammar.ElementCount()),
          add_names_(grammar.ElementCount()), case_sensitive_(parser.CaseSensitive()),
          lookahead_(options.Lookahead && parser.SkipSpace()), reuse_(options.ReuseWalks),
          depth_(depth), include_unit_(std::move(include_unit)) {}

    bool walk(const TfsGrammarElement& e);
    TfsPoint position_at(int position);
    std::string position_text_at(int position) { return PointToPos(position_at(position)); }
    std::string error_position_text() {
        return error.position < 0 ? unit_error_pos_ : position_text_at(error.position);
    }

    TForest out;
    TRecordedError error;
    std::string error_unit; // the unit the recorded error comes from

private:
    bool walk_element(const TfsGrammarElement& first);
    bool walk_own(const TfsGrammarElement& e, int entry);
    bool walk_remembered(const TfsGrammarElement& e, int entry);
    bool take_remembered(const TfsGrammarElement& e, int entry);
    [[gnu::noinline]] bool walk_terminal(const TfsGrammarElement& e, int entry);
    [[gnu::noinline]] void finish(const TfsGrammarElement& e, int entry, TOutMark mark,
                                  std::string_view token);
    [[gnu::noinline]] void fail(const TfsGrammarElement& e, int entry, TOutMark mark);
    [[noreturn, gnu::noinline]] void nesting_limit() const;
    [[noreturn, gnu::noinline]] static void invalid_grammar();
    // The character after the blanks at the position, which stays current.
    char peek(int position) {
        if (position != peek_from_) peek_again(position);
        return peek_char_;
    }
    [[gnu::noinline]] void peek_again(int position);
    bool walk_sequence(const TfsGrammarElement& e);
    bool walk_switch(const TfsGrammarElement& e, int entry);
    bool walk_loop(const TfsGrammarElement& e);
    bool read_separator(const TfsGrammarElement& e);
    TOutMark mark() const { return {out.size(), tree_.Mark()}; }
    bool take_back(int entry, TOutMark mark);
    bool read_terminal(const TfsGrammarElement& e, std::string_view& token, std::string& owned);
    bool matches(const TfsGrammarElement& e, std::string_view token) const;
    bool followed_by(char c) const;
    void record(const TfsGrammarElement& e, int entry);
    void wrap(const TfsGrammarElement& e, std::size_t mark, int entry);
    void add_leaf(TfsILName name, std::string_view text);
    void emit_report_designator(std::string_view text);
    void include_units(std::size_t mark);
    TfsILName name(std::vector<std::optional<TfsILName>>& names, const TfsGrammarElement& e,
                   const std::string& text);

    TfsParser& parser_;
    TfsILTree& tree_;
    // The names of the elements each grammar element makes, once interned.
    std::vector<std::optional<TfsILName>> node_names_, add_names_;
    const bool case_sensitive_;
    const bool lookahead_; // the token readers skip blanks, as the sets assume
    const bool reuse_;
    int depth_;
    TIncludeUnit include_unit_;
    int peek_from_ = 0; // position of the last peek (0: none)
    char peek_char_ = 0;
    // Elements nested in one another often start at one position, and each
    // wrapping asks for its line and column.
    int point_from_ = 0; // position of the last position_at (0: none)
    TfsPoint point_;
    TRememberedWalk remembered_;
    int includes_ = 0; // include_units calls so far
    std::string unit_error_msg_, unit_error_pos_;
};

void TWalker::peek_again(int position) {
    parser_.SkipSpaces();
    const std::string_view text = parser_.Text();
    const auto at = static_cast<std::size_t>(parser_.Position() - 1);
    peek_char_ = at < text.size() ? text[at] : '\0';
    parser_.SetPosition(position);
    peek_from_ = position;
}

bool TWalker::walk(const TfsGrammarElement& e) {
    if (depth_ >= TfsILParser::MaxNesting) nesting_limit();
    ++depth_;
    const bool ok = walk_element(e);
    --depth_;
    return ok;
}

bool TWalker::walk_element(const TfsGrammarElement& first) {
    const int entry = parser_.Position();
    const int depth = depth_;
    // Elements that only pass the walk on are entered as one level each, as a
    // walk of their own would, but in this frame: neither consumes, produces
    // nor records anything, so the element they lead to decides alone. A
    // chain is taken in one step while it cannot reach the nesting limit.
    const TfsGrammarElement* element = &first;
    if (first.chain_end && depth + first.chain_levels <= TfsILParser::MaxNesting) {
        if (lookahead_ && first.chain_lookahead) {
            const auto next = static_cast<unsigned char>(peek(entry));
            if (first.chain_passes_on[next] || first.chain_fails_on[next]) {
                // Elements that forward record no error of their own.
                depth_ = depth;
                return first.chain_passes_on[next];
            }
        }
        depth_ += first.chain_levels;
        element = first.chain_end;
    }
    for (;;) {
        const TfsGrammarElement& e = *element;
        if (lookahead_ && e.has_lookahead) {
            const auto next = static_cast<unsigned char>(peek(entry));
            if (e.passes_on[next]) {
                depth_ = depth;
                return true;
            }
            if (e.fails_on[next]) {
                record(e, entry);
                depth_ = depth;
                return false;
            }
        }
        if (!e.forwards_to) break;
        if (depth_ >= TfsILParser::MaxNesting) nesting_limit();
        ++depth_;
        element = e.forwards_to;
    }
    const bool ok =
        element->remembered ? walk_remembered(*element, entry) : walk_own(*element, entry);
    depth_ = depth;
    return ok;
}

bool TWalker::walk_own(const TfsGrammarElement& e, int entry) {
    if (e.terminal()) return walk_terminal(e, entry);
    const TOutMark mark = this->mark();
    bool ok = false;
    switch (e.kind) {
    case TKind::Sequence:
    case TKind::Rule: ok = walk_sequence(e); break;
    case TKind::Switch: ok = walk_switch(e, entry); break;
    case TKind::OptionalSwitch: ok = walk_switch(e, entry) || true; break;
    case TKind::Loop: ok = walk_loop(e); break;
    case TKind::OptionalLoop: ok = walk_loop(e) || take_back(entry, mark); break;
    case TKind::Optional: ok = walk_sequence(e) || take_back(entry, mark); break;
    case TKind::Reference:
        if (!e.rule) invalid_grammar();
        ok = walk(*e.rule);
        break;
    default: break;
    }
    if (!ok)
        fail(e, entry, mark);
    else if (!e.node.empty() || !e.add.empty())
        finish(e, entry, mark, {});
    return ok;
}

bool TWalker::walk_remembered(const TfsGrammarElement& e, int entry) {
    if (take_remembered(e, entry)) return true;
    const TOutMark start = mark();
    const TRecordedError error_before = error;
    const int includes = includes_;
    if (!walk_own(e, entry)) return false;
    // A walk that included units runs again: including has effects of its own.
    if (!reuse_ || includes_ != includes) return true;
    TRememberedWalk& r = remembered_;
    r.rule = &e;
    r.entry = entry;
    r.end = parser_.Position();
    r.depth = depth_;
    r.start = start;
    r.tree_end = tree_.Mark();
    r.additions = tree_.Additions();
    r.error_before = error_before;
    r.error_after = error;
    r.out.assign(out.begin() + static_cast<std::ptrdiff_t>(start.forest), out.end());
    return true;
}

bool TWalker::take_remembered(const TfsGrammarElement& e, int entry) {
    const TRememberedWalk& r = remembered_;
    if (r.rule != &e || r.entry != entry || r.depth != depth_ || r.start != mark() ||
        r.additions != tree_.Additions() || r.error_before != error)
        return false;
    tree_.Reinstate(r.tree_end);
    out.insert(out.end(), r.out.begin(), r.out.end());
    parser_.SetPosition(r.end);
    error = r.error_after;
    return true;
}

// Kept apart from walk_element, which recurses through every level of the
// grammar: the token text it may own would widen each level's stack frame.
bool TWalker::walk_terminal(const TfsGrammarElement& e, int entry) {
    const TOutMark mark = this->mark();
    std::string_view token;
    std::string owned;
    bool ok = read_terminal(e, token, owned);
    if (ok) {
        finish(e, entry, mark, token);
        if (!e.children.empty()) ok = walk_sequence(e);
    }
    if (!ok) fail(e, entry, mark);
    return ok;
}

// What a matched element adds to the output.
void TWalker::finish(const TfsGrammarElement& e, int entry, TOutMark mark, std::string_view token) {
    const bool rule = e.kind == TKind::Rule;
    if (!rule && !e.node.empty()) wrap(e, mark.forest, entry);
    if (!e.add.empty())
        add_leaf(name(add_names_, e, e.add), e.has_addtext ? std::string_view(e.addtext) : token);
    if (!rule) return;
    if (e.uses_node)
        include_units(mark.forest);
    else if (!e.node.empty())
        wrap(e, mark.forest, entry);
}

void TWalker::fail(const TfsGrammarElement& e, int entry, TOutMark mark) {
    record(e, entry);
    take_back(entry, mark);
}

void TWalker::nesting_limit() const {
    throw TNestingLimit{parser_.Position()};
}

void TWalker::invalid_grammar() {
    throw TfsError("Invalid language definition");
}

// Puts the position back to an element's entry together with everything it
// produced, so the output always stands for the text consumed; returns true
// for the optional kinds, which match after that.
bool TWalker::take_back(int entry, TOutMark mark) {
    parser_.SetPosition(entry);
    out.resize(mark.forest);
    tree_.Rewind(mark.tree);
    return true;
}

bool TWalker::walk_sequence(const TfsGrammarElement& e) {
    for (const TfsGrammarElement* child : e.children)
        if (!walk(*child)) return false;
    return true;
}

bool TWalker::walk_switch(const TfsGrammarElement& e, int entry) {
    // Passing an alternative by is only the same as walking it while that
    // walk could not reach the nesting limit.
    if (lookahead_ && !e.alternatives_on.empty() && depth_ < TfsILParser::MaxNesting) {
        const auto next = static_cast<unsigned char>(peek(entry));
        for (std::uint64_t left = e.alternatives_on[next]; left; left &= left - 1)
            if (walk(*e.children[static_cast<std::size_t>(std::countr_zero(left))])) return true;
        return false;
    }
    for (const TfsGrammarElement* child : e.children)
        if (walk(*child)) return true;
    return false;
}

bool TWalker::walk_loop(const TfsGrammarElement& e) {
    int passes = 0;
    bool first_pass_matched = false;
    for (;;) {
        ++passes;
        const int pass_start = parser_.Position();
        const TOutMark pass_mark = mark();
        const bool matched = walk_sequence(e);
        if (passes == 1) first_pass_matched = matched;
        if (!matched) {
            // A pass that fails partway takes back what it read, so that
            // "1 + 2 +" does not end its expression with an operator.
            take_back(pass_start, pass_mark);
            break;
        }
        const int after_pass = parser_.Position();
        if (!e.separator.empty() && !read_separator(e)) {
            parser_.SetPosition(after_pass);
            break;
        }
        if (parser_.Position() == pass_start) break;
    }
    if (passes > 1 && (e.forget_error || error.term)) error = {};
    return passes > 1 || first_pass_matched;
}

bool TWalker::read_separator(const TfsGrammarElement& e) {
    parser_.SkipSpaces();
    const char c = parser_.ScanChar();
    return c && e.separator == std::string_view(&c, 1);
}

bool TWalker::read_terminal(const TfsGrammarElement& e, std::string_view& token,
                            std::string& owned) {
    switch (e.kind) {
    case TKind::Char: {
        if (!e.no_blank_skip) parser_.SkipSpaces();
        if (!parser_.ScanChar()) return false;
        token = parser_.Text().substr(static_cast<std::size_t>(parser_.Position() - 2), 1);
        return (!e.has_text || matches(e, token)) && !followed_by(e.not_before);
    }
    case TKind::Keyword: token = parser_.ScanWord(); break;
    case TKind::Ident: token = parser_.ScanIdent(); break;
    case TKind::Number: token = owned = parser_.GetNumber(); return !token.empty();
    case TKind::String: token = owned = parser_.GetString(); return !token.empty();
    case TKind::FRString:
        token = owned = parser_.GetFRString();
        emit_report_designator(token);
        return true;
    case TKind::Eol: return parser_.GetEOL();
    default: return false;
    }
    return !token.empty() && (!e.has_text || matches(e, token));
}

bool TWalker::matches(const TfsGrammarElement& e, std::string_view token) const {
    return case_sensitive_ ? token == e.text : same_text_ignoring_case(token, e.text);
}

// The character right after the one just read is `c` (never, for 0).
bool TWalker::followed_by(char c) const {
    const auto at = static_cast<std::size_t>(parser_.Position() - 1);
    const std::string_view text = parser_.Text();
    return c && at < text.size() && text[at] == c;
}

TfsPoint TWalker::position_at(int position) {
    if (position == point_from_) return point_;
    const int current = parser_.Position();
    parser_.SetPosition(position);
    parser_.SkipSpaces();
    point_ = parser_.GetXY();
    point_from_ = position;
    parser_.SetPosition(current);
    return point_;
}

void TWalker::record(const TfsGrammarElement& e, int entry) {
    if (!e.records_error || error.set) return;
    error = {true, e.term, e.error, entry};
}

void TWalker::wrap(const TfsGrammarElement& e, std::size_t mark, int entry) {
    const std::span<const TfsILIndex> kids(out.data() + mark, out.size() - mark);
    const TfsPoint pos = position_at(entry);
    const TfsILName node_name = name(node_names_, e, e.node);
    const TfsILIndex node = e.expr_node ? tree_.AddExpr(node_name, pos, parser_.GetXY(), kids)
                                        : tree_.AddNode(node_name, pos, kids);
    out.resize(mark);
    out.push_back(node);
}

TfsILName TWalker::name(std::vector<std::optional<TfsILName>>& names, const TfsGrammarElement& e,
                        const std::string& text) {
    std::optional<TfsILName>& known = names[e.id];
    if (!known) known = tree_.Intern(text);
    return *known;
}

void TWalker::add_leaf(TfsILName name, std::string_view text) {
    out.push_back(tree_.AddLeaf(name, text, parser_.GetXY()));
}

// <x> in an expression stands for the call Get('x').
void TWalker::emit_report_designator(std::string_view text) {
    const TfsPoint pos = parser_.GetXY();
    std::string literal(1, '\'');
    literal.append(text) += '\'';
    const TfsILIndex string[] = {tree_.AddLeaf(tree_.Intern("string"), literal, pos)};
    const TfsILIndex designator[] = {tree_.AddLeaf(tree_.Intern("node"), "Get", pos),
                                     tree_.AddNode(tree_.Intern("expr"), pos, string)};
    out.push_back(tree_.AddNode(tree_.Intern("dsgn"), pos, designator));
}

// Replaces the `file` leaves of a uses clause, from the last to the first,
// by the units they name; a unit already included leaves no trace.
void TWalker::include_units(std::size_t mark) {
    ++includes_;
    for (std::size_t i = out.size(); i-- > mark;) {
        const TfsILElement& file = tree_.at(out[i]);
        if (file.Name() != "file") continue;
        const std::string quoted = file.Prop("text");
        const std::string name = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted;
        TfsILParser::TUnit unit = include_unit_(name, depth_);
        if (unit.skipped) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (unit.failed && !error.set) {
            unit_error_msg_ = std::move(unit.error_msg);
            unit_error_pos_ = std::move(unit.error_pos);
            error = {true, false, unit_error_msg_, -1};
            error_unit = std::move(unit.error_unit);
        }

        const TfsPoint pos = PosToPoint(file.Prop("pos"));
        const TfsILIndex program[] = {unit.il ? tree_.AddCopy(unit.il->Root()) : 0};
        out[i] = tree_.AddUses(name, pos, std::span(program, unit.il ? 1 : 0));
    }
}

} // namespace

TfsILParser::TfsILParser(TfsILOptions options) : options_(std::move(options)) {}

TfsILParser::TfsILParser(const TfsILOptions& options, std::string unit_name,
                         std::vector<std::string> uses, int depth)
    : options_(options), unit_name_(std::move(unit_name)), is_unit_(true),
      uses_list_(std::move(uses)), depth_(depth) {}

void TfsILParser::SelectLanguage(std::string_view lang_name) {
    parser_.Clear();
    lang_name_ = lang_name;
    grammar_ = TfsLanguageRegistry::Instance().Grammar(lang_name);
    grammar_->Configure(parser_);
    if (options_.ExtendedCharset)
        for (std::size_t c = 128; c < 256; ++c)
            parser_.IdentifierCharset().set(c);
    need_declare_vars_ = grammar_->NeedDeclareVars();
}

// Where parsing starts: after a first line "#language NAME", which selects
// that language, else at the first character. The line may end with CR LF,
// LF or CR.
int TfsILParser::language_line() {
    const std::string_view text = parser_.Text();
    if (!text.starts_with('#')) return 1;
    parser_.SetPosition(2);
    if (!same_text_ignoring_case(parser_.ScanWord(), "language")) return 1;
    const std::size_t rest = static_cast<std::size_t>(parser_.Position() - 1);
    const std::size_t end = text.find_first_of("\r\n", rest);
    SelectLanguage(trim(text.substr(rest, end - rest)));
    if (end == std::string_view::npos) return parser_.Size() + 1;
    const bool crlf = text.substr(end, 2) == "\r\n";
    return static_cast<int>(end) + (crlf ? 3 : 2);
}

bool TfsILParser::MakeILScript(std::string_view text) {
    il_tree_ = std::make_unique<TfsILTree>();
    il_script_.Clear();
    il_script_ready_ = false;
    error_msg_.clear();
    error_pos_.clear();
    error_unit_.clear();
    if (!is_unit_) uses_list_.clear(); // a unit gets the list of its includer
    if (!grammar_) SelectLanguage(lang_name_);
    parser_.SetText(text);
    const int start = language_line();
    const TfsGrammarElement* program = grammar_->Rule("program");
    if (!program) throw TfsError("Invalid language definition");
    parser_.SetPosition(start);

    TWalker walker(
        parser_, *il_tree_, *grammar_, options_, depth_,
        [this](const std::string& name, int depth) { return include_unit(name, depth); });
    bool matched = false;
    try {
        matched = walker.walk(*program);
    } catch (const TNestingLimit& limit) {
        walker.error = {true, false, nesting_message, limit.position};
        walker.error_unit.clear();
    }
    if (!matched && !walker.error.set) walker.error = {true, false, fallback_message, start};
    if (walker.error.set) {
        error_msg_ = walker.error.message;
        error_pos_ = walker.error_position_text();
    }
    error_unit_ = walker.error_unit;
    if (walker.error.set) {
        il_tree_ = std::make_unique<TfsILTree>();
        return false;
    }
    walker.out.push_back(il_tree_->AddXml(grammar_->Types()));
    il_tree_->SetRoot(il_tree_->AddRaw("program", {}, walker.out));
    il_tree_->ShrinkToFit();
    return true;
}

TfsXMLDocument& TfsILParser::ILScript() {
    if (!il_script_ready_) {
        il_script_.Clear();
        if (!il_tree_->Empty()) TfsILTree::ToXml(il_tree_->Root(), il_script_.Root());
        il_script_ready_ = true;
    }
    return il_script_;
}

TfsILParser::TUnit TfsILParser::include_unit(const std::string& name, int depth) {
    TUnit unit;
    for (const std::string& used : uses_list_)
        if (same_text_ignoring_case(used, name)) {
            unit.skipped = true;
            return unit;
        }
    uses_list_.push_back(name);
    const std::string text = unit_text(name);
    if (text.empty()) return unit;

    TfsILParser compiler(options_, name, uses_list_, depth);
    compiler.SelectLanguage(lang_name_);
    const bool ok = compiler.MakeILScript(text);
    uses_list_ = std::move(compiler.uses_list_);
    if (ok) {
        unit.il = std::move(compiler.il_tree_);
    } else {
        unit.failed = true;
        unit.error_msg = compiler.error_msg_;
        unit.error_pos = compiler.error_pos_;
        unit.error_unit = compiler.error_unit_.empty() ? name : compiler.error_unit_;
    }
    return unit;
}

std::string TfsILParser::unit_text(const std::string& name) const {
    std::string text;
    if (options_.OnGetUnit) {
        options_.OnGetUnit(name, text);
        return text;
    }
    if (name.find('\0') != std::string::npos) throw cannot_open_file(name);
    // The first folder where the file exists; else the last one tried, whose
    // read then fails with the file error.
    std::string path = name;
    for (const std::string& folder : options_.IncludePath) {
        const bool bare = folder.empty() || folder.ends_with('/') || folder.ends_with('\\');
        path = bare ? folder + name : folder + '/' + name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) break;
    }
    return LoadScriptFile(path);
}

} // namespace veltran
