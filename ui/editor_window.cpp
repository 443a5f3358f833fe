/*
 * Builds and drives the main window: a ribbon of command buttons mirrored in the menu bar, the
 * hardware tree on the left, a tabbed page area with the log below it, and a tray icon. Commands,
 * tree clicks and tree menus call into the host model's managers (project, runner, modules,
 * connections, boards), then call redraw, which refills the tree, the card lists, the editor pages
 * and the project page from the model. The constructor registers the window with the shell, the
 * board and module managers and the connection manager, and the destructor clears each of those
 * hooks again. Editor pages live in editors_, keyed by module slot, and are kept in step with the
 * slots in use; compile errors are pushed into them after Run, Compile and the module commands.
 */
#include "ui/editor_window.h"

#include "boards/board_kinds.h"
#include "engine/text/text.h"
#include "host/builtin_procedures.h"
#include "host/host_model.h"
#include "host/script_events.h"
#include "links/conexiones.h"
#include "shell/file_io.h"
#include "shell/tree_model.h"
#include "standalone/exe_builder.h"
#include "ui/board_test_windows.h"
#include "ui/bootloader_window.h"
#include "ui/card_list_view.h"
#include "ui/connection_form.h"
#include "ui/editor_asker.h"
#include "ui/editor_page.h"
#include "ui/hardware_tree_view.h"
#include "ui/list_dialog.h"
#include "ui/log_list_view.h"
#include "ui/node_icons.h"
#include "ui/program_icon.h"
#include "ui/project_dialogs.h"
#include "ui/request_dialog.h"
#include "ui/splash_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

