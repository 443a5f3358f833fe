// player_window_shot OUT.png [--dark]: the player's window on the demo
// project after a few seconds of its run, with its caption above it (the
// offscreen platform draws no title bar) and its File and tray menus beside.
#include "demo_session.h"
#include "ui/player_window.h"
#include "window_shot.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

// Makes a PNG of the player window on the demo project, laid out like a screenshot with its menus
// shown. It loads the demo text into the form, lets the project run for run_ms, and then grabs the
// window and both menus. It paints them onto one image on a margin of gap: the window goes under a
// drawn caption, and the File and tray menus are stacked to its right, each under a label. The gap
// constant is both that outer margin and the spacing between the pieces.
constexpr int run_ms = 2500;
constexpr int gap = 12;

// A labelled picture of a menu.
QPixmap menu_picture(QMenu& menu) {
    // The menu has never popped up, so adjustSize first lays it out to the size of its items, and
    // grab then paints it at that size.
    menu.adjustSize();
    return menu.grab();
}

} // namespace

int main(int argc, char** argv) {
    // A missing output path exits with 2, which keeps it apart from the 1 used when saving fails.
    if (argc < 2) {
        std::fputs("usage: player_window_shot OUT.png [--dark]\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // Only argv[2] is checked, and any other second argument keeps the light look.
    veltran::shot::set_look(argc > 2 && QString(argv[2]) == "--dark");

    const auto session = veltran::testing::demo_session();
    veltran::TForm1 form(*session, veltran::testing::demo_player);
    form.FormCreate(veltran::testing::demo_text());
    form.showNormal();
    veltran::shot::run_events_for(run_ms);

    const QPixmap window = form.grab();
    const QPixmap file_menu = menu_picture(*form.menuBar()->actions()[0]->menu());
    const QPixmap tray_menu = menu_picture(*form.PopupMenu2);
    const QFontMetrics metrics(form.font());
    const int title_height = metrics.height() * 2;
    const QSize window_size = window.deviceIndependentSize().toSize();
    const QSize file_size = file_menu.deviceIndependentSize().toSize();
    const QSize tray_size = tray_menu.deviceIndependentSize().toSize();
    // The menus start at window width plus 2 gaps, and one more gap follows them. With window
    // 400x300, line height 16, file menu 120x80 and tray menu 140x90: width = 400+36+140 = 576,
    // height = max(32+300, 32+80+90+12) = 332.
    const int width =
        window_size.width() + 3 * gap + std::max(file_size.width(), tray_size.width());
    const int height =
        std::max(title_height + window_size.height(),
                 2 * metrics.height() + file_size.height() + tray_size.height() + gap);

    const qreal ratio = window.devicePixelRatio();
    // The image is sized in device pixels and then given the ratio, so the painter below works in
    // logical units. The extra 2 gaps give the margin on every side.
    QImage image(QSize(width, height) * ratio + QSize(2 * gap, 2 * gap) * ratio,
                 QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    const QPalette palette = form.palette();
    image.fill(palette.color(QPalette::Mid));
    QPainter painter(&image);
    painter.translate(gap, gap);
    veltran::shot::draw_caption(painter, QRect(0, 0, window_size.width(), title_height),
                                form.windowTitle(), palette);
    painter.drawPixmap(0, title_height, window);

    const int menus_x = window_size.width() + 2 * gap;
    painter.setPen(palette.color(QPalette::WindowText));
    // The baseline at ascent puts the top of the label at y 0, and the menu picture starts one
    // line height below it.
    painter.drawText(menus_x, metrics.ascent(), "File menu");
    painter.drawPixmap(menus_x, metrics.height(), file_menu);
    const int tray_y = metrics.height() + file_size.height() + gap;
    painter.drawText(menus_x, tray_y + metrics.ascent(),
                     "Tray menu (" + form.Tray->toolTip() + ")");
    painter.drawPixmap(menus_x, tray_y + metrics.height(), tray_menu);
    painter.end();

    // Closing stops the running project before the program exits.
    form.close();
    return veltran::shot::save(image, argv[1]) ? 0 : 1;
}
