// The IOCP server a running project talks to is killed and started again,
// over and over: each time the client connects again on the manager's retry,
// the scripts hear OnIOCPConnect again and can write, and no socket is left
// behind.
//
// VELTRAN_IOCP_RESTARTS sets the number of restarts (each waits for the
// 3-second retry, so the suite runs only a few).
#include "running_project.h"
#include "test_support/peer_process.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace veltran::testing {
namespace {

// A port nothing listens on at the moment.
std::string free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return std::to_string(ntohs(address.sin_port));
}

const char* const link_module = R"(PROGRAM LINK;
var
  connects: integer;

procedure OnIOCPConnect(socket: integer);
begin
  connects := connects + 1;
  debug('connect ' + IntToStr(connects));
  WriteIocp(1, 500, connects);
end;

procedure OnIOCPConnectClosed(socket: integer);
begin
  debug('closed');
end;

Begin
  connects := 0;
End.
)";

class IocpPeerRestart : public RunningProject {
protected:
    void SetUp() override {
        RunningProject::SetUp();
        test::use_own_peer_tag();
    }

    // `veltran iocp serve` on the port, once it listens.
    std::unique_ptr<test::TPeerProcess> start_server() {
        auto server = std::make_unique<test::TPeerProcess>(
            std::vector<std::string>{"serve", port, "--listen", "127.0.0.1"}, "iocp");
        EXPECT_TRUE(server->wait_for_line("listening on 127.0.0.1:" + port, wait_ms));
        return server;
    }
    // Lets the event loop run until the server printed `line`.
    bool server_prints(test::TPeerProcess& server, const std::string& line) {
        return pump_until([&] { return server.wait_for_line(line, 0); }, wait_ms);
    }

    const std::string port = free_port();
};

TEST_F(IocpPeerRestart, TheClientConnectsAgainEveryTimeAndKeepsNoSocketOfOldConnections) {
    const int restarts = test::trials_from("VELTRAN_IOCP_RESTARTS", 3);
    auto server = start_server();
    run(project_text("<IOCP id=\"1\" Title=\"Peer\" IP=\"127.0.0.1\" Port=\"" + port +
                         "\" Alias=\"\" Auto_Connection=\"1\"/>",
                     {{"LINK", link_module}}));
    const std::string lost = "IOCP Client Connection ID=1 MSG=Error: Impossible connect with host";
    std::optional<TResources> connected;
    std::chrono::steady_clock::duration longest{};
    for (int connect = 1; connect <= restarts + 1; ++connect) {
        SCOPED_TRACE("connection " + std::to_string(connect));
        const auto since = std::chrono::steady_clock::now();
        ASSERT_TRUE(wait_for_log(debug_line("LINK", "connect " + std::to_string(connect))))
            << log_text();
        if (connect > 1) longest = std::max(longest, std::chrono::steady_clock::now() - since);
        ASSERT_TRUE(server_prints(*server, "500=" + std::to_string(connect)));
        test::settle();
        if (!connected) connected = held_resources();
        EXPECT_EQ(held_resources(), *connected);

        if (connect > restarts) break;
        server->kill(SIGKILL);
        server->wait_exit();
        server.reset();
        // The loss reaches the scripts and the card; the manager retries.
        ASSERT_TRUE(wait_for_log(debug_line("LINK", "closed"), static_cast<std::size_t>(connect)));
        ASSERT_TRUE(wait_for_log(lost, static_cast<std::size_t>(connect)));
        server = start_server();
    }
    // Every lost connection was reported once; attempts that found the server
    // not yet listening add failed attempts, so they are shown, not checked.
    std::printf("%d restarts, %zu failed attempts, longest reconnection %lld ms\n", restarts,
                log_count(lost) - static_cast<std::size_t>(restarts),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
    EXPECT_EQ(log_count(debug_line("LINK", "closed")), static_cast<std::size_t>(restarts));
}

} // namespace
} // namespace veltran::testing
