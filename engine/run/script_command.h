#pragma once
// The script engine on a command line: "il FILE", "run [--max-steps N] FILE"
// and "call FILE PROC ARGS...", printing on standard output and error. The
// companion's "script" group and the engine's own test driver both run it.

#include <span>
#include <string>

namespace veltran {

// The status of arguments the sub-commands do not accept; the caller says how
// they are used.
inline constexpr int script_usage_status = 2;

// Runs one sub-command with its arguments; returns the exit status.
int run_script_command(std::span<const std::string> args);

} // namespace veltran