namespace veltran {
namespace {

// How long player mode waits after the window is first shown before it runs the loaded project.
constexpr int run_delay_ms = 1000;
// Marks the one row with no TCommand; that row's action goes to exit_action and never into
// actions_.
constexpr int no_command = -1;

// The ribbon's groups, in their order, and the commands of each.
enum TGroup { group_project, group_run, group_hardware };
// Indexed by TGroup, so the order here has to match the enum; menu_names follows the same order
// and adds the keyboard mnemonics.
const char* const group_names[] = {"Project", "Run", "Hardware"};
const char* const menu_names[] = {"&Project", "&Run", "&Hardware"};

// One row drives both a ribbon button and a menu item, and both share the single QAction made from
// it.
struct TCommandRow {
    int command; // a TCommand, or no_command for "Salir/Exit"
    const char* text;
    TCommandIcon icon;
    QKeyCombination keys;
    // Handler connected to the action; the exit row leaves it null and is wired to close()
    // instead.
    void (Tform_main::*click)();
    TGroup group;
};

// The order here sets the order of buttons in each group and of items in each menu; the exit row
// comes last in the Project group, so its menu entry follows a separator.
const TCommandRow command_rows[] = {
    {int(TCommand::new_project), "New Project", TCommandIcon::new_project, Qt::CTRL | Qt::Key_N,
     &Tform_main::New_projectClick, group_project},
    {int(TCommand::load_project), "Load Project", TCommandIcon::load_project, Qt::CTRL | Qt::Key_O,
     &Tform_main::Load_projectClick, group_project},
    {int(TCommand::save_project), "Save Project", TCommandIcon::save_project, Qt::CTRL | Qt::Key_S,
     &Tform_main::Save_projectClick, group_project},
    {int(TCommand::save_project_as), "Save Project As", TCommandIcon::save_project_as,
     Qt::CTRL | Qt::SHIFT | Qt::Key_S, &Tform_main::Save_project_asClick, group_project},
    {int(TCommand::close_project), "Close Project", TCommandIcon::close_project,
     Qt::CTRL | Qt::Key_W, &Tform_main::Close_projectClick, group_project},
    {no_command, "Salir/Exit", TCommandIcon::exit, Qt::CTRL | Qt::Key_Q, nullptr, group_project},
    {int(TCommand::run_project), "RUN PROJECT", TCommandIcon::run, Qt::Key_F9,
     &Tform_main::RUN_PROJECTClick, group_run},
    {int(TCommand::stop_project), "STOP PROJECT", TCommandIcon::stop, Qt::SHIFT | Qt::Key_F9,
     &Tform_main::STOP_PROJECTClick, group_run},
    {int(TCommand::compile_project), "COMPILE PROJECT", TCommandIcon::compile,
     Qt::CTRL | Qt::Key_F9, &Tform_main::COMPILE_PROJECTClick, group_run},
    {int(TCommand::create_exe_file), "CREATE EXE FILE", TCommandIcon::create_exe,
     Qt::CTRL | Qt::Key_E, &Tform_main::CREATE_EXE_FILEClick, group_run},
    {int(TCommand::update_hardware), "Update Hardware", TCommandIcon::update_hardware,
     QKeyCombination(Qt::Key_F5), &Tform_main::Update_hardwareClick, group_hardware},
};

// Returns the node only when it is a direct child of a root (its parent has no parent) and carries
// the hardware image, else null; tree_clicked uses it to tell boards (children of such a node)
// from expansions (grandchildren).
const TTreeNode* hardware_node_of(const TTreeNode* node) {
    return node && node->parent() && !node->parent()->parent() &&
                   node->image == tree_image::hardware
               ? node
               : nullptr;
}

// "name(parameters)" of a built-in's declaration, the form the completion
// list shows as a call tip.
QString completion_entry(std::string_view declaration) {
    // simplified() collapses runs of whitespace, so the name and the parenthesis are found in
    // single-spaced text.
    const QString text = from_utf8(declaration).simplified();
    // Example: "function Max(a, b: Integer): Integer;" has the space at 8, so the name starts at
    // 9, and the parenthesis at 12; the entry becomes "Max(a, b: Integer)", dropping the return
    // type.
    const int open = static_cast<int>(text.indexOf('('));
    const int name_start = static_cast<int>(text.indexOf(' ')) + 1;
    // Without parameters the name runs to the first ';' or ':', so "function Now: TDateTime;"
    // gives "Now"; with no space at all, name_start is 0 and the text is cut from its start.
    if (open < 0) return text.mid(name_start).section(QRegularExpression("[;:]"), 0, 0).trimmed();
    const int close = static_cast<int>(text.indexOf(')', open));
    return text.mid(name_start, open - name_start).trimmed() + text.mid(open, close - open + 1);
}

} // namespace

// conexiones_ is null when the model's connections are not a TCONEXIONES; the connection items are
// then disabled and no connection form is built.
Tform_main::Tform_main(THostModel& model, TEditorAsker& asker, bool debug_page_shown,
                       TSplashWindow* splash)
    : model_(model), asker_(asker), conexiones_(dynamic_cast<TCONEXIONES*>(&model.connections)) {
    TShell& shell = model_.shell;
    // The splash is optional; each step moves its progress bar and lists the stage.
    const auto step = [splash](int progress, const char* item) {
        if (!splash) return;
        splash->set_progress(progress);
        splash->add_item(item);
    };
    step(1, "<b>Initialize Globals</b");
    setWindowTitle(product_caption);
    setWindowIcon(program_icon());
    status_version = new QLabel(from_utf8("VELTRAN " + shell.version + " Build " + shell.build));
    statusBar()->addWidget(status_version);
    // The order matters: build_ribbon fills actions_ before build_menus reads it, and build_pages
    // creates the tree and PageControl that build_log places into splitters.
    build_ribbon();
    build_pages();
    build_log();
    build_menus();
    build_tray();
    step(2, "<b>Initialize USB Module</b");
    // A new board list redraws the tree and goes back to the start page, since a board page may
    // show a board that is gone.
    model_.boards.on_listed = [this] {
        tree->redraw();
        show_page(start_page);
    };
    step(3, "<b>Initialize Connections Module</b");
    step(4, "<b>Initialize Compiles Module</b");
    model_.modules.set_pages(this);
    step(5, "<b>Initialize Projects Module</b");
    // Runs after build_pages because it connects test_board and reads other widgets created there.
    build_dialogs();
    // Every tab is hidden when it is built; only the debug tab can be shown here, and only on
    // request.
    PageControl->setTabVisible(PageControl->indexOf(debug_page), debug_page_shown);
    show_page(start_page);
    // From here on the shell reaches the window for log lines and event pumping; the destructor
    // sets both back to null.
    shell.set_view(this);
    shell.set_pump(this);
    shell.on_toolbar_changed = [this](TToolbarState state) { bind_toolbar(state); };
    // The callback covers later changes, so the state the shell holds now is applied at once.
    bind_toolbar(shell.toolbar_state());
    if (splash) splash->add_item("<b>Launching Application</b");
    redraw();
    resize(1100, 760);
}

// Every hook that the constructor and build_dialogs handed to the shell and the managers is
// cleared, so none of them calls into a destroyed window.
Tform_main::~Tform_main() {
    TShell& shell = model_.shell;
    shell.set_view(nullptr);
    shell.set_pump(nullptr);
    shell.on_toolbar_changed = nullptr;
    model_.boards.on_listed = nullptr;
    model_.boards.set_windows(nullptr);
    model_.modules.set_pages(nullptr);
    if (conexiones_) conexiones_->show_dialog = nullptr;
}

// One ribbon tab holds three group boxes; each command row gets a QAction and a tool button that
// uses it as its default action, so enabling the action enables the button.
void Tform_main::build_ribbon() {
    ribbon = new QTabWidget(this);
    auto* page = new QWidget(ribbon);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    QHBoxLayout* groups[3];
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(group_names[g], page);
        box->setAlignment(Qt::AlignHCenter);
        groups[g] = new QHBoxLayout(box);
        groups[g]->setContentsMargins(2, 2, 2, 2);
        row->addWidget(box);
    }
    row->addStretch();
    for (const TCommandRow& c : command_rows) {
        auto* a = new QAction(command_icon(c.icon), c.text, this);
        const QKeySequence keys(c.keys);
        a->setShortcut(keys);
        // The tooltip adds the shortcut in the platform's form, for example "Save Project
        // (Ctrl+S)".
        a->setToolTip(QString("%1 (%2)").arg(c.text, keys.toString(QKeySequence::NativeText)));
        if (c.command == no_command) {
            exit_action = a;
            connect(a, &QAction::triggered, this, &QWidget::close);
        } else {
            // actions_ is indexed by the TCommand value; bind_toolbar dereferences every entry
            // below command_count, so each such command has to have a row here.
            actions_[static_cast<std::size_t>(c.command)] = a;
            connect(a, &QAction::triggered, this, c.click);
        }
        auto* button = new QToolButton(page);
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(28, 28));
        button->setAutoRaise(true);
        groups[c.group]->addWidget(button);
    }
    ribbon->addTab(page, QStringLiteral("Project Menu"));
    ribbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The menus reuse the ribbon's actions, so a menu item and its button share shortcut and enabled
