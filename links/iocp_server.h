#pragma once
// The IOCP server: other programs connect over TCP, subscribe to offsets,
// read the values the scripts publish and write values the scripts hear as
// OnIOCPServerChange. One table of offset values serves the whole process.

#include "links/iocp_wire.h"
#include "links/simlink/link_status.h"

#include <QDateTime>

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QObject;
class QTcpServer;
class QTcpSocket;

namespace veltran {

class TUIOCPPNP;

// Where the server's script event goes (the running modules, or a console).
class TIocpServerEvents {
public:
    virtual ~TIocpServerEvents() = default;
    virtual void iocp_server_changed(std::int32_t offset, std::int32_t value) = 0;
};

struct TOffsetValue {
    std::int32_t offset;
    std::int32_t value;
};

// One accepted connection.
struct TTcpSrvClient {
    QTcpSocket* socket = nullptr;
    QDateTime ConnectTime;
    std::bitset<iocp::offset_count> Envio;
    std::string received; // what arrived after the last line end
    std::string upper;    // the block being handled, upper-cased
    iocp::TPairParser parser;
};

class TIOCPSERVER {
public:
    explicit TIOCPSERVER(TIocpServerEvents& events);
    ~TIOCPSERVER();
    TIOCPSERVER(const TIOCPSERVER&) = delete;
    TIOCPSERVER& operator=(const TIOCPSERVER&) = delete;

    std::string puerto;
    // The listening address: all interfaces unless set.
    std::string address = "0.0.0.0";
    // Announced by discovery while listening, when not empty.
    std::string alias;
    TOnStatus OnStatus;

    // Status 0 when listening. A port that cannot be opened reports nothing
    // and returns false; listen_error() then says why.
    bool listen();
    // Stops listening and ends every client connection; status -1.
    void cerrar_conexion();
    void send_var(std::int32_t offset, std::int32_t value);
    // Sets several offsets, then sends what changed in one line per client.
    void send_vars(std::span<const TOffsetValue> values);
    // Client writes of `offset` reach the event even when they repeat the
    // value (a write that means "do it again", not a new state).
    void report_every_write(std::int32_t offset);

    bool activado_server() const { return activado_server_; }
    const std::string& listen_error() const { return listen_error_; }
    // The port actually listened on (the chosen one when `puerto` is "0").
    std::uint16_t listening_port() const;
    std::size_t client_count() const { return clients_.size(); }
    TUIOCPPNP& uiocp() { return *uiocp_; }

    // The process-wide value of an offset 0..9999.
    static std::int32_t server_value(std::int32_t offset);

private:
    void accept_clients();
    void drop(QTcpSocket* socket);
    void on_data(TTcpSrvClient& client);
    // false when the client's data must end its connection.
    bool handle_block(TTcpSrvClient& client, std::string_view block);
    bool take_values(TTcpSrvClient& client, std::string_view block);
    void broadcast_changes();
    void send_state(TTcpSrvClient& client);
    void write(TTcpSrvClient& client, std::string_view text);

    TIocpServerEvents& events_;
    QObject* io_;
    QTcpServer* listener_ = nullptr;
    std::unique_ptr<TUIOCPPNP> uiocp_;
    std::vector<std::shared_ptr<TTcpSrvClient>> clients_;
    bool activado_server_ = false;
    std::string listen_error_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string out_;
    std::vector<std::int32_t> changed_;
    std::bitset<iocp::offset_count> every_write_;
};

} // namespace veltran
