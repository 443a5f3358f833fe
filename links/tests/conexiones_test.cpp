// The connection manager over real loopback links: the cards and CONNECTIONS
// lines of every status, the retry of failed links, starting and stopping
// with the project, and the FSUIPC and iFly links against their peers.
#include "boards/sim_controller.h"
#include "links/ifly/ifly_sdk.h"
#include "links/linked_model.h"
#include "raw_peer.h"
#include "shell/card_list.h"
#include "shell/tree_model.h"
#include "test_support/peer_process.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace veltran::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture for the manager over real sockets and peer processes. It runs a player-kind model and
// remembers how much of the shell log has already been read, so each check sees only the lines
// produced since the previous one.
class Conexiones : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_application();
        test::use_own_peer_tag();
    }

    // Loads a Connections element holding `elements`.
    void load(const std::string& elements) {
        pugi::xml_document doc;
        doc.load_string(("<Project><Connections>" + elements + "</Connections></Project>").c_str());
        TTreeNode* project = model.host.tree.add("P", tree_image::project);
        conexiones.cargar_proyecto(doc.child("Project"), project);
    }
    // The client element always has id 1 and the server element id 11. Those ids are the slot
    // numbers the tests pass to card() and slot().
    static std::string client(std::uint16_t port, int auto_connect = 1) {
        return "<IOCP id=\"1\" Title=\"C\" IP=\"127.0.0.1\" Port=\"" + std::to_string(port) +
               "\" Alias=\"\" Auto_Connection=\"" + std::to_string(auto_connect) + "\"/>";
    }
    static std::string server(const std::string& port) {
        return "<IOCP_SERVER id=\"11\" Title=\"S\" Port=\"" + port + "\" Alias=\"\"/>";
    }

    // The CONNECTIONS lines written since the last call.
    Strings new_lines() {
        const auto& all = model.host.shell.log_list();
        // The log is read from index seen_ onward, and seen_ is then moved to the end. Two calls
        // in a row therefore return the new lines and then an empty list.
        Strings lines(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return lines;
    }
    // Waits for `line` among the unread log lines without consuming them. A following new_lines
    // call still returns it together with everything around it.
    bool wait_for_line(const std::string& line) {
        return test::wait_until([&] {
            const auto& all = model.host.shell.log_list();
            return std::find(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end(), line) !=
                   all.end();
        });
    }
    const TCard& card(int slot) const { return *conexiones.slot(slot).card; }

    TLinkedModel model{std::make_unique<TSimController>(TSimSetup{}, nullptr),
                       TProgramKind::player};
    TCONEXIONES& conexiones = model.conexiones;
    std::size_t seen_ = 0;
};

// The scripts' sendkey reaches the keystroke sender; without a display it
// answers at once.
TEST_F(Conexiones, SendkeyWithoutADisplayCannotSendKeys) {
    // DISPLAY is unset only for the duration of the call and restored afterwards if it was set.
    // When it was absent from the start, it stays absent.
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(conexiones.send_keys("Notepad", "abc"),
              "Error: cant send keys to windows selected\u00A1");
    if (saved) setenv("DISPLAY", display.c_str(), 1);
}

