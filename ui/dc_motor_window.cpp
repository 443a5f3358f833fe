/*
 * Tform_testdc drives one DC motor board by hand and by a timed position loop, always through
 * send. send refreshes the unplugged note and drops any command while no listed board is set.
 * Manual commands carry the speed slider value, the direction (1 for "<---", 0 for "-->") and a
 * third field of 0. direction and auto_mode are shared state; auto_mode keeps slider moves from
 * being sent between INICIO AUTO and Parar. procesar_adc stores each feedback value in progress_1
 * and brakes at the travel limits. control_step runs every 500 ms once START CONTROL is pressed
 * and reads that stored value as the position for controller_.
 */
#include "ui/dc_motor_window.h"

#include "boards/board_manager.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace veltran {
namespace {

// The 0..255 range matches the 8-bit feedback, so the position and target sliders share the
// feedback's scale.
QSlider* position_slider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 255);
    return slider;
}

} // namespace

Tform_testdc::Tform_testdc(TUSBGEST& boards, QWidget* parent) : QDialog(parent), boards_(boards) {
    setObjectName(QStringLiteral("form_testdc"));
    setWindowTitle(QStringLiteral("TALUX BOARD DC MOTOR TEST"));
    auto* grid = new QGridLayout(this);
    unplugged_note = new QLabel(QStringLiteral("No DC motor board: nothing is sent."), this);
    unplugged_note->setStyleSheet(
        QStringLiteral("background:#FDE2E1;color:#7A1712;border:1px solid #C0392B;padding:4px;"));
    grid->addWidget(unplugged_note, 0, 0, 1, 4);

    speed = position_slider(this);
    grid->addWidget(new QLabel(QStringLiteral("Speed"), this), 1, 0);
    grid->addWidget(speed, 1, 1, 1, 3);
    left = new QPushButton(QStringLiteral("<---"), this);
    parar = new QPushButton(QStringLiteral("Parar"), this);
    right = new QPushButton(QStringLiteral("-->"), this);
    inicio_auto = new QPushButton(QStringLiteral("INICIO AUTO"), this);
    grid->addWidget(left, 2, 0);
    grid->addWidget(parar, 2, 1);
    grid->addWidget(right, 2, 2);
    grid->addWidget(inicio_auto, 2, 3);

    progress_1 = new QProgressBar(this);
    progress_1->setRange(0, 255);
    progress_1->setValue(0);
    feedback_value = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(new QLabel(QStringLiteral("Feedback"), this), 3, 0);
    grid->addWidget(progress_1, 3, 1, 1, 2);
    grid->addWidget(feedback_value, 3, 3);

    measured = position_slider(this);
    // Shows the position that control_step last read; the user cannot drag it.
    measured->setEnabled(false);
    measured_value = new QLabel(QStringLiteral("0"), this);
    target = position_slider(this);
    target_value = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(new QLabel(QStringLiteral("Position"), this), 4, 0);
    grid->addWidget(measured, 4, 1, 1, 2);
    grid->addWidget(measured_value, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Target"), this), 5, 0);
    grid->addWidget(target, 5, 1, 1, 2);
    grid->addWidget(target_value, 5, 3);

    start_control = new QPushButton(QStringLiteral("START CONTROL"), this);
    output_value = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(start_control, 6, 0);
    grid->addWidget(new QLabel(QStringLiteral("Controller output"), this), 6, 1);
    grid->addWidget(output_value, 6, 2);
    salir = new QPushButton(QStringLiteral("SALIR"), this);
    grid->addWidget(salir, 7, 3);

    control_timer = new QTimer(this);
    control_timer->setInterval(control_ms);
    connect(control_timer, &QTimer::timeout, this, [this] { control_step(); });
    // Calling QTimer::start on a running timer restarts its interval.
    connect(start_control, &QPushButton::clicked, control_timer, qOverload<>(&QTimer::start));
    connect(speed, &QSlider::valueChanged, this, [this](int value) { speed_moved(value); });
    connect(parar, &QPushButton::clicked, this, [this] { PararClick(); });
    connect(inicio_auto, &QPushButton::clicked, this, [this] { INICIO_AUTOClick(); });
    connect(left, &QPushButton::clicked, this, [this] { direction_click(1); });
    connect(right, &QPushButton::clicked, this, [this] { direction_click(0); });
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    connect(measured, &QSlider::valueChanged, measured_value,
            [this](int v) { measured_value->setText(QString::number(v)); });
    connect(target, &QSlider::valueChanged, target_value,
            [this](int v) { target_value->setText(QString::number(v)); });
}

void Tform_testdc::set_board(std::shared_ptr<ThidComponent> board) {
    board_ = std::move(board);
    board_changed();
}

void Tform_testdc::board_changed() {
    unplugged_note->setVisible(!board_ || !board_->listed);
}

// Nothing goes to a board that is not (or no longer) listed.
void Tform_testdc::send(const TDcMotorCommand& command) {
    // Refreshed on every send, so the note shows the board's state at the moment of sending.
    board_changed();
    if (board_ && board_->listed) boards_.send_motor(*board_, command);
}

void Tform_testdc::PararClick() {
    // Clearing auto_mode lets speed slider moves reach the board again.
    auto_mode = false;
    send(motor_stop);
}

void Tform_testdc::INICIO_AUTOClick() {
    // Always starts in direction 1 without changing the direction field. It then sets auto_mode,
    // so speed slider moves are no longer sent.
    send({static_cast<std::uint8_t>(speed->value()), 1, 0});
    auto_mode = true;
}

void Tform_testdc::direction_click(std::uint8_t new_direction) {
    direction = new_direction;
    send({static_cast<std::uint8_t>(speed->value()), direction, 0});
}

void Tform_testdc::speed_moved(int value) {
    // For example, after "<---", moving the slider to 80 sends {80, 1, 0}; in auto mode nothing is
    // sent.
    if (!auto_mode) send({static_cast<std::uint8_t>(value), direction, 0});
}

void Tform_testdc::procesar_adc(std::uint8_t adc1, std::uint8_t) {
    progress_1->setValue(adc1);
    feedback_value->setText(QString::number(adc1));
    // The limits are exclusive: 10 and 220 pass, while 9 or 221 send motor_stop. Unlike Parar,
    // this leaves auto_mode as it was. The second value is ignored.
    if (adc1 < travel_low || adc1 > travel_high) send(motor_stop);
}

void Tform_testdc::control_step() {
    // The position is the last feedback value shown, or 0 before any report has arrived.
    const int position = progress_1->value();
    measured->setValue(position);
    const double u = controller_(position, target->value());
    output_value->setText(QString::number(u, 'f', 3));
    send(motor_command_for(u));
}

} // namespace veltran
