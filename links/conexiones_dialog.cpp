// The connection manager's side of the new/edit connection dialog.
#include "links/conexiones.h"

#include "engine/text/text.h"
#include "shell/card_list.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"

#include <charconv>

namespace veltran {
namespace {

// These are the texts held in the dialog's type field. add_connexion and save_connexion compare
// against them to pick a connection kind; any other type makes both return false.
constexpr std::string_view type_fsuipc = "FSUIPC";
constexpr std::string_view type_iocp = "IOCP";
constexpr std::string_view type_ifly = "IFLY";
constexpr std::string_view type_server = "IOCP SERVER";

// The fields get strings made whole and moved in: GCC 12 misreports the
// inlined assignment of a short literal as an overlapping copy (-Wrestrict).

// An FSUIPC or iFly connection: interval and Autoconnect, no address.
TConnectionDialog polled(std::string_view type) {
    // Port is fixed at "0" and only interval and Autoconnect are enabled, so no address field can
    // be edited for these kinds.
    TConnectionDialog d;
    d.type = std::string(type);
    d.port = std::string("0");
    d.interval = std::string("100");
    d.auto_enabled = d.auto_checked = true;
    d.interval_enabled = true;
    d.button = std::string("CREATE");
    return d;
}

TConnectionDialog client() {
    // A client starts on port 8090 with interval "0". Its address, port and alias are editable,
    // but its interval is not, since interval_enabled stays false.
    TConnectionDialog d;
    d.type = std::string(type_iocp);
    d.port = std::string("8090");
    d.interval = std::string("0");
    d.auto_enabled = d.auto_checked = true;
    d.ip_enabled = d.port_enabled = d.alias_enabled = true;
    d.button = std::string("CREATE");
    return d;
}

// As a client, without Autoconnect and address.
TConnectionDialog server() {
    // Built from client() it keeps port 8090, the enabled port and alias fields and the CREATE
    // button.
    TConnectionDialog d = client();
    d.type = std::string(type_server);
    d.auto_enabled = d.auto_checked = false;
    d.ip_enabled = false;
    return d;
}

// The interval field as a decimal number; false when it is none.
bool read_interval(const std::string& text, std::int32_t& interval) {
    // Whitespace around the text is trimmed, so " 250 " reads as 250. from_chars must consume the
    // whole trimmed text, so "25x", an empty field or a value outside int32 fails.
    const std::string_view t = trim_view(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), interval);
    return ec == std::errc() && end == t.data() + t.size();
}

const char* yes_no(bool flag) {
    return flag ? "YES" : "NO";
}

} // namespace

// Every dialog method does nothing, or returns false, unless the program is the editor.
bool TCONEXIONES::editing() {
    return shell().kind() == TProgramKind::editor;
}

void TCONEXIONES::show_new(TConnectionDialog dialog) {
    // Without a show_dialog handler nothing appears, yet the communications node is still expanded
    // and the project marked modified.
    if (show_dialog) show_dialog(dialog);
    if (communications()) communications()->expanded = true;
    shell().modified = true;
}

void TCONEXIONES::new_fsuipc() {
    // FSUIPC, iFly and the server each allow only one connection.
    if (editing() && total_fsuipc() == 0) show_new(polled(type_fsuipc));
}

void TCONEXIONES::new_ifly() {
    if (editing() && total_ifly() == 0) show_new(polled(type_ifly));
}

void TCONEXIONES::new_iocp() {
    // A new client may be created while fewer than max_iocp_clients exist; at max_iocp_clients - 1
    // the dialog still opens for the last one.
    if (editing() && total_iocp() <= max_iocp_clients - 1) show_new(client());
}

void TCONEXIONES::new_iocp_server() {
    if (editing() && total_iocp_server() == 0) show_new(server());
}

