/*
 * Shows command names, variable names and IOCP offsets in a tabbed dialog and reports the cell the
 * user picks. The three tables are built once in the constructor and reused on every call. prepare
 * chooses which tabs a mode shows and resets the choice. LOADClick and read_offsets refill the
 * offsets table from an XML file whose path is remembered between calls. A double click goes
 * through cell_chosen, which stores the text and accepts, so callers read chosen() after the
 * dialog closes.
 */
#include "ui/list_dialog.h"

#include "shell/file_io.h"
#include "shell/iocp_offsets.h"
#include "ui/editor_asker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veltran {
namespace {

struct TModeTexts {
    int mode;
    const char* title;
    const char* caption;
};

constexpr TModeTexts mode_texts[] = {
    {TListDialog::ifly_commands, "IFLY COMMANDS LIST", "VELTRAN IFLY LIST"},
    {TListDialog::ifly_variables, "IFLY VARS LIST", "VELTRAN IFLY LIST"},
    {TListDialog::iocp_offsets, "IOCP OFFSETS LIST", "VELTRAN IOCP LIST"},
};
constexpr TModeTexts module_texts{0, "IFLY AND IOCP OFFSETS LIST", "VELTRAN IFLY AND IOCP LIST"};

// Looks up the texts of the three list modes; any other mode, such as a module id, gets the
// combined texts.
const TModeTexts& texts_of(int mode) {
    for (const TModeTexts& texts : mode_texts)
        if (texts.mode == mode) return texts;
    return module_texts;
}

QTableWidget* grid(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void set_row(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// One row per name: its number and the name.
void fill_names(QTableWidget* table, std::span<const std::string_view> names) {
    // The number column is the name's index in the span, counted from 0, so the third name shows
    // as 2.
    table->setRowCount(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        set_row(table, static_cast<int>(i), {QString::number(i), from_utf8(names[i])});
}

} // namespace

TListDialog::TListDialog(std::span<const std::string_view> command_names,
                         std::span<const std::string_view> variable_names, TEditorAsker& asker,
                         QWidget* parent)
    : QDialog(parent), asker_(asker) {
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    commands = grid(pages, {"Number", "Name"});
    variables = grid(pages, {"Number", "Name"});
    offsets = grid(pages, {"Offset", "Name", "Factor"});
    offsets->setColumnWidth(0, 50);
    offsets->setColumnWidth(1, 400);
    offsets->setColumnWidth(2, 100);
    fill_names(commands, command_names);
    fill_names(variables, variable_names);
    for (QTableWidget* table : {commands, variables, offsets})
        connect(table, &QTableWidget::cellDoubleClicked, this,
                [this, table](int row, int column) { cell_chosen(table, row, column); });
    auto* buttons = new QHBoxLayout;
    load_iocp = new QPushButton(QStringLiteral("LOAD IOCP XML FILE"), this);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    buttons->addWidget(load_iocp);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    connect(load_iocp, &QPushButton::clicked, this, &TListDialog::LOADClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

void TListDialog::prepare(int mode) {
    mode_ = mode;
    chosen_.clear();
    const TModeTexts& texts = texts_of(mode);
    setWindowTitle(texts.caption);
    setToolTip(texts.title);
    // clear removes the tabs without deleting the tables, so the same tables can be added again on
    // the next prepare.
    pages->clear();
    const bool all = mode >= 0;
    if (all || mode == ifly_commands) pages->addTab(commands, QStringLiteral("KEY COMMANDS"));
    if (all || mode == ifly_variables) pages->addTab(variables, QStringLiteral("VARS"));
    if (all || mode == iocp_offsets) pages->addTab(offsets, QStringLiteral("IOCP OFFSETS"));
    pages->setCurrentIndex(0);
    load_iocp->setVisible(all || mode == iocp_offsets);
    // In the offsets-only mode with no file known yet, the user is asked for one at once. Once a
    // file is known, every mode that shows offsets rereads it, so later edits to the file appear.
    // A module id with no file yet shows an empty offsets tab.
    if (mode == iocp_offsets && offsets_file_.empty())
        LOADClick();
    else if ((all || mode == iocp_offsets) && !offsets_file_.empty())
        read_offsets(offsets_file_);
}

void TListDialog::LOADClick() {
    const std::string file =
        asker_.open_file(QStringLiteral("IOCP offsets file"), offsets_file_, "*.xml");
    // An empty answer leaves both the remembered file and the table as they were.
    if (file.empty()) return;
    offsets_file_ = file;
    read_offsets(file);
}

void TListDialog::read_offsets(const std::string& file) {
    // A file that cannot be read is passed on as empty text rather than stopping here.
    const auto rows = read_iocp_offsets(read_file(file).value_or(""));
    offsets->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        set_row(
            offsets, static_cast<int>(i),
            {QString::number(rows[i].offset), from_utf8(rows[i].name), from_utf8(rows[i].factor)});
}

void TListDialog::cell_chosen(QTableWidget* grid, int row, int column) {
    const bool offsets_grid = grid == offsets;
    // From the editor the offsets grid offers nothing to insert.
    if (offsets_grid && mode_ != iocp_offsets) return;
    // On the offsets grid the offset column is taken whichever cell was clicked; on the other
    // grids it is the clicked cell itself.
    const QTableWidgetItem* cell = grid->item(row, offsets_grid ? 0 : column);
    if (!cell) return;
    // For a module id the text gets a trailing space: double-clicking the Number cell of row 5
    // gives "5 " there, while in the command mode it gives "5".
    chosen_ = mode_ >= 0 ? cell->text() + " " : cell->text();
    accept();
}

} // namespace veltran
