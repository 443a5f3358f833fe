#pragma once
// The test window of a board or expansion: its kind decides, from one table,
// which parts it has (inputs, outputs, ADC bars, servos, displays), its
// title, picture and automatic output test. Every control writes into the
// board record's report images and sends them through the board manager,
// as a script's write would. Once its board is unplugged the window says so
// and neither writes nor sends any more.

#include "boards/board_record.h"
#include "boards/test_window_choice.h"

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QTimer;

namespace veltran {

class TAdcPanel;
class TButtonGrid;
class TDisplayPanel;
class TServoPanel;
class TUSBGEST;
struct TTestWindowKind;

class TBoardTestWindow : public QDialog {
public:
    // `open_reference` is the process-wide reference to the open window of
    // this class: set while the window lives.
    TBoardTestWindow(TUSBGEST& boards, const TTestWindowChoice& choice,
                     TBoardTestWindow*& open_reference, QWidget* parent = nullptr);
    ~TBoardTestWindow() override;

    TTestWindowClass window_class() const { return choice_.window; }

    // ---- hand-offs of the report decoder, ignored unless for this window's name
    void procesar_entradas(std::string_view name, std::string_view cadena);
    void procesar_adcs(std::string_view name, int nadc, int value);
    // The board list was rebuilt: the record may be gone.
    void board_changed();
    bool unplugged() const;

    // ---- the buttons
    void ALL_ONClick();
    void ALL_OFFClick();
    void TEST_ALLClick();
    // One step of the automatic test (the timer's tick).
    void timer_testTimer();
    // A click on output n or digit n.
    void click(int n);

    QLabel* tipo_board = nullptr;
    QLabel* sn_board = nullptr;
    QLabel* version_board = nullptr;
    int id_board = 0;
    std::shared_ptr<ThidComponent> hiddev;
    QTimer* timer_test = nullptr;
    QPushButton* exit_button = nullptr;
    QPushButton* all_on = nullptr;
    QPushButton* all_off = nullptr;
    QPushButton* test_all = nullptr;
    QLabel* unplugged_note = nullptr;
    TButtonGrid* inputs = nullptr;
    TButtonGrid* outputs = nullptr;
    TAdcPanel* adcs = nullptr;
    TServoPanel* servos = nullptr;
    TDisplayPanel* displays = nullptr;

private:
    void build_parts();
    void build_buttons();
    bool can_send() const;
    // The output group this window switches (main board or expansion).
    int output_slot() const;
    void write_output(int n, bool on);
    void write_digit(int n, bool on);
    void send_outputs();
    void send_displays();
    void set_all(bool on);
    void enable_adc(int k, bool on);
    void enable_servo(int n, bool on);
    void move_servo(int n, int position);
    // The board's own commands reach a servo/ADC board only; an expansion's
    // record is its main board, which reads them as other commands.
    bool servo_board() const;
    bool expansion_servo_window() const;
    void show_expansion_adcs();
    void stop_test(bool caption_back);

    TUSBGEST& boards_;
    TTestWindowChoice choice_;
    const TTestWindowKind& kind_;
    TBoardTestWindow*& open_reference_;
    int test_step_ = 0;
};

} // namespace veltran