// Slots: 0 FSUIPC, 1 client, 10 iFly, 11 server. For each status code the table gives the expected
// estado, card image, card status text, whether the retry timer is armed, and the single log line.
// Client lines carry their ID=; the other kinds do not.
TEST_F(Conexiones, EveryStatusSetsTheSlotTheCardAndOneLogLine) {
    load("<FSUIPC id=\"0\" Title=\"F\" Interval=\"100\" Auto_Connection=\"1\"/>" + client(1) +
         "<IFLY id=\"10\" Title=\"I\" Interval=\"50\" Auto_Connection=\"1\"/>" + server("1"));
    struct Case {
        int slot;
        std::int32_t status;
        std::int32_t estado;
        int image;
        std::string text;
        bool retry;
        std::string line;
    };
    const Case cases[] = {
        {1, 0, 0, 1, "Connected", false, "IOCP Client Connection ID=1 MSG=Connected"},
        {1, 1, 1, 2, "Error: Impossible connect with host", true,
         "IOCP Client Connection ID=1 MSG=Error: Impossible connect with host"},
        {10, 10, 10, 2, "Error: Impossible read IFLY offset", true,
         "IFLY Client Connection MSG=Error: Impossible read IFLY offset"},
        {10, 11, 11, 2, "Error: Impossible write IFLY offset", true,
         "IFLY Client Connection MSG=Error: Impossible write IFLY offset"},
        {10, 12, 12, 2, "Error: Impossible read and write IFLY offset", true,
         "IFLY Client Connection MSG=Error: Impossible read and write IFLY offset"},
        {10, 13, 13, 2, "Error: When write IFLY offset", false,
         "IFLY Client Connection MSG=Error: When write IFLY offset"},
        {0, -1, -1, 6, "Stop", false, "FSUIPC Client Connection MSG=Stop"},
        {11, 0, 0, 1, "Connected", false, "IOCP SERVER Connection MSG=Connected"},
        // An unknown status changes nothing but is still logged.
        {11, 7, 0, 1, "Connected", false, "IOCP SERVER Connection MSG=Connected"},
    };
    for (const Case& c : cases) {
        // A fresh project for every case, so that one case's retry timer or slot state cannot leak
        // into the next.
        conexiones.cerrar_proyecto(); // stops the retry timer
        load("<FSUIPC id=\"0\" Title=\"F\" Interval=\"100\" Auto_Connection=\"1\"/>" + client(1) +
             "<IFLY id=\"10\" Title=\"I\" Interval=\"50\" Auto_Connection=\"1\"/>" + server("1"));
        // For the unknown status 7, the slot is first put in status 0. The case then shows that 7
        // leaves estado 0, image 1 and "Connected" in place and only repeats the log line.
        if (c.status == 7) conexiones.conn_onstatus(c.slot, 0);
        // Discards the load and preparation lines, so the check below sees exactly the one line
        // from this status.
        new_lines();
        conexiones.conn_onstatus(c.slot, c.status);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(conexiones.slot(c.slot).estado, c.estado);
        EXPECT_EQ(card(c.slot).image, c.image);
        EXPECT_EQ(card(c.slot).items[item_status], c.text);
        EXPECT_EQ(conexiones.retry_pending(), c.retry);
        EXPECT_EQ(new_lines(), Strings{c.line});
    }
}

// Two clients towards closed ports. Only slot 2 is followed here, because a listener later opens
// on its port. Slot 1 keeps failing and writing its own lines throughout.
TEST_F(Conexiones, AClientRetriesEveryThreeSecondsUntilAPeerListens) {
    const std::uint16_t port = closed_port();
    load(client(closed_port()) + client(port, 0)); // the second is slot 2
    model.run();
    const std::string prefix = "IOCP Client Connection ID=2 MSG=";
    ASSERT_TRUE(wait_for_line(prefix + "Error: Impossible connect with host"));
    new_lines();
    EXPECT_EQ(card(2).image, 2);
    EXPECT_TRUE(conexiones.retry_pending());
    // 3 seconds later: the failed client is closed, then tried again.
    ASSERT_TRUE(wait_for_line(prefix + "Error: Impossible connect with host"));
    // Slot 1's lines interleave with these, so only slot 2's lines are kept. The retry shows as
    // Stop followed by a new failure.
    Strings two;
    for (const std::string& line : new_lines())
        if (line.starts_with(prefix)) two.push_back(line);
    EXPECT_EQ(two, (Strings{prefix + "Stop", prefix + "Error: Impossible connect with host"}));

    // Once a peer listens on slot 2's port, the next retry connects and sends the registration
    // line, which carries no offsets yet.
    TRawListener peer(port);
    ASSERT_TRUE(wait_for_line(prefix + "Connected"));
    TRawSocket accepted = peer.accept();
    EXPECT_EQ(accepted.line(), "Arn.Inicio:");
    EXPECT_EQ(card(2).image, 1);
    EXPECT_EQ(card(2).items[item_status], "Connected");
    EXPECT_EQ(conexiones.slot(2).estado, 0);
}

// After stop, a manual retry_tick writes no line and recreates no client, and the client for slot
// 1 is gone.
TEST_F(Conexiones, NoRetryOnceTheProjectStopped) {
    load(client(closed_port()));
    model.run();
    ASSERT_TRUE(
        wait_for_line("IOCP Client Connection ID=1 MSG=Error: Impossible connect with host"));
    model.stop();
    new_lines();
    conexiones.retry_tick();
    EXPECT_EQ(new_lines(), Strings{});
    EXPECT_EQ(conexiones.iocp(1), nullptr);
}

