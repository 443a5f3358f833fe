#include "shell/log_lines.h"

#include "shell/connection_table.h"

namespace veltran {

// ---- CONNECTIONS (channel 3)

std::string connection_status_line(int slot, std::string_view status_text) {
    std::string line;
    if (slot == fsuipc_slot)
        line = "FSUIPC Client Connection MSG=";
    else if (slot == ifly_slot)
        line = "IFLY Client Connection MSG=";
    else if (slot == iocp_server_slot)
        line = "IOCP SERVER Connection MSG=";
    else
        line = "IOCP Client Connection ID=" + std::to_string(slot) + " MSG=";
    line += status_text;
    return line;
}

} // namespace veltran
