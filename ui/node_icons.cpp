/*
 * Draws the icons of the tree, the cards and the commands in code rather than loading image files.
 * Each table maps an image number or a command to a colour and a short mark. The lookup takes the
 * first matching entry, falls back to a plain dot, and wraps the badge in an icon engine.
 */
#include "ui/node_icons.h"

#include "boards/board_kinds.h"
#include "shell/card_list.h"
#include "shell/tree_model.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace veltran {
namespace {

// A badge: a rounded square in the kind's colour with a short white mark.
// The mark, not the colour, tells the kinds apart.
struct TBadge {
    int image;
    QRgb colour;
    const char* mark;
};

// Families share a colour: project parts blue-grey, code green, requests
// teal, boards amber, connections purple, states as the card says them.
constexpr std::array<TBadge, 19> badges{{
    {board_image::main, 0xFFB26A00, "M"},
    {board_image::inputs, 0xFFB26A00, "IN"},
    {board_image::outputs, 0xFFB26A00, "OUT"},
    {board_image::displays, 0xFFB26A00, "88"},
    {tree_image::hardware, 0xFF546E7A, "HW"},
    {tree_image::software_codes, 0xFF2E7D32, "{ }"},
    {tree_image::communications, 0xFF6A1B9A, "\u21C4"},
    {tree_image::module, 0xFF2E7D32, "P"},
    {tree_image::connection, 0xFF6A1B9A, "\u2194"},
    {tree_image::project, 0xFF37474F, "\u2708"},
    {tree_image::request_base + 1, 0xFF00796B, "\u21BB"},
    {tree_image::request_base + 2, 0xFF00796B, "\u2192"},
    {tree_image::request_base + 3, 0xFF00796B, "\u2190"},
    {tree_image::request_base + 4, 0xFF00796B, "8."},
    {board_image::joystick, 0xFFB26A00, "J"},
    {board_image::bootloader, 0xFFB26A00, "BL"},
    {board_image::servo_adc, 0xFFB26A00, "SV"},
    {tree_image::global, 0xFF1565C0, "G"},
    {board_image::dc_motor, 0xFFB26A00, "DC"},
}};

// The cards' own image list: the state is also the card's text.
constexpr std::array<TBadge, 3> card_badges{{
    {card_image_running, 0xFF2E7D32, "\u25B6"},
    {card_image_error, 0xFFC62828, "!"},
    {card_image_idle, 0xFF546E7A, "\u25A0"},
}};

// Value nodes of globals, and anything unknown.
constexpr TBadge plain_dot{-1, 0xFF78909C, ""};

// A linear search; an image missing from the table gets the plain dot instead of an empty icon.
template <std::size_t n> const TBadge& badge_of(const std::array<TBadge, n>& table, int image) {
    for (const TBadge& badge : table)
        if (badge.image == image) return badge;
    return plain_dot;
}

// Paints at the requested size, so the icon is sharp at every scale.
class TBadgeEngine : public QIconEngine {
public:
    explicit TBadgeEngine(TBadge badge) : badge_(badge) {}
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        QColor colour = QColor::fromRgba(badge_.colour);
        // A disabled icon is the same badge drawn translucent.
        if (mode == QIcon::Disabled) colour.setAlpha(90);
        // The half-pixel inset puts the antialiased edge on pixel centres, so it is not clipped at
        // the rect's border.
        const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(Qt::NoPen);
        p->setBrush(colour);
        // A badge with no mark is drawn as a small dot: the ellipse is inset by 30% on every side,
        // so a 16-pixel rect (15 after the inset) gives a dot about 6 pixels across.
        if (*badge_.mark)
            p->drawRoundedRect(r, r.width() * 0.22, r.height() * 0.22);
        else
            p->drawEllipse(
                r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3));
        QFont font = p->font();
        const QString mark = QString::fromUtf8(badge_.mark);
        font.setBold(true);
        // Marks longer than two UTF-16 units get a smaller font so they fit, with 6 pixels as the
        // floor. In a 16-pixel icon r is 15 high, so a two-unit mark is drawn at 8 pixels and a
        // three-letter one at max(6, 5) = 6.
        font.setPixelSize(std::max(6, int(r.height() * (mark.size() > 2 ? 0.38 : 0.56))));
        p->setFont(font);
        p->setPen(Qt::white);
        p->drawText(r, Qt::AlignCenter, mark);
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new pixmap's contents are undefined, so it is cleared to transparent before painting;
        // this keeps the rounded corners see-through.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // QIcon clones its engine when a shared icon is detached, so the badge is copied along with
    // it.
    QIconEngine* clone() const override { return new TBadgeEngine(badge_); }

private:
    TBadge badge_;
};

QIcon badge_icon(const TBadge& badge) {
    return QIcon(new TBadgeEngine(badge));
}

struct TCommandBadge {
    TCommandIcon icon;
    QRgb colour;
    const char* mark;
};

constexpr std::array<TCommandBadge, 14> command_badges{{
    {TCommandIcon::new_project, 0xFF37474F, "+"},
    {TCommandIcon::load_project, 0xFF37474F, "\u21E7"},
    {TCommandIcon::save_project, 0xFF37474F, "\u2193"},
    {TCommandIcon::save_project_as, 0xFF37474F, "\u2193\u2026"},
    {TCommandIcon::close_project, 0xFF37474F, "\u00D7"},
    {TCommandIcon::exit, 0xFF5D4037, "\u21E5"},
    {TCommandIcon::run, 0xFF2E7D32, "\u25B6"},
    {TCommandIcon::stop, 0xFFC62828, "\u25A0"},
    {TCommandIcon::compile, 0xFF1565C0, "\u2713"},
    {TCommandIcon::create_exe, 0xFF6A1B9A, "EXE"},
    {TCommandIcon::update_hardware, 0xFFB26A00, "\u21BB"},
    {TCommandIcon::print, 0xFF546E7A, "\u25A4"},
    {TCommandIcon::find, 0xFF546E7A, "?"},
    {TCommandIcon::replace, 0xFF546E7A, "\u21C6"},
}};

} // namespace

QIcon node_icon(int image) {
    return badge_icon(badge_of(badges, image));
}

QIcon card_icon(int image) {
    return badge_icon(badge_of(card_badges, image));
}

QIcon command_icon(TCommandIcon icon) {
    for (const TCommandBadge& c : command_badges)
        if (c.icon == icon) return badge_icon({-1, c.colour, c.mark});
    return badge_icon(plain_dot);
}

} // namespace veltran