// state; it has to run after build_ribbon.
void Tform_main::build_menus() {
    QMenu* menus[3];
    for (int g = 0; g < 3; ++g)
        menus[g] = menuBar()->addMenu(menu_names[g]);
    for (const TCommandRow& c : command_rows) {
        if (c.command == no_command) menus[c.group]->addSeparator();
        menus[c.group]->addAction(
            c.command == no_command ? exit_action : actions_[static_cast<std::size_t>(c.command)]);
    }
}

void Tform_main::build_pages() {
    tree = new THardwareTreeView(model_.tree, this);
    // node_of may give null for an item with no node; tree_clicked and tree_double_clicked return
    // early on null.
    connect(tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tree_clicked(tree->node_of(item)); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { tree_double_clicked(tree->node_of(item)); });
    // The item under the cursor becomes current first, and a menu is shown only when tree_menu
    // returns one with items.
    connect(tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = tree->itemAt(at);
        if (!item) return;
        tree->setCurrentItem(item);
        if (QMenu* menu = tree_menu(tree->node_of(item)))
            menu->exec(tree->viewport()->mapToGlobal(at));
    });

    PageControl = new QTabWidget(this);
    PageControl->setDocumentMode(true);
    // The start page is a label showing the program icon at 192 pixels; being tab 0, it is where
    // close_editors returns.
    start_page = new QLabel(this);
    static_cast<QLabel*>(start_page)->setPixmap(program_icon().pixmap(192, 192));
    static_cast<QLabel*>(start_page)->setAlignment(Qt::AlignCenter);

    connections_page = new QWidget(this);
    auto* connections_layout = new QVBoxLayout(connections_page);
    connections_layout->addWidget(new QLabel(QStringLiteral("<b>Connections</b>"), this));
    connection_cards = new TCardListView(model_.connection_cards, this);
    connections_layout->addWidget(connection_cards, 1);

    codes_page = new QWidget(this);
    auto* codes_layout = new QVBoxLayout(codes_page);
    module_cards = new TCardListView(model_.module_cards, this);
    codes_layout->addWidget(module_cards);

    hardware_page = new QWidget(this);
    auto* hardware_form = new QFormLayout(hardware_page);
    board_name = new QLineEdit(this);
    board_version = new QLineEdit(this);
    board_description = new QLineEdit(this);
    for (QLineEdit* field : {board_name, board_version, board_description})
        field->setReadOnly(true);
    test_board = new QPushButton(QStringLiteral("TEST BOARD"), this);
    hardware_form->addRow(QStringLiteral("BOARD Name"), board_name);
    hardware_form->addRow(QStringLiteral("Version"), board_version);
    hardware_form->addRow(QStringLiteral("Description"), board_description);
    hardware_form->addRow(QString(), test_board);

    project_page = new QWidget(this);
    auto* project_form = new QFormLayout(project_page);
    project_name = new QLineEdit(this);
    project_folder = new QLineEdit(this);
    project_folder->setReadOnly(true);
    project_description = new QPlainTextEdit(this);
    project_form->addRow(QStringLiteral("Project Name"), project_name);
    project_form->addRow(QStringLiteral("Project Folder"), project_folder);
    project_form->addRow(QStringLiteral("Description"), project_description);
    // textEdited fires only on user edits, not on setText, so fill_project_page writing the field
    // does not come back here.
    connect(project_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.project.page.name = to_utf8(text); });
    // textChanged also fires on setPlainText, which is why fill_project_page only rewrites the
    // text when it differs from the model.
    connect(project_description, &QPlainTextEdit::textChanged, this, [this] {
        model_.project.page.description = to_utf8(project_description->toPlainText());
    });

    debug_page = new QWidget(this);
    auto* debug_layout = new QVBoxLayout(debug_page);
    debug_memo = new QPlainTextEdit(this);
    debug_memo->setReadOnly(true);
    // The debug memo keeps at most max_log_lines blocks and drops the oldest beyond that.
    debug_memo->setMaximumBlockCount(static_cast<int>(max_log_lines));
    debug_layout->addWidget(debug_memo);

    const std::pair<QWidget*, const char*> pages[] = {
        {start_page, "Start"},     {connections_page, "Connections"},
        {codes_page, "Codes"},     {hardware_page, "Hardware Test"},
        {project_page, "Project"}, {debug_page, "Debug"},
    };
    // These tabs are hidden so the tree, not the tab bar, chooses the page; editor tabs added
    // later by sync_editor_pages stay visible.
    for (const auto& [page, caption] : pages) {
        PageControl->addTab(page, caption);
        PageControl->setTabVisible(PageControl->indexOf(page), false);
    }
}

