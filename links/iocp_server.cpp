/*
 * Runs an IOCP server: TCP clients connect and subscribe to offsets, and values flow both ways
 * through one table shared by the whole process. Each client is a `TTcpSrvClient` held by
 * `shared_ptr`. `on_data` cuts its bytes at '\n' into blocks, and `handle_block` processes
 * registration, values and alive requests. `take_values` writes client values into the table and
 * raises `iocp_server_changed`, while `send_var` and `send_vars` write script values. Both paths
 * end in `broadcast_changes`, which compares `values` against `sent` and sends each client only
 * the changed offsets it subscribed to. A weak copy of `alive_` guards every step that follows a
 * script event.
 */
#include "links/iocp_server.h"

#include "links/iocp_reading.h"
#include "links/uiocppnp.h"
#include "shell/connection_table.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>

namespace veltran {
namespace {

// The values of the process: what the scripts and clients set, and what was
// last sent or received for each offset.
struct TServerTables {
    // `listen` fills `values` with -1, while `sent` starts at 0. After that, any offset whose
    // `sent` entry is not -1 counts as changed at the next broadcast.
    std::array<std::int32_t, iocp::offset_count> values{};
    std::array<std::int32_t, iocp::offset_count> sent{};
};

TServerTables& tables() {
    static TServerTables t;
    return t;
}

constexpr std::string_view discovery_type = "CLIENT";
constexpr std::string_view discovery_version = "7.0";

} // namespace

std::int32_t TIOCPSERVER::server_value(std::int32_t offset) {
    return iocp::valid_offset(offset) ? tables().values[offset] : 0;
}

// Reserving `changed_` up front means `broadcast_changes` never reallocates it.
TIOCPSERVER::TIOCPSERVER(TIocpServerEvents& events)
    : events_(events), io_(new QObject), uiocp_(std::make_unique<TUIOCPPNP>()) {
    changed_.reserve(iocp::offset_count);
}

// `removePostedEvents` discards the queued `drop` calls that were posted to the parent QObject
// before it is deleted.
TIOCPSERVER::~TIOCPSERVER() {
    alive_.reset();
    activado_server_ = false;
    for (const auto& client : clients_)
        QObject::disconnect(client->socket, nullptr, io_, nullptr);
    if (listener_) listener_->close();
    // A client's queued drop must not reach a server that is gone.
    QCoreApplication::removePostedEvents(io_, QEvent::MetaCall);
    // This may run inside one of the sockets' own signals.
    io_->deleteLater();
}

std::uint16_t TIOCPSERVER::listening_port() const {
    return listener_ ? listener_->serverPort() : 0;
}

// The value table is reset to -1 before the port is checked, so a failed `listen` also resets it.
// On failure the listener is deleted and no status is reported. Discovery announces
// `listening_port()`, so a `puerto` of "0" announces the port the system chose.
bool TIOCPSERVER::listen() {
    tables().values.fill(-1);
    listen_error_.clear();
    bool port_ok = false;
    const uint port = QString::fromStdString(puerto).toUInt(&port_ok);
    const QHostAddress host(QString::fromStdString(address));
    if (!port_ok || port > 65535)
        listen_error_ = "not a port number";
    else if (host.isNull())
        listen_error_ = "not an address";
    if (listen_error_.empty()) {
        listener_ = new QTcpServer(io_);
        QObject::connect(listener_, &QTcpServer::newConnection, io_, [this] { accept_clients(); });
        if (!listener_->listen(host, static_cast<quint16>(port))) {
            listen_error_ = listener_->errorString().toStdString();
            delete listener_;
            listener_ = nullptr;
        }
    }
    if (!listen_error_.empty()) return false;
    activado_server_ = true;
    if (!alias.empty()) {
        uiocp_->config(alias, std::string(discovery_type), std::to_string(listening_port()),
                       std::string(discovery_version));
        uiocp_->iniciar();
    }
    if (OnStatus) OnStatus(iocp_server_slot, link_status::up);
    return true;
}

// The signals are cut before `abort`, so no queued `drop` runs for a socket that is already
// scheduled for deletion.
void TIOCPSERVER::cerrar_conexion() {
    activado_server_ = false;
    for (const auto& client : clients_) {
        QObject::disconnect(client->socket, nullptr, io_, nullptr);
        client->socket->abort();
        client->socket->deleteLater();
    }
    clients_.clear();
    if (listener_) {
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
    if (OnStatus) OnStatus(iocp_server_slot, link_status::stopped);
}

// The lambdas capture a raw pointer to the entry, and the entry lives in `clients_` until `drop`
// erases it. Each new client is sent `server_type_message` first.
void TIOCPSERVER::accept_clients() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        auto client = std::make_shared<TTcpSrvClient>();
        client->socket = socket;
        client->ConnectTime = QDateTime::currentDateTime();
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 0);
        TTcpSrvClient* raw = client.get();
        QObject::connect(socket, &QTcpSocket::readyRead, io_, [this, raw] { on_data(*raw); });
        // Queued: a client may go while a broadcast walks the list.
        QObject::connect(
            socket, &QTcpSocket::disconnected, io_, [this, socket] { drop(socket); },
            Qt::QueuedConnection);
        clients_.push_back(std::move(client));
        write(*raw, iocp::server_type_message);
    }
}

// The entry's socket is set to null before the entry is erased. An `on_data` that still holds the
// entry then sees no socket and stops.
void TIOCPSERVER::drop(QTcpSocket* socket) {
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if ((*it)->socket != socket) continue;
        (*it)->socket = nullptr;
        clients_.erase(it);
        socket->deleteLater();
        return;
    }
}

