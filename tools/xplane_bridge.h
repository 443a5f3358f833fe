#pragma once
// The X-Plane bridge: an IOCP server whose offsets are X-Plane datarefs and
// commands. Subscribed datarefs arrive as RREF replies and are published,
// scaled, to the IOCP clients when they change; client writes go back as
// DREF writes or CMND commands.

#include "links/iocp_server.h"
#include "tools/xplane_map.h"
#include "tools/xplane_packets.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QTimer;
class QUdpSocket;

namespace veltran::xplane {

struct TBridgeSettings {
    std::string xplane_host = "127.0.0.1";
    std::uint16_t xplane_port = default_port;
    std::string iocp_port = "8092";
    std::string iocp_address = "0.0.0.0";
    std::string alias; // announced by discovery when not empty
    int rate = 20;     // RREF replies per second
};

class TXPlaneBridge : public TIocpServerEvents {
public:
    // `console` receives the bridge's own lines (link health).
    TXPlaneBridge(std::vector<TMapEntry> entries, TBridgeSettings settings,
                  std::function<void(const std::string&)> console);
    ~TXPlaneBridge() override;
    TXPlaneBridge(const TXPlaneBridge&) = delete;
    TXPlaneBridge& operator=(const TXPlaneBridge&) = delete;

    // Listens for IOCP clients and subscribes every read dataref; false with
    // the reason when a socket cannot be opened.
    bool start(std::string& error);
    // Unsubscribes every dataref and ends the IOCP connections.
    void stop();

    // One datagram from X-Plane.
    void take_packet(std::string_view packet);

    TIOCPSERVER& server() { return server_; }
    std::uint16_t udp_port() const;
    bool answering() const { return answering_; }

private:
    struct TSubscription {
        const TMapEntry* entry;
        std::int32_t published = 0;
        bool has_published = false;
        qint64 last_answer_ms = -1;
        qint64 last_request_ms = -1;
    };

    void iocp_server_changed(std::int32_t offset, std::int32_t value) override;
    void read_datagrams();
    void send_requests();
    void check_health();
    void send(const std::string& packet);
    std::string xplane_name() const;

    std::vector<TMapEntry> entries_;
    TBridgeSettings settings_;
    std::function<void(const std::string&)> console_;
    TIOCPSERVER server_{*this};
    QObject* io_;
    QUdpSocket* udp_ = nullptr;
    QTimer* request_timer_ = nullptr;
    QTimer* health_timer_ = nullptr;
    QElapsedTimer clock_;
    // The RREF index of a dataref is its place here.
    std::vector<TSubscription> subscriptions_;
    std::vector<std::int32_t> request_queue_;
    // The map entry of each offset (-1 for none), found without a search.
    std::vector<std::int32_t> entry_of_offset_;
    // The subscription of each map entry (-1 for those not read).
    std::vector<std::int32_t> subscription_of_entry_;
    QHostAddress xplane_address_;
    std::vector<TOffsetValue> changes_;
    std::string packet_;
    std::string datagram_;
    qint64 last_packet_ms_ = -1;
    bool answering_ = false;
    bool running_ = false;
};

} // namespace veltran::xplane
