#pragma once
// The find and the find-and-replace dialog of an editor page.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace veltran {

class TEditorPage;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    TFindDialog(TEditorPage& page, bool replace, QWidget* parent = nullptr);

    QLineEdit* find_text = nullptr;
    QLineEdit* replace_text = nullptr; // null in the find dialog
    QPushButton* find_button = nullptr;
    QPushButton* replace_button = nullptr;
    QPushButton* replace_all_button = nullptr;
};

} // namespace veltran