// A stop on a live client sends "Arn.Fin:" to the peer before the card shows Stop with image 6 and
// estado -1.
TEST_F(Conexiones, StoppingAConnectedClientSendsTheEndAndShowsStop) {
    TRawListener peer;
    load(client(peer.port()));
    model.run();
    TRawSocket accepted = peer.accept();
    EXPECT_EQ(accepted.line(), "Arn.Inicio:");
    ASSERT_TRUE(wait_for_line("IOCP Client Connection ID=1 MSG=Connected"));
    model.stop();
    EXPECT_EQ(accepted.line(), "Arn.Fin:");
    EXPECT_EQ(card(1).image, 6);
    EXPECT_EQ(card(1).items[item_status], "Stop");
    EXPECT_EQ(conexiones.slot(1).estado, -1);
}

// The client's first attempt is delayed, so stop comes before any socket exists. Afterwards the
// client's QObject is destroyed, no connection reaches the listener, and no log line is written,
// while the card still reads Stop.
TEST_F(Conexiones, StoppingBeforeTheFirstAttemptLeavesNothingBehind) {
    TRawListener peer;
    load(client(peer.port()));
    model.run(); // the attempt is 100 ms away
    const QPointer<const QObject> io = conexiones.iocp(1)->io_object();
    new_lines();
    model.stop();
    test::run_events_for(200);
    EXPECT_TRUE(io.isNull());
    EXPECT_FALSE(peer.accept(0).open());
    EXPECT_EQ(card(1).items[item_status], "Stop");
    EXPECT_EQ(new_lines(), Strings{});
}

// Port "0" lets the system pick a port, and listening_port reports the actual one. A connecting
// peer first receives the server's type line. A write through the manager lands in the static
// value table while the server is up, and stop closes the peer's connection.
TEST_F(Conexiones, TheServerListensAndStopsWithTheProject) {
    conexiones.server_address = "127.0.0.1";
    load(server("0"));
    model.run();
    EXPECT_EQ(new_lines(), Strings{"IOCP SERVER Connection MSG=Connected"});
    EXPECT_EQ(card(11).items[item_status], "Listen");
    EXPECT_EQ(card(11).image, 1);
    TRawSocket c = TRawSocket::connect_to(conexiones.iocp_server()->listening_port());
    EXPECT_EQ(c.line(), "Arn.TIPOSER:VELTRAN7:");
    conexiones.write_iocp_server(5, 1); // reaches the server while it listens
    EXPECT_EQ(TIOCPSERVER::server_value(5), 1);
    model.stop();
    EXPECT_TRUE(c.closed_by_peer());
    EXPECT_EQ(new_lines(), Strings{"IOCP SERVER Connection MSG=Stop"});
    EXPECT_EQ(card(11).items[item_status], "Stop");
}

// A port already held by another listener makes listen fail. The message ends in a
// system-dependent reason in parentheses, so only its start is compared. With nothing listening,
// stop writes no Stop line.
TEST_F(Conexiones, AServerPortThatCannotBeOpenedShowsTheErrorCard) {
    TRawListener taken;
    conexiones.server_address = "127.0.0.1";
    load(server(std::to_string(taken.port())));
    model.run();
    const Strings lines = new_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        lines[0].starts_with("IOCP SERVER Connection MSG=Error: Cannot listen on 127.0.0.1:" +
                             std::to_string(taken.port()) + " ("))
        << lines[0];
    EXPECT_EQ(card(11).image, 2);
    EXPECT_EQ(conexiones.slot(11).estado, 1);
    model.stop(); // nothing to stop
    EXPECT_EQ(new_lines(), Strings{});
}

// Without any FSUIPC peer, opening fails both times. The card text differs from the log text. A
// manual retry_tick logs a further attempt only when Auto_Connection is 1, while stop logs Stop in
// both cases.
TEST_F(Conexiones, FsuipcFailsToOpenAndRetriesOnlyWithAutoconnect) {
    for (const int auto_connect : {1, 0}) {
        conexiones.cerrar_proyecto();
        load("<FSUIPC id=\"0\" Title=\"F\" Interval=\"100\" Auto_Connection=\"" +
             std::to_string(auto_connect) + "\"/>");
        model.run();
        EXPECT_EQ(new_lines(),
                  Strings{"FSUIPC Client Connection MSG=Error: Impossible connect with host"});
        EXPECT_EQ(card(0).items[item_status], "Error:Cannot link to FSUIPC or WideClient");
        EXPECT_EQ(card(0).image, 2);
        conexiones.retry_tick();
        EXPECT_EQ(new_lines().size(), auto_connect ? 1u : 0u) << auto_connect;
        model.stop();
        EXPECT_EQ(new_lines(), Strings{"FSUIPC Client Connection MSG=Stop"});
    }
}