// The log gets a Clear/Copy context menu; pages sit over the log at 3:1 and the tree sits to their
// left, with the ribbon above everything.
void Tform_main::build_log() {
    log = new TLogListView(this);
    log_menu = new QMenu(log);
    log_menu->addAction(QStringLiteral("Clear Lines"), this, &Tform_main::ClearLinesClick);
    log_menu->addAction(QStringLiteral("Copy Lines"), this, &Tform_main::CopyLinesClick);
    log->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { log_menu->exec(log->viewport()->mapToGlobal(at)); });

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(PageControl);
    right->addWidget(log);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    right->setSizes({540, 180});
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(tree);
    body->addWidget(right);
    body->setStretchFactor(1, 1);
    body->setSizes({280, 820});
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ribbon);
    layout->addWidget(body, 1);
    setCentralWidget(central);
}

// The tray icon is created but not shown until show_balloon or HideWindowsClick shows it; a plain
// click on it restores the window.
void Tform_main::build_tray() {
    tray = new QSystemTrayIcon(program_icon(), this);
    tray->setToolTip(product_caption);
    tray_menu = new QMenu(this);
    tray_menu->addAction(QStringLiteral("Show Windows"), this, &Tform_main::ShowWindowsClick);
    tray_menu->addAction(QStringLiteral("Hide Windows"), this, &Tform_main::HideWindowsClick);
    tray_menu->addSeparator();
    tray_menu->addAction(QStringLiteral("Close"), this, &QWidget::close);
    tray->setContextMenu(tray_menu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) ShowWindowsClick();
    });
}

// Every dialog is parented to the window, and modal runs go through asker_, including those of the
// board test windows and the connection form.
void Tform_main::build_dialogs() {
    list_dialog = new TListDialog(model_.links.ifly_command_names(),
                                  model_.links.ifly_variable_names(), asker_, this);
    new_code_dialog = new TNewCodeDialog(model_.modules, asker_, this);
    new_project_dialog = new TNewProjectDialog(model_.project, asker_, this);
    request_dialog = new TRequestDialog(model_.modules, model_.boards, asker_, this);
    new_global_dialog = new TNewGlobalDialog(model_.modules, this);
    connect(request_dialog, &TRequestDialog::search_requested, this, &Tform_main::open_list_dialog);
    board_windows = std::make_unique<TBoardTestWindows>(model_.boards, this);
    board_windows->exec = [this](QDialog& window) { return asker_.exec(window); };
    // Looks up the board by serial and returns quietly when it is unknown or not in boot mode; the
    // bootloader window lives on the stack only for its modal run.
    board_windows->open_bootloader = [this](const TTestWindowChoice& choice) {
        const int index = model_.boards.get_id_sn(choice.serial);
        if (index < 0 || !model_.boards.board(static_cast<std::size_t>(index)).es_boot) return;
        TGESUSBBOOT bootloader(model_.boards,
                               model_.boards.board_record(static_cast<std::size_t>(index)), asker_,
                               this);
        asker_.exec(bootloader);
    };
    model_.boards.set_windows(board_windows.get());
    connect(test_board, &QPushButton::clicked, this,
            [this] { board_windows->testeo_tarjeta(to_utf8(board_name->text())); });
    // Without a TCONEXIONES there is no connection form, and show_dialog stays unset.
    if (!conexiones_) return;
    connection_form = new TForm4(*conexiones_, asker_, this);
    conexiones_->show_dialog = [this](TConnectionDialog& dialog) {
        connection_form->prepare(dialog);
        asker_.exec(*connection_form);
    };
}

// Each command's action is enabled from the shell's toolbar state; its button and menu item follow
// because they share the action.
void Tform_main::bind_toolbar(TToolbarState state) {
    for (std::size_t i = 0; i < command_count; ++i)
        actions_[i]->setEnabled(command_enabled(state, static_cast<TCommand>(i)));
}

// app_folder is concatenated as it is, so it has to end with a separator for the result to be a
// subfolder.
std::string Tform_main::projects_folder() const {
    return model_.shell.app_folder + "projects";
}

// A normal start just maximizes; player mode starts minimized, tells the user through the tray,
// loads the project and, when asked to, runs it after run_delay_ms.
void Tform_main::first_show(const TStartMode& mode) {
    if (!mode.player()) return showMaximized();
    showMinimized();
    show_balloon(QStringLiteral("VELTRAN7 Project Player"),
                 QStringLiteral("VELTRAN7 is runing in COMPILER mode."));
    load_project(mode.project_path);
    if (!mode.run) return;
    // The timer runs from the event loop, so the run starts only after the window has been shown
    // and the project loaded.
    QTimer::singleShot(run_delay_ms, this, [this] {
        model_.shell.clear_log_box();
        model_.runner.Run();
        model_.shell.running = true; // failed links retry only while it is set
        redraw();
    });
}

// Without a notification area the text goes to the status bar, where the
// restored window shows it.
void Tform_main::show_balloon(const QString& title, const QString& text) {
    balloon_ = {title, text};
    // Without a notification area the message goes to the status bar instead of a balloon.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return statusBar()->showMessage(text);
    tray->show();
    tray->showMessage(title, text, windowIcon());
}

// ---- commands

void Tform_main::New_projectClick() {
    // The project counts as modified once the dialog closes, whatever its result, and the caption
    // changes only when a project file name now exists.
    new_project_dialog->prepare(projects_folder());
    asker_.exec(*new_project_dialog);
    model_.shell.modified = true;
    if (!model_.project.project_file().empty()) set_caption(model_.project.project_file());
    redraw();
}

