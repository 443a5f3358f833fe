#pragma once
// UIOCPPNP discovery: IOCP modules on a local network find each other by UDP
// broadcasts on port 8118. A module asks with DISCOVER, every module answers
// with a NOTIFYIN that describes it, a module that leaves sends NOTIFYOUT.
// The announcements heard are kept in one list per process, queried by alias.

#include <QHostAddress>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QUdpSocket;

namespace veltran {

struct Tservers {
    std::string ip;
    std::string port;
    std::string alias;
    std::string typo;
    std::string os;
    std::string sn;
    std::string version;
};

namespace uiocppnp {
inline constexpr std::uint16_t port = 8118;
inline constexpr std::size_t datagram_limit = 255;
inline constexpr std::size_t max_servers = 100;
inline constexpr std::string_view discover_head = "DISCOVER * UIOCPPNP/1.1";
inline constexpr std::string_view announce_head = "NOTIFYIN * UIOCPPNP/1.1";
inline constexpr std::string_view withdraw_head = "NOTIFYOUT * UIOCPPNP/1.1";

std::string discover_message();
std::string announce_message(const Tservers& own);
std::string withdraw_message(std::string_view serial);
// The record an announcement gives; `ip` is the sender's address.
Tservers read_announcement(std::string_view message, std::string ip);
// Five digits, dash, five digits, dash, five digits, from a clock-seeded generator.
std::string make_serial();
// Platform id / major.minor / build of the running system.
std::string os_text();
} // namespace uiocppnp

class TUIOCPPNP {
public:
    TUIOCPPNP();
    ~TUIOCPPNP();
    TUIOCPPNP(const TUIOCPPNP&) = delete;
    TUIOCPPNP& operator=(const TUIOCPPNP&) = delete;

    // A looker that only lists the modules does not answer discovers itself.
    bool answers_discover = true;

    void config(std::string alias, std::string tipo, std::string puerto, std::string version);
    // Opens both sockets and broadcasts a discover. False when port 8118
    // cannot be bound.
    bool iniciar();
    void refrescar();
    void cerrar();

    std::string getip(std::string_view alias) const;
    std::string getport(std::string_view alias) const;
    std::string gettype(std::string_view alias) const;
    std::string getversion(std::string_view alias) const;
    std::string getos(std::string_view alias) const;
    std::string getsn(std::string_view alias) const;

    // The process-wide list of announcements heard, oldest first.
    static const std::vector<Tservers>& servers();
    static const Tservers& own();

private:
    void broadcast(std::string_view message);
    void receive(QUdpSocket& socket);
    void handle(std::string_view message, std::string ip);
    std::string query(std::string_view alias, std::string Tservers::*field,
                      std::string fallback) const;

    QObject* io_;
    QUdpSocket* sender_;
    QUdpSocket* listener_;
};

} // namespace veltran