void TCONEXIONES::menu_editar(std::string_view conn) {
    const int n = connection_slot(conn);
    // connection_slot maps the node's text to a slot. An unknown text, a slot past the server's or
    // an empty slot opens nothing.
    if (!editing() || n < 0 || n > iocp_server_slot || slot(n).tipo == conn_empty) return;
    const Tconexfs& s = slot(n);
    TConnectionDialog d;
    switch (s.tipo) {
    case conn_fsuipc:
    case conn_ifly:
        d = polled(s.tipo == conn_fsuipc ? type_fsuipc : type_ifly);
        d.interval = std::to_string(s.interval);
        // Autoconnect shows as checked only when auto_ is exactly 1.
        d.auto_checked = s.auto_ == 1;
        break;
    case conn_iocp_server:
        d = server();
        d.port = s.port;
        d.alias = s.alias;
        break;
    // Every other nonempty kind, conn_iocp among them, gets the client dialog with its stored
    // address.
    default:
        d = client();
        d.ip = s.ip;
        d.port = s.port;
        d.alias = s.alias;
        d.auto_checked = s.auto_ == 1;
        break;
    }
    d.name = s.name;
    d.button = std::string("SAVE");
    // The node's text travels with the dialog so save_connexion can find an IOCP client's slot
    // again; the other kinds live in fixed slots.
    d.conn = conn;
    if (show_dialog) show_dialog(d);
    shell().modified = true;
}

bool TCONEXIONES::dialog_button(const TConnectionDialog& dialog) {
    // Any button text other than "SAVE" is taken as CREATE.
    return dialog.button == "SAVE" ? save_connexion(dialog) : add_connexion(dialog);
}

bool TCONEXIONES::add_connexion(const TConnectionDialog& d) {
    if (!editing()) return false;
    std::int32_t interval = 0;
    // An interval that is no number adds nothing; the dialog stays open.
    if (!read_interval(d.interval, interval)) return false;
    const std::int32_t auto_connect = d.auto_checked ? 1 : 0;
    // FSUIPC stores "N/A" for its address columns. The server gets an empty IP and interval 0,
    // while iFly passes the fields polled() leaves empty, with port "0".
    if (d.type == type_fsuipc)
        Add_card(conn_fsuipc, d.name, "N/A", "N/A", "N/A", interval, auto_connect);
    else if (d.type == type_iocp)
        Add_card(conn_iocp, d.name, d.ip, d.port, d.alias, 0, auto_connect);
    else if (d.type == type_server)
        Add_card(conn_iocp_server, d.name, "", d.port, d.alias, 0, auto_connect);
    else if (d.type == type_ifly)
        Add_card(conn_ifly, d.name, d.ip, d.port, d.alias, interval, auto_connect);
    else
        return false;
    shell().modified = true;
    return true;
}

bool TCONEXIONES::save_connexion(const TConnectionDialog& d) {
    if (!editing()) return false;
    std::int32_t interval = 0;
    // Only FSUIPC and iFly read the interval, so a bad interval text does not block saving an IOCP
    // connection.
    const bool polled_kind = d.type == type_fsuipc || d.type == type_ifly;
    if (polled_kind && !read_interval(d.interval, interval)) return false;
    // An unknown type leaves n at -1, which the range check below rejects.
    int n = -1;
    std::string caption;
    if (d.type == type_server) {
        n = iocp_server_slot;
        caption = "11 - " + d.name + " (IOCP SERVER)";
    } else if (d.type == type_iocp) {
        n = connection_slot(d.conn);
        // The caption leads with the slot number, e.g. slot 3 named Gear gives "3 - Gear (IOCP)".
        caption = std::to_string(n) + " - " + d.name + " (IOCP)";
    } else if (d.type == type_fsuipc) {
        n = fsuipc_slot;
        caption = "0 - " + d.name + " (FSUIPC)";
    } else if (d.type == type_ifly) {
        n = ifly_slot;
        caption = "10 - " + d.name + " (IFLY)";
    }
    if (n < 0 || n > iocp_server_slot) return false;
    Tconexfs& s = slot(n);
    s.name = d.name;
    s.auto_ = d.auto_checked ? 1 : 0;
    if (polled_kind) {
        s.interval = interval;
        // The card shows the interval as typed, not the parsed number, next to "N/A" for the
        // address columns and YES or NO for Autoconnect.
        if (s.card)
            s.card->items = {"Stop", "N/A", "N/A", "N/A", d.interval, yes_no(d.auto_checked)};
    } else {
        s.ip = d.ip;
        s.port = d.port;
        s.alias = d.alias;
        if (s.card) s.card->items = {"Stop", d.ip, d.port, d.alias, "N/A", yes_no(d.auto_checked)};
    }
    // A running link keeps its old settings until it starts again.
    if (s.card) s.card->caption = caption;
    // The tree node and the card both get the same new caption.
    if (s.nodo) s.nodo->text = caption;
    return true;
}

} // namespace veltran
