/*
 * Keeps the project's connection slots in step with the card list and the Communications tree
 * node. Loading reads each child of the Connections elements through Add_card, which fills a slot,
 * makes its card and, once Communications exists, its tree node. connections_text writes the slots
 * back in the project layout. FSUIPC, iFly and the IOCP server each own one fixed slot and a total
 * of at most one. IOCP clients take slots 1 to 9 in the order their total hands them out.
 * Deleting, clearing and closing each reset a different part of the slots, cards, nodes and
 * totals.
 */
#include "shell/connection_table.h"

#include "shell/card_list.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"
#include "shell/xml_text.h"

namespace veltran {
namespace {

// Any nonzero flag is "YES"; only 0 is "NO".
const char* yes_no(std::int32_t flag) {
    return flag ? "YES" : "NO";
}

// Gives ` name="value"` with a leading space, so attributes can be chained straight after an
// element name. The value is escaped first.
std::string attribute(std::string_view name, std::string_view value) {
    std::string text(" ");
    text.append(name).append("=\"").append(escape_attribute(value)).append("\"");
    return text;
}

std::string attribute(std::string_view name, std::int32_t value) {
    return attribute(name, std::to_string(value));
}

} // namespace

TCardList make_connection_card_list() {
    return TCardList({"Status:", "IP:", "Port:", "Alias:", "FSUIPC Interval", "Autoconnect"},
                     {"Loading...."});
}

// For "10 - X (IFLY)" the result is 10, and for "11 - ..." it is 11. "3 - ..." gives 3, and "1 -
// ..." gives 1 because its second character is a space. Any caption that does not start with a
// digit gives -1.
int connection_slot(std::string_view caption) {
    if (caption.empty() || caption[0] < '0' || caption[0] > '9') return -1;
    if (caption[0] == '1' && caption.size() > 1 && (caption[1] == '0' || caption[1] == '1'))
        return 10 + (caption[1] - '0');
    return caption[0] - '0';
}

TConnectionTable::TConnectionTable(TShell& shell, THardwareTree& tree, TCardList& cards)
    : shell_(shell), tree_(tree), cards_(cards) {}

// Every filled slot starts idle, with estado -1, the idle card image and status "Stop". A tree
// node is made only when the Communications node already exists; otherwise nodo is null.
Tconexfs& TConnectionTable::fill(int index, std::int32_t tipo, const std::string& caption) {
    Tconexfs& s = array_conexiones_[index];
    s.tipo = tipo;
    s.estado = -1;
    s.card = cards_.add(caption);
    s.card->image = card_image_idle;
    s.card->items[item_status] = "Stop";
    s.nodo =
        communications_ ? communications_->add_child(caption, tree_image::connection) : nullptr;
    return s;
}

void TConnectionTable::Add_card(std::int32_t tipo, const std::string& titulo, const std::string& ip,
                                const std::string& port, const std::string& alias,
                                std::int32_t interval, std::int32_t auto_connect) {
    switch (tipo) {
    // The total is incremented before use, so the first client takes slot 1 and the ninth takes
    // slot 9, and a tenth is dropped. borrar_conn never lowers this total, so the number of a
    // deleted slot is not handed out again. The caption starts with the slot number, which
    // connection_slot reads back.
    case conn_iocp: {
        if (total_iocp_ >= max_iocp_clients) return;
        const int n = ++total_iocp_;
        Tconexfs& s = fill(n, conn_iocp, std::to_string(n) + " - " + titulo + " (IOCP)");
        s.name = titulo, s.ip = ip, s.port = port, s.alias = alias;
        // The card items are replaced in the template's order. A client's card shows "N/A" for the
        // interval.
        s.card->items = {"Stop", ip, port, alias, "N/A", yes_no(auto_connect)};
        s.auto_ = auto_connect;
        return;
    }
    case conn_fsuipc:
    case conn_ifly: {
        // total refers to whichever counter matches the kind, so one branch serves both kinds. A
        // second FSUIPC or IFLY element is ignored.
        int& total = tipo == conn_fsuipc ? total_fsuipc_ : total_ifly_;
        if (total) return;
        const bool fsuipc = tipo == conn_fsuipc;
        // The captions begin "0 - " and "10 - ", matching fsuipc_slot and ifly_slot for
        // connection_slot.
        const std::string caption =
            fsuipc ? "0 - " + titulo + " (FSUIPC)" : "10 - " + titulo + " (IFLY)";
        Tconexfs& s = fill(fsuipc ? fsuipc_slot : ifly_slot, tipo, caption);
        s.name = titulo;
        s.card->items = {
            "Stop", "N/A", "N/A", "N/A", std::to_string(interval), yes_no(auto_connect)};
        s.auto_ = auto_connect;
        s.interval = interval;
        total = 1;
        return;
    }
    case conn_iocp_server: {
        if (total_iocp_server_) return;
        Tconexfs& s = fill(iocp_server_slot, conn_iocp_server, "11 - " + titulo + " (IOCP SERVER)");
        s.name = titulo, s.ip = ip, s.port = port, s.alias = alias;
        // The server's card shows only its port and alias.
        s.card->items = {"Stop", "N/A", port, alias, "N/A", "N/A"};
        s.auto_ = auto_connect;
        s.interval = interval;
        total_iocp_server_ = 1;
        return;
    }
    default: return;
    }
}

void TConnectionTable::add_element(const pugi::xml_node& e) {
    // Elements without an id are skipped. The id's value is not used: the slot comes from the
    // element's kind and the totals.
    if (!e.attribute("id")) return;
    const std::string_view kind = e.name();
    const std::string title = e.attribute("Title").value();
    const std::int32_t interval = int_value(e.attribute("Interval"));
    const std::int32_t auto_connect = int_value(e.attribute("Auto_Connection"));
    // IOCP_SERVER passes "N/A" for the IP and 0 for both interval and auto-connect, whatever the
    // element holds.
    if (kind == "FSUIPC")
        Add_card(conn_fsuipc, title, "N/A", "N/A", "N/A", interval, auto_connect);
    else if (kind == "IOCP")
        Add_card(conn_iocp, title, e.attribute("IP").value(), e.attribute("Port").value(),
                 e.attribute("Alias").value(), 0, auto_connect);
    else if (kind == "IFLY")
        Add_card(conn_ifly, title, "N/A", "N/A", "N/A", interval, auto_connect);
    else if (kind == "IOCP_SERVER")
        Add_card(conn_iocp_server, title, "N/A", e.attribute("Port").value(),
                 e.attribute("Alias").value(), 0, 0);
}

// The totals are not reset here. A table still holding an earlier project's totals skips new
// elements it has no room for, so cerrar_proyecto or delete_all comes first. An existing
// Communications node is reused and emptied, so a reload does not duplicate its children.
void TConnectionTable::cargar_proyecto(const pugi::xml_node& project, TTreeNode* project_node) {
    communications_ = project_node->find_child("Communications");
    if (!communications_)
        communications_ = project_node->add_child("Communications", tree_image::communications);
    communications_->delete_children();
    for (const pugi::xml_node& connections : project.children("Connections"))
        for (const pugi::xml_node& element : connections.children())
            add_element(element);
    communications_->expanded = true;
    // Adding the loaded connections leaves the project unmodified.
    shell_.modified = false;
}

std::string TConnectionTable::connections_text() const {
    auto holds = [this](int index, std::int32_t kind) {
        return array_conexiones_[index].tipo == kind;
    };
    int clients = 0;
    for (int j = 1; j <= max_iocp_clients; ++j)
        clients += holds(j, conn_iocp);

    // The single-slot counts are 0 or 1. nIocp counts the client slots that still hold a client,
    // not total_iocp_. For example, with three clients added and slot 2 deleted, total_iocp_ is 3
    // but nIocp is "2".
    std::string out = "\t<Connections" +
                      attribute("nIOCPSERVER", holds(iocp_server_slot, conn_iocp_server)) +
                      attribute("nIfly", holds(ifly_slot, conn_ifly)) +
                      attribute("nFsuipc", holds(fsuipc_slot, conn_fsuipc)) +
                      attribute("nIocp", clients) + ">\r\n";
    auto polled = [&](const char* element, int index) {
        const Tconexfs& s = array_conexiones_[index];
        out += std::string("\t\t<") + element + attribute("id", index) +
               attribute("Title", s.name) + attribute("Interval", s.interval) +
               attribute("Auto_Connection", s.auto_) + "></" + element + ">\r\n";
    };
    // The order is FSUIPC, IFLY, IOCP_SERVER, then clients by ascending slot. Each id written is
    // the slot number.
    if (holds(fsuipc_slot, conn_fsuipc)) polled("FSUIPC", fsuipc_slot);
    if (holds(ifly_slot, conn_ifly)) polled("IFLY", ifly_slot);
    if (holds(iocp_server_slot, conn_iocp_server)) {
        const Tconexfs& s = array_conexiones_[iocp_server_slot];
        out += "\t\t<IOCP_SERVER" + attribute("id", iocp_server_slot) + attribute("Title", s.name) +
               attribute("Port", s.port) + attribute("Alias", s.alias) + "></IOCP_SERVER>\r\n";
    }
    for (int j = 1; j <= max_iocp_clients; ++j) {
        if (!holds(j, conn_iocp)) continue;
        const Tconexfs& s = array_conexiones_[j];
        out += "\t\t<IOCP" + attribute("id", j) + attribute("Title", s.name) +
               attribute("IP", s.ip) + attribute("Port", s.port) + attribute("Alias", s.alias) +
               attribute("Auto_Connection", s.auto_) + "></IOCP>\r\n";
    }
    out += "\t</Connections>\r\n";
    return out;
}

// Removes every card and forgets the card pointers, but keeps kinds, nodes and totals.
void TConnectionTable::Clear() {
    cards_.clear();
    for (Tconexfs& s : array_conexiones_)
        s.card = nullptr;
}

// A slot outside 0..11 is ignored.
void TConnectionTable::borrar_conn(int slot) {
    if (slot < 0 || slot >= static_cast<int>(array_conexiones_.size())) return;
    Tconexfs& s = array_conexiones_[slot];
    if (s.card) cards_.remove(s.card);
    if (s.nodo) tree_.delete_node(s.nodo);
    s.card = nullptr;
    s.nodo = nullptr;
    s.tipo = conn_empty;
    shell_.modified = true;
}

// The slot nodes go by emptying Communications, which itself stays in the tree.
void TConnectionTable::delete_all() {
    total_fsuipc_ = total_ifly_ = total_iocp_server_ = total_iocp_ = 0;
    Clear();
    if (communications_) communications_->delete_children();
    for (Tconexfs& s : array_conexiones_) {
        s.tipo = conn_empty;
        s.nodo = nullptr;
    }
    shell_.modified = true;
}

// Removes the whole Communications subtree and resets kinds, nodes and totals. The cards and card
// pointers are not touched.
void TConnectionTable::cerrar_proyecto() {
    if (communications_) tree_.delete_node(communications_);
    communications_ = nullptr;
    for (Tconexfs& s : array_conexiones_) {
        s.tipo = conn_empty;
        s.nodo = nullptr;
    }
    total_fsuipc_ = total_ifly_ = total_iocp_server_ = total_iocp_ = 0;
}

} // namespace veltran
