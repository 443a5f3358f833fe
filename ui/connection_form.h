#pragma once
// TForm4, the new/edit connection dialog: it shows what the connection
// manager filled in and hands the fields back through its CREATE or SAVE
// button; the manager decides what they do.

#include "links/connection_dialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace veltran {

class TCONEXIONES;
class TEditorAsker;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    static constexpr int field_length = 4; // Interval and HOST PORT

    TForm4(TCONEXIONES& conexiones, TEditorAsker& asker, QWidget* parent = nullptr);

    // Shows the manager's fields, their modes and the button's caption.
    void prepare(const TConnectionDialog& dialog);
    // The fields as the user left them, in the manager's terms.
    TConnectionDialog fields() const;
    void BUTTONClick();

    QLineEdit* type = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* interval = nullptr;
    QCheckBox* auto_connect = nullptr;
    QLineEdit* ip = nullptr;
    QLineEdit* port = nullptr;
    QLineEdit* alias = nullptr;
    QPushButton* button = nullptr;
    QPushButton* cancel = nullptr;

private:
    TCONEXIONES& conexiones_;
    TEditorAsker& asker_;
    TConnectionDialog shown_;
};

} // namespace veltran
