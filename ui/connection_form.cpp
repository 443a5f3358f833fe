/*
 * Fills the TForm4 dialog from a TConnectionDialog through prepare and builds one back through
 * fields. fields starts from the copy prepare kept, so values the form does not edit (type, the
 * enabled flags, the button caption) come back unchanged. The CREATE or SAVE button hands those
 * fields to the connection manager. A true answer closes the dialog as accepted; a false one
 * leaves it open with a message, while CANCEL rejects.
 */
#include "ui/connection_form.h"

#include "links/conexiones.h"
#include "ui/editor_asker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace veltran {

TForm4::TForm4(TCONEXIONES& conexiones, TEditorAsker& asker, QWidget* parent)
    : QDialog(parent), conexiones_(conexiones), asker_(asker) {
    setWindowTitle(QStringLiteral("New Connection"));
    auto* form = new QFormLayout(this);
    type = new QLineEdit(this);
    type->setReadOnly(true);
    // Also kept out of the tab order, since the type is only shown.
    type->setFocusPolicy(Qt::NoFocus);
    // Drawn on the window's colour, so that it does not look like a field to type in.
    QPalette shown_only = type->palette();
    shown_only.setColor(QPalette::Base, shown_only.color(QPalette::Window));
    type->setPalette(shown_only);
    name = new QLineEdit(this);
    interval = new QLineEdit(this);
    auto_connect = new QCheckBox(QStringLiteral("Auto"), this);
    ip = new QLineEdit(this);
    port = new QLineEdit(this);
    alias = new QLineEdit(this);
    // Both short fields take digits only, so that a typo cannot reach the
    // manager as a number it cannot read.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    for (QLineEdit* field : {interval, port}) {
        // At most four digits each, so 9999 is the largest value either field can hold.
        field->setMaxLength(field_length);
        field->setValidator(digits);
    }
    form->addRow(QStringLiteral("Type"), type);
    form->addRow(QStringLiteral("Connection Name"), name);
    form->addRow(QStringLiteral("Interval"), interval);
    form->addRow(QString(), auto_connect);
    form->addRow(QStringLiteral("HOST IP"), ip);
    form->addRow(QStringLiteral("HOST PORT"), port);
    form->addRow(QStringLiteral("ALIAS"), alias);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole makes the button box emit no accepted signal for this button, so only BUTTONClick
    // decides whether the dialog closes.
    button = buttons->addButton(QStringLiteral("CREATE"), QDialogButtonBox::ActionRole);
    button->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("CANCEL"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // CANCEL has RejectRole, so its click arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(button, &QPushButton::clicked, this, &TForm4::BUTTONClick);
    // 400 pixels wide, and as tall as the rows need.
    resize(400, sizeHint().height());
}

void TForm4::prepare(const TConnectionDialog& dialog) {
    shown_ = dialog;
    type->setText(from_utf8(dialog.type));
    name->setText(from_utf8(dialog.name));
    interval->setText(from_utf8(dialog.interval));
    auto_connect->setChecked(dialog.auto_checked);
    ip->setText(from_utf8(dialog.ip));
    port->setText(from_utf8(dialog.port));
    alias->setText(from_utf8(dialog.alias));
    // Disabled fields still hold their text, and fields() reads them back all the same.
    interval->setEnabled(dialog.interval_enabled);
    auto_connect->setEnabled(dialog.auto_enabled);
    ip->setEnabled(dialog.ip_enabled);
    port->setEnabled(dialog.port_enabled);
    alias->setEnabled(dialog.alias_enabled);
    button->setText(from_utf8(dialog.button));
    name->setFocus();
}

TConnectionDialog TForm4::fields() const {
    TConnectionDialog d = shown_;
    d.name = to_utf8(name->text());
    d.interval = to_utf8(interval->text());
    d.auto_checked = auto_connect->isChecked();
    d.ip = to_utf8(ip->text());
    d.port = to_utf8(port->text());
    d.alias = to_utf8(alias->text());
    return d;
}

// The manager refuses only an interval it cannot read; the user is told
// why the dialog stays open instead of being left guessing.
void TForm4::BUTTONClick() {
    // On a true answer the dialog closes and the message below is skipped.
    if (conexiones_.dialog_button(fields())) return accept();
    asker_.message("Interval must be a number");
}

} // namespace veltran
