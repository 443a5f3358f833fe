#pragma once
// Everything the editor's windows ask the user besides their own fields:
// message boxes, file and folder choosers, and running a modal dialog. The
// windows ask only through this, so that tests answer in the user's place.

#include "shell/shell_view.h"

#include <QString>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace veltran {

class TEditorAsker : public TAsker {
public:
    // A plain message box with an OK button.
    virtual void message(std::string_view text) = 0;
    // The chosen file or folder; empty when the user cancelled.
    virtual std::string open_file(const QString& caption, const std::string& folder,
                                  const QString& filter) = 0;
    virtual std::string save_file(const QString& caption, const std::string& folder,
                                  const QString& filter) = 0;
    virtual std::string choose_folder(const QString& caption, const std::string& folder) = 0;
    // Shows the dialog modally; its result (QDialog::Accepted or Rejected).
    virtual int exec(QDialog& dialog) = 0;
};

// The real boxes and choosers, over `parent`.
class TWidgetAsker : public TEditorAsker {
public:
    explicit TWidgetAsker(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    bool ask_yes_no(std::string_view text, std::string_view caption) override;
    void message(std::string_view text) override;
    std::string open_file(const QString& caption, const std::string& folder,
                          const QString& filter) override;
    std::string save_file(const QString& caption, const std::string& folder,
                          const QString& filter) override;
    std::string choose_folder(const QString& caption, const std::string& folder) override;
    int exec(QDialog& dialog) override;

private:
    QWidget* parent_;
};

QString from_utf8(std::string_view text);
std::string to_utf8(const QString& text);

} // namespace veltran
