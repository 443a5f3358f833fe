// TIFLY against the real peer: the open's status codes and debug lines,
// polling, commands, and a lost aircraft.
#include "links/ifly/ifly_link.h"
#include "links/simlink/tests/sim_link_fixture.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

using test::TPeerProcess;

// Keeps each event as one line of text so the tests can compare whole sequences.
class TRecordingIflyEvents : public TIflyEvents {
public:
    std::vector<std::string> calls;
    void ifly_changed(std::int32_t variable, const Variant& value) override {
        calls.push_back("change " + std::to_string(variable) + " " + value.to_utf8());
    }
    void ifly_connected() override { calls.push_back("connect"); }
    void ifly_disconnected() override { calls.push_back("disconnect"); }
};

// True when a live simulator's block can be mapped right now; the block is unmapped again on
// return.
bool block_served() {
    TIflyBlock block;
    return block.map();
}
// True when the command channel accepts a connection and sends its hello; the channel is closed
// again on return.
bool channel_there() {
    TIflyCommandChannel channel;
    return channel.open();
}

class IflyLink : public test::SimLinkTest<TIFLY, TRecordingIflyEvents> {
protected:
    // The peer, once it serves its block and its channel is as asked.
    void start_peer(bool window = true) {
        // Waits first for the block, then until the channel's presence matches the window
        // argument, so each test starts from a known peer state.
        peer = std::make_unique<TPeerProcess>(std::vector<std::string>{"ifly"});
        ASSERT_TRUE(test::eventually(block_served));
        if (!window) peer->send("window 0");
        ASSERT_TRUE(test::eventually([&] { return channel_there() == window; }));
    }
    void connect(std::span<const std::string> bound = {}) {
        link.conectarifly(bound);
        ASSERT_TRUE(link.conectado_ifly());
    }
    // Waits for the timer-driven poll, which delivers events asynchronously.
    bool calls_reach(std::size_t count) {
        return test::wait_until([&] { return events.calls.size() >= count; });
    }
    bool debug_line_starting(std::string_view prefix) const {
        for (const std::string& line : log.debug_lines)
            if (line.starts_with(prefix)) return true;
        return false;
    }
};

// Opens with no peer, then with a peer lacking the channel, then with the channel but state 0,
// checking each status code.
TEST_F(IflyLink, OpenStatusTellsWhatIsMissing) {
    link.conectarifly();
    // With no peer the channel open fails too, giving 12 and the INIT debug line.
    EXPECT_EQ(statuses.back(), std::make_pair(10, int(ifly_neither)));
    EXPECT_EQ(log.debug_lines, std::vector<std::string>{"Error on Ifly write module INIT"});

    start_peer(false);
    link.conectarifly();
    EXPECT_EQ(statuses.back(), std::make_pair(10, int(ifly_no_channel)));
    // The second open adds one more INIT line because the channel is still missing.
    EXPECT_EQ(log.debug_lines.size(), 2u);
    EXPECT_EQ(log.debug_lines.back(), "Error on Ifly write module INIT");

    peer->send("window 1");
    peer->send("state 0");
    ASSERT_TRUE(test::eventually(channel_there));
    // Here the channel opens, so no debug line is added; only the state of 0 keeps the link down,
    // giving 10.
    link.conectarifly();
    EXPECT_EQ(statuses.back(), std::make_pair(10, int(ifly_no_aircraft)));
    EXPECT_FALSE(link.conectado_ifly());
    EXPECT_TRUE(events.calls.empty());
}

// A peer killed outright can leave its shared-memory object behind but no longer holds the lock,
// so map refuses it and the open reports 12.
TEST_F(IflyLink, AKilledPeerLeavesNoBlockThatConnects) {
    start_peer();
    peer->kill(SIGKILL);
    peer->wait_exit();
    link.conectarifly();
    EXPECT_EQ(statuses.back(), std::make_pair(10, int(ifly_neither)));
    EXPECT_FALSE(link.conectado_ifly());
}

