#pragma once
// Flashing a board in bootloader mode: the firmware file is checked for the
// board's processor marker, then sent one text line per report each time
// the board asks for the next one (status 17), and the board's answers are
// written to the message memo. The bootloader window and the companion's
// `boards flash` draw it through TBootloaderView.
//
// While it exists the flow receives the board manager's window calls: the
// reports of its own board, and it passes everything else on to the windows
// that were there before.

#include "boards/board_events.h"
#include "boards/board_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

class TUSBGEST;

class TBootloaderView {
public:
    virtual ~TBootloaderView() = default;
    virtual void memo_cleared() = 0;
    virtual void memo_added(std::string_view line) = 0;
    virtual void memo_replaced(std::size_t index, std::string_view line) = 0;
    // A message box; the flow goes on once it returns.
    virtual void message(std::string_view text) = 0;
    // The buttons' state or the bytes sent changed.
    virtual void state_changed() = 0;
};

// The processor marker line a firmware file for this bootloader kind
// ("USB-BOOTLOADER MAIN 2.0"...) must hold; empty for any other kind.
std::string_view required_processor_line(std::string_view kind_name);

// True when one of the text's lines is `marker`, compared ignoring case.
bool has_marker_line(std::string_view text, std::string_view marker);

// Why a firmware file is refused for this bootloader kind (no processor
// marker line, or a line longer than a report), or nothing when it is good.
std::optional<std::string> firmware_refusal(std::string_view text, std::string_view kind_name);

// The line of an accepted firmware file that starts at `at`, into a report:
// after the command byte, its length less one in the last byte, the bytes
// after it left as they were. Returns where the next line starts.
std::size_t put_firmware_line(std::string_view firmware, std::size_t at, TReportBuffer& report);

class TBootloaderFlow final : public TBoardWindows {
public:
    // The flow keeps the record: a device change may take it out of the list
    // (a flashed board restarts), after which nothing more is sent to it.
    TBootloaderFlow(TUSBGEST& boards, std::shared_ptr<ThidComponent> board, TBootloaderView& view);
    ~TBootloaderFlow() override;
    TBootloaderFlow(const TBootloaderFlow&) = delete;
    TBootloaderFlow& operator=(const TBootloaderFlow&) = delete;

    // The bootloader kind shown in the window ("USB-BOOTLOADER MAIN 2.0").
    std::string_view kind_name() const { return kind_name_; }

    // "OPEN FILE" once a file was chosen: false (with a message box and the
    // buttons as they were) when the file is refused.
    bool open_file(const std::string& path);
    // "PROGRAMM": sends the first line.
    void programm();

    bool programm_enabled() const { return programm_enabled_; }
    bool open_file_enabled() const { return open_file_enabled_; }
    std::int64_t file_size() const { return static_cast<std::int64_t>(firmware_.size()); }
    std::int64_t bytes_sent() const { return static_cast<std::int64_t>(next_); }
    bool finished() const { return finished_; }

    // ---- TBoardWindows
    void inputs_arrived(std::string_view board, std::string_view inputs) override;
    void adc_arrived(std::string_view board, int axis, std::int32_t value) override;
    void motor_feedback(std::uint8_t feedback1, std::uint8_t feedback2) override;
    void bootloader_report(ThidComponent& board) override;
    void device_changed() override;

private:
    // The reason a firmware file is refused, or nothing when it is good.
    std::optional<std::string> refusal(const std::optional<std::string>& text,
                                       const std::string& path) const;
    void send_next_line();
    void add(std::string_view line);
    void set_buttons(bool programm, bool open_file);

    TUSBGEST& boards_;
    std::shared_ptr<ThidComponent> board_;
    TBootloaderView& view_;
    TBoardWindows* previous_;
    std::string_view kind_name_;
    std::string firmware_; // the whole file: firmware files are a few hundred KB at most
    std::size_t next_ = 0;
    bool file_open_ = false;
    bool sending_ = false;
    bool finished_ = false;
    bool programm_enabled_ = false;
    bool open_file_enabled_ = true;
};

} // namespace veltran