void Tform_main::Load_projectClick() {
    const std::string file =
        asker_.open_file(QStringLiteral("Load Project"), projects_folder(), "*.pscp");
    // An empty name means the dialog was cancelled, and nothing is loaded.
    if (!file.empty()) load_project(file);
}

// A load error is reported as a message, not thrown further; the caption is set only when a
// project node exists afterwards, and the window is redrawn either way.
void Tform_main::load_project(const std::string& file) {
    try {
        model_.project.cargar_proyecto(file);
    } catch (const TFileError& e) {
        asker_.message(e.what());
    }
    if (model_.project.project_node()) set_caption(file);
    redraw();
}

void Tform_main::set_caption(const std::string& file) {
    // Only the file name shows: "C:/p/demo.pscp" gives " - Project: demo.pscp" after the product
    // caption, and an empty file gives the bare caption.
    const QString name = from_utf8(std::filesystem::path(file).filename().string());
    setWindowTitle(file.empty() ? QString(product_caption)
                                : QString(product_caption) + " - Project: " + name);
}

// A save that fails says why and leaves the project marked as modified.
void Tform_main::Save_projectClick() {
    try {
        model_.project.Save_project();
        model_.shell.modified = false;
    } catch (const TFileError& e) {
        asker_.message(e.what());
    }
}

void Tform_main::Save_project_asClick() {
    const std::string file =
        asker_.save_file(QStringLiteral("Save Project As"), model_.shell.project_folder, "*.pscp");
    // A cancelled dialog returns an empty name and leaves the project and the caption untouched.
    if (file.empty()) return;
    try {
        model_.project.save_as(file, asker_);
    } catch (const TFileError& e) {
        asker_.message(e.what());
    }
    // After Save As the caption goes back to the bare product caption, whether or not the save
    // threw.
    set_caption("");
    redraw();
}

void Tform_main::Close_projectClick() {
    model_.project.cerrar_proyecto();
    set_caption("");
    redraw();
}

void Tform_main::RUN_PROJECTClick() {
    // The log is cleared before the run so its lines start with this run's output.
    model_.shell.clear_lines();
    model_.runner.Run();
    model_.shell.running = true;
    // A run may compile first; any module whose card shows an error gets the failing line marked
    // in its editor.
    mark_compile_errors();
    redraw();
}

void Tform_main::STOP_PROJECTClick() {
    // running is cleared before Stop, so failed links stop retrying before the links are shut
    // down.
    model_.shell.running = false;
    model_.runner.Stop();
    redraw();
}

void Tform_main::COMPILE_PROJECTClick() {
    model_.runner.Compile();
    mark_compile_errors();
    redraw();
}

// The exe's target is derived from the project file, and the runtime player is taken from the
// application folder; a failure in either step is reported as a message.
void Tform_main::CREATE_EXE_FILEClick() {
    const std::string project = model_.project.project_file();
    try {
        const std::string target = exe_target_for(project);
        build_exe(project, model_.shell.app_folder + runtime_player_name, target);
        asker_.message(exe_generated_text(target));
    } catch (const TFileError& e) {
        asker_.message(e.what());
    }
}

void Tform_main::Update_hardwareClick() {
    // Rescans the attached boards; the redraw then shows the new list in the tree.
    model_.boards.DeviceChange();
    redraw();
}

// ---- the tree

void Tform_main::show_page(QWidget* page) {
    PageControl->setCurrentWidget(page);
}

// A child of the top-level hardware node is a board and a grandchild is an expansion; the codes,
// communications and project nodes open their pages, and any other node leaves the page as it is.
void Tform_main::tree_clicked(TTreeNode* node) {
    if (!node) return;
    const TTreeNode* parent = node->parent();
    if (hardware_node_of(parent)) return show_board(*node);
    if (parent && hardware_node_of(parent->parent())) return show_expansion(*node);
    if (node == model_.modules.software_codes()) return show_page(codes_page);
    if (node == model_.connections.communications()) return show_page(connections_page);
    if (node == model_.project.project_node()) {
        fill_project_page();
        show_page(project_page);
    }
}

// Boards with the bootloader image show no version and turn the test button into "PROGRAMM BOARD";
// a serial kind not found falls back to a fixed description.
void Tform_main::show_board(const TTreeNode& node) {
    board_name->setText(from_utf8(node.text));
    const TSerialKind* kind = serial_kind(node.text);
    const bool bootloader = node.image == board_image::bootloader;
    board_description->setText(kind ? from_utf8(kind->description)
                                    : QStringLiteral("Talux Board USB MAIN"));
    board_version->setText(bootloader ? QString() : from_utf8(model_.boards.GetVersion(node.text)));
    test_board->setText(bootloader ? QStringLiteral("PROGRAMM BOARD")
                                   : QStringLiteral("TEST BOARD"));
    show_page(hardware_page);
}

