// The editor's main window driven as a user drives it: its commands, tree
// menus and dialogs, on simulated boards, with a scripted asker.
#include "editor_test_support.h"
#include "shell/file_io.h"
#include "shell/log_channel.h"
#include "shell/tree_model.h"
#include "ui/card_list_view.h"
#include "ui/connection_form.h"
#include "ui/editor_page.h"
#include "ui/editor_window.h"
#include "ui/hardware_tree_view.h"
#include "ui/list_dialog.h"
#include "ui/log_list_view.h"
#include "ui/project_dialogs.h"
#include "ui/request_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace veltran::testing {
namespace {

namespace fs = std::filesystem;

// The sim script declares this main board with expansion 3 and sets its input 5 to 1. PANEL's
// handler logs that change as "switch 5 is 1".
const char* const board = "TALUX000001";
const std::string sim_text = std::string("board ") + board +
                             " main exp 3\n"
                             "at 300 input TALUX000001 5 1\n";

// Logs every input change through OnInputChange and logs "PANEL started" from its main block. The
// tests wait for these lines in the window's log.
const char* const panel_code = "PROGRAM PANEL;\n"
                               "procedure OnInputChange(sn:string;input,value:byte);\n"
                               "begin\n"
                               "  debug('switch ' + IntToStr(input) + ' is ' + IntToStr(value));\n"
                               "end;\n"
                               "Begin\n"
                               "  debug('PANEL started');\n"
                               "End.";

// Separators are skipped. A null menu gives an empty list, so a node with no menu compares equal
// to an empty list.
QStringList texts_of(const QMenu* menu) {
    QStringList texts;
    if (!menu) return texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

// A missing item records a non-fatal failure, so the test goes on and reports every missing item
// rather than only the first.
QAction* item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

// Fresh per test, built in declaration order: the application, the simulated model, the asker,
// then the window on that model and asker.
class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the test's name with the process id, for example
        // "veltran-ui-NewCodeRefusesAnExistingName-1234". Tests never share files, even when run
        // in separate processes.
        folder_ = fs::temp_directory_path() /
                  ("veltran-ui-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // Leftovers from an earlier run with the same name are cleared first, so file-existence
        // checks start from an empty folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The shell's app folder becomes the test folder, with a trailing separator.
        model->shell.app_folder = folder_.string() + "/";
    }
    void TearDown() override {
        // The asker's answers are taken front first, and an empty queue answers No. Closing a
        // modified project asks, so queued Yes answers let the window close whatever state the
        // test left.
        asker.answers.assign(4, true); // whatever the test left, the window may close
        window.close();
        // The folder goes only after the window has closed.
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    QString log_text() const { return window.log->toPlainText(); }

    // New Project through its dialog, in the test's folder.
    void new_project(const QString& name) {
        // The dialog's folder button takes the next entry from asker.files. So the project is
        // created in the test folder, as "<folder>/<name>.pscp".
        asker.files = {folder_.string()};
        // The asker's exec runs this while the dialog is modal. Pressing create settles the
        // dialog's result, which the window then acts on.
        asker.on_dialog = [&](QDialog& d) {
            auto& dialog = dynamic_cast<TNewProjectDialog&>(d);
            dialog.select_folder->click();
            dialog.name->setText(name);
            dialog.description->setPlainText("A test cockpit");
            dialog.create->click();
        };
        window.action(TCommand::new_project)->trigger();
    }
    // New CODE from the "Software CODES" menu.
    void new_code(const QString& name) {
        asker.on_dialog = [&](QDialog& d) {
            auto& dialog = dynamic_cast<TNewCodeDialog&>(d);
            dialog.name->setText(name);
            dialog.create->click();
        };
        // "New CODE" is an item of the Software CODES node's context menu.
        item(window.tree_menu(model->modules.software_codes()), "New CODE")->trigger();
    }
    TTreeNode* module_node(const std::string& title) {
        return model->modules.software_codes()->find_child(title);
    }
    // Add Request from the module's menu: an INPUT on the board's input 5.
    void add_request(const std::string& module, const QString& name) {
        asker.on_dialog = [&](QDialog& d) {
            auto& dialog = dynamic_cast<TRequestDialog&>(d);
            dialog.request_name->setText(name);
            dialog.request_type->setCurrentText("INPUT");
            dialog.request_board->setCurrentText(board);
            // Input 5 is the one the sim script later sets to 1.
            dialog.in1->setCurrentText("5");
            dialog.create->click();
        };
        item(window.tree_menu(module_node(module)), "Add Request")->trigger();
    }

    // New IOCP CONN. from the "Communications" menu, through its dialog.
    void add_iocp_connection(const QString& name, const QString& port) {
        // All fields are filled before the button is pressed: client address, port, and the PANEL
        // alias.
        asker.on_dialog = [&](QDialog& d) {
            auto& form = dynamic_cast<TForm4&>(d);
            form.name->setText(name);
            form.ip->setText("127.0.0.1");
            form.port->setText(port);
            form.alias->setText("PANEL");
            form.button->click();
        };
        // The connection is added through the Communications node's menu, as a user would.
        item(window.tree_menu(model->connections.communications()), "New IOCP CONN.")->trigger();
    }
    TTreeNode* connection_node(const std::string& caption) {
        return model->connections.communications()->find_child(caption);
    }

    QApplication& app = application();
    std::unique_ptr<TLinkedModel> linked = sim_model(sim_text);
    THostModel* model = &linked->host;
    TScriptedAsker asker;
    Tform_main window{*model, asker, false};

private:
    fs::path folder_;
};

// In each toolbar state, every listed action's enabled flag must match command_enabled for that
// state. The streamed state number and action text name any mismatch.
TEST_F(EditorWindow, ToolBarFollowsTheThreeStates) {
    const TCommand all[] = {TCommand::load_project,    TCommand::close_project,
                            TCommand::save_project,    TCommand::save_project_as,
                            TCommand::update_hardware, TCommand::run_project,
                            TCommand::stop_project,    TCommand::compile_project,
                            TCommand::create_exe_file, TCommand::new_project};
    for (const TToolbarState state :
         {TToolbarState::no_project, TToolbarState::project_open, TToolbarState::running}) {
        model->shell.on_toolbar_changed(state);
        for (const TCommand c : all)
            EXPECT_EQ(window.action(c)->isEnabled(), command_enabled(state, c))
                << int(state) << " " << window.action(c)->text().toStdString();
    }
    // Run carries F9, and the save action's tooltip shows its Ctrl+S shortcut.
    EXPECT_EQ(window.action(TCommand::run_project)->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(window.action(TCommand::save_project)->toolTip().contains("Ctrl+S"));
}

TEST_F(EditorWindow, ProjectLifeFromNewProjectToClose) {
    new_project("Cockpit");
    // The project file is the test folder plus the name given in the dialog.
    ASSERT_EQ(model->project.project_file(), path("Cockpit.pscp"));
    EXPECT_EQ(window.windowTitle(), "VELTRAN7 - Project: Cockpit.pscp");
    EXPECT_TRUE(window.action(TCommand::run_project)->isEnabled());

    new_code("PANEL");
    // dame_idcodigo gives the module's slot, and a negative value when no module has that name.
    const int slot = model->modules.dame_idcodigo("PANEL");
    ASSERT_GE(slot, 0);
    TEditorPage* page = window.editor_page(slot);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->button("Print"), nullptr);
    ASSERT_NE(page->button("Find and Replace"), nullptr);

    // Typing lands in the module's buffer.
    page->editor()->setText(panel_code);
    page->editor()->setCursorPosition(0, 0);
    type_text(page->editor(), "// typed");
    // Return arrives with the text "\r", yet the module's buffer reads "\n" after the typed line.
    press_key(page->editor(), Qt::Key_Return, {}, "\r");
    EXPECT_TRUE(model->modules.editor_lines(slot).starts_with("// typed\nPROGRAM PANEL;"));

    add_request("PANEL", "SWITCH5");
    const TTreeNode* request = module_node("PANEL")->find_child("SWITCH5");
    ASSERT_NE(request, nullptr);
    // A request's tree image follows from its type, here INPUT.
    EXPECT_EQ(request->image, tree_image::request_base + 2);
    EXPECT_NE(window.tree->item_of(request), nullptr) << "the tree shows the new request";

    // Port 9 on the loopback: nothing answers there, so the run shows the
    // client failing.
    add_iocp_connection("SIM", "9");
    ASSERT_NE(connection_node("1 - SIM (IOCP)"), nullptr);
    EXPECT_NE(window.tree->item_of(connection_node("1 - SIM (IOCP)")), nullptr);

    // A successful save clears the modified flag, which the close below relies on to go without
    // asking.
    window.action(TCommand::save_project)->trigger();
    EXPECT_FALSE(model->shell.modified);
    window.action(TCommand::close_project)->trigger();
    EXPECT_EQ(model->project.project_node(), nullptr);
    // Closing the project also closes its module pages, and the title loses its project part.
    EXPECT_EQ(window.editor_page(slot), nullptr);
    EXPECT_EQ(window.windowTitle(), "VELTRAN7");

    // Load Project takes its path from the asker's next file.
    asker.files = {path("Cockpit.pscp")};
    window.action(TCommand::load_project)->trigger();
    const int loaded = model->modules.dame_idcodigo("PANEL");
    ASSERT_GE(loaded, 0);
    ASSERT_NE(window.editor_page(loaded), nullptr);
    EXPECT_TRUE(window.editor_page(loaded)->editor()->text().contains("debug('PANEL started')"));
    ASSERT_NE(module_node("PANEL")->find_child("SWITCH5"), nullptr);
    ASSERT_NE(connection_node("1 - SIM (IOCP)"), nullptr);
    // After the reload, slot 1 holds the client with address, port and alias as typed, and
    // auto-connect at 1 from the dialog's default.
    const Tconexfs& client = model->connections.slot(1);
    EXPECT_EQ(client.tipo, conn_iocp);
    EXPECT_EQ(client.ip + ":" + client.port + " " + client.alias, "127.0.0.1:9 PANEL");
    EXPECT_EQ(client.auto_, 1);

    // Run on the simulated boards: the module runs and hears input 5.
    window.action(TCommand::run_project)->trigger();
    EXPECT_TRUE(window.action(TCommand::stop_project)->isEnabled());
    EXPECT_TRUE(model->shell.running);
    // The simulated input arrives only after the run has started, so the test pumps events until
    // the handler's line appears.
    EXPECT_TRUE(wait_until([&] { return log_text().contains("switch 5 is 1"); }))
        << log_text().toStdString();
    EXPECT_TRUE(log_text().contains("PANEL started"));
    // Log lines carry a "COMPILER:" prefix for compiler entries.
    EXPECT_TRUE(log_text().contains("COMPILER:")) << log_text().toStdString();
    // Nothing listens on port 9 of the loopback, so the IOCP client logs its failure to connect.
    EXPECT_TRUE(wait_until([&] {
        return log_text().contains("IOCP Client Connection ID=1 MSG=Error: Impossible connect");
    })) << log_text().toStdString();
    window.action(TCommand::stop_project)->trigger();
    EXPECT_FALSE(model->shell.running);
    EXPECT_TRUE(window.action(TCommand::run_project)->isEnabled());

    // A compile error puts the cursor where the compiler stopped.
    TEditorPage* reloaded = window.editor_page(loaded);
    // A statement with a missing right-hand side will not compile.
    reloaded->editor()->setText("PROGRAM PANEL;\nBegin\n  x := ;\nEnd.");
    window.action(TCommand::compile_project)->trigger();
    const std::string position = model->modules.host(loaded)->fsScript1.ErrorPos();
    ASSERT_FALSE(position.empty());
    int line = -1, col = -1;
    reloaded->editor()->getCursorPosition(&line, &col);
    EXPECT_EQ(std::to_string(line + 1) + ":" + std::to_string(col + 1), position);
    EXPECT_EQ(reloaded->marked_line(), line);
    // The page holding the error is brought to the front.
    EXPECT_EQ(window.PageControl->currentWidget(), reloaded);

    // The edit left the project modified: No keeps the window, Yes closes it.
    ASSERT_TRUE(model->shell.modified);
    window.show();
    // The single No refuses the close, so the window stays shown with its project open. The Yes
    // that follows lets it close.
    asker.answers = {false};
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asker.questions.back(), "Do you want close without save proyect?");
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(model->project.project_node(), nullptr);
    asker.answers = {true};
    EXPECT_TRUE(window.close());
}

// Closing during a run stops the runner before the window goes, so neither the runner nor the
// shell is left running.
TEST_F(EditorWindow, ClosingWhileRunningStopsTheProjectFirst) {
    new_project("Running");
    new_code("PANEL");
    window.action(TCommand::save_project)->trigger();
    window.action(TCommand::run_project)->trigger();
    ASSERT_TRUE(model->runner.running());
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(model->runner.running());
    EXPECT_FALSE(model->shell.running);
}

TEST_F(EditorWindow, AProjectPathWithRunStartsMinimisedWithTheBalloonAndRunsIt) {
    new_project("Player");
    new_code("PANEL");
    window.editor_page(model->modules.dame_idcodigo("PANEL"))->editor()->setText(panel_code);
    window.action(TCommand::save_project)->trigger();
    window.action(TCommand::close_project)->trigger();

    // The "run" argument is given padded with spaces. The window starts minimised, loads the
    // project and shows a balloon, with the text exactly as the window writes it.
    window.first_show(parse_command_line({path("Player.pscp"), " run "}));
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(window.balloon(), std::make_pair(QString("VELTRAN7 Project Player"),
                                               QString("VELTRAN7 is runing in COMPILER mode.")));
    EXPECT_EQ(window.windowTitle(), "VELTRAN7 - Project: Player.pscp");
    // The run is scheduled after the load rather than started with it, so right after first_show
    // the runner is still idle.
    EXPECT_FALSE(model->runner.running()) << "the run comes a second after the load";
    EXPECT_TRUE(wait_until([&] { return model->runner.running(); }));
    EXPECT_TRUE(wait_until([&] { return log_text().contains("PANEL started"); }))
        << log_text().toStdString();
    EXPECT_TRUE(window.action(TCommand::stop_project)->isEnabled());
}

TEST_F(EditorWindow, ASaveThatFailsSaysWhyAndKeepsTheModifiedFlag) {
    new_project("Lost");
    new_code("PANEL");
    // The project's file becomes a folder: the save cannot replace it.
    fs::remove(path("Lost.pscp"));
    fs::create_directories(path("Lost.pscp") + "/blocker");
    window.action(TCommand::save_project)->trigger();
    // A failed save keeps the modified flag and reports through the asker.
    EXPECT_TRUE(model->shell.modified);
    ASSERT_FALSE(asker.messages.empty());
}

TEST_F(EditorWindow, NewProjectRefusesAnExistingFileAndCancelStillMarksModified) {
    // A file already at the new project's path makes the dialog refuse.
    write_file_replacing(path("Taken.pscp"), "keep");
    new_project("Taken");
    EXPECT_EQ(asker.messages, std::vector<std::string>{"Proyect exists"});
    EXPECT_EQ(model->project.project_node(), nullptr);
    // The existing file keeps its contents, no project is opened, and the modified flag is still
    // set.
    EXPECT_EQ(read_file(path("Taken.pscp")).value_or(""), "keep");
    EXPECT_TRUE(model->shell.modified);
}

TEST_F(EditorWindow, TreeMenusFollowTheNodeKind) {
    new_project("Menus");
    new_code("PANEL");
    add_request("PANEL", "SWITCH5");
    // A global is added straight to the model, and redraw brings the tree up to date.
    model->modules.add_global("G", "1");
    window.redraw();
    const QStringList module_menu = {"Edit CODE",
                                     "Delete CODE",
                                     "Compile",
                                     "Run",
                                     "Stop",
                                     "Rerun",
                                     "Add Request",
                                     "Run All Request",
                                     "Export CODE",
                                     "Save as Encrypt CODE",
                                     "Save as Dencript CODE"};
    EXPECT_EQ(texts_of(window.tree_menu(model->modules.software_codes())),
              (QStringList{"New CODE", "Delete all Codes", "Import CODE", "Add Global"}));
    EXPECT_EQ(texts_of(window.tree_menu(module_node("PANEL"))), module_menu);
    EXPECT_EQ(texts_of(window.tree_menu(module_node("PANEL")->find_child("SWITCH5"))),
              (QStringList{"Delete Request", "Show/Modify Request", "Run Request"}));
    EXPECT_EQ(texts_of(window.tree_menu(model->connections.communications())),
              (QStringList{"New IOCP CONN.", "New IOCP SERVER", "New FSUIPC CONN.",
                           "New IFLY CONN.", "Delete all CONNECTIONS"}));
    // The project node has no context menu, so tree_menu gives null for it.
    EXPECT_EQ(window.tree_menu(model->project.project_node()), nullptr);

    // A global sits under "Software CODES": it gets the module menu, whose
    // commands find no module.
    TTreeNode* global = model->modules.software_codes()->find_child("G");
    if (global) {
        QMenu* menu = window.tree_menu(global);
        EXPECT_EQ(texts_of(menu), module_menu);
        // Compile from a global's menu finds no module, so the window shows the codes page.
        item(menu, "Compile")->trigger();
        EXPECT_EQ(window.PageControl->currentWidget(), window.codes_page);
    }

    // Delete Request asks, and No keeps the request.
    asker.answers = {false};
    item(window.tree_menu(module_node("PANEL")->find_child("SWITCH5")), "Delete Request")
        ->trigger();
    EXPECT_NE(module_node("PANEL")->find_child("SWITCH5"), nullptr);
    asker.answers = {true};
    // Yes lets Delete CODE remove the module node.
    item(window.tree_menu(module_node("PANEL")), "Delete CODE")->trigger();
    EXPECT_EQ(asker.questions.back(), "Do you want delete this CODE?");
    EXPECT_EQ(module_node("PANEL"), nullptr);
}

TEST_F(EditorWindow, ConnectionDialogShowsEachKindAndCancelAddsNothing) {
    new_project("Kinds");
    struct TKind {
        const char* item;
        const char* type;
        const char* port;
        const char* interval;
        bool interval_enabled, auto_enabled, ip_enabled, port_and_alias_enabled;
    };
    // Each row gives a menu item and the defaults its dialog must show. Clients have an address,
    // the server does not, and only FSUIPC and IFLY use the interval, starting at 100.
    const TKind kinds[] = {
        {"New IOCP CONN.", "IOCP", "8090", "0", false, true, true, true},
        {"New IOCP SERVER", "IOCP SERVER", "8090", "0", false, false, false, true},
        {"New FSUIPC CONN.", "FSUIPC", "0", "100", true, true, false, false},
        {"New IFLY CONN.", "IFLY", "0", "100", true, true, false, false},
    };
    for (const TKind& kind : kinds) {
        bool shown = false;
        asker.on_dialog = [&](QDialog& d) {
            auto& form = dynamic_cast<TForm4&>(d);
            shown = true;
            EXPECT_EQ(form.windowTitle(), "New Connection");
            EXPECT_EQ(form.type->text(), kind.type);
            EXPECT_TRUE(form.type->isReadOnly());
            EXPECT_EQ(form.name->text(), "");
            EXPECT_EQ(form.port->text(), kind.port);
            EXPECT_EQ(form.interval->text(), kind.interval);
            EXPECT_EQ(form.interval->isEnabled(), kind.interval_enabled);
            EXPECT_EQ(form.auto_connect->isEnabled(), kind.auto_enabled);
            EXPECT_EQ(form.auto_connect->isChecked(), kind.auto_enabled);
            EXPECT_EQ(form.ip->isEnabled(), kind.ip_enabled);
            EXPECT_EQ(form.port->isEnabled(), kind.port_and_alias_enabled);
            EXPECT_EQ(form.alias->isEnabled(), kind.port_and_alias_enabled);
            EXPECT_EQ(form.button->text(), "CREATE");
            form.name->setText("X");
            // A name is typed and then cancelled, so the loop ends with no connection added.
            form.cancel->click();
        };
        item(window.tree_menu(model->connections.communications()), kind.item)->trigger();
        EXPECT_TRUE(shown) << kind.item;
    }
    EXPECT_TRUE(model->connections.communications()->children().empty());
}

TEST_F(EditorWindow, ConnectionDialogRefusesAnIntervalItCannotReadAndEditsInPlace) {
    new_project("Links");
    window.redraw();
    asker.on_dialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        form.name->setText("FS");
        form.interval->clear();
        // The interval field takes only digits, four at most: "12ab345" becomes "1234".
        type_text(form.interval, "12ab345"); // digits only, four at most
        EXPECT_EQ(form.interval->text(), "1234");
        form.interval->clear();
        // An empty interval is refused with a message, and the dialog stays open and unaccepted.
        // The second press, with 250, creates the connection.
        form.button->click();
        EXPECT_EQ(asker.messages, std::vector<std::string>{"Interval must be a number"});
        EXPECT_NE(form.result(), QDialog::Accepted);
        form.interval->setText("250");
        form.button->click();
    };
    item(window.tree_menu(model->connections.communications()), "New FSUIPC CONN.")->trigger();
    // The FSUIPC connection sits in fsuipc_slot, shown as slot 0 in its caption.
    ASSERT_NE(connection_node("0 - FS (FSUIPC)"), nullptr);
    EXPECT_EQ(model->connections.slot(fsuipc_slot).interval, 250);
    EXPECT_NE(window.tree->item_of(connection_node("0 - FS (FSUIPC)")), nullptr);

