/*
 * Paints the program icon with QPainter at eight pixel sizes and gathers them in one QIcon, which
 * picks the nearest painted size for each use.
 */
#include "ui/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace veltran {
namespace {

// An instrument face: a dark bezel, a light dial and the needle at "7".
QPixmap icon_pixmap(int size) {
    QPixmap pixmap(size, size);
    // The pixmap is filled transparent first, so that the rounded corners show whatever lies
    // behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is a fraction of the side length, so all sizes share one drawing; at 32
    // pixels the dial starts at 4.48 and spans 23.04 pixels.
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.2, s * 0.2);
    p.setBrush(QColor(0xEC, 0xEF, 0xF1));
    p.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72));
    p.setPen(QPen(QColor(0xF5, 0x7C, 0x00), s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.72, s * 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.07, s * 0.07);
    return pixmap;
}

} // namespace

QIcon program_icon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(icon_pixmap(size));
    return icon;
}

} // namespace veltran
