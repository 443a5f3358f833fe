/*
 * Programs one bootloader board with a firmware text file. The file is first checked for the
 * processor line its board kind needs, then sent one line per report, each next line only when the
 * board asks for it. While it exists, a TBootloaderFlow stands in as the manager's windows: it
 * handles bootloader reports of its own record, passes every other notification on to the windows
 * it replaced, and puts those back when destroyed. Progress goes to the view's memo, whose third
 * line is rewritten with the bytes still to send.
 */
#include "boards/bootloader_flow.h"

#include "boards/board_kinds.h"
#include "boards/board_manager.h"
#include "engine/text/text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace veltran {
namespace {

struct TProcessorMarker {
    std::string_view kind_name;
    std::string_view line;
};

// Each bootloader kind name, as the serial's kind gives it, maps to the line a firmware file must
// contain; a kind not listed here gets an empty marker, and then every file is refused.
constexpr std::array<TProcessorMarker, 3> processor_markers{{
    {"USB-BOOTLOADER MAIN 2.0", ";PIC18F87J50"},
    {"USB-BOOTLOADER ADCSERVO", ";PIC18F2550"},
    {"USB-BOOTLOADER JOYSTICK", ";PIC18F2550"},
}};

// The memo's lines, as the window shows them.
constexpr std::size_t bytes_to_send_line = 2;
constexpr std::string_view wrong_file_text = "Error wrong firmware file";
constexpr std::string_view programm_end_text = "PROGRAMM END";
constexpr std::string_view board_gone_text = "Error the board is no longer connected";

struct TStatusAnswer {
    std::uint8_t status;
    std::string_view memo_line;
};

constexpr std::array<TStatusAnswer, 3> status_answers{{
    {bootloader_status::end, "Received from board END"},
    {bootloader_status::acknowledge, "Received from board ACK"},
    {bootloader_status::off, "Received from board OFF"},
}};

std::string bytes_text(std::string_view label, std::size_t n) {
    return std::string(label) + std::to_string(n) + " bytes";
}

std::optional<std::string> read_file(const std::string& path) {
    // Read in binary, so line ends reach the board unchanged; a file that cannot be opened, or
    // fails while being read, gives nothing.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// The length of the line starting at `at`: up to and with its line feed, or
// to the end of the text for a last line without one.
std::size_t line_length(std::string_view text, std::size_t at) {
    const std::size_t feed = text.find('\n', at);
    // Example: in "AB\nC", the line at 0 has length 3 and the line at 3 has length 1.
    return (feed == std::string_view::npos ? text.size() : feed + 1) - at;
}

// The 1-based number of the first line longer than a data report, or 0.
std::size_t first_long_line(std::string_view text) {
    // Lines are counted from 1, and a last line without a line feed counts too.
    std::size_t number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t length = line_length(text, at);
        if (length > max_firmware_line) return number;
        at += length;
    }
    return 0;
}

} // namespace

std::string_view required_processor_line(std::string_view kind_name) {
    for (const TProcessorMarker& m : processor_markers)
        if (m.kind_name == kind_name) return m.line;
    return {};
}

bool has_marker_line(std::string_view text, std::string_view marker) {
    for (std::size_t at = 0; at < text.size();) {
        std::string_view line = text.substr(at, line_length(text, at));
        at += line.size();
        // A line feed and then a carriage return are stripped, so both line end styles match; the
        // comparison ignores case but needs the whole line.
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (same_text_ignoring_case(line, marker)) return true;
    }
    return false;
}

TBootloaderFlow::TBootloaderFlow(TUSBGEST& boards, std::shared_ptr<ThidComponent> board,
                                 TBootloaderView& view)
    : boards_(boards), board_(std::move(board)), view_(view), previous_(boards.windows()) {
    const TSerialKind* kind = serial_kind(board_->sn);
    if (kind) kind_name_ = kind->kind_name;
    boards_.set_windows(this);
}

TBootloaderFlow::~TBootloaderFlow() {
    // Each flow restores the windows it found, so flows must be destroyed in reverse order of
    // creation.
    boards_.set_windows(previous_);
}

std::optional<std::string> firmware_refusal(std::string_view text, std::string_view kind_name) {
    const std::string_view marker = required_processor_line(kind_name);
    // The processor check comes first, so a file without the marker is refused as the wrong file
    // even if it also has overlong lines.
    if (marker.empty() || !has_marker_line(text, marker)) return std::string(wrong_file_text);
    if (const std::size_t line = first_long_line(text))
        return "Error firmware file line " + std::to_string(line) + " is longer than a report (" +
               std::to_string(max_firmware_line) + " bytes)";
    return std::nullopt;
}