    QMenu* menu = window.tree_menu(connection_node("0 - FS (FSUIPC)"));
    EXPECT_EQ(texts_of(menu),
              (QStringList{"Edit CONNECTION", "Delete CONNECTION", "Disconnect", "Connect"}));
    for (QAction* a : menu->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // Editing reuses the dialog with SAVE in place of CREATE and the stored values filled in. The
    // rename and auto-connect change are made in place.
    asker.on_dialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        EXPECT_EQ(form.button->text(), "SAVE");
        EXPECT_EQ(form.name->text(), "FS");
        EXPECT_EQ(form.interval->text(), "250");
        form.name->setText("FLIGHT");
        form.auto_connect->setChecked(false);
        form.button->click();
    };
    item(menu, "Edit CONNECTION")->trigger();
    ASSERT_NE(connection_node("0 - FLIGHT (FSUIPC)"), nullptr);
    // Turning auto-connect off shows as "NO" in the connection card's auto column.
    EXPECT_EQ(model->connection_cards.cards().front()->items[item_auto], "NO");

    // Delete asks first; No keeps the connection, Yes removes it.
    asker.answers = {false};
    item(window.tree_menu(connection_node("0 - FLIGHT (FSUIPC)")), "Delete CONNECTION")->trigger();
    EXPECT_EQ(asker.questions.back(), "Do you want delete this connection?");
    ASSERT_NE(connection_node("0 - FLIGHT (FSUIPC)"), nullptr);
    asker.answers = {true};
    item(window.tree_menu(connection_node("0 - FLIGHT (FSUIPC)")), "Delete CONNECTION")->trigger();
    EXPECT_EQ(connection_node("0 - FLIGHT (FSUIPC)"), nullptr);

