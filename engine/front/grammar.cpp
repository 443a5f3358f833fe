/*
 * Turns a grammar XML text into a flat store of prepared elements that the walk follows by
 * pointer. The constructor reads the `parser` section into keywords and tokenizer settings, makes
 * one Rule element per root child, then expands every nested item into an element linked to its
 * parent and, for a reference, to the rule it names. Four passes then run in a fixed order over
 * the store: a fixpoint for the silent-fail and silent-pass lookahead sets, forwarding chains for
 * elements that add nothing, marking rules that several alternatives of one switch start with, and
 * per-character alternative masks for switches. The lookahead pass configures its own tokenizer
 * through Configure, so the settings must be read first.
 */
#include "engine/front/grammar.h"

#include "engine/text/text.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace veltran {
namespace {

// Pairs a built-in element name with its kind for the lookup in kind_of.
struct TKindName {
    std::string_view name;
    TfsGrammarKind kind;
};

constexpr std::array<TKindName, 13> element_kinds = {{
    {"char", TfsGrammarKind::Char},
    {"keyword", TfsGrammarKind::Keyword},
    {"ident", TfsGrammarKind::Ident},
    {"number", TfsGrammarKind::Number},
    {"string", TfsGrammarKind::String},
    {"frstring", TfsGrammarKind::FRString},
    {"eol", TfsGrammarKind::Eol},
    {"sequence", TfsGrammarKind::Sequence},
    {"switch", TfsGrammarKind::Switch},
    {"optionalswitch", TfsGrammarKind::OptionalSwitch},
    {"loop", TfsGrammarKind::Loop},
    {"optionalloop", TfsGrammarKind::OptionalLoop},
    {"optional", TfsGrammarKind::Optional},
}};

// Linear scan ignoring case, so "Switch" and "switch" give the same kind; any name not in the
// table names a rule and becomes a reference.
TfsGrammarKind kind_of(std::string_view name) {
    for (const TKindName& k : element_kinds)
        if (same_text_ignoring_case(k.name, name)) return k.kind;
    return TfsGrammarKind::Reference;
}

// What can stand first in each kind of token, for the tokenizer as the
// grammar configures it.
struct TTokenStarts {
    // Scans all 256 byte values once, so every later set test is a bit lookup.
    explicit TTokenStarts(const TfsParser& tokenizer) : case_sensitive(tokenizer.CaseSensitive()) {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            if (TfsParser::IsPunctuation(c)) punctuation.set(static_cast<std::size_t>(i));
            if (tokenizer.IsWordStart(c)) word.set(static_cast<std::size_t>(i));
        }
        for (char c = '0'; c <= '9'; ++c)
            set(number, c);
        // Only the first character of the hex sequence can start a number token, so only it is
        // added.
        if (!tokenizer.HexSequence().empty()) set(number, tokenizer.HexSequence().front());
        set(string, '#');
        if (!tokenizer.StringQuotes().empty()) set(string, tokenizer.StringQuotes().front());
    }
    // Goes through unsigned char so that bytes above 127 land on bits 128..255 instead of turning
    // negative.
    static void set(TfsLookahead& set, char c) { set.set(static_cast<unsigned char>(c)); }

    // The token must equal `text`, so it starts with its first character.
    TfsLookahead first_of(std::string_view text) const {
        TfsLookahead first;
        if (text.empty()) return first;
        set(first, text.front());
        // Element text is lower-cased in prepare, so a case-insensitive tokenizer also needs the
        // upper-case first letter: "begin" gives both 'b' and 'B'.
        if (!case_sensitive) set(first, upper_ascii(text.substr(0, 1)).front());
        return first;
    }

    bool case_sensitive;
    TfsLookahead punctuation, word, number, string;
};