void Tform_main::show_expansion(const TTreeNode& node) {
    board_name->setText(from_utf8(node.text));
    bool ok = false;
    // The expansion number is the two characters at offset 15, trimmed: " 7" there gives 7;
    // shorter text gives 0 with ok still false.
    const int number =
        node.text.size() > 15 ? from_utf8(trim(node.text.substr(15, 2))).toInt(&ok) : 0;
    // Only 0 to 29 picks a description; any other number, or text that is not a number, leaves the
    // previous description in place.
    if (ok && number >= 0 && number < 30)
        board_description->setText(from_utf8(expansion_kind(number).description));
    board_version->setText(QStringLiteral("N/A"));
    show_page(hardware_page);
}

// A module under the codes node opens its code; a request under a module opens the request dialog
// on the request whose tree node matches this one.
void Tform_main::tree_double_clicked(TTreeNode* node) {
    if (!node || !node->parent()) return;
    if (node->parent() == model_.modules.software_codes()) {
        model_.modules.show_code(node);
    } else if (node->parent()->image == tree_image::module) {
        menu_node_ = node;
        const int slot = model_.modules.get_id(node->parent()->text);
        // A module name not found among the slots ends here without the redraw below.
        if (slot < 0) return;
        const auto& requests = model_.modules.slot(slot).host->requests;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].nodo_request != node) continue;
            request_dialog->prepare_show(node->parent()->text, static_cast<int>(i));
            asker_.exec(*request_dialog);
            break;
        }
    }
    redraw();
}

// Only one node menu exists at a time: the previous one is deleted, and menu_node_ remembers the
// node for module_command.
QMenu* Tform_main::tree_menu(TTreeNode* node) {
    delete node_menu_;
    node_menu_ = new QMenu(this);
    QMenu* menu = node_menu_;
    menu_node_ = node;
    // Roots and null nodes get no menu; this return, like an empty menu, makes the caller show
    // nothing.
    if (!node || !node->parent()) return nullptr;
    const TTreeNode* communications = model_.connections.communications();
    const TTreeNode* codes = model_.modules.software_codes();
    if (communications && node == communications)
        add_communication_items(*menu);
    else if (communications && node->parent() == communications)
        add_connection_items(*menu, node->text);
    else if (codes && node == codes)
        add_code_items(*menu);
    else if (codes && node->parent() == codes)
        add_module_items(*menu, node);
    else if (node->parent()->image == tree_image::module)
        add_request_items(*menu, node);
    return menu->isEmpty() ? nullptr : menu;
}

void Tform_main::add_communication_items(QMenu& menu) {
    // The four "new" items go through add_connection_command, so they are disabled along with the
    // rest when there is no connection manager.
    const std::pair<const char*, TConnectionCommand> news[] = {
        {"New IOCP CONN.", [](TCONEXIONES& c, std::string_view) { c.new_iocp(); }},
        {"New IOCP SERVER", [](TCONEXIONES& c, std::string_view) { c.new_iocp_server(); }},
        {"New FSUIPC CONN.", [](TCONEXIONES& c, std::string_view) { c.new_fsuipc(); }},
        {"New IFLY CONN.", [](TCONEXIONES& c, std::string_view) { c.new_ifly(); }},
    };
    for (const auto& row : news)
        add_connection_command(menu, row.first, row.second, {});
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete all CONNECTIONS"), this, [this] {
        if (!asker_.ask_yes_no("Do you want delete all connections?", "Delete Connections")) return;
        model_.connections.delete_all();
        redraw();
    });
}

void Tform_main::add_connection_items(QMenu& menu, const std::string& conn) {
    add_connection_command(
        menu, "Edit CONNECTION", [](TCONEXIONES& c, std::string_view n) { c.menu_editar(n); },
        conn);
    // conn is the node's text captured by value, and the slot is looked up again when the item is
    // chosen.
    menu.addAction(QStringLiteral("Delete CONNECTION"), this, [this, conn] {
        if (!asker_.ask_yes_no("Do you want delete this connection?", "Delete Connection")) return;
        model_.connections.borrar_conn(connection_slot(conn));
        redraw();
    });
    menu.addSeparator();
    add_connection_command(
        menu, "Disconnect", [](TCONEXIONES& c, std::string_view n) { c.menu_desconectar(n); },
        conn);
    add_connection_command(
        menu, "Connect", [](TCONEXIONES& c, std::string_view n) { c.menu_conectar(n); }, conn);
}

// A command of the connection manager, on the node's text; a model that
// runs no links has no manager, and its items are shown disabled.
void Tform_main::add_connection_command(QMenu& menu, const char* text, TConnectionCommand command,
                                        const std::string& conn) {
    // command and conn are captured by value, so the action works after the tree has been redrawn;
    // conexiones_ is dereferenced only when the item is enabled, which needs it to be non-null.
    QAction* a = menu.addAction(QString::fromLatin1(text), this, [this, command, conn] {
        command(*conexiones_, conn);
        redraw();
    });
    a->setEnabled(conexiones_ != nullptr);
}

void Tform_main::add_code_items(QMenu& menu) {
    menu.addAction(QStringLiteral("New CODE"), this, [this] {
        // The name field is cleared so each New CODE starts empty rather than with the last name
        // typed.
        new_code_dialog->name->clear();
        asker_.exec(*new_code_dialog);
        redraw();
    });
    menu.addAction(QStringLiteral("Delete all Codes"), this, [this] {
        if (!asker_.ask_yes_no("Do you want delete all CODES?", "Delete Codes")) return;
        model_.modules.borrar_todos();
        redraw();
    });
    menu.addAction(QStringLiteral("Import CODE"), this, [this] {
        const std::string file =
            asker_.open_file(QStringLiteral("Import CODE"), model_.shell.project_folder, "*.scp7");
        if (file.empty()) return;
        model_.modules.import_code(file);
        redraw();
    });
    menu.addAction(QStringLiteral("Add Global"), this, [this] { asker_.exec(*new_global_dialog); });
}

