/*
 * Shows one bootloader-mode board in a fixed-size dialog and passes all work to the
 * TBootloaderFlow member, which gets this dialog as its view. The OPEN FILE and PROGRAMM buttons
 * call into the flow. The flow answers through the TBootloaderView overrides, which clear, append
 * or rewrite memo lines, show message boxes through the asker, and refresh the buttons and the
 * progress bar. The widgets must exist before state_changed runs, because it dereferences b_ini,
 * b_file and progress.
 */
#include "ui/bootloader_window.h"

#include "boards/board_record.h"
#include "ui/editor_asker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace veltran {
namespace {

// The memo is pinned to 600 by 400 pixels inside the fixed 643 by 550 window.
constexpr int memo_width = 600;
constexpr int memo_height = 400;

} // namespace

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual system
// buttons, so EXIT is the visible way out.
TGESUSBBOOT::TGESUSBBOOT(TUSBGEST& boards, std::shared_ptr<ThidComponent> board,
                         TEditorAsker& asker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), asker_(asker),
      flow_(boards, board, *this) {
    Crear_Controles(*board);
    // Runs after Crear_Controles, so the buttons and progress bar it touches are no longer null.
    state_changed();
}

TGESUSBBOOT::~TGESUSBBOOT() = default;

void TGESUSBBOOT::Crear_Controles(const ThidComponent& board) {
    setWindowTitle(QStringLiteral("TALUX BOARD USB BOOTLOADER"));
    setFixedSize(window_width, window_height);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    l_tipo = new QLabel(from_utf8(flow_.kind_name()), this);
    l_sn = new QLabel(from_utf8(board.sn), this);
    l_version = new QLabel(from_utf8(board.version), this);
    auto* top = new QHBoxLayout;
    for (QLabel* label : {l_tipo, l_sn, l_version})
        top->addWidget(label);

    Memo_msg = new QPlainTextEdit(this);
    Memo_msg->setReadOnly(true);
    Memo_msg->setFixedSize(memo_width, memo_height);
    Memo_msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_msg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    progress = new QProgressBar(this);
    // For example, 2048 sent of 8192 shows as "2048 / 8192 bytes"; state_changed supplies both the
    // value and the maximum.
    progress->setFormat(QStringLiteral("%v / %m bytes"));

    b_exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("EXIT"), this);
    b_ini = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("PROGRAMM"),
                            this);
    b_file = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                             QStringLiteral("OPEN FILE"), this);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : {b_exit, b_ini, b_file})
        bottom->addWidget(button);
    connect(b_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_ini, &QPushButton::clicked, this, [this] { b_iniClick(); });
    connect(b_file, &QPushButton::clicked, this, [this] { b_fileClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo_msg, 0, Qt::AlignHCenter);
    layout->addWidget(progress);
    layout->addLayout(bottom);
}

void TGESUSBBOOT::b_fileClick() {
    const std::string path =
        asker_.open_file(QStringLiteral("OPEN FILE"), {}, QStringLiteral("HEX file (*.hex)"));
    // An empty path means the chooser was cancelled, and the flow is left untouched.
    if (path.empty()) return;
    flow_.open_file(path);
}

void TGESUSBBOOT::b_iniClick() {
    flow_.programm();
}

void TGESUSBBOOT::memo_cleared() {
    Memo_msg->clear();
}

void TGESUSBBOOT::memo_added(std::string_view line) {
    Memo_msg->appendPlainText(from_utf8(line));
}

void TGESUSBBOOT::memo_replaced(std::size_t index, std::string_view line) {
    // The index counts memo lines from 0; an index past the last line finds an invalid block, and
    // the call then does nothing.
    const QTextBlock block = Memo_msg->document()->findBlockByNumber(static_cast<int>(index));
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // Line wrapping is off, so the visual line under the cursor is the whole block and the full
    // memo line is replaced.
    cursor.select(QTextCursor::LineUnderCursor);
    cursor.insertText(from_utf8(line));
}

void TGESUSBBOOT::message(std::string_view text) {
    asker_.message(text);
}

void TGESUSBBOOT::state_changed() {
    b_ini->setEnabled(flow_.programm_enabled());
    b_file->setEnabled(flow_.open_file_enabled());
    // A file size of 0 gives the range 0..0, which QProgressBar draws as a busy indicator instead
    // of a count.
    progress->setRange(0, static_cast<int>(flow_.file_size()));
    progress->setValue(static_cast<int>(flow_.bytes_sent()));
}

} // namespace veltran
