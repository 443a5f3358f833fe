/*
 * Runs UDP discovery. A process-wide state holds the module's own record and the list of
 * announcements heard, and each TUIOCPPNP object owns two UDP sockets parented to a helper
 * QObject. iniciar binds the sockets and broadcasts a discover. Incoming datagrams go from receive
 * to handle, which answers discovers with the own record, appends announcements parsed by
 * read_announcement, and on a withdraw clears the list and asks again. The get methods search that
 * list, newest record first, by alias; config fills the own record that the announcements carry.
 */
#include "links/uiocppnp.h"

#include "engine/text/text.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUdpSocket>

#include <chrono>
#include <cstdio>
#include <random>

namespace veltran {
namespace {

struct TDiscoveryState {
    Tservers own;
    std::vector<Tservers> servers;
};

TDiscoveryState& state() {
    // A function-local static is initialized once, on first use, so the serial and OS text are
    // made once per process and every instance announces the same serial.
    static TDiscoveryState s = [] {
        TDiscoveryState fresh;
        fresh.own.sn = uiocppnp::make_serial();
        fresh.own.os = uiocppnp::os_text();
        return fresh;
    }();
    return s;
}

// The headers of an announcement in their fixed order, each with its field.
struct THeader {
    std::string_view name;
    std::string Tservers::*field;
};
// The order matters twice: announce_message writes the headers in it, and read_announcement ends
// each field just before the next header in this table.
constexpr THeader headers[] = {
    {"Module-Type:", &Tservers::typo},   {"Module-Version:", &Tservers::version},
    {"Module-Alias:", &Tservers::alias}, {"Server-Port:", &Tservers::port},
    {"UIocpPnp-Serial:", &Tservers::sn}, {"Os:", &Tservers::os},
};

std::string padded(int number, int width) {
    char text[16];
    // The width comes from the argument, so padded(42, 5) gives "00042".
    std::snprintf(text, sizeof text, "%0*d", width, number);
    return text;
}

std::string ip_text(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ip) : address).toString().toStdString();
}

} // namespace

namespace uiocppnp {

std::string discover_message() {
    return std::string(discover_head) + "\r\n";
}

std::string announce_message(const Tservers& own) {
    std::string text = std::string(announce_head) + "\r\n";
    for (const THeader& h : headers)
        text.append(h.name).append(own.*h.field).append("\r\n");
    return text;
}

std::string withdraw_message(std::string_view serial) {
    return std::string(withdraw_head) + "\r\nUIocpPnp-Serial:" + std::string(serial) + "\r\n";
}

Tservers read_announcement(std::string_view message, std::string ip) {
    Tservers record;
    record.ip = std::move(ip);
    const std::size_t count = std::size(headers);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = message.find(headers[i].name);
        if (at == std::string_view::npos) continue;
        const std::size_t begin = at + headers[i].name.size();
        std::size_t end = std::string_view::npos;
        if (i + 1 < count) {
            // Up to the CR LF before the next header; nothing without it.
            const std::size_t next = message.find(headers[i + 1].name);
            // The value ends two bytes before the next header, leaving out the CR LF. For
            // "Module-Type:X\r\nModule-Version:", the next header starts 3 bytes after `begin`, so
            // `end` is `begin` + 1 and the value is "X". When that header is missing or starts too
            // soon, the field stays empty.
            if (next == std::string_view::npos || next < begin + 2) continue;
            end = next - 2;
        } else {
            // The last header, Os, runs to the first CR after it, or to the end of the message.
            end = message.find('\r', begin);
            if (end == std::string_view::npos) end = message.size();
        }
        record.*headers[i].field = std::string(message.substr(begin, end - begin));
    }
    return record;
}

std::string make_serial() {
    std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Each part lies in 0..99998 and is padded to five digits, so 7 gives "00007".
    std::uniform_int_distribution<int> number(0, 99998);
    return padded(number(generator), 5) + "-" + padded(number(generator), 5) + "-" +
           padded(number(generator), 5);
}

std::string os_text() {
    // Windows NT is platform 2; other systems give 0 and their kernel version.
    const int platform = QSysInfo::kernelType() == "winnt" ? 2 : 0;
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression("[.-]"));
    // Missing parts read 0. A kernel version "6.5.0-21" splits into 6, 5, 0 and 21, giving
    // "00/06.05/0".
    auto part = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return padded(platform, 2) + "/" + padded(part(0), 2) + "." + padded(part(1), 2) + "/" +
           std::to_string(part(2));
}

} // namespace uiocppnp

const std::vector<Tservers>& TUIOCPPNP::servers() {
    return state().servers;
}

const Tservers& TUIOCPPNP::own() {
    return state().own;
}

