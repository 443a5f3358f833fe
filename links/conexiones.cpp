/*
 * TCONEXIONES owns a project's link objects: an FSUIPC and an iFly connector, IOCP clients in
 * slots 1..max_iocp_clients, and one IOCP server. It keeps each slot's estado and card in step
 * with them, with estado 0 meaning connected, -1 stopped and a positive value failed. Links report
 * through the handler made by status_handler; conn_onstatus maps each status to a card image and
 * text, logs it, and arms the single-shot retry timer for failures. create_all builds the links
 * and connect_all opens them; retry_tick reopens failed ones. Script calls are routed to the
 * matching link, and link events go on to the module manager when one is attached.
 */
#include "links/conexiones.h"

#include "host/module_manager.h"
#include "links/keystrokes/x11_desktop.h"
#include "shell/card_list.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"
#include "shell/shell_state.h"

namespace veltran {
namespace {

namespace card_image {
constexpr int connected = 1;
constexpr int error = 2;
constexpr int stopped = 6;
} // namespace card_image

// What each status a link reports does to its slot and card.
struct TStatusRow {
    // status is the code a link reports, image and text are what the slot's card shows, and
    // starts_retry says whether this status arms the retry timer.
    std::int32_t status;
    int image;
    std::string_view text;
    bool starts_retry;
};

// Statuses that are not in the table, for example 5, leave estado and the card unchanged but are
// still logged.
constexpr TStatusRow status_rows[] = {
    {0, card_image::connected, "Connected", false},
    {1, card_image::error, "Error: Impossible connect with host", true},
    {10, card_image::error, "Error: Impossible read IFLY offset", true},
    {11, card_image::error, "Error: Impossible write IFLY offset", true},
    {12, card_image::error, "Error: Impossible read and write IFLY offset", true},
    {13, card_image::error, "Error: When write IFLY offset", false},
    {-1, card_image::stopped, "Stop", false},
};

constexpr std::string_view stop_text = "Stop";

std::string listen_error_text(const TIOCPSERVER& server) {
    return "Error: Cannot listen on " + server.address + ":" + server.puerto + " (" +
           server.listen_error() + ")";
}

// True only for the IOCP client slots; 0 or max_iocp_clients+1 gives false.
bool client_slot(int n) {
    return n >= 1 && n <= max_iocp_clients;
}

} // namespace

TCONEXIONES::TCONEXIONES(TShell& shell, THardwareTree& tree, TCardList& cards)
    : TLinkedConnections(shell, tree, cards),
      keystrokes_(open_x11_desktop, [this](std::string_view text) { sendkeys_message(text); }) {
    timer1_.setInterval(retry_interval_ms);
    // Single-shot, so each start_retry leads to at most one retry_tick.
    timer1_.setSingleShot(true);
    QObject::connect(&timer1_, &QTimer::timeout, &timer1_, [this] { retry_tick(); });
}

void TCONEXIONES::sendkeys_message(std::string_view text) {
    // Uses the UI callback when one is set, and otherwise writes a debug line to the shell.
    if (show_sendkeys_message)
        show_sendkeys_message(text);
    else
        shell().add_debug(std::string(sendkeys_message::caption) + ": " + std::string(text));
}

TCONEXIONES::~TCONEXIONES() {
    discard_links();
}

// Releases every link without calling its close method, and without touching slot states or cards.
void TCONEXIONES::discard_links() {
    conector_fsuipc_.reset();
    for (auto& client : iocp_)
        client.reset();
    conector_ifly_.reset();
    iocp_server_.reset();
}

TIOCPCLIENT* TCONEXIONES::iocp(int n) const {
    // Out-of-range ids give nullptr, which every routing method checks, so a call with a bad
    // client id does nothing.
    return client_slot(n) ? iocp_[static_cast<std::size_t>(n)].get() : nullptr;
}

// ---- cards, statuses and the log

void TCONEXIONES::show_text(int slot, std::string_view text) {
    // Slots without a card are skipped, and only the status item changes.
    if (TCard* card = this->slot(slot).card) card->items[item_status] = text;
}

void TCONEXIONES::show(int slot, int image, std::string_view text) {
    if (TCard* card = this->slot(slot).card) card->image = image;
    show_text(slot, text);
}

std::string TCONEXIONES::status_text(int slot) const {
    // Gives an empty string for a slot without a card; the result is used in log lines.
    const TCard* card = this->slot(slot).card;
    return card ? card->items[item_status] : std::string();
}

TOnStatus TCONEXIONES::status_handler() {
    // The handler captures this, so it must not outlive the table; the destructor releases every
    // link that holds one.
    return [this](std::int32_t id, std::int32_t status) { conn_onstatus(id, status); };
}

void TCONEXIONES::conn_onstatus(std::int32_t id, std::int32_t status) {
    // Negative ids and ids beyond iocp_server_slot are dropped without being logged.
    if (id < 0 || id > iocp_server_slot) return;
    for (const TStatusRow& row : status_rows) {
        if (row.status != status) continue;
        // For example, status 1 sets estado to 1, shows the error image with the "Impossible
        // connect" text and arms the retry timer.
        slot(id).estado = status;
        show(id, row.image, row.text);
        if (row.starts_retry) start_retry();
    }
    // Every in-range id is logged, whether or not a row matched.
    shell().add_log(log_connections, connection_status_line(id, status_text(id)));
}

// ---- run control

void TCONEXIONES::create_all() {
    for (int n = 0; n <= iocp_server_slot; ++n) {
        const Tconexfs& s = slot(n);
        // Empty slots and slots whose estado is already 0 are skipped. This function only builds
        // link objects; opening them is left to connect_all.
        if (s.tipo == conn_empty || s.estado == 0) continue;
        switch (s.tipo) {
        case conn_fsuipc:
            show_text(n, "Connecting....");
            new_fsuipc_link();
            break;
        case conn_iocp:
            // IOCP clients built here get run_connect_delay_ms as their start delay.
            iocp_[static_cast<std::size_t>(n)] = new_client(n, run_connect_delay_ms);
            break;
        case conn_ifly:
            show_text(n, "Connecting....");
            new_ifly_link();
            break;
        case conn_iocp_server:
            show_text(n, "Listening....");
            // The server gets its status handler here, and listen_server sets it again.
            iocp_server_ = std::make_unique<TIOCPSERVER>(*this);
            iocp_server_->OnStatus = status_handler();
            break;
        default: break;
        }
    }
}

void TCONEXIONES::connect_all() {
    // Each open needs the object made by create_all; a slot whose object is missing is left alone.
    if (holds(fsuipc_slot, conn_fsuipc) && conector_fsuipc_) open_fsuipc();
    if (holds(ifly_slot, conn_ifly) && conector_ifly_) open_ifly();
    if (holds(iocp_server_slot, conn_iocp_server) && iocp_server_) listen_server();
    // Clients already at estado 0 are not reconnected.
    for (int n = 1; n <= max_iocp_clients; ++n)
        if (holds(n, conn_iocp) && slot(n).estado != 0 && iocp(n)) iocp(n)->conectar();
}

void TCONEXIONES::Stop_all() {
    FSUIPC_Disconnect();
    IOCP_Disconnect();
    ifly_disconnect();
    iocpserver_disconnect();
}

void TCONEXIONES::Syncro() {
    // Only connected clients, those at estado 0, are asked to resync.
    for (int n = 1; n <= max_iocp_clients; ++n)
        if (holds(n, conn_iocp) && slot(n).estado == 0 && iocp(n)) iocp(n)->Syncro();
}

void TCONEXIONES::cerrar_proyecto() {
    // A pending retry is cancelled together with the links and the table, so it cannot act on the
    // closed project.
    discard_links();
    TConnectionTable::cerrar_proyecto();
    timer1_.stop();
}

// ---- FSUIPC

void TCONEXIONES::new_fsuipc_link() {
    conector_fsuipc_ = std::make_unique<TFSUIPC>(*this, shell());
    conector_fsuipc_->set_interval(slot(fsuipc_slot).interval);
}

void TCONEXIONES::open_fsuipc() {
    // The handler is set before the open, so the status the open posts reaches conn_onstatus,
    // which may set estado.
    conector_fsuipc_->OnStatus = status_handler();
    const std::int32_t result = conector_fsuipc_->conectardllfsuipc();
    // estado is read after the open because the open's status callback writes it. With the
    // connector shown here, status 1 first puts up the connect-error row and arms the retry; the
    // text for code 2 then replaces that row's text.
    if (slot(fsuipc_slot).estado != 0) {
        show(fsuipc_slot, card_image::error, "Error:" + std::string(fsuipc_error_text(result)));
        start_retry();
    } else {
        show(fsuipc_slot, card_image::connected, "Connected");
    }
}

void TCONEXIONES::FSUIPC_Connect() {
    // Only a slot of this kind that is not connected is reopened, and a fresh connector replaces
    // any old one.
    if (!holds(fsuipc_slot, conn_fsuipc) || slot(fsuipc_slot).estado == 0) return;
    show_text(fsuipc_slot, "Connecting....");
    new_fsuipc_link();
    open_fsuipc();
}

void TCONEXIONES::FSUIPC_Disconnect() {
    if (!holds(fsuipc_slot, conn_fsuipc)) return;
    // The close call is made only for a non-negative estado with an existing connector, but the
    // slot is marked stopped in every case.
    if (slot(fsuipc_slot).estado >= 0 && conector_fsuipc_) {
        conector_fsuipc_->desconectardllfsuipc();
        conector_fsuipc_.reset();
    }
    slot(fsuipc_slot).estado = -1;
    show(fsuipc_slot, card_image::stopped, stop_text);
}

// ---- IOCP clients

std::unique_ptr<TIOCPCLIENT> TCONEXIONES::new_client(int n, int delay_ms) {
    // The client takes its ip and port from the slot and its id from the slot number.
    auto client = std::make_unique<TIOCPCLIENT>(*this);
    Tconexion& data = client->datos_conexion;
    data.id = n;
    data.ip = slot(n).ip;
    data.puerto = slot(n).port;
    data.intervalo_inicio = delay_ms;
    client->OnStatus = status_handler();
    return client;
}

void TCONEXIONES::IOCP_Connect() {
    for (int n = 1; n <= max_iocp_clients; ++n)
        if (holds(n, conn_iocp) && slot(n).estado != 0) iocp_connect_one(n);
}

void TCONEXIONES::iocp_connect_one(int n) {
    // Ids outside the client range, and slots of another kind, are ignored.
    if (!client_slot(n) || !holds(n, conn_iocp)) return;
    auto& client = iocp_[static_cast<std::size_t>(n)];
    // Any existing client is destroyed here without close being called on it.
    client = new_client(n, single_connect_delay_ms);
    client->conectar();
}

void TCONEXIONES::IOCP_Disconnect() {
    for (int n = 1; n <= max_iocp_clients; ++n)
        if (holds(n, conn_iocp)) iocp_disconnect_one(n);
}

void TCONEXIONES::iocp_disconnect_one(int n) {
    if (!client_slot(n)) return;
    auto& client = iocp_[static_cast<std::size_t>(n)];
    // A client whose first attempt is still pending goes without a word.
    if (slot(n).estado >= 0 && client) client->close();
    client.reset();
    // The card shows Stop even for a slot that had no client.
    show(n, card_image::stopped, stop_text);
    slot(n).estado = -1;
}

// ---- iFly

void TCONEXIONES::new_ifly_link() {
    conector_ifly_ = std::make_unique<TIFLY>(*this, shell());
    // The interval comes from the slot's settings.
    conector_ifly_->set_interval(slot(ifly_slot).interval);
    conector_ifly_->OnStatus = status_handler();
}

// The iFly names of every module's OUTPUT and DISPLAY requests with extra
// configuration, running or not: their values reach the boards without code.
std::vector<std::string> TCONEXIONES::bound_ifly_variables() const {
    std::vector<std::string> names;
    // Without a module manager the list is empty.
    if (!modules_) return names;
    for (int n = 0; n < modules_->cont_codigos(); ++n) {
        const TCodeModule* module = modules_->slot(n).host.get();
        // Unused slots, and slots without a loaded module, are skipped.
        if (!modules_->in_use(n) || !module) continue;
        for (const Treqhard& request : module->requests)
            if (request.extra && request.tipo > req_input) names.push_back(request.ifly_offset);
    }
    return names;
}

void TCONEXIONES::open_ifly() {
    conector_ifly_->OnStatus = status_handler();
    // The names of the configured variables are passed along with the open.
    conector_ifly_->conectarifly(bound_ifly_variables());
    if (slot(ifly_slot).estado != 0)
        start_retry();
    else
        show(ifly_slot, card_image::connected, "Connected");
}

void TCONEXIONES::ifly_connect() {
    if (!holds(ifly_slot, conn_ifly) || slot(ifly_slot).estado == 0) return;
    show_text(ifly_slot, "Connecting....");
    new_ifly_link();
    open_ifly();
}

void TCONEXIONES::ifly_disconnect() {
    // Only a connected iFly slot (estado 0) is stopped. A failed or already stopped one stays as
    // it is, unlike in FSUIPC_Disconnect.
    if (!holds(ifly_slot, conn_ifly) || slot(ifly_slot).estado != 0) return;
    if (conector_ifly_) conector_ifly_->ifly_disconnect();
    conector_ifly_.reset();
    slot(ifly_slot).estado = -1;
    show(ifly_slot, card_image::stopped, stop_text);
}

// ---- IOCP server

void TCONEXIONES::listen_server() {
    // This dereferences iocp_server_ without a check, so the caller must have built the server
    // first, as create_all and iocpserver_connect do.
    TIOCPSERVER& server = *iocp_server_;
    const Tconexfs& s = slot(iocp_server_slot);
    server.OnStatus = status_handler();
    server.puerto = s.port;
    server.alias = s.alias;
    // Port and alias come from the slot, and the bind address comes from server_address.
    server.address = server_address;
    if (!server.listen()) {
        // The port could not be opened: say so instead of showing "Listen".
        slot(iocp_server_slot).estado = link_status::failed;
        show(iocp_server_slot, card_image::error, listen_error_text(server));
        shell().add_log(log_connections,
                        connection_status_line(iocp_server_slot, status_text(iocp_server_slot)));
        return;
    }
    // s is a reference, so this reads estado as the listen's status callback left it. Listen is
    // shown only if that value is 0.
    if (s.estado == 0) show(iocp_server_slot, card_image::connected, "Listen");
}

void TCONEXIONES::iocpserver_connect() {
    if (!holds(iocp_server_slot, conn_iocp_server) || slot(iocp_server_slot).estado == 0) return;
    show_text(iocp_server_slot, "Listening....");
    iocp_server_ = std::make_unique<TIOCPSERVER>(*this);
    listen_server();
}

void TCONEXIONES::iocpserver_disconnect() {
    // Only a listening server (estado 0) is shut down.
    if (!holds(iocp_server_slot, conn_iocp_server) || slot(iocp_server_slot).estado != 0) return;
    if (iocp_server_) iocp_server_->cerrar_conexion();
    iocp_server_.reset();
    slot(iocp_server_slot).estado = -1;
    show(iocp_server_slot, card_image::stopped, stop_text);
}

// ---- menu commands

void TCONEXIONES::menu_conectar(std::string_view conn) {
    // connection_slot maps the menu's name to a slot. Anything other than the three named links
    // goes to the client path, which rejects ids outside 1..max_iocp_clients.
    const int n = connection_slot(conn);
    if (n == fsuipc_slot)
        FSUIPC_Connect();
    else if (n == ifly_slot)
        ifly_connect();
    else if (n == iocp_server_slot)
        iocpserver_connect();
    else
        iocp_connect_one(n);
}

void TCONEXIONES::menu_desconectar(std::string_view conn) {
    const int n = connection_slot(conn);
    if (n == fsuipc_slot)
        FSUIPC_Disconnect();
    else if (n == ifly_slot)
        ifly_disconnect();
    else if (n == iocp_server_slot)
        iocpserver_disconnect();
    else
        iocp_disconnect_one(n);
}

void TCONEXIONES::borrar_conn(std::string_view conn) {
    TConnectionTable::borrar_conn(connection_slot(conn));
}

// ---- retry

void TCONEXIONES::start_retry() {
    // A timer already running keeps its time: one retry serves every failed link.
    if (!timer1_.isActive()) timer1_.start();
}

void TCONEXIONES::retry_tick() {
    // The timer is stopped first, so start_retry calls from the reconnects below start a fresh
    // interval.
    timer1_.stop();
    // Outside a run, failed links wait, and nothing re-arms the timer until start_retry is called
    // again.
    if (!shell().running) return;
    const auto failed_auto = [this](int n, TConnectionKind kind) {
        // A positive estado marks a failure (status 1 or 10..13); auto_ equal to 1 opts the slot
        // into retries.
        return holds(n, kind) && slot(n).estado > 0 && slot(n).auto_ == 1;
    };
    if (failed_auto(fsuipc_slot, conn_fsuipc)) {
        // The card shows Stop before the reconnect posts its own status.
        show(fsuipc_slot, card_image::stopped, stop_text);
        FSUIPC_Connect();
    }
    if (failed_auto(ifly_slot, conn_ifly)) {
        show(ifly_slot, card_image::stopped, stop_text);
        ifly_connect();
    }
    // IOCP clients are retried whatever their auto_ setting. Each failed one is closed, dropped
    // and reconnected with single_connect_delay_ms.
    for (int n = 1; n <= max_iocp_clients; ++n) {
        if (!holds(n, conn_iocp) || slot(n).estado <= 0) continue;
        if (TIOCPCLIENT* client = iocp(n)) client->close();
        iocp_[static_cast<std::size_t>(n)].reset();
        // estado is set to -1 first, so the new client's status callbacks write over a stopped
        // slot rather than the old failure.
        slot(n).estado = -1;
        iocp_connect_one(n);
    }
}

// ---- routing

void TCONEXIONES::enviar_iocp(std::int32_t id, std::int32_t offset, std::int32_t value) {
    if (TIOCPCLIENT* client = iocp(id)) client->poner_valor_offset(offset, value);
}

void TCONEXIONES::enviar_key(std::int32_t id, std::int32_t offset, std::int32_t value) {
    if (TIOCPCLIENT* client = iocp(id)) client->poner_valor_key(offset, value);
}

void TCONEXIONES::reg_iocp(std::int32_t id, std::int32_t offset) {
    if (TIOCPCLIENT* client = iocp(id)) client->reg_offset(offset);
}

void TCONEXIONES::reg_fsuipc(std::int64_t offset, std::int64_t nbytes) {
    // Registration happens even without a live link, whereas write_fsuipc needs conectado_fsuipc.
    if (conector_fsuipc_) conector_fsuipc_->iniciar_offsetfsuipc(offset, nbytes);
}

void TCONEXIONES::write_fsuipc(std::int64_t offset, int size, std::int64_t value) {
    if (conector_fsuipc_ && conector_fsuipc_->conectado_fsuipc())
        conector_fsuipc_->escribe_fsuipcdll(offset, size, value);
}

std::int64_t TCONEXIONES::read_fsuipc(std::int64_t offset, int size) {
    // Returns 0 when there is no connector.
    return conector_fsuipc_ ? conector_fsuipc_->leer_fsuipcdll(offset, size) : 0;
}

TIFLY* TCONEXIONES::connected_ifly() const {
    // Gives nullptr unless a connector exists and reports itself connected, so commands and
    // registrations go nowhere otherwise; read_ifly only needs the connector.
    return conector_ifly_ && conector_ifly_->conectado_ifly() ? conector_ifly_.get() : nullptr;
}

void TCONEXIONES::send_ifly_command(std::int32_t command, std::int32_t value) {
    if (TIFLY* link = connected_ifly()) link->send_command(command, value);
}

void TCONEXIONES::register_ifly_variable(std::int32_t variable) {
    if (TIFLY* link = connected_ifly()) link->reg_offset(variable);
}

Variant TCONEXIONES::read_ifly(std::int32_t variable) {
    return conector_ifly_ ? conector_ifly_->giveme_value(variable) : Variant();
}

void TCONEXIONES::write_iocp_server(std::int32_t offset, std::int32_t value) {
    // The value is sent only while the server reports itself active; otherwise it is dropped.
    if (iocp_server_ && iocp_server_->activado_server()) iocp_server_->send_var(offset, value);
}

std::int32_t TCONEXIONES::read_iocp_client(std::int32_t client, std::int32_t offset) {
    const TIOCPCLIENT* c = iocp(client);
    // Returns 0 for a missing client or an out-of-range id.
    return c ? c->coger_valor_offset(offset) : 0;
}

// ---- script events

void TCONEXIONES::iocp_connected(std::int32_t id) {
    // Like the handlers below, this forwards the event only when a module manager is attached and
    // drops it otherwise.
    if (modules_) modules_->iocp_connected(id);
}
void TCONEXIONES::iocp_connect_failed(std::int32_t id) {
    if (modules_) modules_->iocp_connect_failed(id);
}
void TCONEXIONES::iocp_connection_closed(std::int32_t id) {
    if (modules_) modules_->iocp_connection_closed(id);
}
void TCONEXIONES::iocp_changed(std::int32_t id, std::int32_t offset, std::int32_t value) {
    if (modules_) modules_->iocp_changed(id, offset, value);
}
void TCONEXIONES::iocp_change_syncro(std::int32_t id, std::int32_t offset, std::int32_t value) {
    if (modules_) modules_->iocp_change_syncro(id, offset, value);
}
void TCONEXIONES::iocp_server_changed(std::int32_t offset, std::int32_t value) {
    if (modules_) modules_->iocp_server_changed(offset, value);
}
void TCONEXIONES::fsuipc_error(std::string_view message) {
    if (modules_) modules_->fsuipc_error(message);
}
void TCONEXIONES::fsuipc_connected(std::string_view message) {
    if (modules_) modules_->fsuipc_connected(message);
}
void TCONEXIONES::fsuipc_disconnected(std::string_view message) {
    if (modules_) modules_->fsuipc_disconnected(message);
}
void TCONEXIONES::fsuipc_changed(std::int32_t offset, const Variant& value) {
    if (modules_) modules_->fsuipc_changed(offset, value);
}
void TCONEXIONES::ifly_changed(std::int32_t variable, const Variant& value) {
    if (modules_) modules_->ifly_changed(variable, value);
}
void TCONEXIONES::ifly_connected() {
    if (modules_) modules_->ifly_connected();
}
void TCONEXIONES::ifly_disconnected() {
    if (modules_) modules_->ifly_disconnected();
}

} // namespace veltran
