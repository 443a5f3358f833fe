/*
 * Holds the helpers the screenshot programs share. set_look sets the Fusion style application-wide
 * and, when asked, the dark palette as well, so widgets created afterwards draw in that look.
 * run_events_for keeps the event loop turning for a fixed time so the running program can make
 * progress. draw_caption paints a title bar into a given rectangle, and captioned uses it to put a
 * widget's grab under its caption on a margin. save writes the image and reports a failure on
 * standard error.
 */
#include "window_shot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QStyleFactory>
#include <QWidget>

#include <cstdio>

namespace veltran::shot {
namespace {

// Logical pixels of margin around a captioned picture, and also the inset of the caption text.
constexpr int margin = 12;

} // namespace

QPalette dark_palette() {
    QPalette p;
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
    const QColor disabled(0x80, 0x80, 0x80);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6C, 0xA8, 0xFF));
    p.setColor(QPalette::Mid, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    // Disabled edit fields take the window colour, so they sit flat against the window.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Light, window); // no etched shadow
    return p;
}

void set_look(bool dark) {
    // Fusion is set in every case, so the light and dark shots use the same style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    if (dark) QApplication::setPalette(dark_palette());
}

void run_events_for(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // Each call waits at most 10 ms, so the deadline is checked often. A negative count makes
    // QDeadlineTimer never expire, and then the loop never ends.
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void draw_caption(QPainter& painter, const QRect& bar, const QString& title,
                  const QPalette& palette) {
    painter.fillRect(bar, palette.color(QPalette::Highlight));
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(bar.adjusted(margin, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
}

QImage captioned(QWidget& widget) {
    const QPixmap picture = widget.grab();
    const QSize size = picture.deviceIndependentSize().toSize();
    // The caption is two text lines high: with a 16-pixel line it is 32 pixels.
    const int title_height = widget.fontMetrics().height() * 2;
    const qreal ratio = picture.devicePixelRatio();
    // A 300x200 widget with a 32-pixel caption gives 324x256 logical pixels.
    const QSize whole(size.width() + 2 * margin, title_height + size.height() + 2 * margin);
    // At a ratio of 2, that 324x256 becomes a 648x512 image, and setting the ratio keeps the
    // painting in logical units.
    QImage image(whole * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    const QPalette palette = widget.palette();
    // The Mid colour left around the caption and the picture forms the visible margin.
    image.fill(palette.color(QPalette::Mid));
    QPainter painter(&image);
    painter.translate(margin, margin);
    draw_caption(painter, QRect(0, 0, size.width(), title_height), widget.windowTitle(), palette);
    painter.drawPixmap(0, title_height, picture);
    return image;
}

bool save(const QImage& image, const QString& file) {
    // QImage picks the format from the file's extension.
    if (image.save(file)) return true;
    // The path is converted to the local 8-bit encoding so it prints correctly on the terminal.
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    return false;
}

} // namespace veltran::shot
