#pragma once
// An IOCP peer written from the wire table alone, on plain POSIX sockets, so
// that the links are checked against something other than themselves. Every
// wait lets the Qt event loop run, since the links live on it.

#include "test_support/qt_event_loop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace veltran::testing {

class TRawSocket {
public:
    explicit TRawSocket(int fd = -1) : fd_(fd) {
        if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    TRawSocket(TRawSocket&& other) noexcept : fd_(other.fd_), in_(std::move(other.in_)) {
        other.fd_ = -1;
    }
    TRawSocket& operator=(TRawSocket&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(in_, other.in_);
        return *this;
    }
    ~TRawSocket() { close(); }

    bool open() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // A peer connecting to 127.0.0.1:port.
    static TRawSocket connect_to(std::uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(port);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return TRawSocket(fd);
    }

    void send(std::string_view bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else
                test::run_events_for(1);
        }
    }

    // The next CR LF ended line, without its end; empty after five seconds.
    std::string line() {
        std::string result;
        test::wait_until([&] {
            pull();
            const std::size_t end = in_.find("\r\n");
            if (end == std::string::npos) return false;
            result = in_.substr(0, end);
            in_.erase(0, end + 2);
            return true;
        });
        return result;
    }

    // Everything that arrives within the time.
    std::string received_for(int milliseconds) {
        test::run_events_for(milliseconds);
        pull();
        return std::exchange(in_, {});
    }

    // The other side closed the connection (within five seconds).
    bool closed_by_peer() {
        return test::wait_until([&] { return pull() == 0; });
    }

    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

private:
    // Reads what is there; 0 when the peer closed, -1 when nothing is there.
    int pull() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                in_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            return n == 0 ? 0 : -1;
        }
    }

    int fd_;
    std::string in_;
};

// A peer listening on 127.0.0.1 at `port`, or at one the system chose.
class TRawListener {
public:
    explicit TRawListener(std::uint16_t port = 0) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = TRawSocket::loopback(port);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~TRawListener() { ::close(fd_); }

    std::uint16_t port() const { return port_; }

    // The next connection, waiting up to `milliseconds`.
    TRawSocket accept(int milliseconds = 5000) {
        int fd = -1;
        const QDeadlineTimer deadline(milliseconds);
        while ((fd = ::accept(fd_, nullptr, nullptr)) < 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return TRawSocket(fd);
    }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
inline std::uint16_t closed_port() {
    return TRawListener().port();
}

} // namespace veltran::testing
