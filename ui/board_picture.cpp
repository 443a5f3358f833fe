/*
 * Paints a board picture from a fixed recipe per kind: parts_of gives how many of each part the
 * kind has, and paintEvent draws the board, mounting holes, USB socket, bus connector, headers,
 * chips, digits, LED and caption in 200 x 130 board units, with small helpers placing each part at
 * a given board position. The whole drawing is scaled by one factor and centred, so it keeps its
 * shape at any widget size.
 */
#include "ui/board_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace veltran {
namespace {

// Everything is drawn on a 200 x 130 board and scaled to the widget.
constexpr QSizeF board_size(200, 130);

const QColor pcb(0x1F, 0x6B, 0x3A);
const QColor pcb_edge(0x14, 0x4A, 0x28);
const QColor copper(0xD4, 0xA8, 0x37);
const QColor chip(0x22, 0x22, 0x22);
const QColor silk(0xF2, 0xF2, 0xF2);

// How much of each part a kind carries.
struct TArtParts {
    bool usb;           // a board of its own, with its USB socket
    int input_headers;  // 2 x 10 pin headers along the top edge
    int output_headers; // along the bottom edge
    int chips;
    int digits; // seven-segment digits drawn in a row
    bool bus;   // the expansion bus connector on the right edge
};

// Only the main and joystick kinds carry a USB socket, and only the joystick lacks the bus; a
// value outside the enum gets zero of everything and draws a bare board.
TArtParts parts_of(TBoardArt art) {
    switch (art) {
    case TBoardArt::main: return {true, 2, 2, 2, 0, true};
    case TBoardArt::joystick: return {true, 4, 0, 1, 0, false};
    case TBoardArt::inputs_outputs: return {false, 2, 2, 2, 0, true};
    case TBoardArt::inputs: return {false, 4, 0, 2, 0, true};
    case TBoardArt::displays: return {false, 0, 1, 1, 8, true};
    }
    return {};
}

// A block pins * 3 + 2 units wide with two rows of pins 3 units apart; the 10-pin headers drawn
// here are 32 units wide.
void draw_header(QPainter& p, QPointF at, int pins) {
    p.setPen(Qt::NoPen);
    p.setBrush(chip);
    p.drawRect(QRectF(at, QSizeF(pins * 3.0 + 2, 8)));
    p.setBrush(copper);
    for (int i = 0; i < pins; ++i)
        for (int row = 0; row < 2; ++row)
            p.drawEllipse(QRectF(at + QPointF(1.5 + i * 3.0, 1.2 + row * 3.6), QSizeF(1.6, 1.6)));
}

void draw_chip(QPainter& p, QRectF body) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    // Legs every 3.5 units along the top and bottom edges: a 34-wide body from x 40 gets legs at
    // 42, 45.5 and on to 72, nine a side.
    for (double x = body.left() + 2; x < body.right() - 1; x += 3.5) {
        p.drawRect(QRectF(x, body.top() - 2, 1.6, 2));
        p.drawRect(QRectF(x, body.bottom(), 1.6, 2));
    }
    p.setBrush(chip);
    p.drawRoundedRect(body, 1, 1);
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawEllipse(QRectF(body.topLeft() + QPointF(2, 2), QSizeF(2.5, 2.5)));
}

void draw_digit(QPainter& p, QRectF cell) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x18, 0x18, 0x18));
    p.drawRect(cell);
    QPen lit(QColor(0xFF, 0x40, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(lit);
    const QRectF r = cell.adjusted(2.5, 2.5, -2.5, -2.5);
    const double mid = r.center().y();
    // An '8' with its segments a few tenths apart.
    p.drawLine(QPointF(r.left() + 1, r.top()), QPointF(r.right() - 1, r.top()));
    p.drawLine(QPointF(r.left() + 1, mid), QPointF(r.right() - 1, mid));
    p.drawLine(QPointF(r.left() + 1, r.bottom()), QPointF(r.right() - 1, r.bottom()));
    for (double x : {r.left(), r.right()}) {
        p.drawLine(QPointF(x, r.top() + 1), QPointF(x, mid - 1));
        p.drawLine(QPointF(x, mid + 1), QPointF(x, r.bottom() - 1));
    }
}

} // namespace

TBoardPicture::TBoardPicture(TBoardArt art, QString caption, QWidget* parent)
    : QWidget(parent), art_(art), caption_(std::move(caption)) {
    // The accessible name carries the caption, since the picture holds no text widget of its own.
    setMinimumSize(150, 98);
    setAccessibleName(caption_);
}

void TBoardPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One factor for both axes keeps the board's shape and the leftover space is split evenly: a
    // 400 x 130 widget gives scale min(2, 1) = 1 and shifts the board 100 units right.
    const double scale = std::min(width() / board_size.width(), height() / board_size.height());
    p.translate((width() - board_size.width() * scale) / 2,
                (height() - board_size.height() * scale) / 2);
    p.scale(scale, scale);

    // The board sits 4 units inside the drawing, leaving a margin that the USB socket, drawn from
    // x 0, reaches past.
    const QRectF board(QPointF(4, 4), board_size - QSizeF(8, 8));
    p.setPen(QPen(pcb_edge, 1.5));
    p.setBrush(pcb);
    p.drawRoundedRect(board, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    for (QPointF corner :
         {board.topLeft() + QPointF(6, 6), board.topRight() + QPointF(-6, 6),
          board.bottomLeft() + QPointF(6, -6), board.bottomRight() + QPointF(-6, -6)})
        p.drawEllipse(corner, 2.6, 2.6);

    const TArtParts parts = parts_of(art_);
    if (parts.usb) {
        p.setBrush(QColor(0xA8, 0xAC, 0xB0));
        p.drawRect(QRectF(0, 52, 18, 18));
        p.setBrush(QColor(0x60, 0x64, 0x68));
        p.drawRect(QRectF(3, 57, 10, 8));
    }
    if (parts.bus) {
        p.setBrush(chip);
        // The connector spans y 34..90 at the right edge; pads every 4 units from y 36 give 13
        // pads.
        p.drawRect(QRectF(182, 34, 8, 56));
        p.setBrush(copper);
        for (double y = 36; y < 88; y += 4)
            p.drawEllipse(QRectF(185, y, 2, 2));
    }
    // Headers are 40 units apart from x 26, so four of them end at 178, just short of the bus at
    // 182.
    for (int i = 0; i < parts.input_headers; ++i)
        draw_header(p, QPointF(26 + i * 40, 12), 10);
    for (int i = 0; i < parts.output_headers; ++i)
        draw_header(p, QPointF(26 + i * 40, 108), 10);
    for (int i = 0; i < parts.chips; ++i)
        draw_chip(p, QRectF(40 + i * 48, 46, 34, 16));
    // Cells 19 units apart leave 2 units between 17-wide digits; eight of them end at x 174.
    for (int i = 0; i < parts.digits; ++i)
        draw_digit(p, QRectF(24 + i * 19, 16, 17, 24));

    // A power LED and the silkscreen caption.
    p.setBrush(QColor(0x40, 0xFF, 0x60));
    p.drawEllipse(QPointF(24, 80), 2.4, 2.4);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    // The 9-pixel font is set in board units, so the caption scales with the rest of the drawing.
    p.setFont(font);
    p.setPen(silk);
    p.drawText(QRectF(30, 72, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

} // namespace veltran
