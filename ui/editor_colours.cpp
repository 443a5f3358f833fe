/*
 * Recolours a QScintilla editor from a QPalette. Every style first gets the palette's paper and
 * text colours. The styles listed in style_colours then get their light or dark colour, chosen by
 * the paper's lightness. Margins, caret, caret line, selection and matched braces take their
 * colours from the palette too.
 */
#include "ui/editor_colours.h"

#include <QPalette>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

namespace veltran {
namespace {

// QColor lightness runs from 0 to 255, so a paper with lightness 127 or less counts as dark.
constexpr int dark_lightness = 128; // paper below this is dark

// The highlighted styles; the others draw in the palette's text colour.
struct TStyleColour {
    int style;
    QRgb light;
    QRgb dark;
};

constexpr TStyleColour style_colours[] = {
    {QsciLexerPascal::Keyword, 0xFF00007F, 0xFF82AAFF},
    {QsciLexerPascal::Comment, 0xFF007F00, 0xFF8FCF8F},
    {QsciLexerPascal::CommentParenthesis, 0xFF007F00, 0xFF8FCF8F},
    {QsciLexerPascal::CommentLine, 0xFF007F00, 0xFF8FCF8F},
    {QsciLexerPascal::Number, 0xFF007F7F, 0xFF7FDFDF},
    {QsciLexerPascal::HexNumber, 0xFF007F7F, 0xFF7FDFDF},
    {QsciLexerPascal::SingleQuotedString, 0xFF7F007F, 0xFFE6A0E6},
    {QsciLexerPascal::Character, 0xFF7F007F, 0xFFE6A0E6},
    {QsciLexerPascal::UnclosedString, 0xFF7F007F, 0xFFE6A0E6},
    {QsciLexerPascal::Asm, 0xFF804000, 0xFFE0B070},
};

} // namespace

void apply_palette(QsciScintilla& editor, const QPalette& palette) {
    const QColor paper = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const bool dark = paper.lightness() < dark_lightness;
    if (QsciLexer* lexer = editor.lexer()) {
        lexer->setDefaultPaper(paper);
        // Style -1 applies to every style of the lexer, so styles missing from the table end up
        // with the palette's colours.
        lexer->setPaper(paper, -1);
        lexer->setDefaultColor(text);
        lexer->setColor(text, -1);
        for (const TStyleColour& s : style_colours)
            lexer->setColor(QColor::fromRgba(dark ? s.dark : s.light), s.style);
    }
    editor.setMarginsBackgroundColor(palette.color(QPalette::Window));
    editor.setMarginsForegroundColor(palette.color(QPalette::PlaceholderText));
    editor.setCaretForegroundColor(text);
    QColor caret_line = palette.color(QPalette::Highlight);
    // The caret line is the highlight colour made translucent, and more opaque on dark paper;
    // matched braces reuse the same colour.
    caret_line.setAlpha(dark ? 60 : 30);
    editor.setCaretLineBackgroundColor(caret_line);
    editor.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    editor.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
    editor.setMatchedBraceBackgroundColor(caret_line);
    editor.setMatchedBraceForegroundColor(text);
}

} // namespace veltran
