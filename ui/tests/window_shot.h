#pragma once
// What the screenshot programs share: the look they draw in, waiting while
// the program runs, and a window's caption, which the offscreen platform
// does not draw.

#include <QImage>
#include <QPalette>
#include <QString>

class QPainter;
class QRect;
class QWidget;

namespace veltran::shot {

// Fusion, in the dark palette when `dark`.
void set_look(bool dark);
QPalette dark_palette();
void run_events_for(int milliseconds);
// A title bar with `title` filling `bar`, in the palette's highlight.
void draw_caption(QPainter& painter, const QRect& bar, const QString& title,
                  const QPalette& palette);
// The widget as shown, its caption above it, on a margin.
QImage captioned(QWidget& widget);
// Writes the image; false (and a line on standard error) when it cannot.
bool save(const QImage& image, const QString& file);

} // namespace veltran::shot
