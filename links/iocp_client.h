#pragma once
// An IOCP client: one TCP connection to an IOCP server, the offsets it
// registered, the cache of the last value of every offset, the values and key
// events the scripts write, and the script events of the connection.

#include "links/iocp_wire.h"
#include "links/simlink/link_status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QTcpSocket;
class QTimer;

namespace veltran {

// Where a client's script events go (the running modules, or a console).
class TIocpClientEvents {
public:
    virtual ~TIocpClientEvents() = default;
    virtual void iocp_connected(std::int32_t id) = 0;
    virtual void iocp_connect_failed(std::int32_t id) = 0;
    virtual void iocp_connection_closed(std::int32_t id) = 0;
    virtual void iocp_changed(std::int32_t id, std::int32_t offset, std::int32_t value) = 0;
    virtual void iocp_change_syncro(std::int32_t id, std::int32_t offset, std::int32_t value) = 0;
};

struct Tconexion {
    std::int32_t id = 0;
    std::string ip;
    std::string puerto;
    std::string alias;
    std::string vars_iocp = ":";
    std::vector<std::int32_t> iocpvar = std::vector<std::int32_t>(iocp::offset_count);
    std::vector<std::int32_t> iocpvar_reg = std::vector<std::int32_t>(iocp::offset_count);
    std::int32_t intervalo_inicio = 0;
};

class TIOCPCLIENT {
public:
    explicit TIOCPCLIENT(TIocpClientEvents& events);
    // Stops a pending attempt and drops the connection without a message;
    // the socket and timer go when the event loop next runs.
    ~TIOCPCLIENT();
    TIOCPCLIENT(const TIOCPCLIENT&) = delete;
    TIOCPCLIENT& operator=(const TIOCPCLIENT&) = delete;

    Tconexion datos_conexion;
    TOnStatus OnStatus;

    // The attempt happens `intervalo_inicio` ms later.
    void conectar();
    // "Arn.Fin:", the socket closes, status -1.
    void close();
    void reg_offset(std::int32_t offset);
    std::int32_t coger_valor_offset(std::int32_t offset) const;
    void poner_valor_offset(std::int32_t offset, std::int32_t value);
    void poner_valor_key(std::int32_t offset, std::int32_t value);
    // OnIOCPChangeSyncro once per registered offset with its cached value.
    void Syncro();

    bool connected() const;
    // The socket and timer, for checking that nothing outlives the client.
    const QObject* io_object() const;

private:
    void build_vars();
    void attempt();
    void on_connected();
    void on_error();
    void on_disconnected();
    void on_ready_read();
    // false when the client went away or the connection was dropped.
    bool handle_line(std::string_view received);
    void send(std::string_view text);

    TIocpClientEvents& events_;
    QObject* io_;
    QTcpSocket* cc_;
    QTimer* t_iocp_;
    bool connecting_ = false;
    bool closing_ = false; // the connection ends by `close`, not by the server
    // Expires with the client: a handler checks it after every script event,
    // since a script may close the project under it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string received_;
    std::string line_;
    std::string out_;
    iocp::TPairParser parser_;
};

} // namespace veltran