TUIOCPPNP::TUIOCPPNP()
    : io_(new QObject), sender_(new QUdpSocket(io_)), listener_(new QUdpSocket(io_)) {
    // Building an instance clears the shared list, which drops announcements heard through earlier
    // instances.
    state().servers.clear();
    QObject::connect(sender_, &QUdpSocket::readyRead, io_, [this] { receive(*sender_); });
    // Datagrams from either socket go to the same handler.
    QObject::connect(listener_, &QUdpSocket::readyRead, io_, [this] { receive(*listener_); });
}

TUIOCPPNP::~TUIOCPPNP() {
    // Disconnecting first keeps the lambdas that capture `this` from running once the object is
    // gone. io_ is deleted later through the event loop, and the sockets go with it as its
    // children.
    QObject::disconnect(sender_, nullptr, io_, nullptr);
    QObject::disconnect(listener_, nullptr, io_, nullptr);
    sender_->close();
    listener_->close();
    io_->deleteLater();
}

void TUIOCPPNP::config(std::string alias, std::string tipo, std::string puerto,
                       std::string version) {
    Tservers& own = state().own;
    own.alias = std::move(alias);
    own.typo = std::move(tipo);
    own.port = std::move(puerto);
    own.version = std::move(version);
}

bool TUIOCPPNP::iniciar() {
    const auto share = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    if (sender_->state() == QAbstractSocket::UnconnectedState)
        sender_->bind(QHostAddress::AnyIPv4, 0, share);
    bool bound = listener_->state() == QAbstractSocket::BoundState;
    if (!bound) bound = listener_->bind(QHostAddress::AnyIPv4, uiocppnp::port, share);
    broadcast(uiocppnp::discover_message());
    // Only the listener's bind decides the result, and the discover is broadcast even when that
    // bind failed.
    return bound;
}

void TUIOCPPNP::refrescar() {
    state().servers.clear();
    broadcast(uiocppnp::discover_message());
}

void TUIOCPPNP::cerrar() {
    broadcast(uiocppnp::withdraw_message(state().own.sn));
}

void TUIOCPPNP::broadcast(std::string_view message) {
    sender_->writeDatagram(message.data(), static_cast<qint64>(message.size()),
                           QHostAddress::Broadcast, uiocppnp::port);
}

void TUIOCPPNP::receive(QUdpSocket& socket) {
    char data[uiocppnp::datagram_limit];
    while (socket.hasPendingDatagrams()) {
        QHostAddress sender;
        // Longer datagrams are cut: only their first 255 bytes are read.
        const qint64 size = socket.readDatagram(data, sizeof data, &sender);
        // A failed read gives a negative size and is skipped.
        if (size < 0) continue;
        handle(std::string_view(data, static_cast<std::size_t>(size)), ip_text(sender));
    }
}

void TUIOCPPNP::handle(std::string_view message, std::string ip) {
    if (message.starts_with(uiocppnp::discover_head) && answers_discover)
        broadcast(uiocppnp::announce_message(state().own));
    if (message.starts_with(uiocppnp::announce_head)) {
        // A full list takes no more until it is refreshed.
        std::vector<Tservers>& list = state().servers;
        if (list.size() < uiocppnp::max_servers)
            list.push_back(uiocppnp::read_announcement(message, std::move(ip)));
    }
    // A withdraw does not remove only the leaving serial. It clears the whole list and asks again,
    // so the modules still present announce themselves anew.
    if (message.starts_with(uiocppnp::withdraw_head)) refrescar();
}

std::string TUIOCPPNP::query(std::string_view alias, std::string Tservers::*field,
                             std::string fallback) const {
    const std::string wanted = upper_ascii(trim_view(alias));
    // Walking in reverse makes the newest record for an alias win. Aliases compare trimmed and in
    // upper ASCII, and records whose port is "0" are skipped.
    for (auto it = state().servers.rbegin(); it != state().servers.rend(); ++it)
        if (upper_ascii(trim_view(it->alias)) == wanted && trim_view(it->port) != "0")
            return (*it).*field;
    return fallback;
}

std::string TUIOCPPNP::getip(std::string_view alias) const {
    return query(alias, &Tservers::ip, "0.0.0.0");
}
std::string TUIOCPPNP::getport(std::string_view alias) const {
    return query(alias, &Tservers::port, "0");
}
std::string TUIOCPPNP::gettype(std::string_view alias) const {
    return query(alias, &Tservers::typo, "");
}
std::string TUIOCPPNP::getversion(std::string_view alias) const {
    return query(alias, &Tservers::version, "");
}
std::string TUIOCPPNP::getos(std::string_view alias) const {
    return query(alias, &Tservers::os, "");
}
std::string TUIOCPPNP::getsn(std::string_view alias) const {
    return query(alias, &Tservers::sn, "");
}

} // namespace veltran
