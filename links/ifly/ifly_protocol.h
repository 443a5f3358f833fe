#pragma once
// How the iFly link meets the simulator: the shared-data block in named
// shared memory (read-only for the link; the simulator holds a shared lock on
// it while it lives, so a block left behind by a simulator that died is told
// apart from a live one), and the command channel, a local packet socket.
// On connecting, the channel sends its message number; each command is then
// one packet.

#include <cstdint>
#include <string_view>

namespace veltran::ifly_wire {

inline constexpr std::string_view mapping_base_name = "iFly737NG_SDK_FileMappingObject";
inline constexpr std::string_view command_base_name = "iFly737NG_MSG_SDK";
// Held by the simulator for its whole life: one simulator per machine.
inline constexpr std::string_view presence_base_name = "iFly737NG_SDK_Simulator";

struct THello {
    std::uint32_t message_number;
};

struct TCommand {
    std::int32_t command;
    std::int32_t value;
};
static_assert(sizeof(TCommand) == 8);

} // namespace veltran::ifly_wire
