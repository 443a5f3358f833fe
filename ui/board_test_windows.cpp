/*
 * Connects the board manager's events to the test windows. testeo_tarjeta chooses by a hardware
 * tree label: the bootloader goes to the editor's callback, the DC motor window is created once
 * and reused, and any other class is built fresh and shown through `exec`. A class window
 * registers itself in `open_` while it lives, and hand-offs and device changes reach only that
 * window and an existing DC motor window.
 */
#include "ui/board_test_windows.h"

#include "boards/board_manager.h"
#include "boards/board_names.h"
#include "ui/board_test_window.h"
#include "ui/dc_motor_window.h"

namespace veltran {

TBoardTestWindows::TBoardTestWindows(TUSBGEST& boards, QWidget* parent)
    : boards_(boards), parent_(parent) {}

TBoardTestWindows::~TBoardTestWindows() = default;

std::unique_ptr<TBoardTestWindow> TBoardTestWindows::class_window(std::string_view label) {
    const std::optional<TTestWindowChoice> choice = test_window_for(label);
    // These two classes have their own windows, so no class window is built for them.
    if (!choice || choice->window == TTestWindowClass::dc_motor ||
        choice->window == TTestWindowClass::bootloader)
        return nullptr;
    return std::make_unique<TBoardTestWindow>(boards_, *choice, open_, parent_);
}

Tform_testdc& TBoardTestWindows::dc_motor_window(std::string_view label) {
    // The board is set on every call from the label's first `serial_length` characters.
    if (!testdc_) testdc_ = std::make_unique<Tform_testdc>(boards_, parent_);
    testdc_->set_board(boards_.board_record(label.substr(0, serial_length)));
    return *testdc_;
}

void TBoardTestWindows::testeo_tarjeta(std::string_view nombret) {
    const std::optional<TTestWindowChoice> choice = test_window_for(nombret);
    if (!choice) return;
    switch (choice->window) {
    case TTestWindowClass::bootloader:
        if (open_bootloader) open_bootloader(*choice);
        return;
    case TTestWindowClass::dc_motor: exec(dc_motor_window(nombret)); return;
    // The window is a temporary destroyed once exec returns, and its destructor clears `open_`.
    default: exec(*class_window(nombret)); return;
    }
}

void TBoardTestWindows::inputs_arrived(std::string_view board, std::string_view inputs) {
    if (open_) open_->procesar_entradas(board, inputs);
}

void TBoardTestWindows::adc_arrived(std::string_view board, int axis, std::int32_t value) {
    if (open_) open_->procesar_adcs(board, axis, value);
}

void TBoardTestWindows::motor_feedback(std::uint8_t feedback1, std::uint8_t feedback2) {
    if (testdc_) testdc_->procesar_adc(feedback1, feedback2);
}

// Bootloader reports are ignored here.
void TBoardTestWindows::bootloader_report(ThidComponent&) {}

void TBoardTestWindows::device_changed() {
    if (open_) open_->board_changed();
    if (testdc_) testdc_->board_changed();
}

} // namespace veltran