// Works out where a terminal can start and returns the complement: the characters on which it
// fails silently. A char element with a two-character text gets an empty may_match, so it fails on
// all 256 characters.
TfsLookahead terminal_fails_on(const TfsGrammarElement& e, const TTokenStarts& starts) {
    TfsLookahead may_match;
    switch (e.kind) {
    case TfsGrammarKind::Char:
        if (e.no_blank_skip) return {}; // reads the very next character, blank or not
        // A char element reads one character, so a longer `text` never matches.
        if (!e.has_text)
            may_match = starts.punctuation;
        else if (e.text.size() == 1)
            may_match = starts.first_of(e.text);
        break;
    case TfsGrammarKind::Keyword:
    case TfsGrammarKind::Ident:
        may_match = e.has_text ? starts.first_of(e.text) : starts.word;
        break;
    case TfsGrammarKind::Number: may_match = starts.number; break;
    case TfsGrammarKind::String: may_match = starts.string; break;
    default: return {}; // frstring always matches; eol reads line ends the skip keeps
    }
    return ~may_match;
}

// What a parent may count on: a child that records an error when it fails
// leaves a trace.
TfsLookahead silent_fail(const TfsGrammarElement& e) {
    return e.records_error ? TfsLookahead() : e.fails_on;
}

// Fails with no trace when the children before some child pass with no
// trace and that child fails with none.
TfsLookahead sequence_fails_on(const TfsGrammarElement& e) {
    // `passed` holds the characters on which every child so far matched silently; before the first
    // child that is all of them. For children A and B the result is silent(A) | (passes_on(A) &
    // silent(B)).
    TfsLookahead fails, passed;
    passed.set();
    for (const TfsGrammarElement* child : e.children) {
        fails |= passed & silent_fail(*child);
        passed &= child->passes_on;
        // Only optional kinds have a non-empty passes_on, so the scan stops at the first child
        // that must read something.
        if (passed.none()) break;
    }
    return fails;
}

// A switch fails silently only where every alternative does; with no children that is every
// character.
TfsLookahead all_fail(const TfsGrammarElement& e) {
    TfsLookahead fails;
    fails.set();
    for (const TfsGrammarElement* child : e.children)
        fails &= silent_fail(*child);
    return fails;
}

// One step of the fixpoint: the sets an element gets from its children's.
std::pair<TfsLookahead, TfsLookahead> lookahead_of(const TfsGrammarElement& e,
                                                   const TTokenStarts& starts) {
    // An optional that matched still adds its leaf or node, so it never counts as passing
    // silently.
    const bool leaves_output = !e.add.empty() || !e.node.empty();
    switch (e.kind) {
    case TfsGrammarKind::Sequence:
    case TfsGrammarKind::Rule:
    case TfsGrammarKind::Loop: return {sequence_fails_on(e), {}};
    case TfsGrammarKind::Switch: return {all_fail(e), {}};
    case TfsGrammarKind::Optional:
    case TfsGrammarKind::OptionalLoop:
        // The optional kinds never fail; they pass silently exactly where their content would fail
        // silently.
        return {{}, leaves_output ? TfsLookahead() : sequence_fails_on(e)};
    case TfsGrammarKind::OptionalSwitch: return {{}, leaves_output ? TfsLookahead() : all_fail(e)};
    // A reference to a missing rule gets no lookahead, so the walk always reaches it.
    case TfsGrammarKind::Reference: return {e.rule ? silent_fail(*e.rule) : TfsLookahead(), {}};
    default: return {terminal_fails_on(e, starts), {}};
    }
}

// An error entry whose message is missing must still fail the walk visibly.
constexpr std::string_view fallback_message = "Syntax error";

} // namespace

