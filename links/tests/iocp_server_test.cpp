// The IOCP server against raw clients on 127.0.0.1: the greeting, the
// subscriptions, the broadcasts of the process-wide table and the writes of
// clients, and what a misbehaving client cannot do to the others.
#include "link_recorder.h"
#include "raw_peer.h"

#include <gtest/gtest.h>

namespace veltran::testing {
namespace {

using Strings = std::vector<std::string>;

// Each test gets a fresh server listening on loopback, with its events and status calls captured
// by the fixture's recorder.
class IocpServer : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_application();
        // Port "0" lets the system pick a free port. The tests read it back through
        // listening_port, so runs never collide on a fixed port.
        server.puerto = "0";
        server.address = "127.0.0.1";
        server.OnStatus = recorder.status_handler();
        // An ASSERT in SetUp stops the test when listening fails, printing the server's own
        // reason.
        ASSERT_TRUE(server.listen()) << server.listen_error();
    }

    // A connected client that read the greeting and subscribed to `offsets`
    // (an Arn.Inicio list such as ":5:7:"); its state line is read too.
    TRawSocket subscriber(std::string_view offsets) {
        TRawSocket c = TRawSocket::connect_to(server.listening_port());
        EXPECT_EQ(c.line(), "Arn.TIPOSER:VELTRAN7:");
        c.send("Arn.Inicio" + std::string(offsets) + "\r\n");
        // The answer to the subscription is dropped, so a test's first line() gets only what its
        // own actions caused.
        c.line();
        return c;
    }

    TLinkRecorder recorder;
    // Members are built in declaration order, so the recorder must be declared first to exist when
    // the server takes it.
    TIOCPSERVER server{recorder};
};

TEST_F(IocpServer, GreetsThenAnswersASubscriptionWithTheCurrentValues) {
    // Listening in SetUp has already made exactly one status call.
    EXPECT_EQ(recorder.statuses, Strings{"11:0"});
    TRawSocket c = TRawSocket::connect_to(server.listening_port());
    EXPECT_EQ(c.line(), "Arn.TIPOSER:VELTRAN7:");
    c.send("Arn.Inicio:5:7:\r\n");
    // The answer pairs each subscribed offset with its table value. No test here writes 5 or 7, so
    // both read -1.
    EXPECT_EQ(c.line(), "Arn.Resp:5=-1:7=-1:");
}

TEST_F(IocpServer, SubscriptionsSkipWhatIsNoOffset) {
    TRawSocket c = TRawSocket::connect_to(server.listening_port());
    c.line();
    // The list mixes lower case, a non-number, an offset past 9999, a negative, an empty field and
    // a value one past the int32 range. Only 5 and 7 survive, in their order.
    c.send("arn.inicio:5:x:99999:-2::7:2147483648:\r\n");
    EXPECT_EQ(c.line(), "Arn.Resp:5=-1:7=-1:");
}

// The first broadcast in a process sends every subscribed offset: nothing was
// sent before, so every value differs from the last sent one. Later writes
// send only what changed.
bool first_and_later_broadcasts() {
    // The function builds its own server and returns a bool instead of using EXPECTs, because it
    // runs in the death test's child, and only the exit code reaches the parent.
    test::ensure_qt_application();
    TLinkRecorder recorder;
    TIOCPSERVER server(recorder);
    server.puerto = "0";
    server.address = "127.0.0.1";
    server.listen();
    auto subscribed = [&](std::string_view list) {
        TRawSocket c = TRawSocket::connect_to(server.listening_port());
        c.line();
        c.send("Arn.Inicio" + std::string(list) + "\r\n");
        c.line();
        return c;
    };
    TRawSocket a = subscribed(":1:2:"), b = subscribed(":3:");
    server.send_var(2, 40);
    // Writing offset 2 reaches every client. Client a gets both of its offsets, with 1 still -1,
    // and b gets 3=-1 although 3 was never written.
    const bool first = a.line() == "Arn.Resp:1=-1:2=40:" && b.line() == "Arn.Resp:3=-1:";
    server.send_var(2, 41);
    // Only offset 2 changed, so a gets just that pair and b gets a line with no pairs.
    const bool later = a.line() == "Arn.Resp:2=41:" && b.line() == "Arn.Resp:";
    return first && later;
}

