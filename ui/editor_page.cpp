/*
 * TEditorPage edits one module's text in a QScintilla editor with the Pascal lexer. The text
 * itself is held by reference in buffer_. Around the editor sit a tool bar for print, find and
 * replace, and a status bar showing the cursor's line and column. Every edit copies the whole text
 * back into buffer_ and sets shell_.modified. set_completions supplies the words for a completion
 * list or, after "(", a call tip, and choosing from the list replaces the typed prefix. mark_error
 * and clear_error keep at most one error marker and annotation, and TFindDialog drives find_next,
 * replace_next and replace_all.
 */
#include "ui/editor_page.h"

#include "shell/shell_state.h"
#include "ui/editor_asker.h"
#include "ui/editor_colours.h"
#include "ui/find_dialog.h"
#include "ui/node_icons.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

namespace veltran {
namespace {

constexpr int tool_bar_height = 29;
// Marker number for error lines, shown in margin 1 as a red right arrow.
constexpr int error_marker = 1;
constexpr int error_indicator_style = 1;
// Lets complete tell its own user list apart from any other list the editor shows.
constexpr int completion_list_id = 1;
// Fewer than 3 typed word characters open no list.
constexpr int min_completion_prefix = 3;

// The module's title on every page, and "Pag." with the page number at the foot.
class TModulePrinter : public QsciPrinter {
public:
    explicit TModulePrinter(QString title) : title_(std::move(title)) {}
    // QsciPrinter calls this once per page, with drawing false while measuring and true while
    // painting. The area shrinks by two lines at top and bottom in both passes, so the page breaks
    // match what is drawn.
    void formatPage(QPainter& painter, bool drawing, QRect& area, int page_number) override {
        const int line = painter.fontMetrics().height();
        if (drawing) {
            painter.drawText(area.left(), area.top() + line, title_);
            painter.drawText(area.left(), area.bottom(), "Pag." + QString::number(page_number));
        }
        area.adjust(0, line * 2, 0, -line * 2);
    }

private:
    QString title_;
};

// "line:col", both 1-based; nothing for a text without a position.
std::optional<std::pair<int, int>> parse_position(const std::string& position) {
    // For example, "12:5" gives (12, 5) and " 7 : 2 " gives (7, 2), while "12", "0:3" or "a:b"
    // give nothing.
    const QStringList parts = from_utf8(position).split(':');
    if (parts.size() != 2) return std::nullopt;
    bool line_ok = false, col_ok = false;
    const int line = parts[0].trimmed().toInt(&line_ok);
    const int col = parts[1].trimmed().toInt(&col_ok);
    if (!line_ok || !col_ok || line < 1 || col < 1) return std::nullopt;
    return std::pair(line, col);
}

} // namespace

TEditorPage::TEditorPage(int slot, const std::string& title, std::string& buffer, TShell& shell,
                         TEditorAsker& asker, QWidget* parent)
    : QWidget(parent), slot_(slot), title_(title), buffer_(buffer), shell_(shell), asker_(asker) {
    setToolTip(from_utf8(title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_tool_bar();
    build_editor();
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(tool_bar_);
    layout->addWidget(editor_, 1);
    layout->addWidget(status_);
}

void TEditorPage::build_tool_bar() {
    tool_bar_ = new QToolBar(this);
    tool_bar_->setFixedHeight(tool_bar_height);
    tool_bar_->setIconSize(QSize(20, 20));
    struct TButton {
        const char* name;
        TCommandIcon icon;
        QKeySequence keys;
        void (TEditorPage::*action)();
    };
    const TButton buttons[] = {
        {"Print", TCommandIcon::print, QKeySequence::Print, &TEditorPage::print},
        {"Find", TCommandIcon::find, QKeySequence::Find, &TEditorPage::find_dialog},
        {"Find and Replace", TCommandIcon::replace, QKeySequence(Qt::CTRL | Qt::Key_H),
         &TEditorPage::replace_dialog},
    };
    for (const TButton& b : buttons) {
        // Each button's text is its name, which button() later matches to find it.
        QAction* action = tool_bar_->addAction(command_icon(b.icon), b.name, this, b.action);
        action->setShortcut(b.keys);
        // With several pages open, a shortcut fires only in the page that holds focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(
            QString("%1 (%2)").arg(b.name, b.keys.toString(QKeySequence::NativeText)));
        action->setData(slot_);
        // Also added to the page itself, so the shortcut works while focus is in the editor, which
        // is a child of the page and not of the tool bar.
        addAction(action);
    }
}

void TEditorPage::build_editor() {
    editor_ = new QsciScintilla(this);
    editor_->setUtf8(true);
    editor_->setEolMode(QsciScintilla::EolUnix);
    auto* lexer = new QsciLexerPascal(editor_);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed);
    editor_->setLexer(lexer);
    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    editor_->setMarginLineNumbers(0, true);
    // Margin 0 is wide enough for five digits of line numbers; margin 1 holds the error marker.
    editor_->setMarginWidth(0, "00000");
    editor_->setMarginWidth(1, 14);
    editor_->setMarginSensitivity(1, false);
    editor_->markerDefine(QsciScintilla::RightArrow, error_marker);
    editor_->setMarkerBackgroundColor(QColor(0xC6, 0x28, 0x28), error_marker);
    editor_->setCaretLineVisible(true);
    editor_->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    editor_->setAutoIndent(true);
    editor_->setIndentationsUseTabs(false);
    editor_->setTabWidth(2);
    editor_->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
    apply_palette(*editor_, palette());
    // The text is loaded before textChanged is connected, so loading the buffer does not mark the
    // shell modified.
    editor_->setText(from_utf8(buffer_));
    editor_->setProperty("slot", slot_);
    editor_->installEventFilter(this);
    connect(editor_, &QsciScintilla::textChanged, this, &TEditorPage::text_edited);
    connect(editor_, &QsciScintilla::SCN_CHARADDED, this, &TEditorPage::offer_completion);
    connect(editor_, &QsciScintilla::userListActivated, this, &TEditorPage::complete);
    connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this](int line, int col) {
        // QScintilla counts from 0, so the status bar shows 1-based line:col.
        status_->showMessage(QString("%1:%2").arg(line + 1).arg(col + 1));
    });
}

void TEditorPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The editor_ check covers a palette change that arrives before build_editor has set it.
    if (event->type() == QEvent::PaletteChange && editor_) apply_palette(*editor_, palette());
}

void TEditorPage::set_completions(const QStringList& words) {
    completions_.clear();
    call_tips_.clear();
    for (const QString& word : words) {
        const qsizetype open = word.indexOf('(');
        const QString name = open < 0 ? word : word.left(open);
        completions_ << name;
        // For example, "WriteLn(text)" adds "WriteLn" to the list and a tip keyed "writeln" that
        // shows the whole entry.
        if (open >= 0) call_tips_.insert(name.toLower(), word);
    }
    completions_.removeDuplicates();
    completions_.sort(Qt::CaseInsensitive);
}

// The word before the cursor and where it starts.
std::pair<QString, int> TEditorPage::word_before_cursor() const {
    const int position = editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int start =
        editor_->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, position, true);
    return {editor_->text(start, position), start};
}

void TEditorPage::offer_completion(int character) {
    if (character == '(') {
        const int position = editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        // The "(" is already in the text, so the name ends one position before the cursor.
        const int end = position - 1;
        const int start =
            editor_->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, end, true);
        const auto tip = call_tips_.find(editor_->text(start, end).toLower());
        if (tip != call_tips_.end())
            editor_->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, end,
                                   tip->toUtf8().constData());
        return;
    }
    const auto [prefix, start] = word_before_cursor();
    if (prefix.size() < min_completion_prefix) return;
    QStringList matches;
    for (const QString& word : completions_)
        if (word.startsWith(prefix, Qt::CaseInsensitive) && word.size() > prefix.size())
            matches << word;
    if (!matches.isEmpty()) editor_->showUserList(completion_list_id, matches);
}

