// The IOCP client against a raw peer on 127.0.0.1: the lines it sends, how it
// reads the lines it receives, and its connection events.
#include "link_recorder.h"
#include "raw_peer.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace veltran::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture for a bare IOCP client with id 3 against a raw listener on 127.0.0.1. A recorder
// collects its events and "id:status" strings, so tests compare exact sequences.
class IocpClient : public ::testing::Test {
protected:
    void SetUp() override { test::ensure_qt_application(); }

    // A client with id 3 towards `port`, connect delay 1 ms.
    std::unique_ptr<TIOCPCLIENT> make_client(std::uint16_t port) {
        auto c = std::make_unique<TIOCPCLIENT>(recorder);
        c->datos_conexion.id = 3;
        c->datos_conexion.ip = "127.0.0.1";
        c->datos_conexion.puerto = std::to_string(port);
        // A 1 ms connect delay makes conectar reach the listener almost at once. The
        // pending-client test below raises it to keep the attempt in the future.
        c->datos_conexion.intervalo_inicio = 1;
        c->OnStatus = recorder.status_handler();
        return c;
    }

    // Connected to the listener; the registration line is read.
    void connect_client() {
        client = make_client(server.port());
        client->conectar();
        peer = server.accept();
        ASSERT_TRUE(peer.open());
        ASSERT_EQ(peer.line(), "Arn.Inicio:");
        // The first status proves the connect event has been handled before a test starts looking
        // at the recorder.
        ASSERT_TRUE(test::wait_until([&] { return !recorder.statuses.empty(); }));
    }

    // The events that a line gives, up to the sentinel sent after it.
    Strings events_of(std::string_view line) {
        recorder.events.clear();
        peer.send(line);
        peer.send("Arn.Resp:9999=424242:\r\n");
        test::wait_until([&] {
            return !recorder.events.empty() && recorder.events.back() == "change 3 9999=424242";
        });
        Strings events = recorder.events;
        if (!events.empty()) events.pop_back();
        return events;
    }

    TLinkRecorder recorder;
    TRawListener server;
    TRawSocket peer;
    std::unique_ptr<TIOCPCLIENT> client;
};

TEST_F(IocpClient, ConnectsSendsItsRegistrationThenReportsUp) {
    connect_client();
    EXPECT_EQ(recorder.events, Strings{"connect 3"});
    EXPECT_EQ(recorder.statuses, Strings{"3:0"});
    EXPECT_TRUE(client->connected());
}

// Each reg_offset resends the whole sorted list. Offsets outside the range (10000, -1) add nothing
// but still trigger a resend of the unchanged list.
TEST_F(IocpClient, RegistrationRepeatsTheWholeListInAscendingOrder) {
    connect_client();
    client->reg_offset(300);
    EXPECT_EQ(peer.line(), "Arn.Inicio:300:");
    client->reg_offset(12);
    EXPECT_EQ(peer.line(), "Arn.Inicio:12:300:");
    client->reg_offset(10000); // out of range: nothing registered, list sent again
    EXPECT_EQ(peer.line(), "Arn.Inicio:12:300:");
    client->reg_offset(-1);
    EXPECT_EQ(peer.line(), "Arn.Inicio:12:300:");
    EXPECT_EQ(client->datos_conexion.vars_iocp, ":12:300:");
}

