#include "ui/log_list_view.h"

#include "ui/editor_asker.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

namespace veltran {

TLogListView::TLogListView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lets the newest line reach the top of the view as the scrolling rule asks.
    setCenterOnScroll(true);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(static_cast<int>(max_log_lines));
}

void TLogListView::append_line(const TLogLine& line) {
    // The html is the channel prefix followed by the message; the message is
    // shown as text, so that a script's "<" or "&" is not taken for markup.
    // The prefix's face and size are another toolkit's points; here the
    // channel keeps its colour in the log's own font, as an HTML size of 8
    // would be drawn several times too large.
    static const QRegularExpression face_and_size(R"( (face|size)="[^"]*")",
                                                  QRegularExpression::CaseInsensitiveOption);
    const std::string_view prefix = line.html.substr(0, line.html.size() - line.text.size());
    appendHtml(from_utf8(prefix).remove(face_and_size) + from_utf8(line.text).toHtmlEscaped());
    verticalScrollBar()->setValue(static_cast<int>(line.top_line));
}

int TLogListView::top_line() const {
    return firstVisibleBlock().blockNumber();
}

} // namespace veltran
