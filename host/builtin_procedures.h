#pragma once
// The 38 built-in procedures every module gets, in their registration order:
// one row each, with the declaration the engine reads and the handler that
// carries the call out. Adding a built-in is adding a row. The declarations
// are exact, oddities included (two blanks after some "function" keywords, a
// stray ")" after some result types, "procedure GetTimer" with a result type).

#include "engine/text/codepage.h"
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

// The arguments of a call as the handler reads them; a missing one is empty.
class TArguments {
public:
    explicit TArguments(std::span<Variant> params) : params_(params) {}

    const Variant& at(std::size_t i) const { return i < params_.size() ? params_[i] : empty_; }
    std::int32_t integer(std::size_t i) const { return at(i).to_int(); }
    // Cardinal parameters and 64-bit values.
    std::int64_t int64(std::size_t i) const { return at(i).to_int64(); }
    std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(at(i).to_int()); }
    bool boolean(std::size_t i) const { return at(i).to_bool(); }
    float single(std::size_t i) const { return static_cast<float>(at(i).to_double()); }
    // Board names and titles are UTF-8 in the board layer's log lines.
    std::string name(std::size_t i) const { return at(i).to_utf8(); }
    // Script text in the engine's 8-bit code page: display characters, ini texts.
    std::string ansi(std::size_t i) const {
        const Variant& v = at(i);
        return v.vtype() == varString ? std::string(v.ansi_view()) : utf8_to_cp1252(v.to_utf8());
    }

private:
    std::span<Variant> params_;
    inline static const Variant empty_;
};

using TBuiltinHandler = Variant (*)(const TBuiltinCaller& caller, const TArguments& arguments);

struct TBuiltinProcedure {
    std::string_view declaration;
    TBuiltinHandler handler;
};

extern const std::array<TBuiltinProcedure, 38> builtin_procedures;

} // namespace veltran