// With no iFly peer at all, the link reports the combined read-and-write failure (status 12) and
// arms the retry.
TEST_F(Conexiones, IflyFailsToOpenWithNeitherSideReachable) {
    load("<IFLY id=\"10\" Title=\"I\" Interval=\"50\" Auto_Connection=\"1\"/>");
    model.run();
    EXPECT_EQ(new_lines(),
              Strings{"IFLY Client Connection MSG=Error: Impossible read and write IFLY offset"});
    EXPECT_TRUE(conexiones.retry_pending());
}

// The 10 ms interval keeps the peers' polling fast enough for the eventual reads below.
const std::string fsuipc_element =
    "<FSUIPC id=\"0\" Title=\"F\" Interval=\"10\" Auto_Connection=\"1\"/>";
const std::string ifly_element =
    "<IFLY id=\"10\" Title=\"I\" Interval=\"10\" Auto_Connection=\"1\"/>";

// The peer process starts after run, so the first attempt fails and the 3-second retry connects.
// The write made before then is dropped. The single "write" counted at the end proves that: only
// the later one reached the peer.
TEST_F(Conexiones, FsuipcRetriesUntilThePeerRunsThenRoutesRegistrationsReadsAndWrites) {
    load(fsuipc_element);
    model.run();
    conexiones.write_fsuipc(0x0BC8, 2, 9); // not connected: nothing to send it to
    test::TPeerProcess peer({"fsuipc"});
    peer.send("set 0x0560 4 77");
    ASSERT_TRUE(wait_for_line("FSUIPC Client Connection MSG=Connected")); // the 3-second retry
    EXPECT_EQ(card(0).items[item_status], "Connected");
    ASSERT_TRUE(peer.wait_for_line("open"));
    conexiones.register_fsuipc_offset(0x0560, 4);
    EXPECT_TRUE(test::wait_until([&] { return conexiones.read_fsuipc(0x0560, 4) == 77; }));
    conexiones.write_fsuipc(0x0BC8, 2, 0x8000);
    // A value of 0x8000 written with size 2 reaches the peer as a signed 16-bit -32768.
    EXPECT_TRUE(peer.wait_for_line("write 0x0BC8 2 -32768"));
    EXPECT_EQ(peer.count_lines_starting("write"), 1u);
    model.stop();
    EXPECT_EQ(card(0).items[item_status], "Stop");
    // Stopping clears the cached values, so a registered offset reads 0 again.
    EXPECT_EQ(conexiones.read_fsuipc(0x0560, 4), 0);
    EXPECT_TRUE(peer.wait_for_line("close"));
}

// Killing the peer with SIGKILL turns the connected link into a failure on both the card and the
// log. A new peer process is then picked up by the retry without any call from the test.
TEST_F(Conexiones, FsuipcShowsALostPeerOnItsCardAndLogThenConnectsAgainWhenItIsBack) {
    load(fsuipc_element);
    auto peer = std::make_unique<test::TPeerProcess>(std::vector<std::string>{"fsuipc"});
    model.run();
    ASSERT_TRUE(wait_for_line("FSUIPC Client Connection MSG=Connected"));
    new_lines();
    peer->kill(SIGKILL);
    peer->wait_exit();
    ASSERT_TRUE(wait_for_line("FSUIPC Client Connection MSG=Error: Impossible connect with host"));
    EXPECT_EQ(card(0).items[item_status], "Error: Impossible connect with host");
    new_lines();
    peer = std::make_unique<test::TPeerProcess>(std::vector<std::string>{"fsuipc"});
    ASSERT_TRUE(wait_for_line("FSUIPC Client Connection MSG=Connected")); // the 3-second retry
    EXPECT_TRUE(peer->wait_for_line("open"));
    model.stop();
}

