// TFSUIPC against the real peer: open and close with their events and
// statuses, polling with change detection, and writes.
#include "links/fsuipc/fsuipc_link.h"
#include "links/simlink/tests/sim_link_fixture.h"
#include "recording_fsuipc_events.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veltran {
namespace {

using test::TPeerProcess;

class FsuipcLink : public test::SimLinkTest<TFSUIPC, test::TRecordingFsuipcEvents> {
protected:
    void TearDown() override {
        if (link.conectado_fsuipc()) link.desconectardllfsuipc();
    }

    // Starts the peer with these lines already played.
    void start_peer(const std::vector<std::string>& lines = {}) {
        peer = std::make_unique<TPeerProcess>(std::vector<std::string>{"fsuipc"});
        for (const std::string& line : lines)
            peer->send(line);
        peer->send("watch 0xFFFF 1"); // its first line printed tells the lines were played
        peer->send("set 0xFFFF 1 1");
        ASSERT_TRUE(peer->wait_for_line("0xFFFF=1"));
    }

    bool changes_reach(std::size_t count) {
        return test::wait_until([&] { return events.values.size() >= count; });
    }
};

TEST_F(FsuipcLink, WithoutAPeerTheOpenFailsOnceWithTheText) {
    EXPECT_EQ(link.conectardllfsuipc(), fsuipc_nofs);
    EXPECT_EQ(events.calls,
              std::vector<std::string>{"error Error FSUIPC Cannot link to FSUIPC or WideClient"});
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(link.conectado_fsuipc());
}

TEST_F(FsuipcLink, ClosingALinkNeverOpenedSaysUnknownError) {
    link.desconectardllfsuipc();
    EXPECT_EQ(events.calls,
              std::vector<std::string>{"disconnect DisConnected from FSUIPC UnKnow Error"});
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{0, -1}}));
}

TEST_F(FsuipcLink, OpenAndCloseTellTheScriptsAndTheManager) {
    start_peer();
    EXPECT_EQ(link.conectardllfsuipc(), fsuipc_ok);
    EXPECT_TRUE(link.conectado_fsuipc());
    EXPECT_EQ(link.conectardllfsuipc(), fsuipc_unknown); // already open
    link.desconectardllfsuipc();
    EXPECT_FALSE(link.conectado_fsuipc());
    EXPECT_EQ(events.calls, (std::vector<std::string>{
                                "connect Connected to FSUIPC OK",
                                "error Error FSUIPC UnKnow Error",
                                "disconnect DisConnected from FSUIPC OK",
                            }));
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, -1}}));
    EXPECT_TRUE(peer->wait_for_line("close"));
}

// Each size is read as the signed integer of its width; a value 0 equals the
// initial last value and raises nothing at the first poll.
TEST_F(FsuipcLink, ChangesAreSignExtendedBySize) {
    start_peer({"set 0x0D0C 1 0xFF", "set 0x0BC8 2 0x8000", "set 0x0B00 8 -81985529216486896",
                "set 0x0570 4 0x7FFFFFFF"});
    ASSERT_EQ(link.conectardllfsuipc(), fsuipc_ok);
    link.iniciar_offsetfsuipc(0x0D0C, 1);
    link.iniciar_offsetfsuipc(0x0BC8, 2);
    link.iniciar_offsetfsuipc(0x0B00, 8);
    link.iniciar_offsetfsuipc(0x0570, 4);
    link.iniciar_offsetfsuipc(0x0560, 4); // holds 0
    ASSERT_TRUE(changes_reach(4));
    test::run_events_for(50);
    EXPECT_EQ(events.calls, (std::vector<std::string>{
                                "connect Connected to FSUIPC OK",
                                "change 3340 -1",
                                "change 3016 -32768",
                                "change 2816 -81985529216486896",
                                "change 1392 2147483647",
                            }));
    EXPECT_EQ(events.values[0].vtype(), varShortInt);
    EXPECT_EQ(events.values[1].vtype(), varSmallint);
    EXPECT_EQ(events.values[2].vtype(), varInt64);
    EXPECT_EQ(events.values[3].vtype(), varInteger);
    EXPECT_EQ(link.leer_fsuipcdll(0x0D0C, 1), -1);
    EXPECT_EQ(link.leer_fsuipcdll(0x0BC8, 2), -32768);
    EXPECT_EQ(link.leer_fsuipcdll(0x0BC8, 1), 0); // the low byte of 0x8000
    EXPECT_EQ(link.leer_fsuipcdll(0x0560, 4), 0);
}

