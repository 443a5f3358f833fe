/*
 * Keeps one TCP connection to an IOCP server and a local cache of offset values. `conectar` starts
 * the timer, and `attempt` stops it and connects, so each `conectar` makes a single attempt. Once
 * connected, the client sends its registration line, built from the entries of `iocpvar_reg` that
 * equal 1. After that, `on_ready_read` cuts the incoming bytes at `line_end` and `handle_line`
 * turns each line into cache updates and script events. Any handler that calls into `events_`
 * first copies `alive_` as a weak pointer and returns once it expires, because a script may
 * destroy the client.
 */
#include "links/iocp_client.h"

#include "links/iocp_reading.h"

#include <QTcpSocket>
#include <QTimer>

namespace veltran {
namespace {

// Until `conectar` sets the connect delay.
constexpr int initial_delay_ms = 10;

} // namespace

// The socket and timer are children of the parent QObject, so the destructor's single
// `deleteLater` removes all of them together.
TIOCPCLIENT::TIOCPCLIENT(TIocpClientEvents& events)
    : events_(events), io_(new QObject), cc_(new QTcpSocket(io_)), t_iocp_(new QTimer(io_)) {
    t_iocp_->setInterval(initial_delay_ms);
    cc_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // `attempt` stops the timer as its first step, so each start of the timer yields exactly one
    // connection attempt.
    QObject::connect(t_iocp_, &QTimer::timeout, io_, [this] { attempt(); });
    QObject::connect(cc_, &QTcpSocket::connected, io_, [this] { on_connected(); });
    QObject::connect(cc_, &QTcpSocket::errorOccurred, io_, [this] { on_error(); });
    QObject::connect(cc_, &QTcpSocket::disconnected, io_, [this] { on_disconnected(); });
    QObject::connect(cc_, &QTcpSocket::readyRead, io_, [this] { on_ready_read(); });
}

// Expiring `alive_` first makes any handler still on the stack return. Cutting the signals before
// `abort` keeps the signals that `abort` raises from reaching this object.
TIOCPCLIENT::~TIOCPCLIENT() {
    alive_.reset();
    t_iocp_->stop();
    QObject::disconnect(cc_, nullptr, io_, nullptr);
    cc_->abort();
    // This may run inside one of the socket's own signals.
    io_->deleteLater();
}

const QObject* TIOCPCLIENT::io_object() const {
    return io_;
}

bool TIOCPCLIENT::connected() const {
    return cc_->state() == QAbstractSocket::ConnectedState;
}

// Writes ':' and then each offset whose `iocpvar_reg` entry is exactly 1, each followed by ':'.
// `Syncro` sets entries back to 0, so offsets it has handled drop out of the next list.
void TIOCPCLIENT::build_vars() {
    std::string& vars = datos_conexion.vars_iocp;
    vars.assign(1, ':'); // assign(1, c): GCC 12 misreports ":" (-Wrestrict)
    for (std::int32_t offset = 0; offset < iocp::offset_count; ++offset) {
        if (datos_conexion.iocpvar_reg[offset] != 1) continue;
        iocp::append_number(vars, offset);
        vars.push_back(':');
    }
}

void TIOCPCLIENT::send(std::string_view text) {
    // Nothing can be delivered before the connection is up; dropping it keeps
    // the registration the first line a server sees.
    if (connected()) cc_->write(text.data(), static_cast<qint64>(text.size()));
}

// `connecting_` is cleared before `abort`, so an error that `abort` raises is not reported as a
// failed attempt. `closing_` is cleared so that a later drop by the server is reported as a
// failure.
void TIOCPCLIENT::conectar() {
    connecting_ = false;
    closing_ = false;
    cc_->abort();
    build_vars();
    t_iocp_->setInterval(datos_conexion.intervalo_inicio);
    t_iocp_->start();
}

// Setting `connecting_` before `connectToHost` makes an error raised during the attempt count as a
// failed attempt in `on_error`.
void TIOCPCLIENT::attempt() {
    t_iocp_->stop();
    bool port_ok = false;
    const uint port = QString::fromStdString(datos_conexion.puerto).toUInt(&port_ok);
    connecting_ = true;
    // A port that is no port fails like a host that does not answer.
    cc_->connectToHost(QString::fromStdString(datos_conexion.ip),
                       port_ok && port <= 65535 ? static_cast<quint16>(port) : 0);
}

// The registration goes out before `iocp_connected`, so any values a script writes from that event
// follow it on the wire.
void TIOCPCLIENT::on_connected() {
    connecting_ = false;
    const std::weak_ptr<int> alive = alive_;
    send(std::string(iocp::registration_head) + datos_conexion.vars_iocp +
         std::string(iocp::line_end));
    events_.iocp_connected(datos_conexion.id);
    if (alive.expired()) return;
    if (OnStatus) OnStatus(datos_conexion.id, link_status::up);
}

// Outside an attempt, an error reports nothing. It only aborts the socket if the socket is not
// already unconnected.
void TIOCPCLIENT::on_error() {
    if (!connecting_) {
        if (cc_->state() != QAbstractSocket::UnconnectedState) cc_->abort();
        return;
    }
    connecting_ = false;
    const std::weak_ptr<int> alive = alive_;
    events_.iocp_connect_failed(datos_conexion.id);
    if (alive.expired()) return;
    if (OnStatus) OnStatus(datos_conexion.id, link_status::failed);
}

// `iocp_connection_closed` is raised for every disconnect, whoever ended it. The failed status is
// only reported when `close` did not start the disconnect.
void TIOCPCLIENT::on_disconnected() {
    const std::weak_ptr<int> alive = alive_;
    events_.iocp_connection_closed(datos_conexion.id);
    // A connection the server ended or lost fails the link, so that the
    // manager shows it and connects again once the server is back.
    if (alive.expired() || closing_) return;
    if (OnStatus) OnStatus(datos_conexion.id, link_status::failed);
}

// `closing_` is set before `disconnectFromHost`, whose disconnected signal can arrive before that
// call returns. This keeps the signal from reporting a failure.
void TIOCPCLIENT::close() {
    const std::weak_ptr<int> alive = alive_;
    t_iocp_->stop();
    connecting_ = false;
    closing_ = true;
    if (connected()) {
        send(iocp::end_message);
        cc_->flush();
        cc_->disconnectFromHost();
    }
    // The disconnect may already have run `iocp_connection_closed`, and a script there may have
    // destroyed the client.
    if (alive.expired()) return;
    // A connection still sending its last lines closes once they are out.
    if (cc_->state() != QAbstractSocket::ClosingState) cc_->abort();
    if (OnStatus) OnStatus(datos_conexion.id, link_status::stopped);
}

// Received bytes are appended to `received_`. Complete lines are handled in order, and the
// unfinished tail is kept for the next call.
void TIOCPCLIENT::on_ready_read() {
    const std::weak_ptr<int> alive = alive_;
    // Data that arrives while a script of this client runs is read after it.
    while (cc_->bytesAvailable() > 0) {
        const std::size_t kept = received_.size();
        const auto available = static_cast<std::size_t>(cc_->bytesAvailable());
        received_.resize(kept + available);
        const qint64 read = cc_->read(received_.data() + kept, static_cast<qint64>(available));
        // A negative result from `read` keeps the buffer at its earlier size.
        received_.resize(kept + static_cast<std::size_t>(std::max<qint64>(0, read)));
        std::size_t begin = 0;
        for (std::size_t end; (end = received_.find(iocp::line_end, begin)) != std::string::npos;
             begin = end + iocp::line_end.size()) {
            // An over-long line stays at the front of the buffer together with its `line_end`. The
            // remaining size then exceeds `line_limit + line_end.size()`, so the check below drops
            // the connection.
            if (end - begin > iocp::line_limit) break;
            if (!handle_line(std::string_view(received_).substr(begin, end - begin)) ||
                alive.expired())
                return;
        }
        received_.erase(0, begin);
        // A peer that never ends its line is dropped rather than buffered forever.
        if (received_.size() > iocp::line_limit + iocp::line_end.size()) {
            received_.clear();
            return cc_->abort();
        }
    }
}

// The line is applied in this order: values go into the cache with one `iocp_changed` per pair,
// then the alive answer is sent, then an end request aborts. Returning false stops `on_ready_read`
// from reading further.
bool TIOCPCLIENT::handle_line(std::string_view received) {
    const std::weak_ptr<int> alive = alive_;
    const iocp::TClientLine line = iocp::read_client_line(
        received, line_, parser_, [&](std::int32_t offset, std::int32_t value) {
            datos_conexion.iocpvar[offset] = value;
            events_.iocp_changed(datos_conexion.id, offset, value);
            return !alive.expired();
        });
    if (line.stopped || alive.expired()) return false;
    if (line.alive) send(iocp::alive_answer);
    if (line.end) {
        cc_->abort();
        return false;
    }
    return true;
}

// An invalid offset registers nothing, but the current registration is still sent again.
void TIOCPCLIENT::reg_offset(std::int32_t offset) {
    if (iocp::valid_offset(offset)) datos_conexion.iocpvar_reg[offset] = 1;
    build_vars();
    send(std::string(iocp::registration_head) + datos_conexion.vars_iocp +
         std::string(iocp::line_end));
}

// An offset outside the valid range reads as 0.
std::int32_t TIOCPCLIENT::coger_valor_offset(std::int32_t offset) const {
    return iocp::valid_offset(offset) ? datos_conexion.iocpvar[offset] : 0;
}

// The cache takes the value even when `send` drops it because there is no connection.
void TIOCPCLIENT::poner_valor_offset(std::int32_t offset, std::int32_t value) {
    if (!iocp::valid_offset(offset)) return;
    datos_conexion.iocpvar[offset] = value;
    out_.assign(iocp::values_head);
    iocp::append_pair(out_, offset, value);
    out_.append(iocp::line_end);
    send(out_);
}

// Key events are neither range-checked nor cached.
void TIOCPCLIENT::poner_valor_key(std::int32_t offset, std::int32_t value) {
    out_.assign(iocp::key_head);
    iocp::append_pair(out_, offset, value);
    out_.append(iocp::line_end);
    send(out_);
}

// Each registered offset is reported once with its cached value, and its registration flag is
// cleared. A later `conectar` leaves these offsets out unless `reg_offset` registers them again.
void TIOCPCLIENT::Syncro() {
    const std::weak_ptr<int> alive = alive_;
    for (std::int32_t offset = 0; offset < iocp::offset_count; ++offset) {
        if (datos_conexion.iocpvar_reg[offset] != 1) continue;
        datos_conexion.iocpvar_reg[offset] = 0;
        events_.iocp_change_syncro(datos_conexion.id, offset, datos_conexion.iocpvar[offset]);
        if (alive.expired()) return;
    }
}

} // namespace veltran
