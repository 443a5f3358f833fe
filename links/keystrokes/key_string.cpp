#include "links/keystrokes/key_string.h"

#include <array>
#include <charconv>

namespace veltran {
namespace {

struct TSpecialKey {
    std::string_view name;
    int code;
};

constexpr std::array<TSpecialKey, 41> special_keys{{
    {"BKSP", 8},   {"BS", 8},     {"BACKSPACE", 8}, {"BREAK", 3},        {"CAPSLOCK", 20},
    {"CLEAR", 12}, {"DEL", 46},   {"DELETE", 46},   {"DOWN", 40},        {"END", 35},
    {"ENTER", 13}, {"ESC", 27},   {"ESCAPE", 27},   {"F1", 112},         {"F2", 113},
    {"F3", 114},   {"F4", 115},   {"F5", 116},      {"F6", 117},         {"F7", 118},
    {"F8", 119},   {"F9", 120},   {"F10", 121},     {"F11", 122},        {"F12", 123},
    {"F13", 124},  {"F14", 125},  {"F15", 126},     {"F16", 127},        {"HELP", 47},
    {"HOME", 36},  {"INS", 45},   {"LEFT", 37},     {"NUMLOCK", 144},    {"PGDN", 34},
    {"PGUP", 33},  {"PRTSC", 42}, {"RIGHT", 39},    {"SCROLLLOCK", 145}, {"TAB", 9},
    {"UP", 38},
}};

constexpr std::size_t max_braced_length = 20;

// Each repeat is a key press and release on the GUI thread, so a huge count
// would freeze the cockpit for hours; a larger count is taken as a bad name
// rather than clamped, so that a typo sends nothing instead of a burst.
constexpr int max_repeat_count = 999;

// One character of a UTF-8 string and the bytes it took.
struct TDecoded {
    char32_t character;
    std::size_t length;
};

TDecoded decode_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length <= 1 || at + length > text.size()) return {lead, 1};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return {c, length};
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const TDecoded d = decode_at(text, at);
        out += d.character;
        at += d.length;
    }
    return out;
}

class TKeyStringReader {
public:
    explicit TKeyStringReader(std::u32string keys) : keys_(std::move(keys)) {}

    TKeyScript read() {
        if (keys_.empty()) return {{}, false};
        while (at_ < keys_.size())
            if (!step()) return {std::move(steps_), false};
        release_pending();
        return {std::move(steps_), true};
    }

private:
    // One character (or braced key); false when reading must stop.
    bool step() {
        const char32_t c = keys_[at_++];
        switch (c) {
        case U'+': press(TModifier::shift); break;
        case U'^': press(TModifier::control); break;
        case U'%': press(TModifier::alt); break;
        case U'(': group_ = true; break;
        case U')':
            group_ = false;
            release_pending();
            break;
        case U'~': key_sent({TKeyStepKind::press_key, {}, 0, virtual_key::enter}); break;
        case U'{': return braced();
        default: key_sent({TKeyStepKind::type_character, {}, c}); break;
        }
        return true;
    }

    void press(TModifier m) {
        steps_.push_back({TKeyStepKind::press_modifier, m});
        pending_[static_cast<std::size_t>(m)] = true;
    }

    void release_pending() {
        for (std::size_t m = 0; m < pending_.size(); ++m) {
            if (!pending_[m]) continue;
            steps_.push_back({TKeyStepKind::release_modifier, static_cast<TModifier>(m)});
            pending_[m] = false;
        }
    }

    void key_sent(const TKeyStep& key) {
        steps_.push_back(key);
        if (!group_) release_pending();
    }

    bool at_text(std::u32string_view text) const {
        return std::u32string_view(keys_).substr(at_, text.size()) == text;
    }

