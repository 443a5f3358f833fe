// The player's window driven as a user drives it, on the demo project.
#include "demo_session.h"
#include "editor_test_support.h"
#include "standalone/payload_codec.h"
#include "ui/player_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace veltran::testing {
namespace {

// Tests drive a TForm1 over the demo session much as a user does, through its click handlers,
// menus, clipboard and close. Each fixture test starts with the demo text already loaded and the
// project running. Log lines reach the memo while events are processed, so checks on the memo poll
// through memo_shows. texts_of turns a menu into its item texts, with "-" for each separator, so
// whole menus compare as string lists.
QStringList texts_of(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override { form.FormCreate(demo_text()); }
    QString memo() const { return form.Memo1->toPlainText(); }
    bool memo_shows(const char* text) const {
        // The memo fills while the project runs, so this checks repeatedly through wait_until
        // rather than once.
        return wait_until([&] { return memo().contains(text); });
    }

    // Members initialise in declaration order, so the application exists before the session and
    // the form, and the session exists before the form that takes *session. Keep this order.
    QApplication& app = application(); // before any widget
    std::unique_ptr<TRunSession> session = demo_session();
    TForm1 form{*session, demo_player};
};

TEST_F(PlayerWindow, StartsRunningWithTheProjectInItsCaption) {
    EXPECT_EQ(form.windowTitle(), "VELTRAN 7 - RUNTIME - Project NAME= Demo Cockpit");
    EXPECT_EQ(form.panel_version->text(),
              QString::fromStdString("VELTRAN " + session->model.shell.version + " Build " +
                                     session->model.shell.build));
    EXPECT_EQ(form.panel_state->text(), "Runing....");
    EXPECT_TRUE(session->running());
    EXPECT_TRUE(session->model.shell.running);
    EXPECT_FALSE(form.Run1->isEnabled());
    EXPECT_TRUE(form.Stop1->isEnabled());
    // Under the offscreen platform the window opens at the form's own client width.
    EXPECT_EQ(form.width(), TForm1::client_width);
    // No notification area under the offscreen platform: minimised instead.
    EXPECT_TRUE(form.isMinimized());
}

TEST_F(PlayerWindow, MenusHoldTheirCommands) {
    ASSERT_EQ(form.menuBar()->actions().size(), 1);
    const QMenu* file = form.menuBar()->actions()[0]->menu();
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(texts_of(*file), QStringList({"Stop", "Run", "-", "Close"}));
    EXPECT_EQ(texts_of(*form.PopupMenu2),
              QStringList({"Show Windows", "Hide Windows", "-", "Close"}));
    EXPECT_EQ(form.Tray->toolTip(), "VELTRAN7");
    EXPECT_EQ(texts_of(*form.pop_msg), QStringList({"Clear Lines", "Copy Lines"}));
}

TEST_F(PlayerWindow, TheLogAreaShowsTheLinesAsTheyCome) {
    EXPECT_TRUE(memo_shows("CODE=\"PANEL\", Running"));
    EXPECT_TRUE(memo_shows("PANEL started, welcome to the demo cockpit"));
    // The memo shows the lines as plain text, with no font markup in them.
    EXPECT_FALSE(memo().contains("<FONT"));
}

TEST_F(PlayerWindow, RunAfterStopStartsWithAnEmptyLog) {
    ASSERT_TRUE(memo_shows("PANEL started"));
    form.Stop1Click();
    EXPECT_EQ(form.panel_state->text(), "Stop");
    EXPECT_FALSE(session->running());
    EXPECT_FALSE(session->model.shell.running);
    EXPECT_TRUE(memo().contains("CODE=\"RADIO\", Stop"));
    EXPECT_TRUE(form.Run1->isEnabled());

    // Run clears the log: the new log begins with the Running line, and the Stop line from the
    // previous run is gone.
    form.Run1Click();
    EXPECT_EQ(form.panel_state->text(), "Runing....");
    EXPECT_TRUE(session->running());
    const auto& lines = session->model.shell.log_list();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "CODE=\"PANEL\", Running");
    EXPECT_FALSE(memo().contains("Stop"));
}

TEST_F(PlayerWindow, CopyLinesPutsThePlainLinesOnTheClipboard) {
    ASSERT_TRUE(memo_shows("PANEL started"));
    form.CopyLines1Click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("CODE=\"PANEL\", Running\n")) << copied.toStdString();
    // The clipboard gets exactly the shell's copy_lines, with the lines separated by newlines.
    EXPECT_EQ(copied.toStdString(), session->model.shell.copy_lines());

    // After Clear Lines, both the memo and a later copy are empty.
    form.ClearLines1Click();
    EXPECT_EQ(memo(), "");
    form.CopyLines1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// Closed from the tray menu while the window is hidden.
TEST_F(PlayerWindow, ClosingStopsTheProjectFirst) {
    ASSERT_TRUE(memo_shows("PANEL started"));
    // Hiding first mirrors a close from the tray menu. The close still stops the project and logs
    // PANEL Stop.
    form.hide();
    form.close();
    EXPECT_FALSE(session->running());
    EXPECT_TRUE(memo().contains("CODE=\"PANEL\", Stop"));
}

TEST(PlayerWindowStart, ATextWithoutProjectIsRefusedBeforeAnythingRuns) {
    // This test has no fixture, so it creates the application itself before building the widget.
    application();
    const auto session = demo_session();
    TForm1 form(*session, demo_player);
    try {
        // Text with no project in it must throw TPayloadError at the project layer. If it loads
        // instead, the test fails, and the session must not have started either way.
        form.FormCreate("<Other/>");
        ADD_FAILURE() << "loaded";
    } catch (const TPayloadError& e) {
        EXPECT_EQ(e.layer(), TPayloadLayer::project);
    }
    EXPECT_FALSE(session->running());
}

} // namespace
} // namespace veltran::testing
