/*
 * Bridges an IOCP server and X-Plane over UDP. The constructor indexes map entries by offset and
 * gives each reading entry a subscription index, which is the index X-Plane echoes back in RREF
 * replies. start resolves the host, binds a UDP socket, listens, and queues every subscription;
 * send_requests then sends them in slices. take_packet scales each reply value and publishes only
 * changes to IOCP, while check_health reports silence and asks again for unanswered datarefs. IOCP
 * writes arrive in iocp_server_changed and become DREF writes or commands; stop unsubscribes
 * everything and closes the server.
 */
#include "tools/xplane_bridge.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <cmath>
#include <limits>

namespace veltran::xplane {
namespace {

// X-Plane takes about 140 requests a frame: a large map goes out in slices.
constexpr std::size_t requests_per_slice = 100;
// At 100 requests per 20 ms slice, 250 queued requests go out as 100 now, 100 after 20 ms and 50
// after 40 ms.
constexpr int request_slice_ms = 20;
// The period of check_health.
constexpr int health_check_ms = 250;
// A dataref unanswered this long is requested again; no packet at all this
// long means X-Plane is not answering.
constexpr qint64 silence_ms = 2000;

// round(value × scale + bias), held to the 32-bit range; false for NaN.
bool scaled(float value, const TMapEntry& entry, std::int32_t& result) {
    // The arithmetic is done in double, and std::round rounds half away from zero, so 1.2345 ×
    // 1000 = 1234.5 becomes 1235; infinity passes through and is clamped.
    const double v = std::round(static_cast<double>(value) * entry.scale + entry.bias);
    if (std::isnan(v)) return false;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // The value is clamped before the cast because converting an out-of-range double to int32 is
    // undefined.
    result = static_cast<std::int32_t>(std::clamp(v, low, high));
    return true;
}

float unscaled(std::int32_t value, const TMapEntry& entry) {
    // The inverse of scaled, without rounding: with scale 100 and bias -5.5, IOCP value 95 becomes
    // (95 + 5.5) / 100 = 1.005. read_map refuses a scale of 0, as its tests show.
    return static_cast<float>((static_cast<double>(value) - entry.bias) / entry.scale);
}

} // namespace

TXPlaneBridge::TXPlaneBridge(std::vector<TMapEntry> entries, TBridgeSettings settings,
                             std::function<void(const std::string&)> console)
    : entries_(std::move(entries)), settings_(std::move(settings)), console_(std::move(console)),
      io_(new QObject), entry_of_offset_(iocp::offset_count, -1),
      subscription_of_entry_(entries_.size(), -1),
      xplane_address_(QString::fromStdString(settings_.xplane_host)) {
    server_.puerto = settings_.iocp_port;
    server_.address = settings_.iocp_address;
    server_.alias = settings_.alias;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entry_of_offset_[entries_[i].offset] = static_cast<std::int32_t>(i);
        if (entries_[i].every_write) server_.report_every_write(entries_[i].offset);
        if (!entries_[i].reads()) continue;
        subscription_of_entry_[i] = static_cast<std::int32_t>(subscriptions_.size());
        // The pointer into entries_ stays valid because entries_ is not resized after
        // construction.
        subscriptions_.push_back({&entries_[i]});
    }
    // Reserving once means the per-packet change list and the request queue never grow past this
    // size.
    changes_.reserve(subscriptions_.size());
    request_queue_.reserve(subscriptions_.size());
    clock_.start();
}

TXPlaneBridge::~TXPlaneBridge() {
    stop();
    io_->deleteLater(); // the sockets and timers are its children
}

std::string TXPlaneBridge::xplane_name() const {
    return settings_.xplane_host + ":" + std::to_string(settings_.xplane_port);
}

std::uint16_t TXPlaneBridge::udp_port() const {
    return udp_ ? udp_->localPort() : 0;
}

bool TXPlaneBridge::start(std::string& error) {
    if (xplane_address_.isNull()) {
        // The blocking lookup runs only when the host is not a literal address; the first address
        // found is used.
        const QList<QHostAddress> found =
            QHostInfo::fromName(QString::fromStdString(settings_.xplane_host)).addresses();
        if (found.isEmpty()) {
            error = "cannot find the X-Plane host " + settings_.xplane_host;
            return false;
        }
        xplane_address_ = found.front();
    }
    udp_ = new QUdpSocket(io_);
    // Port 0 lets the system choose the local port, which udp_port reports.
    if (!udp_->bind(QHostAddress::AnyIPv4, 0)) {
        error = "cannot open a UDP socket (" + udp_->errorString().toStdString() + ")";
        return false;
    }
    if (!server_.listen()) {
        error = "cannot listen on " + server_.address + ":" + server_.puerto + " (" +
                server_.listen_error() + ")";
        return false;
    }
    // running_ is set only after both sockets are open, so stop after a failed start does nothing.
    running_ = true;
    QObject::connect(udp_, &QUdpSocket::readyRead, io_, [this] { read_datagrams(); });
    request_timer_ = new QTimer(io_);
    request_timer_->setInterval(request_slice_ms);
    QObject::connect(request_timer_, &QTimer::timeout, io_, [this] { send_requests(); });
    health_timer_ = new QTimer(io_);
    health_timer_->setInterval(health_check_ms);
    QObject::connect(health_timer_, &QTimer::timeout, io_, [this] { check_health(); });
    health_timer_->start();
    for (std::size_t i = 0; i < subscriptions_.size(); ++i)
        request_queue_.push_back(static_cast<std::int32_t>(i));
    // The first slice goes out at once; send_requests starts the timer if more remain.
    send_requests();
    return true;
}

