// The FSUIPC client interface against the real peer program.
#include "links/fsuipc/fsuipc_client.h"
#include "links/fsuipc/fsuipc_protocol.h"
#include "links/simlink/local_socket.h"
#include "test_support/peer_process.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace veltran {
namespace {

using test::TPeerProcess;

// Tries a local stream connection to the peer's name and closes it straight away, so it only
// reports whether the peer accepts connections at this moment.
bool peer_listens() {
    const int fd = connect_local(peer_name(fsuipc_wire::peer_base_name), SOCK_STREAM);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

class FsuipcClient : public ::testing::Test {
protected:
    void SetUp() override { test::use_own_peer_tag(); }

    // The peer's arguments always start with "fsuipc". Waiting until it listens keeps Open from
    // racing the peer's startup; it is an EXPECT, so the test goes on even if the peer never comes
    // up.
    std::unique_ptr<TPeerProcess> start_peer(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), "fsuipc");
        auto peer = std::make_unique<TPeerProcess>(extra);
        EXPECT_TRUE(test::eventually(peer_listens));
        return peer;
    }

    TFsuipcClient client;
    int result = -1;
};

TEST_F(FsuipcClient, WithoutAPeerOpenCannotLink) {
    // With nothing listening, Open fails with fsuipc_nofs and leaves the link closed.
    EXPECT_FALSE(client.Open(0, result));
    EXPECT_EQ(result, fsuipc_nofs);
    EXPECT_EQ(fsuipc_error_text(result), "Cannot link to FSUIPC or WideClient");
    EXPECT_FALSE(client.is_open());
}

TEST_F(FsuipcClient, CallsOnAClosedLinkAreRefused) {
    std::int32_t value = 0;
    EXPECT_FALSE(client.Read(0x560, 4, &value, result));
    EXPECT_EQ(result, fsuipc_notopen);
    EXPECT_FALSE(client.Write(0x560, 4, &value, result));
    EXPECT_EQ(result, fsuipc_notopen);
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_notopen);
    client.Close(); // closing a link never opened is harmless
}

TEST_F(FsuipcClient, ReadsAndWritesTravelInOneExchange) {
    auto peer = start_peer();
    ASSERT_TRUE(client.Open(0, result)) << result;
    ASSERT_TRUE(peer->wait_for_line("open"));
    peer->send("set 0x0560 4 123456");
    peer->send("watch 0x0BC8 2");

    std::int32_t altitude = 0;
    std::int16_t gear_before = -1, gear_after = -1;
    const std::int16_t gear = 16383;
    // The peer acts on the lines in order; wait until the set has been seen.
    ASSERT_TRUE(test::eventually([&] {
        // Process empties the queue whatever its outcome, so each attempt queues its read again
        // before exchanging.
        int r;
        return client.Read(0x560, 4, &altitude, r) && client.Process(r) && altitude == 123456;
    }));
    // One exchange carries all three requests in queue order. The first read sees the value from
    // before the write (0, since only the watch touched 0x0BC8), and the last read sees 16383.
    ASSERT_TRUE(client.Read(0x0BC8, 2, &gear_before, result));
    ASSERT_TRUE(client.Write(0x0BC8, 2, &gear, result));
    ASSERT_TRUE(client.Read(0x0BC8, 2, &gear_after, result));
    ASSERT_TRUE(client.Process(result)) << result;
    EXPECT_EQ(gear_before, 0);
    EXPECT_EQ(gear_after, gear);
    EXPECT_TRUE(peer->wait_for_line("write 0x0BC8 2 16383"));
    EXPECT_TRUE(peer->wait_for_line("0x0BC8=16383"));

    client.Close();
    EXPECT_TRUE(peer->wait_for_line("close"));
}

