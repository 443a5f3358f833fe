#pragma once
// What the window screenshot programs share: the dark palette, running the
// event loop for a while, and a window's picture under a drawn caption (the
// offscreen platform draws no title bar).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace veltran::testing {

inline void run_events_for(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline QPalette dark_palette() {
    QPalette p;
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Light, window); // no etched shadow
    return p;
}

// The window as it is drawn, under a caption bar with its title.
inline QImage captioned(QWidget& window) {
    constexpr int gap = 12;
    const QPixmap picture = window.grab();
    const QFontMetrics metrics(window.font());
    const int title_height = metrics.height() * 2;
    const QSize size = picture.deviceIndependentSize().toSize();
    const qreal ratio = picture.devicePixelRatio();
    const QPalette palette = window.palette();
    QImage image((size + QSize(2 * gap, 2 * gap + title_height)) * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette.color(QPalette::Mid));
    QPainter painter(&image);
    painter.translate(gap, gap);
    painter.fillRect(QRect(0, 0, size.width(), title_height), palette.color(QPalette::Highlight));
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(QRect(gap, 0, size.width() - gap, title_height),
                     Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawPixmap(0, title_height, picture);
    return image;
}

} // namespace veltran::testing