void TXPlaneBridge::stop() {
    if (!running_) return;
    running_ = false;
    request_timer_->stop();
    health_timer_->stop();
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        // A frequency of 0 with an empty path unsubscribes index i; this is sent for every
        // subscription, answered or not.
        rref_request(packet_, 0, static_cast<std::int32_t>(i), "");
        send(packet_);
    }
    server_.cerrar_conexion();
}

void TXPlaneBridge::send(const std::string& packet) {
    udp_->writeDatagram(packet.data(), static_cast<qint64>(packet.size()), xplane_address_,
                        settings_.xplane_port);
}

void TXPlaneBridge::send_requests() {
    const qint64 now = clock_.elapsed();
    const std::size_t count = std::min(request_queue_.size(), requests_per_slice);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t index = request_queue_[i];
        TSubscription& s = subscriptions_[static_cast<std::size_t>(index)];
        rref_request(packet_, settings_.rate, index, s.entry->target);
        send(packet_);
        // check_health reads this time so that a dataref is not asked for again within silence_ms
        // of its request.
        s.last_request_ms = now;
    }
    request_queue_.erase(request_queue_.begin(), request_queue_.begin() + static_cast<long>(count));
    if (request_queue_.empty())
        request_timer_->stop();
    else if (!request_timer_->isActive())
        request_timer_->start();
}

void TXPlaneBridge::read_datagrams() {
    while (udp_->hasPendingDatagrams()) {
        // The buffer is sized to the pending datagram, with a negative size taken as 0.
        datagram_.resize(
            static_cast<std::size_t>(std::max<qint64>(udp_->pendingDatagramSize(), 0)));
        QHostAddress sender;
        const qint64 n =
            udp_->readDatagram(datagram_.data(), static_cast<qint64>(datagram_.size()), &sender);
        // Errors (X-Plane's port closed) mean "not there yet"; strangers are ignored.
        if (n < 0 || !sender.isEqual(xplane_address_, QHostAddress::TolerantConversion)) continue;
        take_packet(std::string_view(datagram_).substr(0, static_cast<std::size_t>(n)));
    }
}

void TXPlaneBridge::take_packet(std::string_view packet) {
    const qint64 now = clock_.elapsed();
    changes_.clear();
    const bool is_reply = read_rref_reply(packet, [&](std::int32_t index, float value) {
        // Indexes that belong to no subscription are ignored.
        if (index < 0 || static_cast<std::size_t>(index) >= subscriptions_.size()) return;
        TSubscription& s = subscriptions_[static_cast<std::size_t>(index)];
        // The time counts as an answer even when the value is NaN or unchanged, so the dataref is
        // not requested again.
        s.last_answer_ms = now;
        std::int32_t v = 0;
        // The first value is always published; after that, only a different scaled value is.
        if (!scaled(value, *s.entry, v) || (s.has_published && v == s.published)) return;
        s.published = v;
        s.has_published = true;
        changes_.push_back({s.entry->offset, v});
    });
    // A packet that is not a reply neither refreshes last_packet_ms_ nor counts as answering.
    if (!is_reply) return;
    last_packet_ms_ = now;
    if (!answering_) {
        answering_ = true;
        console_("X-Plane at " + xplane_name() + " is answering");
    }
    // All changes from one packet go to IOCP as one batch.
    if (!changes_.empty()) server_.send_vars(changes_);
}

void TXPlaneBridge::check_health() {
    const qint64 now = clock_.elapsed();
    // A negative last_packet_ms_ is taken as never having heard from X-Plane.
    const bool silent = last_packet_ms_ < 0 || now - last_packet_ms_ > silence_ms;
    if (silent && answering_) {
        answering_ = false;
        console_("X-Plane at " + xplane_name() + " is not answering");
    }
    // X-Plane forgets its subscriptions when it restarts and may drop
    // requests beyond what it takes in a frame: ask again for the unanswered.
    const bool queued = !request_queue_.empty();
    // Nothing is added while a queue is still being sent. Otherwise, a subscription requested at 0
    // ms with no answer is queued again at the first check after 2000 ms, for example at 2250 ms.
    for (std::size_t i = 0; i < subscriptions_.size() && !queued; ++i) {
        const TSubscription& s = subscriptions_[i];
        if (now - s.last_request_ms > silence_ms && now - s.last_answer_ms > silence_ms)
            request_queue_.push_back(static_cast<std::int32_t>(i));
    }
    if (!request_queue_.empty() && !queued) send_requests();
}

void TXPlaneBridge::iocp_server_changed(std::int32_t offset, std::int32_t value) {
    // The offset is range-checked before it indexes entry_of_offset_; unmapped offsets are
    // ignored.
    const std::int32_t at = iocp::valid_offset(offset) ? entry_of_offset_[offset] : -1;
    if (at < 0) return;
    const TMapEntry& entry = entries_[static_cast<std::size_t>(at)];
    if (entry.writes()) {
        // With scale 0.001, for example, IOCP value 118000 is sent as 118.0.
        dref_write(packet_, unscaled(value, entry), entry.target);
        send(packet_);
        // X-Plane's next reply republishes its own value only if it differs.
        if (const std::int32_t index = subscription_of_entry_[static_cast<std::size_t>(at)];
            index >= 0) {
            // The written value is recorded as published, so a reply carrying the same scaled
            // value is not sent back to IOCP.
            subscriptions_[static_cast<std::size_t>(index)].published = value;
            subscriptions_[static_cast<std::size_t>(index)].has_published = true;
        }
    } else if (entry.direction == TDirection::command && (entry.every_write || value != 0)) {
        command(packet_, entry.target);
        send(packet_);
        // Back to 0 once this write is taken, so that the next non-zero
        // write is a change again and sends the command again.
        if (!entry.every_write)
            QTimer::singleShot(0, io_, [this, offset] { server_.send_var(offset, 0); });
    }
}

} // namespace veltran::xplane
