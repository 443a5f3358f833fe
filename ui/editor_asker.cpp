/*
 * Answers the TEditorAsker questions with real Qt message boxes and file dialogs parented to
 * parent_. It also converts between UTF-8 std::string text and QString.
 */
#include "ui/editor_asker.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace veltran {

QString from_utf8(std::string_view text) {
    // The length is passed explicitly, so a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string to_utf8(const QString& text) {
    // toStdString yields UTF-8, which makes this the counterpart of from_utf8.
    return text.toStdString();
}

bool TWidgetAsker::ask_yes_no(std::string_view text, std::string_view caption) {
    // No is the default button, and only a Yes answer returns true.
    return QMessageBox::warning(parent_, from_utf8(caption), from_utf8(text),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void TWidgetAsker::message(std::string_view text) {
    QMessageBox::information(parent_, QApplication::applicationName(), from_utf8(text));
}

std::string TWidgetAsker::open_file(const QString& caption, const std::string& folder,
                                    const QString& filter) {
    // Qt's chooser returns an empty string on cancel, which becomes the empty result that callers
    // test for.
    return to_utf8(QFileDialog::getOpenFileName(parent_, caption, from_utf8(folder), filter));
}

std::string TWidgetAsker::save_file(const QString& caption, const std::string& folder,
                                    const QString& filter) {
    return to_utf8(QFileDialog::getSaveFileName(parent_, caption, from_utf8(folder), filter));
}

std::string TWidgetAsker::choose_folder(const QString& caption, const std::string& folder) {
    return to_utf8(QFileDialog::getExistingDirectory(parent_, caption, from_utf8(folder)));
}

int TWidgetAsker::exec(QDialog& dialog) {
    return dialog.exec();
}

} // namespace veltran
