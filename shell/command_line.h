#pragma once
// The editor's command-line modes: interactive, interactive with the debug
// page, or a project player that loads a project and optionally runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

struct TStartMode {
    bool debug_page = false;  // first argument "DEBUG" (upper-cased, trimmed)
    std::string project_path; // any other first argument
    bool run = false;         // second argument "RUN" after a project path
    // --script-limit MS anywhere.
    std::optional<std::int32_t> script_limit_ms;
    // Why the command line is wrong (MS is not a number >= 0, or another
    // argument starts with "--"); empty when it is right.
    std::string usage_error;

    bool player() const { return !project_path.empty(); }
};

inline constexpr std::string_view script_limit_option = "--script-limit";

// A script limit in milliseconds: a whole number from 0 (no limit) up.
std::optional<std::int32_t> read_script_limit(std::string_view text);

// args are the arguments after the program name.
TStartMode parse_command_line(const std::vector<std::string>& args);

} // namespace veltran