TfsGrammar::TfsGrammar(std::string_view text) {
    std::istringstream stream{std::string(text)};
    document_.LoadFromStream(stream);
    const TfsXMLItem& root = document_.Root();
    // Without a `types` child, types_ keeps pointing at the empty member item.
    if (const int types = root.Find("types"); types >= 0) types_ = &root.Items(types);
    read_parser_section();

    // Rules first, so that references can point at them; then every body.
    for (const TfsXMLItem& item : root)
        rules_.push_back(&prepare(item, TfsGrammarKind::Rule));
    // An explicit stack instead of recursion, so deep XML nesting uses no call stack; children are
    // still appended in document order even though items are expanded last first.
    std::vector<std::pair<TfsGrammarElement*, const TfsXMLItem*>> pending;
    for (std::size_t i = 0; i < rules_.size(); ++i)
        pending.emplace_back(rules_[i], &root.Items(static_cast<int>(i)));
    while (!pending.empty()) {
        auto [element, item] = pending.back();
        pending.pop_back();
        for (const TfsXMLItem& child : *item) {
            TfsGrammarElement& c = prepare(child, kind_of(child.Name));
            // Rules were all made above, so a reference to a rule defined later in the document
            // still resolves.
            if (c.kind == TfsGrammarKind::Reference) c.rule = Rule(child.Name);
            element->children.push_back(&c);
            pending.emplace_back(&c, &child);
        }
    }
    // Order matters: forwarding chains copy the lookahead sets, and the switch masks read fails_on
    // through silent_fail.
    find_lookahead();
    find_forwarding();
    find_shared_starts();
    find_switch_alternatives();
}

TfsGrammarElement& TfsGrammar::prepare(const TfsXMLItem& item, TfsGrammarKind kind) {
    // A deque keeps earlier elements in place as it grows, so the child, rule and forwarding
    // pointers stay valid; id is the element's index.
    TfsGrammarElement& e = elements_.emplace_back();
    e.id = static_cast<std::uint32_t>(elements_.size() - 1);
    e.kind = kind;
    e.has_text = item.PropExists("text");
    // The loop separator is compared as written, while `text` is lower-cased for matching tokens.
    e.separator = item.Prop("text");
    e.text = lower_ascii(e.separator);
    e.term = item.Prop("term") == "1";
    const std::string skip = item.Prop("skip");
    // skip="0" and skip="1" set different flags; any other value sets neither.
    e.no_blank_skip = skip == "0";
    // Only the first character of notbefore is used.
    if (const std::string next = item.Prop("notbefore"); !next.empty()) e.not_before = next.front();
    e.forget_error = skip == "1";
    e.records_error = item.PropExists("err");
    if (e.records_error) e.error = error_message(item.Prop("err"));
    e.add = item.Prop("add");
    e.has_addtext = item.PropExists("addtext");
    e.addtext = item.Prop("addtext");
    e.node = item.Prop("node");
    e.expr_node = same_text_ignoring_case(e.node, "expr");
    e.uses_node = same_text_ignoring_case(e.node, "uses");
    return e;
}

// Looks the entry up under parser/errors; a missing level, a missing entry or an empty text gives
// the fallback, so err="err9" without such an entry still reports "Syntax error".
std::string TfsGrammar::error_message(std::string_view entry) const {
    const TfsXMLItem& root = document_.Root();
    const int parser = root.Find("parser");
    const int errors = parser < 0 ? -1 : root.Items(parser).Find("errors");
    const int index = errors < 0 ? -1 : root.Items(parser).Items(errors).Find(entry);
    std::string message =
        index < 0 ? std::string() : root.Items(parser).Items(errors).Items(index).Prop("text");
    return message.empty() ? std::string(fallback_message) : message;
}

void TfsGrammar::read_parser_section() {
    const TfsXMLItem& root = document_.Root();
    const int parser = root.Find("parser");
    if (parser < 0) return;
    struct TSettingName {
        std::string_view name;
        TSetting setting;
    };
    static constexpr TSettingName names[] = {
        {"identchars", TSetting::identchars},
        {"commentline1", TSetting::commentline1},
        {"commentline2", TSetting::commentline2},
        {"commentblock1", TSetting::commentblock1},
        {"commentblock2", TSetting::commentblock2},
        {"stringquotes", TSetting::stringquotes},
        {"hexsequence", TSetting::hexsequence},
        {"specstrchar", TSetting::specstrchar},
        {"skipeol", TSetting::skipeol},
        {"skipchar", TSetting::skipchar},
        {"casesensitive", TSetting::casesensitive},
    };
    for (const TfsXMLItem& item : root.Items(parser)) {
        if (same_text_ignoring_case(item.Name, "keywords")) {
            for (const TfsXMLItem& word : item)
                keywords_.push_back(word.Name);
        } else if (same_text_ignoring_case(item.Name, "declarevars")) {
            // Any text other than "0" keeps undeclared names as errors.
            need_declare_vars_ = item.Prop("text") != "0";
        } else {
            // Names that match no setting are dropped; repeated settings are all kept, in document
            // order.
            for (const TSettingName& n : names)
                if (same_text_ignoring_case(n.name, item.Name))
                    settings_.emplace_back(n.setting, item.Prop("text"));
        }
    }
}