TEST_F(FsuipcClient, ProtocolMisuseGivesItsCode) {
    auto peer = start_peer();
    ASSERT_TRUE(client.Open(0, result));
    EXPECT_FALSE(client.Open(0, result));
    EXPECT_EQ(result, fsuipc_open);
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_nodata);

    // A request reaching past the offset space spoils the whole exchange.
    std::int16_t two = 7;
    std::int16_t read_back = -1;
    ASSERT_TRUE(client.Write(0x10, 2, &two, result));
    // The read covers 0xFFFF and 0x10000, one byte past the 0x10000-byte space. The write queued
    // before it fails with it, the destination is left at -1, and the link stays open because only
    // a vanished peer ends it.
    ASSERT_TRUE(client.Read(0xFFFF, 2, &read_back, result));
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_data);
    EXPECT_EQ(read_back, -1);
    EXPECT_TRUE(client.is_open());

    // The request area holds 32 KB.
    std::vector<unsigned char> big(8000);
    int added = 0;
    // Each 8000-byte write takes request_length(8000) = 12 + 8000 = 8012 bytes. Four use 32048 of
    // the 32768-byte area; a fifth would need 40060, so it is refused with fsuipc_size, and the
    // four already queued still process.
    while (client.Write(0, 8000, big.data(), result))
        ++added;
    EXPECT_EQ(added, 4);
    EXPECT_EQ(result, fsuipc_size);
    EXPECT_TRUE(client.Process(result)) << result;
}

TEST_F(FsuipcClient, APeerThatDiesFailsTheExchangeAndLeavesNothingBehind) {
    auto peer = start_peer();
    ASSERT_TRUE(client.Open(0, result));
    ASSERT_TRUE(peer->wait_for_line("open"));
    // Waiting for the exit makes sure the peer's end of the socket is gone before Process runs.
    peer->kill(SIGKILL);
    peer->wait_exit();
    std::int32_t value = 0;
    ASSERT_TRUE(client.Read(0x560, 4, &value, result));
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_sendmsg);
    EXPECT_FALSE(client.is_open());
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_notopen);

    // A fresh client cannot open either, which shows that nothing is left listening after the peer
    // died.
    TFsuipcClient next;
    EXPECT_FALSE(next.Open(0, result));
    EXPECT_EQ(result, fsuipc_nofs);
}

// With nothing queued there is no exchange, yet the peer's going is seen.
TEST_F(FsuipcClient, APeerThatDiesFailsEvenAnEmptyProcess) {
    auto peer = start_peer();
    ASSERT_TRUE(client.Open(0, result));
    ASSERT_TRUE(peer->wait_for_line("open"));
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_nodata); // the peer still there
    peer->kill(SIGKILL);
    peer->wait_exit();
    // Once the peer is gone, an empty queue reports fsuipc_sendmsg instead of fsuipc_nodata.
    EXPECT_FALSE(client.Process(result));
    EXPECT_EQ(result, fsuipc_sendmsg);
    EXPECT_FALSE(client.is_open());
}

// The peer stops answering, then dies while the client waits for its answer.
TEST_F(FsuipcClient, APeerThatDiesDuringAnExchangeFailsIt) {
    auto peer = start_peer();
    ASSERT_TRUE(client.Open(0, result));
    // SIGSTOP keeps the socket alive but silent. The kill comes after 100 ms, far short of
    // answer_attempts × attempt_ms = 20 s, so the failure shows the wait ends on the peer's death
    // rather than on the timeout.
    peer->kill(SIGSTOP);
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer->kill(SIGKILL);
    });
    std::int32_t value = 0;
    ASSERT_TRUE(client.Read(0x560, 4, &value, result));
    EXPECT_FALSE(client.Process(result));
    killer.join();
    EXPECT_EQ(result, fsuipc_sendmsg);
    EXPECT_FALSE(client.is_open());
}

TEST_F(FsuipcClient, OnlyOnePeerRunsAtATime) {
    auto first = start_peer();
    TPeerProcess second({"fsuipc"});
    // The second peer gives up with exit code 1, while the first one keeps listening.
    EXPECT_EQ(second.wait_exit(), 1);
    EXPECT_TRUE(peer_listens());
}

TEST(FsuipcErrorTexts, CodesOutsideTheTableAreUnknown) {
    EXPECT_EQ(fsuipc_error_text(0), "OK");
    EXPECT_EQ(fsuipc_error_text(15),
              "Read or Write request cannot be added, memory for Process is full");
    // Code 16 is inside the table, yet its text is the same one given to -1 and 17, which fall
    // outside it.
    EXPECT_EQ(fsuipc_error_text(16), "UnKnow Error");
    EXPECT_EQ(fsuipc_error_text(-1), "UnKnow Error");
    EXPECT_EQ(fsuipc_error_text(17), "UnKnow Error");
}

} // namespace
} // namespace veltran
