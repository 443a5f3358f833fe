/*
 * Draws a TAxisPlot's ring of samples as one polyline across the widget, oldest at the left.
 */
#include "ui/axis_plot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace veltran {

TAxisPlot::TAxisPlot(int maximum, QWidget* parent) : QWidget(parent), maximum_(maximum) {
    setMinimumSize(90, 22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TAxisPlot::sample() {
    // next_ is the slot of the oldest sample, so writing there and stepping on replaces it, and
    // history(0) then starts at the new oldest.
    history_[static_cast<std::size_t>(next_)] = value_;
    next_ = (next_ + 1) % samples;
    update();
}

void TAxisPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(area);
    const QRectF inner = area.adjusted(2, 2, -2, -2);
    const auto y_of = [&](int value) {
        // max guards a maximum of 0 or less against division; values outside 0..maximum_ sit on
        // the bottom or top edge.
        const double share = std::clamp(double(value) / std::max(maximum_, 1), 0.0, 1.0);
        return inner.bottom() - share * inner.height();
    };
    QPainterPath curve;
    for (int k = 0; k < samples; ++k) {
        // k / (samples - 1) puts sample 0 on the left edge and sample 99 on the right.
        const QPointF point(inner.left() + inner.width() * k / (samples - 1), y_of(history(k)));
        if (k == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    p.drawPath(curve);
}

} // namespace veltran