const TfsGrammarElement* TfsGrammar::Rule(std::string_view name) const {
    const int index = document_.Root().Find(name);
    // Find returns the first root child of that name, and its index is also its place in rules_.
    return index < 0 ? nullptr : rules_[static_cast<std::size_t>(index)];
}

// Grows every element's sets from nothing until they settle; each step only
// adds what the children's sets already prove, so the result is safe for
// recursive rules too.
void TfsGrammar::find_lookahead() {
    // A throwaway tokenizer set up like the walk's, so the start sets match what the walk's
    // tokenizer reads.
    TfsParser tokenizer;
    Configure(tokenizer);
    const TTokenStarts starts(tokenizer);
    // Repeats whole passes until one changes no element; a recursive rule's set is then complete.
    for (bool changed = true; changed;) {
        changed = false;
        for (TfsGrammarElement& e : elements_) {
            auto [fails, passes] = lookahead_of(e, starts);
            if (fails == e.fails_on && passes == e.passes_on) continue;
            e.fails_on = fails;
            e.passes_on = passes;
            changed = true;
        }
    }
    // Lets the walk skip peeking at elements whose sets are both empty.
    for (TfsGrammarElement& e : elements_)
        e.has_lookahead = e.fails_on.any() || e.passes_on.any();
}

void TfsGrammar::find_forwarding() {
    for (TfsGrammarElement& e : elements_) {
        // An element with an error entry, a node or an add has its own effect when it matches or
        // fails, so the walk cannot step over it.
        if (e.records_error || !e.node.empty() || !e.add.empty()) continue;
        const bool single_child =
            (e.kind == TfsGrammarKind::Sequence || e.kind == TfsGrammarKind::Rule) &&
            e.children.size() == 1;
        if (single_child) e.forwards_to = e.children.front();
        // A reference to a missing rule gets a null target and does not forward.
        if (e.kind == TfsGrammarKind::Reference) e.forwards_to = e.rule;
    }
    // A second pass, since a chain follows links that the first pass must have set on every
    // element.
    for (TfsGrammarElement& e : elements_)
        if (e.forwards_to) resolve_chain(e);
}

// Starts at e itself, so e's own sets decide first; a character already decided is never
// overwritten further down: if e fails on 'x' and its target passes on 'x', the chain fails on
// 'x'.
void TfsGrammar::resolve_chain(TfsGrammarElement& e) const {
    const TfsGrammarElement* at = &e;
    int levels = 0;
    for (; at->forwards_to; at = at->forwards_to) {
        // A chain longer than the grammar has elements comes back on itself.
        if (static_cast<std::size_t>(levels) == elements_.size()) return;
        const TfsLookahead undecided = ~(e.chain_fails_on | e.chain_passes_on);
        e.chain_fails_on |= at->fails_on & undecided;
        e.chain_passes_on |= at->passes_on & undecided;
        ++levels;
    }
    e.chain_end = at;
    e.chain_levels = levels;
    e.chain_lookahead = e.chain_fails_on.any() || e.chain_passes_on.any();
}

