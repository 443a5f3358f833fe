#pragma once
// The 38 built-in procedures every module gets, in their registration order:
// one row each, with the declaration the engine reads and the handler that
// carries the call out. Adding a built-in is adding a row. The declarations
// are exact, oddities included (two blanks after some "function" keywords, a
// stray ")" after some result types, "procedure GetTimer" with a result type).

#include "engine/variant.h"
#include "host/module_events.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace veltran {

struct THostServices;

// What a handler knows of the module that called it.
struct TBuiltinCaller {
    THostServices& services;
    const std::string& code;     // the module's title, as the log lines name it
    const std::string& filename; // its project file; ini files sit beside it
    TModuleOwner owner;          // timers and encoders it creates are freed with it
};

using TBuiltinHandler = Variant (*)(const TBuiltinCaller& caller, std::span<Variant> params);

struct TBuiltinProcedure {
    std::string_view declaration;
    TBuiltinHandler handler;
};

extern const std::array<TBuiltinProcedure, 38> builtin_procedures;

} // namespace veltran