TEST_F(FsuipcLink, AWriteGoesOutAtOnceAndComesBackByThePoll) {
    start_peer();
    link.escribe_fsuipcdll(0x0560, 4, 5); // closed: nothing is written
    ASSERT_EQ(link.conectardllfsuipc(), fsuipc_ok);
    link.iniciar_offsetfsuipc(0x0560, 4);
    link.escribe_fsuipcdll(0x0560, 4, 0x1234500000005); // only the low four bytes
    EXPECT_TRUE(peer->wait_for_line("write 0x0560 4 5"));
    ASSERT_TRUE(changes_reach(1));
    EXPECT_EQ(events.calls.back(), "change 1376 5");
    EXPECT_EQ(link.leer_fsuipcdll(0x0560, 4), 5);
    EXPECT_EQ(peer->count_lines_starting("write"), 1u);
}

TEST_F(FsuipcLink, ThePeerChangingAValueRaisesOneEventPerChange) {
    start_peer();
    link.set_interval(0); // polls continuously
    ASSERT_EQ(link.conectardllfsuipc(), fsuipc_ok);
    link.iniciar_offsetfsuipc(0x0BC8, 2);
    peer->send("set 0x0BC8 2 1");
    ASSERT_TRUE(changes_reach(1));
    peer->send("set 0x0BC8 2 2");
    ASSERT_TRUE(changes_reach(2));
    test::run_events_for(50);
    EXPECT_EQ(events.values.size(), 2u);
    EXPECT_EQ(events.calls.back(), "change 3016 2");
}

TEST_F(FsuipcLink, OffsetsOutsideTheSpaceAreRefused) {
    start_peer();
    ASSERT_EQ(link.conectardllfsuipc(), fsuipc_ok);
    for (std::int64_t offset : {-1LL, 0x10000LL, 1LL << 40}) {
        link.iniciar_offsetfsuipc(offset, 4);
        link.escribe_fsuipcdll(offset, 4, 9);
        EXPECT_EQ(link.leer_fsuipcdll(offset, 4), 0);
    }
    link.escribe_fsuipcdll(0x0100, 2, 9); // a sound write, for the order of the lines
    EXPECT_TRUE(peer->wait_for_line("write 0x0100 2 9"));
    EXPECT_EQ(peer->count_lines_starting("write"), 1u);
    EXPECT_EQ(link.leer_fsuipcdll(0x0200, 4), 0); // never registered
}

TEST_F(FsuipcLink, RegistrationsBeyondTheTableAreRefusedWithADebugLine) {
    for (std::int32_t offset = 0; offset < TFSUIPC::table_size; ++offset)
        link.iniciar_offsetfsuipc(offset, 1);
    EXPECT_TRUE(log.debug_lines.empty());
    link.iniciar_offsetfsuipc(TFSUIPC::table_size, 1);
    link.iniciar_offsetfsuipc(7, 2); // already held: no line
    EXPECT_EQ(log.debug_lines,
              std::vector<std::string>{"Error on FSUIPC register, table full, offset=50000"});
    link.desconectardllfsuipc(); // empties the table for the tests after this one
}

// A link whose peer is gone can never exchange again: it ends once, as a
// failed open does, so that the manager shows it and retries.
TEST_F(FsuipcLink, APeerThatDiesEndsTheLinkWithOneErrorAndStatusFailed) {
    for (const bool by_write : {false, true}) {
        SCOPED_TRACE(by_write ? "noticed by a write" : "noticed by the poll");
        events.calls.clear();
        statuses.clear();
        start_peer({"set 0x0BC8 2 3"});
        if (by_write) link.set_interval(60000); // only the open's poll
        ASSERT_EQ(link.conectardllfsuipc(), fsuipc_ok);
        link.iniciar_offsetfsuipc(0x0BC8, 2);
        if (!by_write) {
            ASSERT_TRUE(changes_reach(events.values.size() + 1));
        }
        peer->kill(SIGKILL);
        peer->wait_exit();
        if (by_write) link.escribe_fsuipcdll(0x0BC8, 2, 4);
        ASSERT_TRUE(test::wait_until([&] { return !link.conectado_fsuipc(); }));
        test::run_events_for(50);
        link.escribe_fsuipcdll(0x0BC8, 2, 5); // closed: nothing happens
        link.procesa_fsuipc();
        EXPECT_EQ(events.calls.back(), "error Error FSUIPC IPC sendmessage failed all retries");
        EXPECT_EQ(std::count_if(events.calls.begin(), events.calls.end(),
                                [](const std::string& c) { return c.starts_with("error"); }),
                  1);
        EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
        EXPECT_EQ(link.leer_fsuipcdll(0x0BC8, 2), 0);
        link.set_interval(10);
    }
}

} // namespace
} // namespace veltran