std::size_t put_firmware_line(std::string_view firmware, std::size_t at, TReportBuffer& report) {
    const std::size_t k = line_length(firmware, at);
    // Copies the line, line feed included, from byte 1 (after the report ID) and stores its length
    // less one: "ABC\n" fills bytes 1..4 and puts 3 in the length byte. Callers rely on
    // firmware_refusal having limited every line to max_firmware_line.
    std::copy_n(firmware.begin() + static_cast<std::ptrdiff_t>(at), k, report.begin() + 1);
    report[firmware_length_byte] = static_cast<std::uint8_t>(k - 1);
    return at + k;
}

std::optional<std::string> TBootloaderFlow::refusal(const std::optional<std::string>& text,
                                                    const std::string& path) const {
    if (!text) return "Error cannot read firmware file " + path;
    return firmware_refusal(*text, kind_name_);
}

bool TBootloaderFlow::open_file(const std::string& path) {
    view_.memo_cleared();
    add("File selected: " + path);
    std::optional<std::string> text = read_file(path);
    if (const std::optional<std::string> reason = refusal(text, path)) {
        view_.message(*reason);
        return false;
    }
    firmware_ = std::move(*text);
    // The whole state is reset, so a new file can follow a finished or interrupted run.
    next_ = 0;
    file_open_ = true;
    sending_ = false;
    finished_ = false;
    add(bytes_text("File Size: ", firmware_.size()));
    add(bytes_text("Bytes to send: ", firmware_.size()));
    // Programming is enabled and opening another file disabled until the run ends.
    set_buttons(true, false);
    return true;
}

void TBootloaderFlow::programm() {
    if (!file_open_) return;
    sending_ = true;
    // Open file keeps its current state, which is disabled after open_file.
    set_buttons(false, open_file_enabled_);
    // Only the first line goes out here; each later line follows a next-line status from the
    // board.
    send_next_line();
}

// One line into the record's command buffer, its length in the last byte;
// the bytes after the line keep what the buffer held before.
void TBootloaderFlow::send_next_line() {
    // Does nothing once sending has stopped or every byte has been sent.
    if (!sending_ || next_ >= firmware_.size()) return;
    // When a device change has dropped the record from the list, the run stops with a memo line
    // and only open file is enabled again.
    if (!board_->listed) {
        add(board_gone_text);
        sending_ = false;
        set_buttons(false, true);
        return;
    }
    next_ = put_firmware_line(firmware_, next_, board_->escritura64);
    boards_.SendBuffer(board_->Hiddev, board_->escritura64);
    view_.memo_replaced(bytes_to_send_line,
                        bytes_text("Bytes to send: ", firmware_.size() - next_));
    view_.state_changed();
}

void TBootloaderFlow::bootloader_report(ThidComponent& board) {
    // Reports of other bootloader boards go on to the windows this flow replaced.
    if (&board != board_.get()) {
        if (previous_) previous_->bootloader_report(board);
        return;
    }
    const std::uint8_t status = board.lectura64[bootloader_status_byte];
    for (const TStatusAnswer& a : status_answers)
        if (a.status == status) add(a.memo_line);
    // The next-line status is checked on its own, apart from the memo answers above.
    if (status == bootloader_status::next_line) send_next_line();
    // A done byte of 1 ends the run, whatever the status byte says.
    if (board.lectura64[bootloader_done_byte] == 1) {
        add(programm_end_text);
        sending_ = false;
        finished_ = true;
        set_buttons(false, true);
    }
}

void TBootloaderFlow::inputs_arrived(std::string_view board, std::string_view inputs) {
    if (previous_) previous_->inputs_arrived(board, inputs);
}

void TBootloaderFlow::adc_arrived(std::string_view board, int axis, std::int32_t value) {
    if (previous_) previous_->adc_arrived(board, axis, value);
}

void TBootloaderFlow::motor_feedback(std::uint8_t feedback1, std::uint8_t feedback2) {
    if (previous_) previous_->motor_feedback(feedback1, feedback2);
}

void TBootloaderFlow::device_changed() {
    if (previous_) previous_->device_changed();
}

void TBootloaderFlow::add(std::string_view line) {
    view_.memo_added(line);
}

void TBootloaderFlow::set_buttons(bool programm, bool open_file) {
    programm_enabled_ = programm;
    open_file_enabled_ = open_file;
    view_.state_changed();
}

} // namespace veltran
