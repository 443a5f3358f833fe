#pragma once
// The list dialog: iFly command names, iFly variable names and IOCP offsets
// to pick from, for the request dialog's binding or for the editor (Ctrl+I).

#include <QDialog>
#include <span>
#include <string>
#include <string_view>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace veltran {

class TEditorAsker;

class TListDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ifly_commands = -1;
    static constexpr int ifly_variables = -2;
    static constexpr int iocp_offsets = -3;

    TListDialog(std::span<const std::string_view> command_names,
                std::span<const std::string_view> variable_names, TEditorAsker& asker,
                QWidget* parent = nullptr);

    // Shows the pages of the mode; a module id (0 or more) shows them all.
    void prepare(int mode);
    // Asks for an IOCP offsets file and reads it.
    void LOADClick();
    // What a double click on the grid's cell chose (closing the dialog);
    // the grid's item itself for a test.
    void cell_chosen(QTableWidget* grid, int row, int column);
    const QString& chosen() const { return chosen_; }
    const std::string& offsets_file() const { return offsets_file_; }

    QTabWidget* pages = nullptr;
    QTableWidget* commands = nullptr;
    QTableWidget* variables = nullptr;
    QTableWidget* offsets = nullptr;
    QPushButton* load_iocp = nullptr;

private:
    void read_offsets(const std::string& file);

    TEditorAsker& asker_;
    int mode_ = ifly_commands;
    QString chosen_;
    std::string offsets_file_;
};

} // namespace veltran
