#pragma once
// The key string of sendkey, read into the steps that type it: modifier
// prefixes (+ ^ %), groups in parentheses, ~ for Enter, braced names with
// an optional repeat count, and plain characters. Reading needs no display;
// the steps name keys by virtual-key code or by the character they type,
// and the keyboard behind them decides which physical key that is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

// Virtual-key codes the steps use beyond the special key table.
namespace virtual_key {
inline constexpr int enter = 13;
inline constexpr int shift = 16;
inline constexpr int control = 17;
inline constexpr int alt = 18;
inline constexpr int numlock = 144;
} // namespace virtual_key

// The three modifiers, in the order they are pressed and released.
enum class TModifier { shift, control, alt };

enum class TKeyStepKind {
    press_modifier,   // key down of `modifier`
    release_modifier, // key up of `modifier`
    type_character,   // the key typing `character`, `count` times
    press_key,        // the key with virtual-key code `key`, `count` times
    toggle_numlock,   // NumLock's on/off state flipped `count` times, no key events
    message,          // the "SendKeys" message box with `message`
};

struct TKeyStep {
    TKeyStepKind kind;
    TModifier modifier = TModifier::shift;
    char32_t character = 0;
    int key = 0;
    int count = 1;
    std::string_view message = {};

    bool operator==(const TKeyStep&) const = default;
};

struct TKeyScript {
    std::vector<TKeyStep> steps;
    bool ok = true; // false for an empty string or a brace without its closing brace
};

namespace sendkeys_message {
inline constexpr std::string_view caption = "SendKeys";
inline constexpr std::string_view invalid_character = "Invalid KeyName";
inline constexpr std::string_view invalid_name = "Invalid Key Name";
inline constexpr std::string_view no_close = "No Close";
} // namespace sendkeys_message

// The virtual-key code of a special key name (upper case, exact), or 0.
int special_key_code(std::string_view name);

// Reads a key string given in UTF-8 (a byte that does not decode is taken as
// the character of that code).
TKeyScript read_key_string(std::string_view keys);

// The steps as one line of text, for logs and tests: "+shift", "-shift",
// "'a'x1", "#13x3", "numlockx1", "!No Close", separated by blanks.
std::string describe_steps(const std::vector<TKeyStep>& steps);

} // namespace veltran
