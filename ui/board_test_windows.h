#pragma once
// The editor's board test windows as the board manager sees them: opens the
// window of a hardware tree label (`testeo_tarjeta`) and hands the report
// decoder's inputs, axes and motor feedback to the window that is open.

#include "boards/board_events.h"
#include "boards/test_window_choice.h"

#include <functional>
#include <memory>
#include <string_view>

#include <QDialog>

namespace veltran {

class TBoardTestWindow;
class TUSBGEST;
class Tform_testdc;

class TBoardTestWindows : public TBoardWindows {
public:
    // The windows are children of `parent`; this object must go before it.
    TBoardTestWindows(TUSBGEST& boards, QWidget* parent);
    ~TBoardTestWindows() override;
    TBoardTestWindows(const TBoardTestWindows&) = delete;
    TBoardTestWindows& operator=(const TBoardTestWindows&) = delete;

    // Opens the label's window and returns once it is closed; a label no
    // window covers opens nothing.
    void testeo_tarjeta(std::string_view nombret);

    // The label's class window, built but not shown; nothing for the DC
    // motor and bootloader labels and labels no window covers.
    std::unique_ptr<TBoardTestWindow> class_window(std::string_view label);
    // The DC motor window, created on first use, given the label's board.
    Tform_testdc& dc_motor_window(std::string_view label);

    TBoardTestWindow* open_window() const { return open_; }
    Tform_testdc* form_testdc() const { return testdc_.get(); }

    // Shows a window modally; the editor hands in its asker's.
    std::function<int(QDialog& window)> exec = [](QDialog& window) { return window.exec(); };

    // The firmware window is the editor's to open; while open, its flow takes
    // the board manager's reports itself.
    std::function<void(const TTestWindowChoice& choice)> open_bootloader;

    // ---- TBoardWindows
    void inputs_arrived(std::string_view board, std::string_view inputs) override;
    void adc_arrived(std::string_view board, int axis, std::int32_t value) override;
    void motor_feedback(std::uint8_t feedback1, std::uint8_t feedback2) override;
    void bootloader_report(ThidComponent& board) override;
    void device_changed() override;

private:
    TUSBGEST& boards_;
    QWidget* parent_;
    // The process-wide reference to the open class window (they are modal:
    // one at a time).
    TBoardTestWindow* open_ = nullptr;
    std::unique_ptr<Tform_testdc> testdc_;
};

} // namespace veltran
