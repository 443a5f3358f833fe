#pragma once
// The attributes of a hardware request as one schema: each row names the
// attribute, the field it fills and the request types it belongs to. The
// project and code file reader and writer walk it; so can a dialog that
// shows one request type's settings.

#include "shell/request.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace veltran {

using TRequestField = std::variant<std::uint8_t Treqhard::*, std::int32_t Treqhard::*,
                                   float Treqhard::*, std::string Treqhard::*>;

// A set of request types, one bit per TRequestType.
constexpr std::uint8_t request_types(std::initializer_list<TRequestType> types) {
    std::uint8_t mask = 0;
    for (TRequestType t : types)
        mask = static_cast<std::uint8_t>(mask | (1u << t));
    return mask;
}

struct TRequestAttribute {
    std::string_view name;
    TRequestField field;
    std::uint8_t types;

    constexpr bool belongs_to(std::uint8_t type) const { return (types >> type) & 1; }
};

// The board inputs, output or display a request is bound to, in the order a
// request line writes them after the board. Read and written by type.
inline constexpr std::array<TRequestAttribute, 4> request_numbers{{
    {"in1", &Treqhard::in1, request_types({req_encoder, req_input})},
    {"in2", &Treqhard::in2, request_types({req_encoder})},
    {"out1", &Treqhard::out1, request_types({req_output})},
    {"display", &Treqhard::display, request_types({req_display})},
}};

// The extra configuration of each type, in the order a request line writes
// them. Written for the request's own type; read whenever present, whatever
// the type.
inline constexpr std::array<TRequestAttribute, 16> request_extra_values{{
    {"enc_min", &Treqhard::enc_min, request_types({req_encoder})},
    {"enc_max", &Treqhard::enc_max, request_types({req_encoder})},
    {"enc_recursive", &Treqhard::enc_recursive, request_types({req_encoder})},
    {"enc_half", &Treqhard::enc_half, request_types({req_encoder})},
    {"enc_init", &Treqhard::enc_init, request_types({req_encoder})},
    {"enc_speed", &Treqhard::enc_speed, request_types({req_encoder})},
    {"enc_multi", &Treqhard::enc_multi, request_types({req_encoder})},
    {"in_on", &Treqhard::in_on, request_types({req_input})},
    {"in_off", &Treqhard::in_off, request_types({req_input})},
    {"in_push_on", &Treqhard::in_push_on, request_types({req_input})},
    {"in_push_off", &Treqhard::in_push_off, request_types({req_input})},
    {"out_on", &Treqhard::out_on, request_types({req_output})},
    {"out_off", &Treqhard::out_off, request_types({req_output})},
    {"digits", &Treqhard::dis_ndigitos, request_types({req_display})},
    {"nilchar", &Treqhard::dis_char, request_types({req_display})},
    {"dp", &Treqhard::dis_dp, request_types({req_display})},
}};

} // namespace veltran