// Resolves the slot from the remembered menu node's text and does nothing for a name that is not
// found; errors are marked afterwards so a failed compile shows in the editor.
void Tform_main::module_command(void (TCOMPILADORES::*command)(int)) {
    show_page(codes_page);
    const int slot = menu_node_ ? model_.modules.get_id(menu_node_->text) : -1;
    if (slot < 0) return;
    (model_.modules.*command)(slot);
    mark_compile_errors();
    redraw();
}

void Tform_main::add_module_items(QMenu& menu, TTreeNode* node) {
    TCOMPILADORES& modules = model_.modules;
    const std::string title = node->text;
    // The slot is resolved when the menu is built and captured by the export and encrypt items; a
    // -1 here makes those items do nothing.
    const int slot = modules.get_id(title);
    menu.addAction(QStringLiteral("Edit CODE"), this, [this, node] {
        model_.modules.show_code(node);
        redraw();
    });
    // The title is captured by value, so Delete CODE still names the module even after the tree
    // has changed.
    menu.addAction(QStringLiteral("Delete CODE"), this, [this, title] {
        if (!asker_.ask_yes_no("Do you want delete this CODE?", "Delete Code")) return;
        model_.modules.borrar_code(title);
        redraw();
    });
    menu.addAction(QStringLiteral("Compile"), this,
                   [this] { module_command(&TCOMPILADORES::Compile); });
    menu.addAction(QStringLiteral("Run"), this, [this] { module_command(&TCOMPILADORES::Run); });
    menu.addAction(QStringLiteral("Stop"), this, [this] { module_command(&TCOMPILADORES::Stop); });
    menu.addAction(QStringLiteral("Rerun"), this,
                   [this] { module_command(&TCOMPILADORES::Restart); });
    menu.addAction(QStringLiteral("Add Request"), this, [this, title] {
        request_dialog->prepare_new(title);
        asker_.exec(*request_dialog);
        redraw();
    });
    menu.addAction(QStringLiteral("Run All Request"));
    menu.addAction(QStringLiteral("Export CODE"), this, [this, slot] {
        if (slot < 0) return;
        const std::string file =
            asker_.save_file(QStringLiteral("Export CODE"), model_.shell.project_folder, "*.scp7");
        if (!file.empty()) model_.modules.export_code(file, slot, asker_);
    });
    menu.addAction(QStringLiteral("Save as Encrypt CODE"), this, [this, slot] {
        if (slot >= 0) model_.modules.encrypt_code(slot, true);
    });
    menu.addAction(QStringLiteral("Save as Dencript CODE"), this, [this, slot] {
        if (slot >= 0) model_.modules.encrypt_code(slot, false);
    });
}

void Tform_main::add_request_items(QMenu& menu, TTreeNode* node) {
    menu.addAction(QStringLiteral("Delete Request"), this, [this, node] {
        model_.modules.delete_request(node, asker_);
        redraw();
    });
    menu.addAction(QStringLiteral("Show/Modify Request"), this,
                   [this, node] { tree_double_clicked(node); });
    menu.addAction(QStringLiteral("Run Request"));
}

// ---- what the window shows of the managers

void Tform_main::redraw() {
    // The tree and both card lists are redrawn first, then editor pages are added or removed to
    // match the slots, then the project fields are refilled.
    tree->redraw();
    module_cards->redraw();
    connection_cards->redraw();
    sync_editor_pages();
    fill_project_page();
}

// A closed project blanks the fields; the comparisons skip rewriting text that already matches,
// which keeps the user's cursor and avoids firing textChanged needlessly.
void Tform_main::fill_project_page() {
    const TProjectPage& page = model_.project.page;
    const bool open = model_.project.project_node() != nullptr;
    if (project_name->text() != from_utf8(page.name))
        project_name->setText(open ? from_utf8(page.name) : QString());
    project_folder->setText(open ? from_utf8(page.folder) : QString());
    if (project_description->toPlainText() != from_utf8(page.description))
        project_description->setPlainText(open ? from_utf8(page.description) : QString());
}

// Null when the slot has no editor page.
TEditorPage* Tform_main::editor_page(int slot) const {
    const auto it = editors_.find(slot);
    return it == editors_.end() ? nullptr : it->second;
}

// Every filled slot has its page; a slot emptied since loses it.
void Tform_main::sync_editor_pages() {
    TCOMPILADORES& modules = model_.modules;
    for (auto it = editors_.begin(); it != editors_.end();) {
        if (modules.in_use(it->first)) {
            ++it;
            continue;
        }
        // Deleting the page also removes its tab from PageControl.
        delete it->second;
        it = editors_.erase(it);
    }
    // Each in-use slot without a page gets one that edits the module's editor buffer in place,
    // titled with the module's code name.
    for (int slot = 0; slot < modules.cont_codigos(); ++slot) {
        if (!modules.in_use(slot) || editors_.count(slot)) continue;
        const std::string& title = modules.host(slot)->name_code;
        auto* page = new TEditorPage(slot, title, modules.editor_lines(slot), model_.shell, asker_,
                                     PageControl);
        // Completions are built once, when the page is made; within this window they are not
        // refreshed afterwards.
        page->set_completions(completions(slot));
        connect(page, &TEditorPage::list_requested, this, &Tform_main::open_list_dialog);
        PageControl->addTab(page, node_icon(tree_image::module), from_utf8(title));
        editors_[slot] = page;
    }
}