    // Delete all, answered Yes, empties both the tree and the connection cards.
    add_iocp_connection("A", "9");
    add_iocp_connection("B", "9");
    asker.answers = {true};
    item(window.tree_menu(model->connections.communications()), "Delete all CONNECTIONS")
        ->trigger();
    EXPECT_EQ(asker.questions.back(), "Do you want delete all connections?");
    EXPECT_TRUE(model->connections.communications()->children().empty());
    EXPECT_EQ(window.connection_cards->count(), 0);
}

TEST_F(EditorWindow, NewCodeRefusesAnExistingName) {
    new_project("Names");
    new_code("PANEL");
    // Code names are compared without regard to case, so "panel" is refused after "PANEL".
    new_code("panel");
    EXPECT_EQ(asker.messages, std::vector<std::string>{"Wrong code name exists"});
    EXPECT_EQ(model->modules.software_codes()->children().size(), 1u);
}

TEST_F(EditorWindow, TestBoardOpensTheSelectedBoardsTestWindow) {
    new_project("Tests");
    ASSERT_TRUE(wait_until([&] { return model->tree.root().find_child("Hardware"); }));
    TTreeNode* main_board = model->tree.root().find_child("Hardware")->find_child(board);
    ASSERT_NE(main_board, nullptr);
    QStringList shown;
    // Only the titles are recorded; nothing is pressed, so each test dialog is rejected.
    asker.on_dialog = [&](QDialog& dialog) { shown << dialog.windowTitle(); };
    window.tree_clicked(main_board);
    ASSERT_TRUE(window.test_board->isEnabled());
    window.test_board->click();
    // A node whose caption names expansion 3 makes the window open the 64-input test window.
    TTreeNode expansion(main_board, std::string(board) + "-EXP3 (64INs)", 1);
    window.tree_clicked(&expansion);
    window.test_board->click();
    EXPECT_EQ(shown, QStringList({"TALUX BOARD USB MAIN TEST", "TALUX BOARD 64 INPUTS TEST"}));
}

