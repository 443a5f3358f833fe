/*
 * Builds the three creation dialogs on form layouts and connects each CREATE button to a handler
 * that passes the fields, as UTF-8, to the project manager or the module table. A dialog accepts
 * only when the creation succeeds; otherwise it stays open, either silently or after a message
 * through TEditorAsker. CANCEL and Escape reject the dialog.
 */
#include "ui/project_dialogs.h"

#include "shell/module_table.h"
#include "shell/project_manager.h"
#include "ui/editor_asker.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace veltran {
namespace {

// CREATE (the default button, so Enter creates) and CANCEL at the foot.
QPushButton* add_buttons(QDialog& dialog, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(&dialog);
    // CREATE has the action role rather than the accept role, so the button box never closes the
    // dialog by itself; each dialog's CREATEClick decides whether to accept.
    QPushButton* create =
        buttons->addButton(QStringLiteral("CREATE"), QDialogButtonBox::ActionRole);
    create->setDefault(true);
    buttons->addButton(QStringLiteral("CANCEL"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
    return create;
}

} // namespace

TNewProjectDialog::TNewProjectDialog(TPROYECTOS& projects, TEditorAsker& asker, QWidget* parent)
    : QDialog(parent), projects_(projects), asker_(asker) {
    setWindowTitle(QStringLiteral("New Project"));
    auto* form = new QFormLayout(this);
    folder = new QLineEdit(this);
    select_folder = new QPushButton(QStringLiteral("Select Folder"), this);
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(folder, 1);
    folder_row->addWidget(select_folder);
    name = new QLineEdit(this);
    description = new QPlainTextEdit(this);
    description->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Project Name:"), name);
    form->addRow(QStringLiteral("Project Folder:"), folder_row);
    form->addRow(QStringLiteral("Description:"), description);
    create = add_buttons(*this, *form);
    connect(select_folder, &QPushButton::clicked, this, &TNewProjectDialog::SelectFolderClick);
    connect(create, &QPushButton::clicked, this, &TNewProjectDialog::CREATEClick);
    // The dialog is 520 pixels wide and only as tall as the form needs.
    resize(520, sizeHint().height());
}

// Call this before each showing, because a reused dialog would otherwise keep the previous
// project's texts.
void TNewProjectDialog::prepare(std::string projects_folder) {
    projects_folder_ = std::move(projects_folder);
    folder->clear();
    name->clear();
    description->clear();
    name->setFocus();
}

void TNewProjectDialog::SelectFolderClick() {
    const std::string chosen =
        asker_.choose_folder(QStringLiteral("Select your project folder"), projects_folder_);
    // An empty choice leaves the folder field untouched.
    if (!chosen.empty()) folder->setText(from_utf8(chosen));
}

void TNewProjectDialog::CREATEClick() {
    // The manager judges the fields: incomplete keeps the dialog open with no message, exists
    // reports and stays open, and created closes it through accept.
    switch (projects_.New_project(to_utf8(folder->text()), to_utf8(name->text()),
                                  to_utf8(description->toPlainText()))) {
    case TNewProject::incomplete: return;
    case TNewProject::exists: return asker_.message("Proyect exists");
    case TNewProject::created: return accept();
    }
}

TNewCodeDialog::TNewCodeDialog(TModuleTable& modules, TEditorAsker& asker, QWidget* parent)
    : QDialog(parent), modules_(modules), asker_(asker) {
    setWindowTitle(QStringLiteral("New CODE"));
    auto* form = new QFormLayout(this);
    name = new QLineEdit(this);
    form->addRow(QStringLiteral("Code Name:"), name);
    create = add_buttons(*this, *form);
    connect(create, &QPushButton::clicked, this, &TNewCodeDialog::CREATEClick);
    resize(360, sizeHint().height());
}

void TNewCodeDialog::CREATEClick() {
    const std::string title = to_utf8(name->text());
    // An empty name is ignored, with no message.
    if (title.empty()) return;
    // A name already in the table has a non-negative id, so it is refused as a duplicate and the
    // dialog stays open.
    if (modules_.dame_idcodigo(title) >= 0) return asker_.message("Wrong code name exists");
    modules_.add_newcode(title);
    accept();
}

TNewGlobalDialog::TNewGlobalDialog(TModuleTable& modules, QWidget* parent)
    : QDialog(parent), modules_(modules) {
    setWindowTitle(QStringLiteral("New Global"));
    auto* form = new QFormLayout(this);
    name = new QLineEdit(this);
    value = new QLineEdit(this);
    form->addRow(QStringLiteral("Global Name:"), name);
    form->addRow(QStringLiteral("Global Value:"), value);
    create = add_buttons(*this, *form);
    connect(create, &QPushButton::clicked, this, &TNewGlobalDialog::CREATEClick);
    resize(360, sizeHint().height());
}

void TNewGlobalDialog::CREATEClick() {
    // Both texts go to add_global exactly as typed, empty ones included, and the dialog then
    // accepts.
    modules_.add_global(to_utf8(name->text()), to_utf8(value->text()));
    accept();
}

} // namespace veltran