void TEditorPage::complete(int id, const QString& word) {
    if (id != completion_list_id) return;
    const auto [prefix, start] = word_before_cursor();
    const int position = editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Selecting from the word start to the cursor makes the chosen word replace the typed prefix,
    // its case included.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, position);
    editor_->replaceSelectedText(word);
}

void TEditorPage::text_edited() {
    buffer_ = to_utf8(editor_->text());
    shell_.modified = true;
}

bool TEditorPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_I && key->modifiers() == Qt::ControlModifier) {
            emit list_requested(slot_);
            // Returning true consumes the key, so the editor does not also handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QToolButton* TEditorPage::button(const QString& hint) const {
    for (QAction* action : tool_bar_->actions())
        if (action->text() == hint)
            return qobject_cast<QToolButton*>(tool_bar_->widgetForAction(action));
    return nullptr;
}

bool TEditorPage::find_next(const QString& text) {
    // Searches forward from the cursor, ignoring case and wrapping at the end. Empty text or no
    // match shows the message instead.
    if (!text.isEmpty() && editor_->findFirst(text, false, false, false, true)) return true;
    asker_.message("Text not found");
    return false;
}

bool TEditorPage::replace_next(const QString& text, const QString& with) {
    // A selection that already equals the text, ignoring case, is taken as the previous match and
    // replaced before moving on.
    if (editor_->selectedText().compare(text, Qt::CaseInsensitive) == 0) editor_->replace(with);
    return find_next(text);
}

int TEditorPage::replace_all(const QString& text, const QString& with) {
    int count = 0;
    if (text.isEmpty()) return count;
    // All the replacements form a single undo step.
    editor_->beginUndoAction();
    bool found = editor_->findFirst(text, false, false, false, false, true, 0, 0);
    while (found) {
        editor_->replace(with);
        ++count;
        found = editor_->findNext();
    }
    editor_->endUndoAction();
    if (count == 0) asker_.message("Text not found");
    return count;
}

void TEditorPage::print() {
    TModulePrinter printer(from_utf8(title_));
    printer.setDocName(from_utf8(title_));
    printer.setFullPage(false);
    // Left 100, top, right and bottom 200, in tenths of a millimetre.
    printer.setPageMargins(QMarginsF(10.0, 20.0, 20.0, 20.0), QPageLayout::Millimeter);
    printer.setMagnification(-1);
    QPrintDialog dialog(&printer, this);
    // Printing happens only if the print dialog is accepted.
    if (asker_.exec(dialog) == QDialog::Accepted) printer.printRange(editor_);
}

void TEditorPage::find_dialog() {
    TFindDialog dialog(*this, false, this);
    asker_.exec(dialog);
}

void TEditorPage::replace_dialog() {
    TFindDialog dialog(*this, true, this);
    asker_.exec(dialog);
}

void TEditorPage::mark_error(const std::string& position, const std::string& message) {
    // The old marker is cleared first, so even an unreadable position removes the previous error.
    clear_error();
    const auto at = parse_position(position);
    if (!at) return;
    // For example, "3:7" marks line index 2 and puts the cursor at column index 6.
    marked_line_ = at->first - 1;
    editor_->setCursorPosition(marked_line_, at->second - 1);
    editor_->ensureLineVisible(marked_line_);
    editor_->markerAdd(marked_line_, error_marker);
    editor_->annotate(marked_line_, from_utf8(message), error_indicator_style);
    editor_->setFocus();
}

void TEditorPage::clear_error() {
    editor_->markerDeleteAll(error_marker);
    editor_->clearAnnotations();
    marked_line_ = -1;
}

void TEditorPage::insert_at_cursor(const QString& text) {
    int line = 0, col = 0;
    editor_->getCursorPosition(&line, &col);
    editor_->insertAt(text, line, col);
    // The cursor ends after the inserted text: column 4 plus "abc" gives column 7.
    editor_->setCursorPosition(line, col + static_cast<int>(text.size()));
}

} // namespace veltran
