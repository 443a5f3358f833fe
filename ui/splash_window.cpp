/*
 * Builds a fixed-size frameless splash window centred on the primary screen, holding the name, the
 * version text, the program icon, a column of item labels and a progress bar. Callers feed it
 * while start-up work runs: add_item appends a label and pumps events so it paints at once,
 * set_progress moves the bar within 0..steps, and finish_after keeps handling events until its
 * deadline and then closes the window.
 */
#include "ui/splash_window.h"

#include "ui/program_icon.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace veltran {
namespace {

constexpr int items_top = 50;
constexpr int items_left = 5;

// The items' bold ends in "</b" without its ">"; closed here so that the
// end tag is not shown as text.
QString item_markup(QString item) {
    if (item.endsWith("</b")) item += '>';
    return item;
}

} // namespace

TSplashWindow::TSplashWindow(const QString& version_text)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(splash_width, splash_height);
    setAutoFillBackground(true);
    auto* name = new QLabel(QStringLiteral("<b>VELTRAN</b>"), this);
    name->move(10, 5);
    auto* version = new QLabel(version_text, this);
    version->move(10, 25);
    auto* icon = new QLabel(this);
    icon->setPixmap(program_icon().pixmap(40, 40));
    icon->move(splash_width - 50, 5);
    auto* list = new QWidget(this);
    list->setGeometry(items_left, items_top, splash_width - 2 * items_left,
                      splash_height - items_top - 30);
    items_ = new QVBoxLayout(list);
    items_->setContentsMargins(0, 0, 0, 0);
    // The stretch goes in first and stays last, so items inserted before it stack from the top of
    // the list.
    items_->addStretch();
    progress = new QProgressBar(this);
    progress->setRange(0, steps);
    progress->setTextVisible(false);
    progress->setGeometry(items_left, splash_height - 20, splash_width - 2 * items_left, 12);
    // The window is centred only when a primary screen exists; otherwise it stays where Qt puts
    // it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashWindow::add_item(const QString& item) {
    // count() - 1 places the new label just above the trailing stretch, so items appear in the
    // order they are added.
    items_->insertWidget(items_->count() - 1, new QLabel(item_markup(item), this));
    // Lets the label paint even though the caller's start-up work is holding the event loop.
    QCoreApplication::processEvents();
}

void TSplashWindow::set_progress(int step) {
    progress->setValue(step);
}

void TSplashWindow::finish_after(int ms) {
    const QDeadlineTimer deadline(ms);
    // Each pass handles events for at most 20 ms, so the window keeps painting until the deadline
    // passes.
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    close();
}

} // namespace veltran