TEST_F(EditorWindow, TreeClicksChooseThePages) {
    new_project("Pages");
    ASSERT_TRUE(wait_until([&] { return model->tree.root().find_child("Hardware"); }));
    window.redraw();
    TTreeNode* hardware = model->tree.root().find_child("Hardware");
    TTreeNode* main_board = hardware->find_child(board);
    ASSERT_NE(main_board, nullptr);
    window.tree_clicked(main_board);
    // A board click shows the hardware page with its serial and description. A main board in
    // normal mode gets TEST BOARD; the bootloader board got PROGRAMM BOARD.
    EXPECT_EQ(window.PageControl->currentWidget(), window.hardware_page);
    EXPECT_EQ(window.board_name->text(), board);
    EXPECT_EQ(window.board_description->text(), "Talux Board USB MAIN");
    EXPECT_EQ(window.test_board->text(), "TEST BOARD");

    // The expansion is told apart by the EXP number in its caption. Expansions show no version.
    TTreeNode expansion(main_board, std::string(board) + "-EXP12 (32I32Os)", 1);
    window.tree_clicked(&expansion);
    EXPECT_EQ(window.board_description->text(), "EXPANSION BOARD WITH 32 INPUTS AND 32 OUTPUTS");
    EXPECT_EQ(window.board_version->text(), "N/A");

    // Each kind of tree node chooses its own page, and the project node shows the project's name.
    window.tree_clicked(model->modules.software_codes());
    EXPECT_EQ(window.PageControl->currentWidget(), window.codes_page);
    window.tree_clicked(model->connections.communications());
    EXPECT_EQ(window.PageControl->currentWidget(), window.connections_page);
    window.tree_clicked(model->project.project_node());
    EXPECT_EQ(window.PageControl->currentWidget(), window.project_page);
    EXPECT_EQ(window.project_name->text(), "Pages");
    // The fixed pages have no tabs.
    for (QWidget* page : {window.start_page, window.codes_page, window.debug_page})
        EXPECT_FALSE(window.PageControl->isTabVisible(window.PageControl->indexOf(page)));
}

