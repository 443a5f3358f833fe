// editor_window_shot OUT_DIR SUFFIX [--dark]: the editor's main window with
// the demo project running on its simulated boards (tree expanded, log, a
// module's page), and its request, connection and list dialogs as the
// window opens them, each written as OUT_DIR/editor-<what>SUFFIX.png.
#include "boards/sim_controller.h"
#include "boards/sim_script.h"
#include "demo_session.h"
#include "links/linked_model.h"
#include "shell/tree_model.h"
#include "ui/editor_asker.h"
#include "ui/editor_window.h"
#include "ui/hardware_tree_view.h"
#include "ui/log_list_view.h"
#include "ui/request_dialog.h"
#include "window_shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QScrollBar>

#include <cstdio>
#include <iostream>

namespace veltran {
namespace {

constexpr int list_ms = 500;   // the simulated boards are listed
constexpr int run_ms = 3500;   // the demo's inputs have come
constexpr int settle_ms = 300; // a shown window is laid out and painted
constexpr int log_lines = 10;

// Pictures every dialog the window runs instead of waiting for a user, and
// cancels it.
class TShotAsker : public TEditorAsker {
public:
    TShotAsker(QString folder, QString suffix)
        : folder_(std::move(folder)), suffix_(std::move(suffix)) {}

    QString name; // of the next dialog's picture
    bool saved_all = true;

    bool save(QWidget& window, const QString& what) {
        const bool saved = shot::save(shot::captioned(window),
                                      QDir(folder_).filePath("editor-" + what + suffix_ + ".png"));
        saved_all = saved_all && saved;
        return saved;
    }
    bool ask_yes_no(std::string_view, std::string_view) override { return false; }
    void message(std::string_view text) override { std::cerr << "message: " << text << "\n"; }
    std::string open_file(const QString&, const std::string&, const QString&) override {
        return {};
    }
    std::string save_file(const QString&, const std::string&, const QString&) override {
        return {};
    }
    std::string choose_folder(const QString&, const std::string&) override { return {}; }
    int exec(QDialog& dialog) override {
        // The request dialog is shown with its extra configuration.
        if (auto* request = qobject_cast<TRequestDialog*>(&dialog))
            request->extra_config->setChecked(true);
        dialog.show();
        shot::run_events_for(settle_ms);
        save(dialog, name);
        dialog.reject();
        return QDialog::Rejected;
    }

private:
    QString folder_;
    QString suffix_;
};

QAction* menu_item(QMenu* menu, const char* text) {
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->text() == text) return a;
    std::cerr << "no menu item " << text << "\n";
    return nullptr;
}

TTreeNode* request_node(TCOMPILADORES& modules, const std::string& name) {
    for (const auto& module : modules.software_codes()->children())
        if (TTreeNode* request = module->find_child(name)) return request;
    return nullptr;
}

int shoot(const QString& folder, const QString& suffix) {
    const std::string demo = testing::demo_folder;
    TLinkedModel linked(
        std::make_unique<TSimController>(read_sim_script(demo + "boards.sim").setup, TSimTrace()));
    THostModel& model = linked.host;
    model.shell.read_version();
    model.shell.app_folder = QDir::tempPath().toStdString() + "/";
    model.shell.init_globals();
    TShotAsker asker(folder, suffix);
    Tform_main window(model, asker, false);
    window.resize(1200, 820);
    window.show();
    shot::run_events_for(list_ms);
    window.load_project(demo + "demo.pscp");
    window.RUN_PROJECTClick();
    shot::run_events_for(run_ms);
    window.tree->expandAll();
    window.show_editor(model.modules.dame_idcodigo("PANEL"));
    shot::run_events_for(settle_ms);
    // Scrolled back, as a user reads the log's last lines; the next tick
    // would scroll it again.
    window.log->verticalScrollBar()->setValue(window.log->blockCount() - log_lines);
    asker.save(window, "main");

    asker.name = "request-dialog";
    if (TTreeNode* knob = request_node(model.modules, "COM1_KNOB"))
        window.tree_double_clicked(knob);
    asker.name = "connection-dialog";
    TTreeNode* connection = model.connections.communications()->children().front().get();
    if (QAction* edit = menu_item(window.tree_menu(connection), "Edit CONNECTION")) edit->trigger();
    asker.name = "list-dialog";
    window.open_list_dialog(model.modules.dame_idcodigo("PANEL"));

    window.STOP_PROJECTClick();
    model.shell.modified = false;
    window.close();
    return asker.saved_all ? 0 : 1;
}

} // namespace
} // namespace veltran

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: editor_window_shot OUT_DIR SUFFIX [--dark]\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    veltran::shot::set_look(argc > 3 && QString(argv[3]) == "--dark");
    return veltran::shoot(argv[1], argv[2]);
}