// The first poll delivers each registered variable once, whatever its type;
// afterwards only changes are delivered.
TEST_F(IflyLink, RegisteredVariablesArriveOnceThenOnChange) {
    start_peer();
    peer->send("set Lights_Test_status 3");
    peer->send("set FLT_NO_0 A");
    peer->send("set TopOfClimb_Avail 1");
    peer->send("set APU_EGT 412.5");
    // The peer applies the sets asynchronously, so the link is opened and closed until APU_EGT
    // shows the set value.
    ASSERT_TRUE(test::eventually([&] {
        link.conectarifly();
        const bool ready = link.giveme_value(ifly_var_id("APU_EGT")).to_utf8() == "412.5";
        link.ifly_disconnect();
        return ready;
    }));
    events.calls.clear();
    statuses.clear();
    const std::vector<std::string> bound{"Lights_Test_status", "not a variable"};
    // The unknown bound name is skipped, leaving Lights_Test_status the only one registered at
    // connect.
    connect(bound);
    link.reg_offset(ifly_var_id("FLT_NO_0"));
    link.reg_offset(ifly_var_id("TopOfClimb_Avail"));
    link.reg_offset(ifly_var_id("APU_EGT"));
    // Both out-of-range ids are ignored without any status.
    link.reg_offset(-1);
    link.reg_offset(922);
    // Five calls: the connect event and one first delivery for each of the four registered
    // variables.
    ASSERT_TRUE(calls_reach(5));
    // Running further polls shows that unchanged values are not delivered again.
    test::run_events_for(50);
    // Changes arrive in ascending id order, the order read_values walks, not the order of
    // registration.
    EXPECT_EQ(events.calls,
              (std::vector<std::string>{"connect", "change 371 412.5", "change 821 True",
                                        "change 852 A", "change 894 3"}));
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{10, 0}}));
    // Only the changed variable is delivered on a later poll.
    peer->send("set Lights_Test_status 4");
    ASSERT_TRUE(calls_reach(6));
    EXPECT_EQ(events.calls.back(), "change 894 4");
    EXPECT_EQ(link.giveme_value(922).vtype(), varEmpty);
    EXPECT_EQ(link.giveme_value(-1).vtype(), varEmpty);

    link.ifly_disconnect();
    EXPECT_EQ(events.calls.back(), "disconnect");
    EXPECT_EQ(statuses.back(), std::make_pair(10, -1));
    // Once disconnected, even a registered id reads empty.
    EXPECT_EQ(link.giveme_value(894).vtype(), varEmpty);
}

TEST_F(IflyLink, CommandsArePostedWithADebugLine) {
    start_peer();
    connect();
    // 1285 and -1 are out of range and never reach the peer, so exactly two commands arrive.
    link.send_command(1285, 1);
    link.send_command(-1, 1);
    link.send_command(1284, 1);
    link.send_command(0, -7);
    EXPECT_TRUE(peer->wait_for_line("command 1284 KEY_COMMAND_INSTRUMENT_ISFD_BRT_DEC 1"));
    EXPECT_TRUE(peer->wait_for_line("command 0 KEY_COMMAND_GENERAL_LANDING_LIGHT -7"));
    EXPECT_EQ(peer->count_lines_starting("command"), 2u);
    ASSERT_EQ(log.debug_lines.size(), 2u);
    EXPECT_TRUE(log.debug_lines[0].starts_with("Ifly POSTMESSAGE FS main Window="));
    // The debug line carries the message number the peer sent in its hello.
    EXPECT_TRUE(log.debug_lines[0].ends_with(" Ifly_MSGSDK=49653 Ifly Command=1284 Ifly value=1"))
        << log.debug_lines[0];
}

TEST_F(IflyLink, AFailedPostReportsThirteen) {
    start_peer();
    connect();
    // The link's socket stays open on its side, so the post is attempted and the send fails.
    peer->send("window 0");
    ASSERT_TRUE(test::eventually([] { return !channel_there(); }));
    link.send_command(5, 1);
    EXPECT_EQ(statuses.back(), std::make_pair(10, int(ifly_post_failed)));
    EXPECT_EQ(log.debug_lines.back(), "Error on Ifly write module SEND");
}

// A state change to 0 while polling drops the link with status 1 and the STATE debug line, while
// the only event is still the connect.
TEST_F(IflyLink, ALostAircraftEndsThePollingWithoutDisconnectEvent) {
    start_peer();
    connect();
    peer->send("state 0");
    ASSERT_TRUE(test::wait_until([&] { return !link.conectado_ifly(); }));
    EXPECT_EQ(statuses.back(), std::make_pair(10, 1));
    EXPECT_EQ(log.debug_lines.back(), "Ifly STATE <>1");
    EXPECT_EQ(events.calls, std::vector<std::string>{"connect"});
}

} // namespace
} // namespace veltran