    // After "{": "{}" or "}}" for the brace characters, else a name up to
    // "}" with an optional blank and repeat count.
    bool braced() {
        if (at_text(U"{}")) {
            at_ += 2;
            key_sent({TKeyStepKind::type_character, {}, U'{'});
            return true;
        }
        if (at_text(U"}}")) {
            at_ += 2;
            key_sent({TKeyStepKind::type_character, {}, U'}'});
            return true;
        }
        const std::size_t close = keys_.find(U'}', at_);
        if (close == std::u32string::npos) {
            // Reading stops here, but no modifier is left held down.
            steps_.push_back({TKeyStepKind::message, {}, 0, 0, 1, sendkeys_message::no_close});
            release_pending();
            return false;
        }
        std::u32string text = keys_.substr(at_, std::min(close - at_, max_braced_length));
        at_ = close + 1;
        for (char32_t& c : text)
            if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
        braced_key(text);
        return true;
    }

    void braced_key(std::u32string_view text) {
        const std::size_t blank = text.find(U' ');
        const std::u32string_view name = text.substr(0, blank);
        int count = 1;
        if (blank != std::u32string_view::npos && !read_count(text.substr(blank + 1), count)) {
            invalid_name();
            return;
        }
        if (name.size() == 1) {
            key_sent({TKeyStepKind::type_character, {}, name[0], 0, count});
            return;
        }
        const int code = special_key_code(narrow(name));
        if (code == 0) {
            invalid_name();
        } else if (code == virtual_key::numlock) {
            key_sent({TKeyStepKind::toggle_numlock, {}, 0, code, count});
        } else {
            key_sent({TKeyStepKind::press_key, {}, 0, code, count});
        }
    }

    // The name inside braces is looked up as ASCII; any other character
    // makes it a name the table does not have.
    static std::string narrow(std::u32string_view name) {
        std::string out;
        for (char32_t c : name)
            out += c < 0x80 ? static_cast<char>(c) : '\x7F';
        return out;
    }

    static bool read_count(std::u32string_view digits, int& count) {
        const std::string text = narrow(digits);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        return error == std::errc() && end == text.data() + text.size() && count >= 0 &&
               count <= max_repeat_count;
    }

    void invalid_name() {
        steps_.push_back({TKeyStepKind::message, {}, 0, 0, 1, sendkeys_message::invalid_name});
        if (!group_) release_pending();
    }

    std::u32string keys_;
    std::size_t at_ = 0;
    bool group_ = false;
    std::array<bool, 3> pending_{};
    std::vector<TKeyStep> steps_;
};

constexpr std::array<std::string_view, 3> modifier_names{"shift", "ctrl", "alt"};

std::string describe(const TKeyStep& s) {
    const std::string count = "x" + std::to_string(s.count);
    switch (s.kind) {
    case TKeyStepKind::press_modifier:
        return "+" + std::string(modifier_names[static_cast<std::size_t>(s.modifier)]);
    case TKeyStepKind::release_modifier:
        return "-" + std::string(modifier_names[static_cast<std::size_t>(s.modifier)]);
    case TKeyStepKind::type_character:
        return s.character < 0x80
                   ? "'" + std::string(1, static_cast<char>(s.character)) + "'" + count
                   : "U+" + std::to_string(s.character) + count;
    case TKeyStepKind::press_key: return "#" + std::to_string(s.key) + count;
    case TKeyStepKind::toggle_numlock: return "numlock" + count;
    case TKeyStepKind::message: return "!" + std::string(s.message);
    }
    return {};
}

} // namespace

int special_key_code(std::string_view name) {
    for (const TSpecialKey& k : special_keys)
        if (k.name == name) return k.code;
    return 0;
}

TKeyScript read_key_string(std::string_view keys) {
    return TKeyStringReader(decode(keys)).read();
}

std::string describe_steps(const std::vector<TKeyStep>& steps) {
    std::string out;
    for (const TKeyStep& s : steps) {
        if (!out.empty()) out += ' ';
        out += describe(s);
    }
    return out;
}

} // namespace veltran
