// The connection manager's side of the new/edit connection dialog: what the
// dialog shows for each kind, and what CREATE and SAVE do to the slots.
#include "boards/sim_controller.h"
#include "links/linked_model.h"
#include "shell/card_list.h"
#include "shell/tree_model.h"
#include "test_support/qt_event_loop.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace veltran::testing {
namespace {

// Fixture for the dialog tests: an editor-kind model with an empty project loaded, whose dialogs
// are captured by value into `shown` rather than displayed, so each test can read what a dialog
// offered, edit a copy and hand it back through dialog_button.
class ConnectionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_application();
        pugi::xml_document doc;
        doc.load_string("<Project/>");
        // Loading a project gives the manager a tree node to hang connection nodes under. The
        // tests below need it before they create or edit anything.
        conexiones.cargar_proyecto(doc.child("Project"), model.host.tree.add("P", 10));
        // Each dialog is copied on show. Later edits to `shown` entries never reach the manager
        // until they are passed to dialog_button or add_connexion.
        conexiones.show_dialog = [this](TConnectionDialog& d) { shown.push_back(d); };
    }

    TLinkedModel model{std::make_unique<TSimController>(TSimSetup{}, nullptr),
                       TProgramKind::editor};
    TCONEXIONES& conexiones = model.conexiones;
    std::vector<TConnectionDialog> shown;
};

TEST_F(ConnectionDialog, NewConnectionsShowTheFieldsOfTheirKind) {
    conexiones.new_iocp();
    conexiones.new_iocp_server();
    conexiones.new_fsuipc();
    // One dialog per new_ call, in call order: IOCP client, IOCP server, FSUIPC.
    ASSERT_EQ(shown.size(), 3u);
    const TConnectionDialog& c = shown[0];
    EXPECT_EQ(c.type, "IOCP");
    EXPECT_EQ(c.port, "8090");
    EXPECT_TRUE(c.ip_enabled && c.port_enabled && c.alias_enabled && c.auto_checked);
    EXPECT_FALSE(c.interval_enabled);
    EXPECT_EQ(shown[1].type, "IOCP SERVER");
    EXPECT_FALSE(shown[1].auto_enabled || shown[1].ip_enabled);
    EXPECT_EQ(shown[2].interval, "100");
    EXPECT_TRUE(shown[2].interval_enabled);
    EXPECT_FALSE(shown[2].ip_enabled);
    EXPECT_EQ(shown[2].button, "CREATE");
    // Only opening the three CREATE dialogs happened here, yet the shell is expected to be marked
    // modified.
    EXPECT_TRUE(model.host.shell.modified);
}

// Nine clients created through the dialog fill slots 1 to 9, so the ninth (named C8) carries
// caption "9 - C8 (IOCP)". After that, new_iocp opens no further dialog, and `shown` stays at
// nine.
TEST_F(ConnectionDialog, ANinthClientIsTheLastOneOffered) {
    for (int i = 0; i < 9; ++i) {
        conexiones.new_iocp();
        shown.back().name = std::string("C").append(std::to_string(i));
        ASSERT_TRUE(conexiones.dialog_button(shown.back()));
    }
    EXPECT_EQ(conexiones.slot(9).card->caption, "9 - C8 (IOCP)");
    conexiones.new_iocp();
    EXPECT_EQ(shown.size(), 9u);
}

// An FSUIPC connection lands in slot 0. The non-numeric interval "10x" makes dialog_button return
// false and leaves the slot empty. A second press with "250" then succeeds and fills both the slot
// and its card.
TEST_F(ConnectionDialog, AnIntervalThatIsNoNumberAddsNothing) {
    conexiones.new_fsuipc();
    shown.back().interval = "10x";
    EXPECT_FALSE(conexiones.dialog_button(shown.back()));
    EXPECT_EQ(conexiones.slot(0).tipo, conn_empty);
    shown.back().interval = "250";
    EXPECT_TRUE(conexiones.dialog_button(shown.back()));
    EXPECT_EQ(conexiones.slot(0).interval, 250);
    EXPECT_EQ(conexiones.slot(0).card->items[item_interval], "250");
}

// Seven clients added directly occupy slots 1 to 7. Editing is reached through the node caption,
// and saving must rewrite slot 7, its card and its tree node while leaving slot 6 untouched.
TEST_F(ConnectionDialog, SavingAnEditedClientChangesItsSlotOnly) {
    for (int i = 1; i <= 7; ++i)
        conexiones.Add_card(conn_iocp, std::string("C").append(std::to_string(i)), "127.0.0.1",
                            "8090", "", 0, 1);
    conexiones.menu_editar("7 - C7 (IOCP)");
    ASSERT_EQ(shown.size(), 1u);
    TConnectionDialog d = shown.back();
    EXPECT_EQ(d.button, "SAVE");
    EXPECT_EQ(d.name, "C7");
    d.name = "Sim";
    d.port = "9000";
    d.auto_checked = false;
    EXPECT_TRUE(conexiones.dialog_button(d));
    const Tconexfs& s = conexiones.slot(7);
    EXPECT_EQ(s.port, "9000");
    EXPECT_EQ(s.auto_, 0);
    EXPECT_EQ(s.card->caption, "7 - Sim (IOCP)");
    EXPECT_EQ(s.nodo->text, "7 - Sim (IOCP)");
    EXPECT_EQ(s.card->items[item_auto], "NO");
    EXPECT_EQ(conexiones.slot(6).name, "C6");
}

// In a player-kind model, new_iocp and menu_editar show nothing and add_connexion refuses.
// Add_card still adds a client, which is why total_iocp is 1.
TEST(ConnectionDialogInThePlayer, EditingDoesNothing) {
    test::ensure_qt_application();
    TLinkedModel model(std::make_unique<TSimController>(TSimSetup{}, nullptr),
                       TProgramKind::player);
    bool shown = false;
    model.conexiones.show_dialog = [&](TConnectionDialog&) { shown = true; };
    model.conexiones.new_iocp();
    model.conexiones.Add_card(conn_iocp, "C", "127.0.0.1", "8090", "", 0, 1);
    model.conexiones.menu_editar("1 - C (IOCP)");
    TConnectionDialog d;
    d.type = "IOCP";
    d.interval = std::string("0");
    EXPECT_FALSE(model.conexiones.add_connexion(d));
    EXPECT_FALSE(shown);
    EXPECT_EQ(model.conexiones.total_iocp(), 1);
}

} // namespace
} // namespace veltran::testing
