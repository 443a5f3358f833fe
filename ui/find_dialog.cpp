/*
 * Builds the find dialog, or with replace the find-and-replace dialog, for one editor page. Each
 * button calls the page's find or replace method with the fields' text as it is at the moment of
 * the click. The page does all the searching, and the dialog holds no search state of its own.
 */
#include "ui/find_dialog.h"

#include "ui/editor_page.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace veltran {

TFindDialog::TFindDialog(TEditorPage& page, bool replace, QWidget* parent) : QDialog(parent) {
    setWindowTitle(replace ? QStringLiteral("Find and Replace") : QStringLiteral("Find"));
    auto* form = new QFormLayout(this);
    find_text = new QLineEdit(this);
    form->addRow(QStringLiteral("Find what:"), find_text);
    auto* buttons = new QDialogButtonBox(this);
    find_button = buttons->addButton(QStringLiteral("Find Next"), QDialogButtonBox::ActionRole);
    find_button->setDefault(true);
    // The lambda keeps a reference to the page, so the page has to outlive this dialog.
    connect(find_button, &QPushButton::clicked, this,
            [this, &page] { page.find_next(find_text->text()); });
    if (replace) {
        replace_text = new QLineEdit(this);
        form->addRow(QStringLiteral("Replace with:"), replace_text);
        replace_button =
            buttons->addButton(QStringLiteral("Replace"), QDialogButtonBox::ActionRole);
        replace_all_button =
            buttons->addButton(QStringLiteral("Replace All"), QDialogButtonBox::ActionRole);
        connect(replace_button, &QPushButton::clicked, this,
                [this, &page] { page.replace_next(find_text->text(), replace_text->text()); });
        connect(replace_all_button, &QPushButton::clicked, this,
                [this, &page] { page.replace_all(find_text->text(), replace_text->text()); });
    }
    // Close has the reject role, so it closes the dialog through the rejected signal connected
    // below.
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

} // namespace veltran
