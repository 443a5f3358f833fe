#pragma once
// A module's editor page: a tool bar with Print, Find and Find and Replace,
// the Pascal text editor over the module's editor buffer, and a status bar.
// The buffer is the module host's own: every edit lands in it, and the
// module compiles it the next time it is pointed at its editor.

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <string>

class QsciScintilla;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace veltran {

class TEditorAsker;
class TShell;

class TEditorPage : public QWidget {
    Q_OBJECT
public:
    TEditorPage(int slot, const std::string& title, std::string& buffer, TShell& shell,
                TEditorAsker& asker, QWidget* parent = nullptr);

    int slot() const { return slot_; }
    QsciScintilla* editor() const { return editor_; }
    QToolButton* button(const QString& hint) const;

    // Searches forward from the cursor, wrapping once; "Text not found"
    // when nothing matches.
    bool find_next(const QString& text);
    // Replaces the current match and finds the next one.
    bool replace_next(const QString& text, const QString& with);
    int replace_all(const QString& text, const QString& with);
    void print();
    void find_dialog();
    void replace_dialog();

    // The compile error at "line:col": the cursor goes there and the line is
    // marked, with the message beside it, until the next compile.
    void mark_error(const std::string& position, const std::string& message);
    void clear_error();
    int marked_line() const { return marked_line_; }

    // Inserts text at the cursor (the list dialog's pick).
    void insert_at_cursor(const QString& text);
    // The words offered for completion beside the editor's own.
    void set_completions(const QStringList& words);

signals:
    void list_requested(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new palette (a desktop switched to dark) recolours the code.
    void changeEvent(QEvent* event) override;

private:
    void build_tool_bar();
    void build_editor();
    void text_edited();
    std::pair<QString, int> word_before_cursor() const;
    void offer_completion(int character);
    void complete(int id, const QString& word);

    int slot_;
    std::string title_;
    std::string& buffer_;
    TShell& shell_;
    TEditorAsker& asker_;
    QToolBar* tool_bar_ = nullptr;
    QsciScintilla* editor_ = nullptr;
    QStatusBar* status_ = nullptr;
    int marked_line_ = -1;
    QStringList completions_;
    QHash<QString, QString> call_tips_; // lower-case name -> name(parameters)
};

} // namespace veltran