// The loop waits until the peer's shared block maps and reports state 1 before run, so the first
// attempt already finds the peer ready and connects.
TEST_F(Conexiones, IflyConnectsToItsPeerSendsCommandsAndReadsVariables) {
    load(ifly_element);
    test::TPeerProcess peer({"ifly"});
    peer.send("set Lights_Test_status 3");
    ASSERT_TRUE(test::eventually([&] {
        TIflyBlock block;
        return block.map() && block.state() == 1;
    }));
    model.run();
    ASSERT_TRUE(wait_for_line("IFLY Client Connection MSG=Connected"));
    EXPECT_EQ(card(10).items[item_status], "Connected");
    conexiones.send_ifly_command(0, 1);
    // Command index 0 reaches the peer under the name it prints, with its value.
    EXPECT_TRUE(peer.wait_for_line("command 0 KEY_COMMAND_GENERAL_LANDING_LIGHT 1"));
    EXPECT_TRUE(test::eventually(
        [&] { return conexiones.read_ifly(ifly_var_id("Lights_Test_status")).to_utf8() == "3"; }));
    EXPECT_EQ(conexiones.ifly_command_names().size(), ifly_command_count);
    EXPECT_EQ(conexiones.ifly_variable_names()[893], "IFLY737NG_STATE");
    model.stop();
    EXPECT_EQ(card(10).items[item_status], "Stop");
    // After stop the variable cache is empty, and a command sent then never reaches the peer,
    // leaving one "command" line.
    EXPECT_TRUE(conexiones.read_ifly(893).is_empty());
    conexiones.send_ifly_command(0, 2); // the link is gone
    test::run_events_for(100);
    EXPECT_EQ(peer.count_lines_starting("command"), 1u);
}

// "window 0" makes the peer's block mappable while the command channel cannot be opened. That is
// write failure status 11, shown on the card and retried.
TEST_F(Conexiones, IflyWithoutTheCommandChannelShowsTheWriteError) {
    load(ifly_element);
    test::TPeerProcess peer({"ifly"});
    peer.send("window 0");
    ASSERT_TRUE(test::eventually([&] {
        TIflyBlock block;
        TIflyCommandChannel channel;
        return block.map() && !channel.open();
    }));
    model.run();
    EXPECT_EQ(card(10).items[item_status], "Error: Impossible write IFLY offset");
    EXPECT_EQ(conexiones.slot(10).estado, 11);
    EXPECT_TRUE(conexiones.retry_pending());
}

// Menu commands take the caption text of the node and resolve it to a slot. Disconnecting drops
// the server and the client objects, and connecting by caption brings each back. server_address is
// set before run, which is what the server's listen uses.
TEST_F(Conexiones, MenuCommandsFindTheSlotByTheNodeText) {
    TRawListener peer;
    load(client(peer.port()) + server("0"));
    conexiones.server_address = "127.0.0.1";
    model.run();
    ASSERT_TRUE(wait_for_line("IOCP Client Connection ID=1 MSG=Connected"));
    conexiones.menu_desconectar(card(11).caption); // "11 - S (IOCP SERVER)"
    EXPECT_EQ(conexiones.iocp_server(), nullptr);
    conexiones.menu_desconectar(card(1).caption);
    EXPECT_EQ(conexiones.iocp(1), nullptr);
    conexiones.menu_conectar("1 - C (IOCP)");
    ASSERT_TRUE(wait_for_line("IOCP Client Connection ID=1 MSG=Connected"));
    conexiones.menu_conectar("11 - S (IOCP SERVER)");
    EXPECT_EQ(card(11).items[item_status], "Listen");
}

// The test waits for estado 0 because the client only sends once connected. A write fills the
// cache at once and goes out as a Resp line, a key goes out as a Key line, and a registration
// resends the list. Ids with no client (4, 99) write nothing and read 0.
TEST_F(Conexiones, ScriptWritesReachTheClientAndReadsComeFromItsCache) {
    TRawListener peer;
    load(client(peer.port()));
    model.run();
    TRawSocket accepted = peer.accept();
    accepted.line();
    ASSERT_TRUE(test::wait_until([&] { return conexiones.slot(1).estado == 0; }));
    conexiones.write_iocp_client(1, 20, 7);
    EXPECT_EQ(conexiones.read_iocp_client(1, 20), 7);
    EXPECT_EQ(accepted.line(), "Arn.Resp:20=7:");
    conexiones.write_iocp_key(1, 3, 1);
    EXPECT_EQ(accepted.line(), "Arn.Key:3=1:");
    conexiones.register_iocp_offset(1, 20);
    EXPECT_EQ(accepted.line(), "Arn.Inicio:20:");
    conexiones.write_iocp_client(4, 20, 7); // no such client: nothing happens
    EXPECT_EQ(conexiones.read_iocp_client(4, 20), 0);
    EXPECT_EQ(conexiones.read_iocp_client(99, 20), 0);
}

} // namespace
} // namespace veltran::testing
