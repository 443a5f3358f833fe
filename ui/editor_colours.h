#pragma once
// The colours of a module's editor taken from the window's palette, so that
// the code stays readable in light and dark desktops alike.

class QPalette;
class QsciScintilla;

namespace veltran {

// Paper, text, margins, caret line and selection from the palette; the
// highlighting's colours from the light or dark set that suits its paper.
void apply_palette(QsciScintilla& editor, const QPalette& palette);

} // namespace veltran
