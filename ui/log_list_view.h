#pragma once
// The editor's log list: one HTML line per log line, the channel label in
// its colour and the message in a monospace font, scrolled as the shell says.

#include "shell/shell_view.h"

#include <QPlainTextEdit>

namespace veltran {

class TLogListView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLogListView(QWidget* parent = nullptr);

    void append_line(const TLogLine& line);
    // The index of the line shown at the top of the view.
    int top_line() const;
};

} // namespace veltran
