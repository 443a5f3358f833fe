#pragma once
// A generated script module of realistic shape for benchmarks: procedures
// and functions with parameters, nested statements of every kind,
// expressions, string literals and comments.

#include <string>

namespace veltran {

// About `lines` lines of valid PascalScript, lines ending with CR LF.
std::string GenerateModule(int lines);

// The same module made to compile and run without a host: the host routines
// it calls are declared first as empty script routines, and its main block
// calls none of its handlers.
std::string GenerateRunnableModule(int lines);

// The runnable module made to load in a project too: the routines it
// declares get "Gen" in front of their names, so that none redeclares a
// host routine.
std::string GenerateProjectModule(int lines);

} // namespace veltran