// Each line is checked against its events, as read by the client's parser. The keyword matches in
// any case and anywhere in the line. An entry outside the int32 range or a bad value ends the
// line. Entries whose offset is out of range are skipped while parsing goes on. The explicit
// length 17 keeps the embedded NUL in the string.
TEST_F(IocpClient, ReadsValueLinesByTheStateMachine) {
    connect_client();
    struct Case {
        std::string line;
        Strings events;
    };
    const Case cases[] = {
        {"arn.resp:12=1:13=-5:\r\n", {"change 3 12=1", "change 3 13=-5"}},
        {"Arn.Resp:12=1\r\n", {}},                       // no closing colon
        {"Arn.Resp:12=1::13=2:\r\n", {"change 3 12=1"}}, // :: returns to state 0
        {"Arn.Resp:5=1-2:6=3:\r\n", {}},                 // not a number ends the line
        {"Arn.Resp:5=7:6=-:8=1:\r\n", {"change 3 5=7"}}, // "-" alone too
        {"Arn.Resp:7=4:10000=1:-1=1:8=2:\r\n", {"change 3 7=4", "change 3 8=2"}},
        {"Arn.Resp:9=2147483648:\r\n", {}},
        {"Arn.Resp:9=-2147483648:\r\n", {"change 3 9=-2147483648"}},
        {"  \tArn.Resp:1=1:  \r\n", {"change 3 1=1"}},
        {std::string("Arn.Resp:1\0x=5:\r\n", 17), {"change 3 1=5"}}, // NUL and x skipped
        {"junk ARN.RESP:4=4:\r\n", {"change 3 4=4"}},                // the keyword anywhere
        {"Arn.TIPOSER:OTHER:\r\n", {}},
        {"\r\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(events_of(c.line), c.events) << c.line;
    // Offset 13 keeps -5 from the first case. A read of an out-of-range offset gives 0.
    EXPECT_EQ(client->coger_valor_offset(13), -5);
    EXPECT_EQ(client->coger_valor_offset(10000), 0);
}

// A repeated value is not filtered out: both entries produce a change event.
TEST_F(IocpClient, SameValueAgainStillUpdatesAndReports) {
    connect_client();
    EXPECT_EQ(events_of("Arn.Resp:20=5:20=5:\r\n"), (Strings{"change 3 20=5", "change 3 20=5"}));
}

// A line without CRLF produces nothing until the rest arrives. The two parts then parse as one
// entry.
TEST_F(IocpClient, HalfLinesWaitForTheirEnd) {
    connect_client();
    recorder.events.clear();
    peer.send("Arn.Resp:1");
    test::run_events_for(30);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(events_of("=7:\r\n"), Strings{"change 3 1=7"});
}

// The keep-alive keyword matches in any case and anywhere in the line. It gets exactly one reply,
// and nothing else follows within 30 ms.
TEST_F(IocpClient, AnswersKeepAliveInAnyCase) {
    connect_client();
    peer.send("xx aRn.ViVo yy\r\n");
    EXPECT_EQ(peer.line(), "Arn.vivo:");
    EXPECT_EQ(peer.received_for(30), "");
}

// The manager retries a failed link; a connection the server ended is one.
TEST_F(IocpClient, EndFromTheServerDropsTheConnectionWithoutAMessageAndFailsTheLink) {
    // On "Arn.Fin:" from the server, the client closes its socket without sending anything and
    // reports status 1 (failed), not -1. That failure is what lets the manager retry.
    connect_client();
    peer.send("Arn.Fin:\r\n");
    EXPECT_TRUE(peer.closed_by_peer());
    EXPECT_TRUE(test::wait_until([&] { return recorder.events.back() == "closed 3"; }));
    EXPECT_EQ(recorder.statuses, (Strings{"3:0", "3:1"}));
}

// A server-side close produces exactly one closed event and one status 1, even after further
// events run.
TEST_F(IocpClient, AServerThatClosesIsReportedOnceAndFailsTheLink) {
    connect_client();
    peer.close();
    EXPECT_TRUE(test::wait_until([&] { return recorder.events.back() == "closed 3"; }));
    test::run_events_for(50);
    EXPECT_EQ(recorder.events, (Strings{"connect 3", "closed 3"}));
    EXPECT_EQ(recorder.statuses, (Strings{"3:0", "3:1"}));
}

// 70000 bytes with no line end make the client close the connection instead of buffering on.
TEST_F(IocpClient, AnOverlongLineClosesTheConnection) {
    connect_client();
    peer.send(std::string(70000, '1'));
    EXPECT_TRUE(peer.closed_by_peer());
    EXPECT_TRUE(test::wait_until([&] { return recorder.events.back() == "closed 3"; }));
}

// Out-of-range offsets send nothing, as the empty 30 ms read shows.
TEST_F(IocpClient, WritesAndKeysGoOutAndWritesFillTheCacheAtOnce) {
    connect_client();
    client->poner_valor_offset(20, 7);
    EXPECT_EQ(client->coger_valor_offset(20), 7);
    EXPECT_EQ(peer.line(), "Arn.Resp:20=7:");
    client->poner_valor_key(5, -1);
    EXPECT_EQ(peer.line(), "Arn.Key:5=-1:");
    client->poner_valor_offset(10000, 1); // ignored, no table is indexed
    client->poner_valor_offset(-3, 1);
    EXPECT_EQ(peer.received_for(30), "");
}

// A close initiated by the client sends "Arn.Fin:" and reports -1 (stopped), unlike the
// server-ended case above, which reports 1.
TEST_F(IocpClient, CloseSendsTheEndAndReportsStopped) {
    connect_client();
    client->close();
    EXPECT_EQ(peer.line(), "Arn.Fin:");
    EXPECT_TRUE(peer.closed_by_peer());
    EXPECT_EQ(recorder.statuses, (Strings{"3:0", "3:-1"}));
}

// A refused connection gives one fail event and one status 1. Waiting on afterwards adds nothing.
TEST_F(IocpClient, AFailedAttemptIsReportedOnce) {
    client = make_client(closed_port());
    client->conectar();
    EXPECT_TRUE(test::wait_until([&] { return !recorder.statuses.empty(); }));
    test::run_events_for(50);
    EXPECT_EQ(recorder.events, Strings{"fail 3"});
    EXPECT_EQ(recorder.statuses, Strings{"3:1"});
}

// A port string that does not parse as a number reports failure through the same status 1.
TEST_F(IocpClient, APortThatIsNoNumberFails) {
    client = make_client(0);
    client->datos_conexion.puerto = "80x";
    client->conectar();
    EXPECT_TRUE(test::wait_until([&] { return !recorder.statuses.empty(); }));
    EXPECT_EQ(recorder.statuses, Strings{"3:1"});
}

// Destroying a client before its delayed attempt runs removes its QObject and timer. No connection
// reaches the listener, and no event or status is recorded.
TEST_F(IocpClient, DiscardingAPendingClientLeavesNoSocketOrTimer) {
    client = make_client(server.port());
    client->datos_conexion.intervalo_inicio = 100;
    client->conectar();
    const QPointer<const QObject> io = client->io_object();
    client.reset();
    test::run_events_for(200);
    EXPECT_TRUE(io.isNull());
    EXPECT_FALSE(server.accept(0).open());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.statuses.empty());
}

// Offset 12 gets value 9 through a received line, while offset 3 has no value yet. Syncro reports
// both in ascending order with their cached values (0 for 3). A second pass reports nothing new.
TEST_F(IocpClient, SyncroReportsEveryRegisteredOffsetOnceWithItsCachedValue) {
    connect_client();
    client->reg_offset(12);
    client->reg_offset(3);
    // Consumes the two registration lines sent by the two reg_offset calls.
    peer.line(), peer.line();
    events_of("Arn.Resp:12=9:\r\n");
    recorder.events.clear();
    client->Syncro();
    EXPECT_EQ(recorder.events, (Strings{"syncro 3 3=0", "syncro 3 12=9"}));
    client->Syncro();
    EXPECT_EQ(recorder.events.size(), 2u);
    client->reg_offset(4); // the pass cleared the earlier marks
    EXPECT_EQ(peer.line(), "Arn.Inicio:4:");
}

} // namespace
} // namespace veltran::testing
