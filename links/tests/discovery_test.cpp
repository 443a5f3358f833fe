// UIOCPPNP discovery over real broadcasts. The broadcasts stay inside a
// network namespace the test makes for itself (its loopback only); where the
// system does not allow one, the tests are skipped.
#include "link_recorder.h"
#include "links/uiocppnp.h"
#include "test_support/qt_event_loop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace veltran::testing {
namespace {

// Moves the process into a network namespace of its own whose loopback also
// carries the broadcasts; false where that is not permitted.
bool private_broadcast_network() {
    static const bool ready = [] {
        if (unshare(CLONE_NEWNET) != 0) return false;
        // With 127.0.0.1 as their source, as a module's address on a real network.
        return std::system("ip link set lo up && "
                           "ip route add 255.255.255.255/32 dev lo src 127.0.0.1") == 0;
    }();
    return ready;
}

// A module of the network written from the message table: it broadcasts
// datagrams to port 8118 and hears what arrives there.
class TRawModule {
public:
    TRawModule() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        const int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uiocppnp::port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~TRawModule() { ::close(fd_); }

    void broadcast(std::string_view message) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uiocppnp::port);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        ::sendto(fd_, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
    }

    // The datagrams heard within the time.
    std::vector<std::string> heard_for(int milliseconds) {
        test::run_events_for(milliseconds);
        std::vector<std::string> heard;
        char buffer[2048];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) >= 0;)
            heard.emplace_back(buffer, static_cast<std::size_t>(n));
        return heard;
    }

private:
    int fd_;
};

class Discovery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!private_broadcast_network())
            GTEST_SKIP() << "no private network namespace (unshare -n is not permitted here)";
        test::ensure_qt_application();
        other.emplace(); // inside the namespace
        server.puerto = std::string("0");
        server.address = "127.0.0.1";
        server.alias = "Cockpit A";
    }

    std::string announcement(std::string_view alias, std::string_view port,
                             std::string_view tail = "UIocpPnp-Serial:1\r\nOs:02/06.01/7601\r\n") {
        return "NOTIFYIN * UIOCPPNP/1.1\r\nModule-Type:SIM\r\nModule-Version:2.0\r\nModule-Alias:" +
               std::string(alias) + "\r\nServer-Port:" + std::string(port) + "\r\n" +
               std::string(tail);
    }

    TLinkRecorder recorder;
    std::optional<TRawModule> other;
    TIOCPSERVER server{recorder};
};

TEST_F(Discovery, TheServerAnnouncesItselfWhenAskedAndHearsItsOwnDiscover) {
    ASSERT_TRUE(server.listen());
    const std::string port = std::to_string(server.listening_port());
    std::vector<std::string> heard = other->heard_for(200);
    ASSERT_EQ(heard.size(), 2u); // its own discover, and its answer to it
    EXPECT_EQ(heard[0], "DISCOVER * UIOCPPNP/1.1\r\n");
    const std::string own =
        "NOTIFYIN * UIOCPPNP/1.1\r\nModule-Type:CLIENT\r\nModule-Version:7.0\r\n"
        "Module-Alias:Cockpit A\r\nServer-Port:" +
        port + "\r\nUIocpPnp-Serial:" + TUIOCPPNP::own().sn + "\r\nOs:" + TUIOCPPNP::own().os +
        "\r\n";
    EXPECT_EQ(heard[1], own);
    EXPECT_EQ(server.uiocp().getip(" cockpit a "), "127.0.0.1");
    EXPECT_EQ(server.uiocp().getport("COCKPIT A"), port);

    other->broadcast("DISCOVER * UIOCPPNP/1.1\r\n");
    heard = other->heard_for(200);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], own);

    other->broadcast("discover * uiocppnp/1.1\r\n"); // compared case-sensitively
    EXPECT_EQ(other->heard_for(200).size(), 1u);
}

TEST_F(Discovery, AnnouncementsFillTheListAndQueriesTakeTheLastUsableOne) {
    server.alias.clear(); // no responder of the server
    TUIOCPPNP looker;
    looker.answers_discover = false;
    ASSERT_TRUE(looker.iniciar());
    other->broadcast(announcement("Panel", "8090"));
    other->broadcast(announcement("Panel", "8091"));
    other->broadcast(announcement("Gone", "0"));
    other->broadcast(announcement("NoOs", "7", "UIocpPnp-Serial:5\r\n"));
    ASSERT_TRUE(test::wait_until([] { return TUIOCPPNP::servers().size() == 4; }));
    EXPECT_EQ(looker.getport("panel"), "8091");
    EXPECT_EQ(looker.getip("Panel"), "127.0.0.1");
    EXPECT_EQ(looker.gettype("Panel"), "SIM");
    EXPECT_EQ(looker.getversion("Panel"), "2.0");
    EXPECT_EQ(looker.getos("Panel"), "02/06.01/7601");
    EXPECT_EQ(looker.getsn("Panel"), "1");
    EXPECT_EQ(looker.getip("Gone"), "0.0.0.0"); // only records with port 0
    EXPECT_EQ(looker.getport("Nobody"), "0");
    EXPECT_EQ(TUIOCPPNP::servers().back().sn, ""); // its next header, Os, is missing
    EXPECT_EQ(TUIOCPPNP::servers().back().alias, "NoOs");
}

TEST_F(Discovery, AWithdrawEmptiesTheListAndAsksAgain) {
    TUIOCPPNP looker;
    looker.answers_discover = false;
    ASSERT_TRUE(looker.iniciar());
    other->broadcast(announcement("Panel", "8090"));
    ASSERT_TRUE(test::wait_until([] { return TUIOCPPNP::servers().size() == 1; }));
    other->heard_for(50);
    other->broadcast("NOTIFYOUT * UIOCPPNP/1.1\r\nUIocpPnp-Serial:1\r\n");
    const std::vector<std::string> heard = other->heard_for(200);
    EXPECT_TRUE(TUIOCPPNP::servers().empty());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "DISCOVER * UIOCPPNP/1.1\r\n");
}

TEST_F(Discovery, TheListStopsAtAHundredRecordsAndLongDatagramsAreCut) {
    TUIOCPPNP looker;
    looker.answers_discover = false;
    ASSERT_TRUE(looker.iniciar());
    for (int i = 0; i < 120; ++i)
        other->broadcast(announcement(std::string("M").append(std::to_string(i)), "1"));
    ASSERT_TRUE(test::wait_until([] { return TUIOCPPNP::servers().size() == 100; }));
    test::run_events_for(100);
    EXPECT_EQ(TUIOCPPNP::servers().size(), 100u);
    looker.refrescar();
    other->broadcast(
        announcement("Long", "9", "UIocpPnp-Serial:" + std::string(300, '7') + "\r\n"));
    ASSERT_TRUE(test::wait_until([] { return TUIOCPPNP::servers().size() == 1; }));
    EXPECT_EQ(TUIOCPPNP::servers()[0].alias, "Long");
    EXPECT_EQ(TUIOCPPNP::servers()[0].sn, ""); // its Os header is beyond the 255 bytes read
}

} // namespace
} // namespace veltran::testing
