/*
 * Turns the program's arguments into a start mode. The --script-limit option and its value are
 * taken out wherever they stand. Any other argument starting with "--" records a usage error. The
 * words that remain choose the debug page, a project path, or a project path followed by RUN.
 */
#include "shell/command_line.h"

#include "engine/text/text.h"

#include <charconv>

namespace veltran {
namespace {

bool is_word(const std::string& arg, const char* word) {
    return upper_ascii(trim(arg)) == word;
}

} // namespace

// The whole text must parse. "12ms" fails because the parse stops at 'm', "" and values beyond the
// int32 range fail in from_chars, and "-5" parses but is rejected by the sign check.
std::optional<std::int32_t> read_script_limit(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

TStartMode parse_command_line(const std::vector<std::string>& all_args) {
    TStartMode mode;
    std::vector<std::string> args;
    for (std::size_t i = 0; i < all_args.size(); ++i) {
        if (all_args[i] != script_limit_option) {
            // No project file is named like an option: a mistyped option
            // must not be loaded as one.
            if (all_args[i].starts_with("--"))
                mode.usage_error = "unknown option " + all_args[i];
            else
                args.push_back(all_args[i]);
            continue;
        }
        // The option takes the next argument as its value and skips it with ++i. When the option
        // is the last argument it gets no value, so the limit is left empty and the usage error is
        // set.
        mode.script_limit_ms =
            i + 1 < all_args.size() ? read_script_limit(all_args[++i]) : std::nullopt;
        if (!mode.script_limit_ms)
            mode.usage_error = "--script-limit needs a whole number of milliseconds (0: no limit)";
    }
    // With no words left, the mode stays interactive even when a usage error was recorded.
    if (args.empty()) return mode;
    if (is_word(args[0], "DEBUG")) {
        mode.debug_page = true;
        return mode;
    }
    mode.project_path = args[0];
    mode.run = args.size() > 1 && is_word(args[1], "RUN");
    return mode;
}

} // namespace veltran
