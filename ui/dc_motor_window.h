#pragma once
// The DC motor test window: drives a DC motor board by hand (speed,
// direction, stop) and by a position controller fed from the board's
// feedback. It lives for the whole run of the editor; opening it again only
// gives it the board to drive, and its controller keeps its state.

#include "boards/board_record.h"
#include "boards/dc_controller.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace veltran {

class TUSBGEST;

class Tform_testdc : public QDialog {
public:
    static constexpr int control_ms = 500;
    // Feedback outside 10..220 is the end of travel: the motor brakes.
    static constexpr int travel_low = 10;
    static constexpr int travel_high = 220;

    explicit Tform_testdc(TUSBGEST& boards, QWidget* parent = nullptr);

    void set_board(std::shared_ptr<ThidComponent> board);
    // The board list was rebuilt: says whether the board is still there.
    void board_changed();
    // A feedback report of a DC motor board (`procesar_adc`).
    void procesar_adc(std::uint8_t adc1, std::uint8_t adc2);
    // The control timer's step.
    void control_step();

    void PararClick();
    void INICIO_AUTOClick();
    void direction_click(std::uint8_t direction);

    QSlider* speed = nullptr;
    QPushButton* parar = nullptr;
    QPushButton* inicio_auto = nullptr;
    QPushButton* left = nullptr;  // "<---"
    QPushButton* right = nullptr; // "-->"
    QPushButton* salir = nullptr;
    QPushButton* start_control = nullptr;
    QProgressBar* progress_1 = nullptr;
    QSlider* measured = nullptr;
    QSlider* target = nullptr;
    QLabel* measured_value = nullptr;
    QLabel* target_value = nullptr;
    QLabel* feedback_value = nullptr;
    QLabel* output_value = nullptr;
    QLabel* unplugged_note = nullptr;
    QTimer* control_timer = nullptr;
    std::uint8_t direction = 0;
    bool auto_mode = false;

private:
    void send(const TDcMotorCommand& command);
    void speed_moved(int value);

    TUSBGEST& boards_;
    std::shared_ptr<ThidComponent> board_;
    TDcController controller_;
};

} // namespace veltran
