#pragma once
// Tform_main, the editor's main window: the ribbon with the project
// commands, the hardware tree, the pages it chooses, the log, the status
// bar and the tray icon, all drawn from the managers of a host model. The
// window only draws and forwards; the managers decide.

#include "host/module_manager.h"
#include "shell/command_line.h"
#include "shell/shell_view.h"
#include "shell/toolbar.h"

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QTreeWidgetItem;

namespace veltran {

class TBoardTestWindows;
class TCONEXIONES;
class TCardListView;
class TEditorAsker;
class TForm4;
class TEditorPage;
class THardwareTreeView;
class THostModel;
class TListDialog;
class TLogListView;
class TNewCodeDialog;
class TNewGlobalDialog;
class TNewProjectDialog;
class TRequestDialog;
class TSplashWindow;
class TTreeNode;

class Tform_main : public QMainWindow, public TLogView, public TMessagePump, public TEditorPages {
    Q_OBJECT
public:
    static constexpr const char* product_caption = "VELTRAN7";

    // `splash` shows the start-up steps when given.
    Tform_main(THostModel& model, TEditorAsker& asker, bool debug_page,
               TSplashWindow* splash = nullptr);
    ~Tform_main() override;

    // The first show of the command-line modes: maximised, or minimised in
    // the tray loading (and with RUN, a second later running) a project.
    void first_show(const TStartMode& mode);
    // The tray balloon's title and text, the last shown.
    const std::pair<QString, QString>& balloon() const { return balloon_; }

    // ---- the ribbon's commands
    void New_projectClick();
    void Load_projectClick();
    void load_project(const std::string& file);
    void Save_projectClick();
    void Save_project_asClick();
    void Close_projectClick();
    void RUN_PROJECTClick();
    void STOP_PROJECTClick();
    void COMPILE_PROJECTClick();
    void CREATE_EXE_FILEClick();
    void Update_hardwareClick();
    QAction* action(TCommand command) const { return actions_[static_cast<std::size_t>(command)]; }
    QAction* exit_action = nullptr;

    // ---- the tree: a click chooses the page, a double click opens, the
    // right button offers the node's menu.
    void tree_clicked(TTreeNode* node);
    void tree_double_clicked(TTreeNode* node);
    // The menu of the node's kind (empty for boards and the Hardware node).
    QMenu* tree_menu(TTreeNode* node);
    void redraw();

    // ---- the log menu
    void ClearLinesClick();
    void CopyLinesClick();

    // ---- the tray menu
    void ShowWindowsClick();
    void HideWindowsClick();

    TEditorPage* editor_page(int slot) const;
    void open_list_dialog(int mode);

    THardwareTreeView* tree = nullptr;
    QTabWidget* ribbon = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* start_page = nullptr;
    QWidget* connections_page = nullptr;
    QWidget* codes_page = nullptr;
    QWidget* hardware_page = nullptr;
    QWidget* project_page = nullptr;
    QWidget* debug_page = nullptr;
    QPlainTextEdit* debug_memo = nullptr;
    TCardListView* module_cards = nullptr;
    TCardListView* connection_cards = nullptr;
    QLineEdit* board_name = nullptr;
    QLineEdit* board_version = nullptr;
    QLineEdit* board_description = nullptr;
    QPushButton* test_board = nullptr;
    QLineEdit* project_name = nullptr;
    QLineEdit* project_folder = nullptr;
    QPlainTextEdit* project_description = nullptr;
    TLogListView* log = nullptr;
    QMenu* log_menu = nullptr;
    QLabel* status_version = nullptr;
    QSystemTrayIcon* tray = nullptr;
    QMenu* tray_menu = nullptr;
    TNewProjectDialog* new_project_dialog = nullptr;
    TNewCodeDialog* new_code_dialog = nullptr;
    TNewGlobalDialog* new_global_dialog = nullptr;
    TRequestDialog* request_dialog = nullptr;
    TListDialog* list_dialog = nullptr;
    TForm4* connection_form = nullptr; // none without a connection manager
    // The board test windows "TEST BOARD" opens; they go before the window.
    std::unique_ptr<TBoardTestWindows> board_windows;

    // ---- TLogView, TMessagePump, TEditorPages
    void log_appended(const TLogLine& line) override;
    void log_cleared() override;
    void debug_appended(std::string_view text) override;
    void process_pending() override;
    void show_editor(int slot) override;
    void close_editors() override;

protected:
    // Asks before leaving a modified project; a running project stops first.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_ribbon();
    void build_menus();
    void build_pages();
    void build_log();
    void build_tray();
    void build_dialogs();
    void show_balloon(const QString& title, const QString& text);
    void bind_toolbar(TToolbarState state);
    void sync_editor_pages();
    void show_page(QWidget* page);
    void show_board(const TTreeNode& node);
    void show_expansion(const TTreeNode& node);
    void fill_project_page();
    void mark_compile_errors();
    void set_caption(const std::string& file);
    void module_command(void (TCOMPILADORES::*command)(int));
    void add_code_items(QMenu& menu);
    void add_module_items(QMenu& menu, TTreeNode* node);
    void add_request_items(QMenu& menu, TTreeNode* node);
    void add_communication_items(QMenu& menu);
    void add_connection_items(QMenu& menu, const std::string& conn);
    using TConnectionCommand = void (*)(TCONEXIONES&, std::string_view conn);
    void add_connection_command(QMenu& menu, const char* text, TConnectionCommand command,
                                const std::string& conn);
    QStringList completions(int slot) const;
    std::string projects_folder() const;

    THostModel& model_;
    TEditorAsker& asker_;
    TCONEXIONES* conexiones_; // the model's connection manager when it runs links
    std::array<QAction*, command_count> actions_{};
    std::map<int, TEditorPage*> editors_;
    TTreeNode* menu_node_ = nullptr;
    std::pair<QString, QString> balloon_;
    QMenu* node_menu_ = nullptr;
};

} // namespace veltran