void TIOCPSERVER::write(TTcpSrvClient& client, std::string_view text) {
    if (client.socket && client.socket->state() == QAbstractSocket::ConnectedState)
        client.socket->write(text.data(), static_cast<qint64>(text.size()));
}

// `hold` keeps the entry alive if a script lets `drop` erase it from `clients_` before the loop
// ends.
void TIOCPSERVER::on_data(TTcpSrvClient& client) {
    const std::weak_ptr<int> alive = alive_;
    // Held while scripts run: a script may let the client's drop through.
    std::shared_ptr<TTcpSrvClient> hold;
    for (const auto& c : clients_)
        if (c.get() == &client) hold = c;
    // Data that arrives while a script of this client runs is read after it.
    while (hold->socket && hold->socket->bytesAvailable() > 0) {
        QTcpSocket* socket = hold->socket;
        std::string& received = client.received;
        const std::size_t kept = received.size();
        const auto available = static_cast<std::size_t>(socket->bytesAvailable());
        received.resize(kept + available);
        const qint64 read = socket->read(received.data() + kept, static_cast<qint64>(available));
        received.resize(kept + static_cast<std::size_t>(std::max<qint64>(0, read)));
        // Each complete line is a block; a line is taken once its end came.
        std::size_t begin = 0;
        for (std::size_t end; (end = received.find('\n', begin)) != std::string::npos;
             begin = end + 1) {
            const std::string_view block =
                std::string_view(received).substr(begin, end + 1 - begin);
            // A block longer than `line_limit`, or one that `handle_block` rejects, ends the
            // connection.
            const bool handled = block.size() <= iocp::line_limit && handle_block(client, block);
            if (alive.expired() || !client.socket) return;
            if (!handled) return socket->abort();
        }
        received.erase(0, begin);
        // An unfinished line that is already longer than `line_limit` ends the connection.
        if (received.size() > iocp::line_limit) return socket->abort();
    }
}

// One block may contain several keywords. They are handled in the order registration, values,
// alive, so a registration is answered before any broadcast.
bool TIOCPSERVER::handle_block(TTcpSrvClient& client, std::string_view block) {
    iocp::upper_into(client.upper, block);
    const std::string_view text = client.upper;
    const std::weak_ptr<int> alive = alive_;
    if (iocp::contains(text, iocp::registration_keyword)) {
        iocp::read_subscription(text, client.Envio);
        send_state(client);
    }
    if (iocp::contains(text, iocp::resp_keyword)) {
        if (!take_values(client, text)) return false;
        if (alive.expired() || !client.socket) return true;
        broadcast_changes();
    }
    if (iocp::contains(text, iocp::alive_keyword)) write(client, iocp::alive_answer);
    return true;
}

// For example, with `sent[5]` equal to 3, a write of 5:3 only updates the table, unless
// `report_every_write(5)` was called. A write of 5:4 raises the event and sets `sent[5]` to 4, so
// the following `broadcast_changes` leaves offset 5 out. Only a bad number returns false. When the
// parse is stopped because the client went away, the result still counts as success.
bool TIOCPSERVER::take_values(TTcpSrvClient& client, std::string_view text) {
    const std::weak_ptr<int> alive = alive_;
    TServerTables& t = tables();
    auto commit = [&](std::int32_t offset, std::int32_t value) {
        t.values[offset] = value;
        if (value == t.sent[offset] && !every_write_.test(static_cast<std::size_t>(offset)))
            return true;
        events_.iocp_server_changed(offset, value);
        if (alive.expired() || !client.socket) return false;
        t.sent[offset] = value;
        return true;
    };
    return iocp::read_server_values(text, client.parser, commit) !=
           iocp::TPairParser::TResult::bad_number;
}

void TIOCPSERVER::send_var(std::int32_t offset, std::int32_t value) {
    const TOffsetValue one{offset, value};
    send_vars({&one, 1});
}

// Invalid offsets are skipped. If no offset was valid, nothing is broadcast.
void TIOCPSERVER::send_vars(std::span<const TOffsetValue> values) {
    TServerTables& t = tables();
    bool any = false;
    for (const auto& [offset, value] : values) {
        if (!iocp::valid_offset(offset)) continue;
        t.values[offset] = value;
        any = true;
    }
    if (any) broadcast_changes();
}

void TIOCPSERVER::report_every_write(std::int32_t offset) {
    if (iocp::valid_offset(offset)) every_write_.set(static_cast<std::size_t>(offset));
}

// Every connected client receives a line. A client that subscribed to none of the changed offsets
// receives `values_head` followed directly by `line_end`.
void TIOCPSERVER::broadcast_changes() {
    TServerTables& t = tables();
    changed_.clear();
    for (std::int32_t offset = 0; offset < iocp::offset_count; ++offset) {
        if (t.sent[offset] == t.values[offset]) continue;
        changed_.push_back(offset);
        t.sent[offset] = t.values[offset];
    }
    for (const auto& client : clients_) {
        if (client->socket->state() != QAbstractSocket::ConnectedState) continue;
        out_.assign(iocp::values_head);
        for (const std::int32_t offset : changed_)
            if (client->Envio.test(static_cast<std::size_t>(offset)))
                iocp::append_pair(out_, offset, t.values[offset]);
        out_.append(iocp::line_end);
        write(*client, out_);
    }
}

// Sends every subscribed offset with its current value, including the -1 that `listen` left in
// offsets that were never set.
void TIOCPSERVER::send_state(TTcpSrvClient& client) {
    const TServerTables& t = tables();
    out_.assign(iocp::values_head);
    for (std::int32_t offset = 0; offset < iocp::offset_count; ++offset)
        if (client.Envio.test(static_cast<std::size_t>(offset)))
            iocp::append_pair(out_, offset, t.values[offset]);
    out_.append(iocp::line_end);
    write(client, out_);
}

} // namespace veltran