TEST_F(EditorWindow, LogScrollsFromTheSixthLineAndCopiesSinceTheLastClear) {
    window.resize(1000, 700);
    window.show();
    // Four lines do not fill the view, so the top line stays 0. Compiler lines get the "COMPILER:"
    // label in #2e2efe.
    for (int i = 0; i < 4; ++i)
        model->shell.add_log(log_compiler, "line " + std::to_string(i) + " <b>");
    EXPECT_EQ(window.log->top_line(), 0);
    EXPECT_TRUE(window.log->toPlainText().contains("COMPILER:line 0 <b>"));
    EXPECT_TRUE(window.log->document()->toHtml().contains("#2e2efe"));
    // The label keeps its colour but is drawn in the log's own font and size.
    QTextCursor label(window.log->document()->firstBlock());
    // A cursor at position 1 reports the format of the first character, inside the label.
    label.setPosition(1);
    EXPECT_FALSE(label.charFormat().hasProperty(QTextFormat::FontSizeAdjustment));
    EXPECT_FALSE(label.charFormat().hasProperty(QTextFormat::FontFamilies));
    // Clear then Copy puts nothing on the clipboard, since copying covers only lines added after
    // the last clear.
    window.ClearLinesClick();
    window.CopyLinesClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    // Odd entries are errors, drawn in #ff0000, and even entries are debug lines. Twelve lines
    // scroll the view so that its top line is at least 6.
    for (int i = 0; i < 12; ++i)
        model->shell.add_log(i % 2 ? log_error_code : log_debug, "entry " + std::to_string(i));
    EXPECT_GE(window.log->top_line(), 6);
    EXPECT_TRUE(window.log->document()->toHtml().contains("#ff0000"));
    window.CopyLinesClick();
    // The copy starts at the first line added after the clear.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("entry 0\n"));
}

