#pragma once
// The FSUIPC and iFly links as they stand while no simulator side is
// reachable from this platform yet: each open fails the way it fails with the
// simulator absent, with the same events and status codes.

#include "links/link_status.h"

#include <cstdint>
#include <string_view>

namespace veltran {

class TCOMPILADORES;

// The text of an FSUIPC result code 0..16 ("UnKnow Error" for any other).
std::string_view fsuipc_error_text(std::int32_t code);

inline constexpr std::int32_t fsuipc_cannot_link = 2;
inline constexpr std::int32_t fsuipc_unknown_error = 16;

class TFSUIPC {
public:
    explicit TFSUIPC(TCOMPILADORES* modules) : modules_(modules) {}

    TOnStatus OnStatus;
    std::int32_t interval = 100;

    // The result code of the open: OnFSUIPCError and status 1 when it failed.
    std::int32_t conectardllfsuipc();
    // OnFSUIPCDisConnect, then status -1.
    void desconectardllfsuipc();
    bool conectado_fsuipc() const { return false; }

private:
    TCOMPILADORES* modules_;
};

namespace ifly_status {
inline constexpr std::int32_t nothing_reachable = 12;
}

class TIFLY {
public:
    TOnStatus OnStatus;
    std::int32_t interval = 50;

    // Neither the aircraft's shared data nor its command channel: status 12.
    void conectarifly();
    bool conectado_ifly() const { return false; }
};

} // namespace veltran
