#pragma once
// The command lines of the two window programs: their usage texts and the
// --help and --version answers, given before any window or board opens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

struct TProgramUsage {
    std::string_view name;
    std::string_view usage; // the lines after "usage:"
};

inline constexpr TProgramUsage editor_usage{
    "VELTRAN7",
    "VELTRAN7 [DEBUG | PROJECT [RUN]] [--script-limit MS] [--sim-boards FILE] [--sim-trace]\n"
    "VELTRAN7 --help | --version"};

inline constexpr TProgramUsage player_usage{
    "VELTRAN_7_RUNTIME",
    "VELTRAN_7_RUNTIME [--headless] [--script-limit MS] [--sim-boards FILE] [--sim-trace]\n"
    "VELTRAN_7_RUNTIME --help | --version"};

// With --help among `args`, prints the usage on standard output; with
// --version, the version line; either gives exit status 0. Nothing when
// neither is given.
std::optional<int> answer_help_or_version(const std::vector<std::string>& args,
                                          const TProgramUsage& program);

// Prints "NAME: why" and the usage on standard error; gives exit status 2.
int print_usage_error(const TProgramUsage& program, std::string_view why);

} // namespace veltran
