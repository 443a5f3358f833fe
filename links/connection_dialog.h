#pragma once
// The new/edit connection dialog as a model: what its fields hold and which
// of them can be edited. The connection manager fills it; the editor's window
// shows it and calls the manager back with its CREATE or SAVE button.

#include <functional>
#include <string>

namespace veltran {

struct TConnectionDialog {
    std::string type; // "FSUIPC", "IOCP", "IFLY" or "IOCP SERVER"; read-only
    std::string name;
    std::string interval;
    bool auto_checked = false;
    std::string ip;
    std::string port;
    std::string alias;
    bool interval_enabled = false;
    bool auto_enabled = false;
    bool ip_enabled = false;
    bool port_enabled = false;
    bool alias_enabled = false;
    std::string button; // "CREATE" or "SAVE"
    std::string conn;   // the connection node's text the dialog edits
};

// Shows the dialog modally; it returns once the dialog closed.
using TShowConnectionDialog = std::function<void(TConnectionDialog&)>;

} // namespace veltran
