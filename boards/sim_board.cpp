/*
 * Models one board's firmware. receive copies each command report into a zeroed buffer and
 * dispatches on the board kind and the command byte. It stores what the command sets and traces
 * each visible change as a text line. set_input and set_axis update the held input bits and axis
 * readings; when a value changes they push the report that kind sends through the attached sender.
 * sim_reach decides which inputs and axes each address offers, and both the script parser and the
 * stimulus methods check against it. power_off clears the command state and the sender, while
 * input_bytes_, axes_ and expansion_adcs_ are kept.
 */
#include "boards/sim_board.h"

#include "boards/board_kinds.h"
#include "boards/board_names.h"
#include "boards/report_layout.h"
#include "engine/text/text.h"

#include <algorithm>
#include <cstring>

namespace veltran {
namespace {

// One row of the kind table: the name a script uses, the enum value, and the product ID that
// sim_product_id returns.
struct TSimKindName {
    std::string_view name;
    TSimKind kind;
    std::uint16_t product;
};

// Searched linearly by sim_kind_named and sim_product_id; each name and each kind appears once, so
// the first match is the only one.
constexpr std::array<TSimKindName, 5> sim_kinds{{
    {"main", TSimKind::main, product_id::main},
    {"joystick", TSimKind::joystick, product_id::joystick},
    {"servo", TSimKind::servo, product_id::servo_adc},
    {"dcmotor", TSimKind::dc_motor, product_id::dc_motor},
    {"bootloader", TSimKind::bootloader, product_id::bootloader},
}};

// 65535 is the largest value that fits the two bytes put_reading writes; 255 fits the single byte
// each DC motor feedback takes in send_axes.
constexpr int max_reading = 65535;
constexpr int max_feedback = 255;

// Boards of the bus whose outputs the output report carries, in its byte order.
constexpr std::array<int, 16> output_addresses{5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 25, 26, 27, 28, 29, own_slot};

// The firmware version each kind reports: the main board 2.0, the others 1.0.
int firmware_major(TSimKind kind) {
    return kind == TSimKind::main ? 2 : 1;
}

// Inclusive at both ends, e.g. in(3, 3, 7) and in(7, 3, 7) are both true.
bool in(int value, int low, int high) {
    return value >= low && value <= high;
}

// The firmware version each kind reports, at `at` (the minor byte stays 0).
void put_version(TReportData& d, std::size_t at, TSimKind kind) {
    d[at] = static_cast<std::uint8_t>(firmware_major(kind));
}

// Readings go out as the firmware has them: low byte, then high byte.
void put_reading(TReportData& d, std::size_t at, int value) {
    // Example: 1000 is 0x03E8, so byte `at` gets 0xE8 and byte `at + 1` gets 0x03.
    d[at] = static_cast<std::uint8_t>(value & 0xFF);
    d[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Joystick boards have only their own button group at own_slot; the other kinds look the address
// up in the shared input_layout. set_input still checks sim_reach, so a group found here does not
// by itself make an input reachable.
const TInputGroup* input_group(TSimKind kind, int address) {
    if (kind == TSimKind::joystick) return address == own_slot ? &joystick_button_group : nullptr;
    for (const TInputGroup& g : input_layout)
        if (g.address == address) return &g;
    return nullptr;
}

} // namespace

// Exact, case-sensitive match against the table names; any other spelling gives nullopt.
std::optional<TSimKind> sim_kind_named(std::string_view name) {
    for (const TSimKindName& k : sim_kinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// The table lists all five kinds, so the 0 result is reached only by a value outside the enum.
std::uint16_t sim_product_id(TSimKind kind) {
    for (const TSimKindName& k : sim_kinds)
        if (k.kind == kind) return k.product;
    return 0;
}

// The board's own slot is answered by kind. Other addresses count only on a main board whose
// expansions bit is set. Servo/ADC addresses offer ADC axes only, and every other expansion offers
// inputs only. A bootloader, or an absent address, gets an all-zero reach, which callers treat as
// "nothing there".
TSimReach sim_reach(const TSimBoardConfig& board, int address) {
    if (address == own_slot) {
        switch (board.kind) {
        case TSimKind::main: return {input_count(own_slot), main_axes, max_reading};
        case TSimKind::joystick: return {joystick_button_group.count, board_axes, max_reading};
        case TSimKind::servo: return {0, board_axes, max_reading};
        case TSimKind::dc_motor: return {0, 2, max_feedback};
        case TSimKind::bootloader: return {};
        }
    }
    // The range test runs before the bitset is indexed, so negative or too-large addresses return
    // an empty reach instead of reading outside the bitset.
    if (board.kind != TSimKind::main || address < 0 || address >= expansion_count ||
        !board.expansions[static_cast<std::size_t>(address)])
        return {};
    if (in(address, first_servo_adc, last_servo_adc)) return {0, expansion_adcs, max_reading};
    return {input_count(address), 0, 0};
}

TSimBoard::TSimBoard(TSimBoardConfig config, TSimTrace trace)
    : config_(std::move(config)), trace_(std::move(trace)) {}

// The own slot counts as present for every kind; expansions count only on a main board that
// declared them.
bool TSimBoard::has(int address) const {
    return address == own_slot ||
           (config_.kind == TSimKind::main && in(address, 0, expansion_count - 1) &&
            config_.expansions[static_cast<std::size_t>(address)]);
}

std::string TSimBoard::name(int address) const {
    return expansion_name(config_.serial, address);
}

void TSimBoard::trace(const std::string& line) const {
    // trace and send drop their argument when no callback is set, e.g. before attach_sender or
    // after power_off.
    if (trace_) trace_(line);
}

void TSimBoard::send(const TReportData& report) const {
    if (sender_) sender_(report);
}

void TSimBoard::attach_sender(TSimSender sender, const void* owner) {
    sender_ = std::move(sender);
    sender_owner_ = owner;
    // The sender is stored before send_axes runs, because that first report goes out through it.
    if (config_.kind == TSimKind::joystick || config_.kind == TSimKind::servo) send_axes(own_slot);
}

void TSimBoard::detach_sender(const void* owner) {
    // Only the opening that attached the current sender may clear it.
    if (owner != sender_owner_) return;
    sender_ = nullptr;
    sender_owner_ = nullptr;
}

void TSimBoard::power_off() {
    // Dropping the sender here means nothing is sent until a new attach_sender; power_cycles_
    // changes only in power_on.
    powered_ = false;
    sender_ = nullptr;
    sender_owner_ = nullptr;
    outputs_ = {};
    displays_ = {};
    adc_enable_ = 0;
    servo_enable_ = 0;
    servo_positions_ = {};
    motor_ = {};
}

void TSimBoard::power_on() {
    powered_ = true;
    ++power_cycles_;
}

// ---- commands from the program

void TSimBoard::receive(const std::uint8_t* report, std::size_t length) {
    // An unpowered board ignores commands completely; even watch_ does not see them.
    if (!powered_) return;
    // The buffer starts zeroed and the copy is cut to its size, so a short report leaves its later
    // bytes 0 and a long one is truncated.
    TReportBuffer b{};
    std::memcpy(b.data(), report, std::min(length, b.size()));
    if (watch_) watch_(b);
    const std::uint8_t command = b[command_byte];
    const std::uint8_t argument = b[command_argument_byte];
    // Each kind reacts only to its own commands; a bootloader treats every report as a firmware
    // line, whatever its command byte holds.
    switch (config_.kind) {
    case TSimKind::main: receive_main(b); break;
    case TSimKind::joystick:
        if (command == command::adc_enable) receive_adc_enable(argument);
        break;
    case TSimKind::servo:
        if (command == command::adc_enable) receive_adc_enable(argument);
        if (command == command::servo_enable) receive_servo_enable(argument);
        if (command == command::servo_position) receive_servo_positions(b);
        break;
    case TSimKind::dc_motor:
        if (command == command::motor) receive_motor(b);
        break;
    case TSimKind::bootloader: receive_firmware_line(b); break;
    }
}

void TSimBoard::receive_main(const TReportBuffer& b) {
    switch (b[command_byte]) {
    case command::outputs: receive_outputs(b); break;
    case command::displays: receive_display(b); break;
    case command::main_adc_enable: receive_adc_enable(b[command_argument_byte]); break;
    case command::configuration: send_configuration(); break;
    case command::acknowledge: send_inputs(); break;
    default: break;
    }
}

// The whole report becomes the new outputs_. Each output bit of each present board is compared
// with the previous report, and only changed bits are traced. Since power_off clears outputs_, the
// first report after power-on traces every output that is set.
void TSimBoard::receive_outputs(const TReportBuffer& b) {
    const TReportBuffer old = outputs_;
    outputs_ = b;
    for (int address : output_addresses) {
        if (!has(address)) continue;
        const TOutputGroup group = *output_group(address);
        for (int n = 1; n <= group.count; ++n) {
            const TOutputBit bit = output_bit(group, n);
            const bool now = b[bit.byte] & bit.mask;
            if (now != static_cast<bool>(old[bit.byte] & bit.mask))
                trace("sim " + name(address) + " output " + std::to_string(n) +
                      (now ? " 1" : " 0"));
        }
    }
}

// The argument byte selects the display. Addresses outside the display range, or not declared, are
// ignored. The report itself is kept as the display image that display_text and intensity read.
// The text is traced on every report, but an intensity only when its byte changed.
void TSimBoard::receive_display(const TReportBuffer& b) {
    const int address = b[command_argument_byte];
    if (!in(address, first_display, last_display) || !has(address)) return;
    TReportBuffer& image = displays_[static_cast<std::size_t>(address - first_display)];
    const TReportBuffer old = image;
    image = b;
    trace("sim " + name(address) + " display \"" + display_text(address) + "\"");
    for (std::size_t block = 1; block <= display_blocks; ++block)
        if (old[intensity_byte(block)] != b[intensity_byte(block)])
            trace("sim " + name(address) + " intensity " + std::to_string(block) + " " +
                  std::to_string(intensity(address, static_cast<int>(block))));
}

// Repeating the current mask does nothing. A new mask is traced and immediately sends the own axes
// with that mask applied.
void TSimBoard::receive_adc_enable(std::uint8_t mask) {
    if (mask == adc_enable_) return;
    adc_enable_ = mask;
    trace("sim " + name(own_slot) + " adc-enable " + std::to_string(mask));
    send_axes(own_slot);
}

// Unlike the ADC enable, a new servo mask sends no report.
void TSimBoard::receive_servo_enable(std::uint8_t mask) {
    if (mask == servo_enable_) return;
    servo_enable_ = mask;
    trace("sim " + name(own_slot) + " servo-enable " + std::to_string(mask));
}

void TSimBoard::receive_servo_positions(const TReportBuffer& b) {
    // Positions are 1-based, one byte each; index 0 of servo_positions_ stays unused.
    for (std::size_t n = 1; n <= board_axes; ++n) {
        const int position = b[servo_position_byte(n)];
        int& current = servo_positions_[n];
        if (position == current) continue;
        current = position;
        trace("sim " + name(own_slot) + " servo " + std::to_string(n) + " " +
              std::to_string(position));
    }
}

// The three bytes are stored as received and traced on every report, even when unchanged.
void TSimBoard::receive_motor(const TReportBuffer& b) {
    motor_ = {b[motor_first_byte], b[motor_first_byte + 1], b[motor_first_byte + 2]};
    trace("sim " + name(own_slot) + " motor " + std::to_string(motor_.speed) + " " +
          std::to_string(motor_.direction) + " " + std::to_string(motor_.brake));
}

// The bootloader takes the line its length byte gives, asks for the next
// one (status 17) and reports the end once the end-of-file record arrived.
void TSimBoard::receive_firmware_line(const TReportBuffer& b) {
    constexpr std::string_view end_record = ":00000001FF";
    const std::uint8_t length = b[firmware_length_byte];
    // A cut_line_length byte takes the full data size. Otherwise the line is length + 1
    // characters, capped at max_firmware_line, taken from byte 1 on. Example: a length byte of 10
    // takes 11 characters, unless the cap is smaller.
    const std::size_t k = length == cut_line_length
                              ? report_data_size
                              : std::min<std::size_t>(length + 1u, max_firmware_line);
    // The stored line keeps any trailing CR/LF; only the trace and the end check use the trimmed
    // text.
    std::string& line =
        firmware_lines_.emplace_back(reinterpret_cast<const char*>(b.data() + 1), k);
    // If the line is only CR/LF, find_last_not_of gives npos, and npos + 1 wraps to 0, giving an
    // empty view.
    const std::string_view text(line.data(), line.find_last_not_of("\r\n") + 1);
    trace("sim " + name(own_slot) + " firmware \"" + std::string(text) + "\"");
    // The end record is matched ignoring letter case.
    const bool last = same_text_ignoring_case(text, end_record);
    TReportData status{};
    status[bootloader_status_byte] = last ? bootloader_status::end : bootloader_status::next_line;
    status[bootloader_done_byte] = last ? 1 : 0;
    send(status);
}

// ---- reports to the program

void TSimBoard::send_inputs() const {
    // input_bytes_ already holds each input bit at its report position, so only the type and
    // address bytes need setting.
    TReportData d = input_bytes_;
    d[report_type_byte] = report_type::inputs;
    d[report_address_byte] = 0;
    send(d);
}

// Expansion a sets bit number a + 1 through set_bit_of, so expansion 0 is bit 1.
void TSimBoard::send_configuration() const {
    TReportData d{};
    d[report_type_byte] = report_type::configuration;
    for (int a = 0; a < expansion_count; ++a)
        if (config_.expansions[static_cast<std::size_t>(a)])
            set_bit_of(d.data() + expansion_bits_byte, a + 1, true);
    put_version(d, version_byte::configuration, config_.kind);
    send(d);
}

// Axis k is reported only when bit k - 1 of adc_enable_ is set. Example: mask 5 (binary 101)
// reports axes 1 and 3 and zeros the rest. The stored readings are kept either way.
int TSimBoard::reported_axis(int k) const {
    return (adc_enable_ >> (k - 1)) & 1 ? axes_[static_cast<std::size_t>(k)] : 0;
}

void TSimBoard::put_board_axes(TReportData& d) const {
    for (int k = 1; k <= board_axes; ++k)
        put_reading(d, board_axis_byte(static_cast<std::size_t>(k)), reported_axis(k));
}

// Disabled axes read 0 in the reports.
void TSimBoard::send_axes(int address) const {
    // Main-board own axes are masked. Expansion ADC readings go out unmasked, with the address
    // byte set. Joystick reports also carry the button bytes. DC motor feedback is sent as raw
    // single bytes. A bootloader sends nothing.
    TReportData d{};
    switch (config_.kind) {
    case TSimKind::main:
        d[report_type_byte] = report_type::adc;
        if (address == own_slot) {
            for (int k = 1; k <= main_axes; ++k)
                put_reading(d, adc_reading_byte(k), reported_axis(k));
        } else {
            d[report_address_byte] = static_cast<std::uint8_t>(address);
            // Only reached with an address that sim_reach accepted as a servo/ADC expansion, so
            // the index stays in range.
            const auto& adcs = expansion_adcs_[static_cast<std::size_t>(address - first_servo_adc)];
            for (std::size_t k = 1; k <= expansion_adcs; ++k)
                put_reading(d, adc_reading_byte(k), adcs[k]);
        }
        break;
    case TSimKind::joystick:
        put_board_axes(d);
        // Copies count / 8 whole bytes of button bits, at the same positions they hold in
        // input_bytes_.
        std::copy_n(input_bytes_.begin() + static_cast<std::ptrdiff_t>(joystick_button_group.first),
                    joystick_button_group.count / 8,
                    d.begin() + static_cast<std::ptrdiff_t>(joystick_button_group.first));
        put_version(d, version_byte::joystick, config_.kind);
        break;
    case TSimKind::servo:
        put_board_axes(d);
        put_version(d, version_byte::servo_adc, config_.kind);
        break;
    case TSimKind::dc_motor:
        d[report_type_byte] = report_type::motor_feedback;
        d[motor_feedback_byte] = static_cast<std::uint8_t>(axes_[1]);
        d[motor_feedback_byte + 1] = static_cast<std::uint8_t>(axes_[2]);
        break;
    case TSimKind::bootloader: return;
    }
    send(d);
}

// ---- stimuli

bool TSimBoard::set_input(int address, int n, bool level) {
    // The input number is 1-based and limited by sim_reach. An unchanged level returns true
    // without sending. Joystick buttons travel in the axis report; other kinds send the input
    // report.
    const TInputGroup* group = input_group(config_.kind, address);
    if (!group || n < 1 || n > sim_reach(config_, address).inputs) return false;
    std::uint8_t* bits = input_bytes_.data() + group->first;
    if (bit_of(bits, n) == level) return true;
    set_bit_of(bits, n, level);
    if (config_.kind == TSimKind::joystick)
        send_axes(own_slot);
    else
        send_inputs();
    return true;
}

bool TSimBoard::set_axis(int address, int k, int value) {
    const TSimReach reach = sim_reach(config_, address);
    // An address with no axes has reach.axes 0, so every k fails here and the method returns
    // false.
    if (k < 1 || k > reach.axes || value < 0 || value > reach.max_axis_value) return false;
    int& reading = address == own_slot
                       ? axes_[static_cast<std::size_t>(k)]
                       : expansion_adcs_[static_cast<std::size_t>(address - first_servo_adc)]
                                        [static_cast<std::size_t>(k)];
    if (reading == value) return true;
    reading = value;
    // Expansion readings and DC motor feedback are always sent; own axes only when enabled.
    // Example: with mask 0, setting axis 2 on a joystick is stored silently and shows up once bit
    // 1 gets enabled.
    const bool reported =
        address != own_slot || config_.kind == TSimKind::dc_motor || ((adc_enable_ >> (k - 1)) & 1);
    if (reported) send_axes(address);
    return true;
}

// ---- what the board shows

bool TSimBoard::output(int address, int n) const {
    // Returns false for an absent board, an address without an output group, or n outside
    // 1..count. It reads outputs_, which power_off clears.
    const std::optional<TOutputGroup> group = output_group(address);
    if (!has(address) || !group || n < 1 || n > group->count) return false;
    const TOutputBit bit = output_bit(*group, n);
    return outputs_[bit.byte] & bit.mask;
}

const TReportBuffer* TSimBoard::display_image(int address) const {
    if (!in(address, first_display, last_display) || !has(address)) return nullptr;
    return &displays_[static_cast<std::size_t>(address - first_display)];
}

// Walks the digits from display_digits down to 1. Each pattern, without its decimal-point bit,
// becomes a character, and a '.' follows when that bit is set. A missing display gives an empty
// string.
std::string TSimBoard::display_text(int address) const {
    std::string text;
    const TReportBuffer* image = display_image(address);
    if (!image) return text;
    // Counting down to 1 and leaving the loop at 0 keeps the unsigned digit from wrapping.
    for (std::size_t digit = display_digits; digit >= 1; --digit) {
        const std::uint8_t pattern = (*image)[digit_byte(digit)];
        text += segments_character(pattern & static_cast<std::uint8_t>(~decimal_point));
        if (pattern & decimal_point) text += '.';
    }
    return text;
}

// Gives 0 for a missing display or a block outside 1..display_blocks.
int TSimBoard::intensity(int address, int block) const {
    const TReportBuffer* image = display_image(address);
    if (!image || block < 1 || block > display_blocks) return 0;
    return (*image)[intensity_byte(static_cast<std::size_t>(block))];
}

} // namespace veltran