TEST_F(EditorWindow, RequestDialogSwitchesPagesWidthAndBinding) {
    new_project("Requests");
    new_code("PANEL");
    // The request dialog lists two boards here: the main board and its 64-input expansion, once
    // they have been listed.
    ASSERT_TRUE(wait_until([&] { return model->boards.request_boards().size() == 2; }));
    TRequestDialog& dialog = *window.request_dialog;
    dialog.prepare_new("PANEL");
    EXPECT_EQ(dialog.windowTitle(), "New Request");
    EXPECT_TRUE(dialog.create->isEnabled());
    EXPECT_FALSE(dialog.save->isEnabled());
    // A new request starts with an encoder maximum of 360, a speed of 100 and a nil character of
    // "0". The input list stays disabled until a board is chosen.
    EXPECT_EQ(dialog.enc_max->value(), 360);
    EXPECT_EQ(dialog.enc_speed->value(), 100);
    EXPECT_EQ(dialog.nil_character->text(), "0");
    EXPECT_FALSE(dialog.in1->isEnabled());
    dialog.layout()->activate();
    // The dialog is narrow by default and widens when extra configuration is checked.
    EXPECT_EQ(dialog.sizeHint().width(), TRequestDialog::narrow_width);
    dialog.extra_config->setChecked(true);
    dialog.layout()->activate();
    EXPECT_EQ(dialog.sizeHint().width(), TRequestDialog::wide_width);

    // Each request type index selects the type page with the same index.
    for (int type = 0; type < 4; ++type) {
        dialog.request_type->setCurrentIndex(type);
        EXPECT_EQ(dialog.type_pages->currentIndex(), type);
    }
    // Boards and their pins.
    ASSERT_GE(dialog.request_board->findText(QString(board) + "-EXP3 (64INs)"), 0);
    dialog.request_board->setCurrentText(QString(board) + "-EXP3 (64INs)");
    EXPECT_EQ(dialog.in1->count(), 64);
    EXPECT_EQ(dialog.out1->count(), 0);
    dialog.request_board->setCurrentText(board);
    EXPECT_EQ(dialog.out1->count(), 16);

    // The binding: IOCP or iFly, never both.
    EXPECT_TRUE(dialog.iocp_offset->isEnabled());
    EXPECT_FALSE(dialog.ifly_command->isEnabled());
    dialog.ifly_command_button->setChecked(true);
    EXPECT_FALSE(dialog.iocp_offset->isEnabled());
    EXPECT_TRUE(dialog.ifly_command->isEnabled());
    dialog.request_type->setCurrentIndex(2);
    EXPECT_EQ(dialog.search_mode(), TListDialog::ifly_variables);
    dialog.request_type->setCurrentIndex(1);
    EXPECT_EQ(dialog.search_mode(), TListDialog::ifly_commands);
    // Checking push_on disables in_on.
    dialog.push_on->setChecked(true);
    EXPECT_FALSE(dialog.in_on->isEnabled());

    // A name the module already uses is refused.
    dialog.request_name->setText("SW");
    dialog.create->click();
    dialog.prepare_new("PANEL");
    dialog.request_name->setText("sw");
    dialog.create->click();
    EXPECT_EQ(asker.messages, std::vector<std::string>{"ERROR, incorrect Request Name"});

    // SHOW: the stored request, the type fixed, the expansion cut to 17.
    dialog.prepare_new("PANEL");
    dialog.request_name->setText("DIGITS");
    dialog.request_type->setCurrentIndex(0);
    dialog.request_board->setCurrentText(QString(board) + "-EXP3 (64INs)");
    dialog.extra_config->setChecked(true);
    dialog.enc_min->setValue(-5);
    dialog.create->click();
    const int slot = model->modules.dame_idcodigo("PANEL");
    const Treqhard& stored = model->modules.slot(slot).host->requests.back();
    EXPECT_EQ(stored.board, std::string(board) + "-EXP3 ");
    // Show loads the last stored request, with its type fixed and its extra values.
    dialog.prepare_show("PANEL",
                        static_cast<int>(model->modules.slot(slot).host->requests.size()) - 1);
    EXPECT_EQ(dialog.windowTitle(), "Show Request");
    EXPECT_FALSE(dialog.request_type->isEnabled());
    EXPECT_EQ(dialog.request_type->currentText(), "ENCODER");
    EXPECT_EQ(dialog.enc_min->value(), -5);
    EXPECT_TRUE(dialog.extra_config->isChecked());
    // Renaming to a name the module already uses is refused with a second message. A free name
    // saves into the stored request.
    dialog.request_name->setText("SW");
    dialog.save->click();
    EXPECT_EQ(asker.messages.size(), 2u);
    dialog.request_name->setText("DIGITS2");
    dialog.save->click();
    EXPECT_EQ(stored.name, "DIGITS2");
}

