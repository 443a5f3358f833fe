#pragma once
// The texts of the log lines, one formatter per text, so that every line the
// system writes has one place that spells it.

#include <string>
#include <string_view>

namespace veltran {

// ---- CONNECTIONS (channel 3)

// The line a connection slot writes with its status text, by slot kind:
// "FSUIPC Client Connection MSG=...", "IOCP Client Connection ID=2 MSG=...",
// "IFLY Client Connection MSG=...", "IOCP SERVER Connection MSG=...".
std::string connection_status_line(int slot, std::string_view status_text);

} // namespace veltran