// Run in a process of its own, since the tables live as long as the process.
TEST(IocpServerProcess, FirstWriteSendsEverySubscribedOffsetThenOnlyChanges) {
    // The threadsafe style re-runs the test binary for this one test. The child therefore starts
    // with empty tables instead of a forked copy of this process's writes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 only when both checks held. The empty pattern accepts any stderr output.
    EXPECT_EXIT(std::exit(first_and_later_broadcasts() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(IocpServer, TheSameValueTwiceSendsItOnceThenALineWithoutPairs) {
    TRawSocket c = subscriber(":120:");
    server.send_var(120, 77);
    EXPECT_EQ(c.line(), "Arn.Resp:120=77:");
    // The repeated value equals the last one sent, so the client still gets a line, but it has no
    // pairs.
    server.send_var(120, 77);
    EXPECT_EQ(c.line(), "Arn.Resp:");
    EXPECT_EQ(TIOCPSERVER::server_value(120), 77);
}

TEST_F(IocpServer, SeveralValuesAtOnceGoOutAsOneLineOfWhatChanged) {
    TRawSocket c = subscriber(":130:131:132:");
    server.send_var(131, 5);
    // Writing 131=5 and reading its line first leaves 131 unchanged in the batch below.
    c.line();
    const TOffsetValue values[] = {{130, 1}, {131, 5}, {10000, 9}, {132, -3}};
    // 10000 lies outside the table and 131 is unchanged, so the single line carries only 130 and
    // 132, in the order given.
    server.send_vars(values);
    EXPECT_EQ(c.line(), "Arn.Resp:130=1:132=-3:");
    EXPECT_EQ(TIOCPSERVER::server_value(132), -3);
}

TEST_F(IocpServer, ScriptWritesOutsideTheTableAreIgnored) {
    TRawSocket c = subscriber(":170:");
    server.send_var(10000, 1);
    server.send_var(-1, 1);
    // Neither write reaches a table offset, so for 50 ms nothing arrives at all, not even a line
    // without pairs.
    EXPECT_EQ(c.received_for(50), "");
}

TEST_F(IocpServer, AClientWriteWithoutClosingColonCommitsOnTheCarriageReturn) {
    // The writer subscribes to nothing, so only the other client's lines are checked.
    TRawSocket writer = subscriber(":"), other = subscriber(":130:");
    writer.send("Arn.Resp:130=3\r\n");
    EXPECT_EQ(other.line(), "Arn.Resp:"); // the write already updated the last-sent table
    EXPECT_EQ(recorder.events, Strings{"server 130=3"});
    // The repeated write changes nothing, so it raises no new event, yet the other client still
    // gets a line without pairs.
    writer.send("Arn.Resp:130=3\r\n");
    EXPECT_EQ(other.line(), "Arn.Resp:");
    EXPECT_EQ(recorder.events, Strings{"server 130=3"});
    EXPECT_EQ(TIOCPSERVER::server_value(130), 3);
}

TEST_F(IocpServer, AnOffsetMarkedForEveryWriteReportsRepeatedValuesOthersOnlyChanges) {
    server.report_every_write(135);
    server.report_every_write(10000); // no offset: ignored
    TRawSocket writer = subscriber(":");
    // Three lines arrive in one send. 135 is reported on every write, while 136 is reported only
    // on its first, since the second write repeats the value.
    writer.send("Arn.Resp:135=1:136=1:\r\nArn.Resp:135=1:136=1:\r\nArn.Resp:135=1:\r\n");
    test::wait_until([&] { return recorder.events.size() >= 4; });
    // After the four expected events, the loop runs 30 ms more to catch a fifth one that must not
    // come.
    test::run_events_for(30);
    EXPECT_EQ(recorder.events,
              (Strings{"server 135=1", "server 136=1", "server 135=1", "server 135=1"}));
}

TEST_F(IocpServer, ReadsClientWritesTableDriven) {
    TRawSocket writer = subscriber(":");
    struct Case {
        std::string block;
        Strings events;
    };
    const Case cases[] = {
        {"arn.resp:140=1:141=-2:\r\n", {"server 140=1", "server 141=-2"}},
        {"Arn.Resp:10000=5:-1=3:142=4:\r\n", {"server 142=4"}}, // outside 0..9999 ignored
        {"Arn.Resp:143=1:144=2:\r\nArn.Resp:145=3:\r\n",
         {"server 143=1", "server 144=2", "server 145=3"}},
        {"Arn.Re", {}},
        {"sp:146=5:\r\n", {"server 146=5"}}, // a line split in two arrives whole
        {std::string("\0\0garbage\0\xff\r\n", 14), {}},
        {"ARN.RESP:147=9:\n", {"server 147=9"}}, // a bare LF ends a line too
    };
    // All cases share one connection and run in order. Leftover bytes carry over, so the "Arn.Re"
    // fragment is completed by the next case's "sp:146=5:". The garbage line must not close the
    // connection, since the last case still has to produce its event.
    for (const Case& c : cases) {
        recorder.events.clear();
        writer.send(c.block);
        // Wait for what must come however slow the machine; a block that must
        // give nothing gets a short while to show that it does not.
        if (c.events.empty())
            test::run_events_for(30);
        else
            test::wait_until([&] { return recorder.events.size() >= c.events.size(); });
        EXPECT_EQ(recorder.events, c.events) << c.block;
    }
}

TEST_F(IocpServer, AnswersKeepAliveInAnyCase) {
    TRawSocket c = subscriber(":");
    // The keep-alive marker is found in the middle of a line and in mixed case.
    c.send("hello Arn.ViVo\r\n");
    EXPECT_EQ(c.line(), "Arn.vivo:");
}

TEST_F(IocpServer, ABadNumberClosesOnlyThatClientAndKeepsWhatCameBefore) {
    TRawSocket bad = subscriber(":"), good = subscriber(":150:151:");
    // 150=1 comes before the malformed 151 value, so it is still reported. The connection then
    // closes, while the good client keeps receiving broadcasts.
    bad.send("Arn.Resp:150=1:151=1-2:\r\n");
    EXPECT_TRUE(bad.closed_by_peer());
    EXPECT_EQ(recorder.events, Strings{"server 150=1"});
    server.send_var(151, 8);
    EXPECT_EQ(good.line(), "Arn.Resp:151=8:");
}

TEST_F(IocpServer, AnOverlongLineOrFloodClosesOnlyThatClient) {
    TRawSocket flood = subscriber(":"), good = subscriber(":160:");
    // 70000 bytes arrive without a line end.
    flood.send(std::string(70000, 'A'));
    EXPECT_TRUE(flood.closed_by_peer());
    good.send("Arn.Resp:160=2:\r\n");
    // The good client's own write updates the last-sent table, so it gets back a line without
    // pairs. Its connection is unaffected by the flood.
    EXPECT_EQ(good.line(), "Arn.Resp:");
    server.send_var(160, 6);
    EXPECT_EQ(good.line(), "Arn.Resp:160=6:");
}

TEST_F(IocpServer, ManyClientsWritingAtOnceLoseNoValue) {
    std::vector<TRawSocket> writers;
    for (int i = 0; i < 8; ++i)
        writers.push_back(subscriber(":"));
    std::string lines;
    for (int n = 0; n < 500; ++n)
        lines += "Arn.Resp:" + std::to_string(1000 + n) + "=" + std::to_string(n + 1) + ":\r\n";
    for (const TRawSocket& w : writers)
        w.send(lines);
    // Wait for the last offset, then check that every one of the 500 holds its value.
    EXPECT_TRUE(test::wait_until([&] { return TIOCPSERVER::server_value(1499) == 500; }));
    for (int n = 0; n < 500; ++n)
        ASSERT_EQ(TIOCPSERVER::server_value(1000 + n), n + 1);
}

TEST_F(IocpServer, StoppingEndsEveryClientAndReportsStopped) {
    TRawSocket c = subscriber(":");
    server.cerrar_conexion();
    EXPECT_TRUE(c.closed_by_peer());
    EXPECT_FALSE(server.activado_server());
    // Stopping adds a second status call after the one from listening.
    EXPECT_EQ(recorder.statuses, (Strings{"11:0", "11:-1"}));
}

TEST(IocpServerListen, APortOrAddressThatCannotBeOpenedSaysWhy) {
    test::ensure_qt_application();
    TRawListener taken;
    TLinkRecorder recorder;
    struct Case {
        std::string address, port;
    };
    // The cases are a port already held by the raw listener, a non-numeric port, a host that does
    // not resolve, and a port past 65535.
    const Case cases[] = {{"127.0.0.1", std::to_string(taken.port())},
                          {"127.0.0.1", "http"},
                          {"no.such.address", "0"},
                          {"127.0.0.1", "70000"}};
    for (const Case& c : cases) {
        TIOCPSERVER server(recorder);
        server.OnStatus = recorder.status_handler();
        server.address = c.address;
        server.puerto = c.port;
        EXPECT_FALSE(server.listen()) << c.address << ":" << c.port;
        EXPECT_FALSE(server.listen_error().empty());
        EXPECT_FALSE(server.activado_server());
    }
    // A failed listen makes no status call.
    EXPECT_TRUE(recorder.statuses.empty());
}

} // namespace
} // namespace veltran::testing
