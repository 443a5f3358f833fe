#pragma once
// TForm1, the standalone player's window: a small log window that lives
// mostly in the notification area, over the run session of the embedded
// project.

#include "shell/shell_view.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSystemTrayIcon;

namespace veltran {

class TRunSession;

class TForm1 : public QMainWindow, public TLogView {
    Q_OBJECT
public:
    static constexpr int client_width = 726;
    static constexpr int client_height = 177;

    TForm1(TRunSession& session, std::string executable);
    ~TForm1() override;

    // Loads the embedded project (raises TPayloadError when the text holds
    // none), puts the window in the notification area and runs the project.
    void FormCreate(std::string_view project_text);

    void Run1Click();
    void Stop1Click();
    void ShowWindows1Click();
    void HideWindows1Click();
    void ClearLines1Click();
    void CopyLines1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QMenu* pop_msg = nullptr;
    QLabel* panel_version = nullptr; // status panel 0
    QLabel* panel_state = nullptr;   // status panel 1
    QSystemTrayIcon* Tray = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Run1 = nullptr;
    QAction* Stop1 = nullptr;

    // The log view: the lines show as they come.
    void log_appended(const TLogLine& line) override;
    void log_cleared() override;
    void debug_appended(std::string_view) override {}

protected:
    // A running project is stopped first, so that its links say goodbye.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void build_log_area();
    void build_status_bar();
    void build_tray();
    void set_running(bool running);

    TRunSession& session_;
    std::string executable_;
};

} // namespace veltran