namespace {

// The rules an element starts with: what its first child, or the rule it
// names, starts with, down to a switch or a terminal.
void add_starting_rules(const TfsGrammarElement& e, std::vector<const TfsGrammarElement*>& rules) {
    // Follows first children through rules, references, sequences, optionals and loops, and stops
    // at a switch, a terminal or an empty element.
    for (const TfsGrammarElement* at = &e; at;) {
        if (at->kind == TfsGrammarKind::Rule) {
            // A rule met again is left recursion, and following it further would never end.
            if (std::find(rules.begin(), rules.end(), at) != rules.end()) return; // left recursion
            rules.push_back(at);
        }
        switch (at->kind) {
        case TfsGrammarKind::Reference: at = at->rule; break;
        case TfsGrammarKind::Rule:
        case TfsGrammarKind::Sequence:
        case TfsGrammarKind::Optional:
        case TfsGrammarKind::Loop:
        case TfsGrammarKind::OptionalLoop:
            at = at->children.empty() ? nullptr : at->children.front();
            break;
        default: at = nullptr; break;
        }
    }
}

} // namespace

// Alternatives "A x" and "A y" of one switch both start with rule A, so A is marked; a rule
// reached only through the first alternative is not.
void TfsGrammar::find_shared_starts() {
    std::vector<const TfsGrammarElement*> earlier, own;
    for (const TfsGrammarElement& e : elements_) {
        if (e.kind != TfsGrammarKind::Switch && e.kind != TfsGrammarKind::OptionalSwitch) continue;
        earlier.clear();
        for (const TfsGrammarElement* child : e.children) {
            own.clear();
            add_starting_rules(*child, own);
            for (const TfsGrammarElement* rule : own) {
                if (std::find(earlier.begin(), earlier.end(), rule) != earlier.end())
                    elements_[rule->id].remembered = true;
                else
                    earlier.push_back(rule);
            }
        }
    }
}

void TfsGrammar::find_switch_alternatives() {
    for (TfsGrammarElement& e : elements_) {
        const bool is_switch =
            e.kind == TfsGrammarKind::Switch || e.kind == TfsGrammarKind::OptionalSwitch;
        // One bit per child fits in a 64-bit mask.
        if (!is_switch || e.children.size() > 64) continue;
        std::vector<std::uint64_t> alternatives(256, 0);
        bool rules_out = false;
        for (std::size_t c = 0; c < alternatives.size(); ++c)
            for (std::size_t i = 0; i < e.children.size(); ++i) {
                // A child that fails silently on character c is left out of c's mask: if child 0
                // fails silently on 'a' and child 1 does not, the mask for 'a' is 0b10.
                if (silent_fail(*e.children[i])[c])
                    rules_out = true;
                else
                    alternatives[c] |= std::uint64_t{1} << i;
            }
        // When no child is ever ruled out, every mask would hold all children, so none are stored
        // and the walk tries each in turn.
        if (rules_out) e.alternatives_on = std::move(alternatives);
    }
}

void TfsGrammar::Configure(TfsParser& parser) const {
    // Keywords are added before any setting is applied.
    for (const std::string& word : keywords_)
        parser.AddKeyword(word);
    for (const auto& [setting, value] : settings_) {
        switch (setting) {
        case TSetting::identchars: parser.ConstructCharset(value); break;
        case TSetting::commentline1: parser.SetCommentLine1(value); break;
        case TSetting::commentline2: parser.SetCommentLine2(value); break;
        case TSetting::commentblock1: parser.SetCommentBlock1(value); break;
        case TSetting::commentblock2: parser.SetCommentBlock2(value); break;
        case TSetting::stringquotes: parser.SetStringQuotes(value); break;
        case TSetting::hexsequence: parser.SetHexSequence(value); break;
        // specstrchar and casesensitive are on only for "1", while skipeol is on unless the text
        // is "0".
        case TSetting::specstrchar: parser.SetSpecStrChar(value == "1"); break;
        case TSetting::skipeol: parser.SetSkipEOL(value != "0"); break;
        case TSetting::skipchar: parser.SetSkiPChar(value); break;
        case TSetting::casesensitive: parser.SetCaseSensitive(value == "1"); break;
        }
    }
}

} // namespace veltran