// Offers built-ins as call tips, script event names, the module's requests that are not deleted,
// the globals, and the iFly command and variable names only when the iFly slot holds an iFly
// connection.
QStringList Tform_main::completions(int slot) const {
    QStringList words;
    for (const TBuiltinProcedure& builtin : builtin_procedures)
        words << completion_entry(builtin.declaration);
    for (const std::string_view event : script_event_names)
        words << from_utf8(event);
    const TCOMPILADORES& modules = model_.modules;
    for (const Treqhard& request : modules.slot(slot).host->requests)
        if (!request.borrado) words << from_utf8(request.name);
    for (const Tglobales& global : modules.globales())
        words << from_utf8(global.name);
    if (model_.connections.slot(ifly_slot).tipo == conn_ifly) {
        for (const std::string_view name : model_.links.ifly_command_names())
            words << from_utf8(name);
        for (const std::string_view name : model_.links.ifly_variable_names())
            words << from_utf8(name);
    }
    return words;
}

// Each page whose module card shows the error image gets the script's error position and message;
// every other page has its mark cleared, and the last page with an error becomes the current tab.
void Tform_main::mark_compile_errors() {
    for (const auto& [slot, page] : editors_) {
        const TModuleSlot& s = model_.modules.slot(slot);
        TCOMPILADORFS* host = model_.modules.host(slot);
        if (s.card && s.card->image == card_image_error && host) {
            page->mark_error(host->fsScript1.ErrorPos(), host->fsScript1.ErrorMsg());
            PageControl->setCurrentWidget(page);
        } else {
            page->clear_error();
        }
    }
}

// A mode of 0 or more is an editor slot and inserts the pick at its cursor; iocp_offsets fills the
// request's offset, and any other negative mode fills its iFly command; a rejected dialog changes
// nothing.
void Tform_main::open_list_dialog(int mode) {
    list_dialog->prepare(mode);
    if (asker_.exec(*list_dialog) != QDialog::Accepted) return;
    const QString chosen = list_dialog->chosen();
    if (mode >= 0) {
        if (TEditorPage* page = editor_page(mode)) page->insert_at_cursor(chosen);
    } else if (mode == TListDialog::iocp_offsets) {
        // A pick that is not a number gives 0 from toInt.
        request_dialog->iocp_offset->setValue(chosen.toInt());
    } else {
        request_dialog->ifly_command->setText(chosen);
    }
}

// ---- log, tray, close

void Tform_main::ClearLinesClick() {
    model_.shell.clear_lines();
}

void Tform_main::CopyLinesClick() {
    // The log's lines come from the shell as text and replace the clipboard's contents.
    QGuiApplication::clipboard()->setText(from_utf8(model_.shell.copy_lines()));
}

void Tform_main::ShowWindowsClick() {
    // Restores the window maximized and brings it to the front, whether it was hidden or
    // minimized.
    showMaximized();
    raise();
    activateWindow();
}

// Without a notification area the window stays reachable on the task bar.
void Tform_main::HideWindowsClick() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray->show();
        hide();
    } else {
        showMinimized();
    }
}

// Called by the shell for each new log line, which is why the card lists are redrawn here too.
void Tform_main::log_appended(const TLogLine& line) {
    log->append_line(line);
    // Every change of a card comes with a log line.
    module_cards->redraw();
    connection_cards->redraw();
}

void Tform_main::log_cleared() {
    log->clear();
}

void Tform_main::debug_appended(std::string_view text) {
    debug_memo->appendPlainText(from_utf8(text));
}

// Runs pending events in place, so clicks and repaints are handled while the shell's caller is
// still inside its work.
void Tform_main::process_pending() {
    QCoreApplication::processEvents();
}

void Tform_main::show_editor(int slot) {
    // Syncing first gives a slot filled just now its page before it is selected.
    sync_editor_pages();
    if (TEditorPage* page = editor_page(slot)) PageControl->setCurrentWidget(page);
}

// All editor pages go, and the view returns to the first tab, the start page.
void Tform_main::close_editors() {
    for (const auto& [slot, page] : editors_)
        delete page;
    editors_.clear();
    PageControl->setCurrentIndex(0);
}

void Tform_main::closeEvent(QCloseEvent* event) {
    // With unsaved changes the user is asked; answering no keeps the window open and the project
    // as it is.
    if (model_.shell.modified &&
        !asker_.ask_yes_no("Do you want close without save proyect?", "Close")) {
        event->ignore();
        return;
    }
    // The links and boards say goodbye before the window goes.
    if (model_.runner.running()) STOP_PROJECTClick();
    // The tray icon is hidden so it does not stay behind once the window has closed.
    tray->hide();
    event->accept();
}

} // namespace veltran