TEST_F(EditorWindow, FindReportsTextNotFoundAndReplaceAllReplaces) {
    new_project("Find");
    new_code("PANEL");
    TEditorPage* page = window.editor_page(model->modules.dame_idcodigo("PANEL"));
    page->editor()->setText("alpha beta alpha");
    // A failed search reports "Text not found" once and returns false. Replace all returns how
    // many it replaced, here both "alpha".
    EXPECT_TRUE(page->find_next("beta"));
    EXPECT_FALSE(page->find_next("gamma"));
    EXPECT_EQ(asker.messages, std::vector<std::string>{"Text not found"});
    EXPECT_EQ(page->replace_all("alpha", "omega"), 2);
    EXPECT_EQ(model->modules.editor_lines(page->slot()), "omega beta omega");
}

TEST_F(EditorWindow, ModulePagesRecolourTheirCodeForADarkPalette) {
    new_project("Colours");
    new_code("PANEL");
    TEditorPage* page = window.editor_page(model->modules.dame_idcodigo("PANEL"));
    const QsciLexer* lexer = page->editor()->lexer();
    ASSERT_NE(lexer, nullptr);
    // With the default palette, keywords are drawn dark, at a lightness under 128.
    EXPECT_LT(lexer->color(QsciLexerPascal::Keyword).lightness(), 128);

    // Setting a dark palette on the page recolours its lexer. Paper follows Base, operators follow
    // Text, and keywords, comments, strings and numbers become light.
    QPalette dark = page->palette();
    const QColor paper(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
    dark.setColor(QPalette::Base, paper);
    dark.setColor(QPalette::Text, text);
    page->setPalette(dark);
    EXPECT_EQ(lexer->paper(QsciLexerPascal::Keyword), paper);
    EXPECT_EQ(lexer->color(QsciLexerPascal::Operator), text);
    for (const int style : {QsciLexerPascal::Keyword, QsciLexerPascal::Comment,
                            QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Number})
        EXPECT_GT(lexer->color(style).lightness(), 128) << style;
}

TEST_F(EditorWindow, CtrlIOpensTheListDialogForTheModuleAndInsertsThePick) {
    new_project("List");
    new_code("A");
    new_code("B");
    TEditorPage* page = window.editor_page(model->modules.dame_idcodigo("B"));
    page->editor()->setText("x");
    page->editor()->setCursorPosition(0, 1);
    // The LOAD button reads this file, taken as the asker's next file, into the offsets grid as
    // one row with id 12.
    const std::string offsets = path("offsets.xml");
    write_file_replacing(offsets, "<offset id=\"12\" variable=\"GEAR\" factor=\"1\"/>\n");
    asker.files = {offsets};
    asker.on_dialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TListDialog&>(d);
        EXPECT_EQ(list.windowTitle(), "VELTRAN IFLY AND IOCP LIST");
        EXPECT_EQ(list.pages->count(), 3);
        list.LOADClick();
        ASSERT_EQ(list.offsets->rowCount(), 1);
        // Called from the editor, a pick in the offsets grid inserts nothing, and the dialog ends
        // hidden and rejected.
        list.cell_chosen(list.offsets, 0, 1); // the offsets grid inserts nothing here
        EXPECT_TRUE(list.isHidden() && list.result() == QDialog::Rejected);
        list.commands->setRowCount(1);
        list.commands->setItem(0, 1, new QTableWidgetItem("KEY_GEAR"));
        // A pick in the commands grid, row 0 column 1, gives "KEY_GEAR ".
        list.cell_chosen(list.commands, 0, 1);
    };
    press_key(page->editor(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(model->modules.editor_lines(page->slot()), "xKEY_GEAR ");

    // From the request dialog the offsets grid gives the offset.
    asker.on_dialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TListDialog&>(d);
        EXPECT_EQ(list.windowTitle(), "VELTRAN IOCP LIST");
        list.cell_chosen(list.offsets, 0, 1);
    };
    window.open_list_dialog(TListDialog::iocp_offsets);
    EXPECT_EQ(window.request_dialog->iocp_offset->value(), 12);
}

} // namespace
} // namespace veltran::testing
