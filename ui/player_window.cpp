/*
 * Builds the standalone player's fixed-size window and keeps it in step with a TRunSession. The
 * constructor assembles the menus, a read-only log, two status panels and a tray icon, then
 * registers the window as the shell's log view; the destructor removes that registration.
 * FormCreate must come after construction, since it loads the embedded project, hides the window
 * and starts the run. Run and Stop both go through set_running, which keeps the shell's running
 * flag, the state panel and the two menu actions in agreement. Closing the window stops a running
 * project first and then quits the application.
 */
#include "ui/player_window.h"

#include "standalone/run_session.h"
#include "ui/program_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>

namespace veltran {
namespace {

// The base window title; FormCreate appends the project's name to it.
const QString caption = QStringLiteral("VELTRAN 7 - RUNTIME");
constexpr int version_panel_width = 300;
constexpr int state_panel_width = 50;

// Converts by pointer and length, so a string_view that is not null-terminated converts correctly
// and only its own bytes are read.
QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1(TRunSession& session, std::string executable)
    : session_(session), executable_(std::move(executable)) {
    setWindowTitle(caption);
    setWindowIcon(program_icon());
    // Only the minimize and close buttons are requested, with no maximize button, because the
    // window's size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    build_menus();
    build_log_area();
    build_status_bar();
    build_tray();
    // The client area below the menu bar holds the log and the status bar.
    setFixedSize(client_width, client_height + menuBar()->sizeHint().height());
    // Centres the window on the primary screen's available area; with no primary screen the window
    // stays wherever the system places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Registration comes last, so log lines are delivered only once every widget they write to
    // exists.
    session_.model.shell.set_view(this);
}

TForm1::~TForm1() {
    // Removes the registration so the shell never calls back into a destroyed window.
    session_.model.shell.set_view(nullptr);
}

void TForm1::build_menus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Stop is Shift+F9 and Run is F9; set_running always keeps these two actions in opposite
    // enabled states.
    Stop1 = file->addAction(QStringLiteral("Stop"), this, &TForm1::Stop1Click);
    Stop1->setShortcut(Qt::SHIFT | Qt::Key_F9);
    Run1 = file->addAction(QStringLiteral("Run"), this, &TForm1::Run1Click);
    Run1->setShortcut(Qt::Key_F9);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("Close"), this, &QWidget::close);
    close->setShortcut(Qt::CTRL | Qt::Key_Q);
}

void TForm1::build_log_area() {
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The menu is opened by hand at the click point, mapped from viewport to screen coordinates,
    // because the custom policy suppresses the default edit menu.
    pop_msg = new QMenu(Memo1);
    pop_msg->addAction(QStringLiteral("Clear Lines"), this, &TForm1::ClearLines1Click);
    pop_msg->addAction(QStringLiteral("Copy Lines"), this, &TForm1::CopyLines1Click);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pop_msg->exec(Memo1->viewport()->mapToGlobal(at)); });
    setCentralWidget(Memo1);
}

void TForm1::build_status_bar() {
    panel_version = new QLabel(this);
    panel_version->setMinimumWidth(version_panel_width);
    panel_state = new QLabel(this);
    panel_state->setMinimumWidth(state_panel_width);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(panel_version);
    statusBar()->addWidget(panel_state);
    const TShell& shell = session_.model.shell;
    // Shows the shell's version and build strings; for example, version "7.0" and build "12" give
    // "VELTRAN 7.0 Build 12".
    panel_version->setText(from_utf8("VELTRAN " + shell.version + " Build " + shell.build));
}

void TForm1::build_tray() {
    Tray = new QSystemTrayIcon(program_icon(), this);
    Tray->setToolTip(QStringLiteral("VELTRAN7"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(QStringLiteral("Show Windows"), this, &TForm1::ShowWindows1Click);
    PopupMenu2->addAction(QStringLiteral("Hide Windows"), this, &TForm1::HideWindows1Click);
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(QStringLiteral("Close"), this, &QWidget::close);
    Tray->setContextMenu(PopupMenu2);
    // Only a plain click on the tray icon restores the window; other activation reasons are
    // ignored here.
    connect(Tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) ShowWindows1Click();
    });
}

void TForm1::FormCreate(std::string_view project_text) {
    // If the text holds no project, load_embedded throws, so nothing below runs and the window
    // keeps its base title.
    const std::string title = session_.load_embedded(project_text, executable_);
    setWindowTitle(caption + " - Project NAME= " + from_utf8(title));
    // The balloon is shown only when a notification area exists; without one, HideWindows1Click
    // minimizes the window instead of hiding it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        Tray->show();
        Tray->showMessage(QStringLiteral("VELTRAN7 Project Player"),
                          QStringLiteral("VELTRAN7 is runing in RUNTIME mode."), windowIcon());
    }
    HideWindows1Click();
    // The run starts only after wait_for_boards returns.
    session_.wait_for_boards();
    session_.run();
    set_running(true);
}

void TForm1::set_running(bool running) {
    session_.model.shell.running = running;
    panel_state->setText(running ? QStringLiteral("Runing....") : QStringLiteral("Stop"));
    // Run is enabled exactly when Stop is not, so the user can only start a stopped project or
    // stop a running one.
    Run1->setEnabled(!running);
    Stop1->setEnabled(running);
}

void TForm1::Run1Click() {
    // Clears the log before each new run, so the log holds only the current run's lines.
    session_.model.shell.clear_lines();
    session_.run();
    set_running(true);
}

void TForm1::Stop1Click() {
    // The flag, the panel and the actions show the stopped state before session_.stop() is called.
    set_running(false);
    session_.stop();
}

void TForm1::ShowWindows1Click() {
    // showNormal undoes both hide and minimize; raise and activateWindow then bring the window to
    // the front.
    showNormal();
    raise();
    activateWindow();
}

// Without a notification area the window stays reachable on the task bar.
void TForm1::HideWindows1Click() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void TForm1::ClearLines1Click() {
    session_.model.shell.clear_lines();
}

void TForm1::CopyLines1Click() {
    QGuiApplication::clipboard()->setText(from_utf8(session_.model.shell.copy_lines()));
}

void TForm1::log_appended(const TLogLine& line) {
    // Each log line from the shell becomes one unwrapped line of the log area.
    Memo1->appendPlainText(from_utf8(line.text));
}

void TForm1::log_cleared() {
    Memo1->clear();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Stopping through Stop1Click also resets the flag, the panel and the actions before the
    // session is stopped.
    if (session_.running()) Stop1Click();
    Tray->hide();
    event->accept();
    // Ends the application's event loop, so closing this window ends the player.
    QCoreApplication::quit();
}

} // namespace veltran
