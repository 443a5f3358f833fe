// Decoding of the input reports into script events. Runs once per report on
// the GUI thread; a group whose bits did not change costs one comparison and
// nothing here allocates once the stored strings exist.
#include "boards/board_manager.h"

#include "boards/report_layout.h"

#include <algorithm>
#include <cstring>

namespace veltran {
namespace {

// The largest group count: the stack buffers in decode_group and the run of dashes below are sized
// to it.
constexpr std::size_t max_inputs = 64;
// Stands in for a group that was never decoded, so the first report of a group shows every input
// as changed from '-'.
constexpr char unknown_inputs[max_inputs + 1] =
    "----------------------------------------------------------------";

// An axis from the byte at low and the one after it: low 10 and high 2 give 10 + 255·2 = 520.
std::int32_t axis_at(const TReportData& d, std::size_t low) {
    return axis_value(d[low], d[low + 1]);
}

} // namespace

// Decodes a copy of the report: the events it raises may let the next report
// of this board into `lectura64` before the decoding is done.
void TUSBGEST::procesar_lectura(ThidComponent& board) {
    const TReportData d = board.lectura64;
    // Joystick and servo/ADC reports are decoded without reading the type byte: their layout is
    // fixed, and they return before the type switch.
    if (board.esjoy) {
        decode_board_axes(board, d);
        decode_group(board, board.joy_botones, d, joystick_button_group.first, joystick_buttons);
        update_version(board, d.data() + version_byte::joystick);
        return;
    }
    if (board.es_adcser) {
        update_version(board, d.data() + version_byte::servo_adc);
        decode_board_axes(board, d);
        return;
    }
    const std::uint8_t address = d[report_address_byte];
    switch (d[report_type_byte]) {
    case report_type::inputs:
        if (address == 0) decode_inputs(board, d);
        break;
    case report_type::adc:
        if (address == 0) decode_main_adcs(board, d);
        // Readings of ADC expansions 20..24 are stored without any event, while a main board's own
        // ADCs at address 0 raise events.
        if (address >= first_servo_adc && address <= last_servo_adc)
            decode_expansion_adcs(board, d, address);
        break;
    case report_type::motor_feedback:
        // Motor feedback goes only to the window, never to the script events.
        if (windows_) windows_->motor_feedback(d[motor_feedback_byte], d[motor_feedback_byte + 1]);
        break;
    case report_type::configuration: decode_configuration(board, d); break;
    default: break;
    }
}

void TUSBGEST::decode_inputs(ThidComponent& board, const TReportData& d) {
    for (const TInputGroup& g : input_layout)
        decode_group(board, board.talux_exp[static_cast<std::size_t>(g.address)].entradas, d,
                     g.first, g.address);
}

void TUSBGEST::decode_group(ThidComponent& board, std::string& stored, const TReportData& d,
                            std::size_t first, int kind) {
    // Skips when the group's count/8 report bytes match the copy kept in input_bytes at the same
    // offset. For the 64-input group at byte 10 those are bytes 10..17. An empty stored string
    // forces the first decoding.
    const auto count = static_cast<std::size_t>(input_count(kind));
    const std::uint8_t* bytes = d.data() + first;
    std::uint8_t* last = board.input_bytes.data() + first;
    if (!stored.empty() && std::memcmp(bytes, last, count / 8) == 0) return;
    char nuevo[max_inputs];
    bits_to_string(bytes, static_cast<int>(count), nuevo);
    // The events may decode another report into this record before they
    // return, so compare against a copy of the stored string.
    char old[max_inputs];
    // Capped at max_inputs so that the copy cannot overrun old.
    const std::size_t old_size = std::min(stored.size(), max_inputs);
    std::memcpy(old, stored.data(), old_size);
    comparar_entradas({old, old_size}, {nuevo, count}, kind, board);
    stored.assign(nuevo, count);
    std::memcpy(last, bytes, count / 8);
}

void TUSBGEST::comparar_entradas(std::string_view old, std::string_view nuevo, int kind,
                                 const ThidComponent& board) {
    const auto count = static_cast<std::size_t>(input_count(kind));
    if (count == 0) return;
    // Joystick buttons are named after the board's own slot, and the other kinds after their
    // expansion address.
    const std::string_view name = slot_name(board, kind == joystick_buttons ? own_slot : kind);
    const std::string_view unknown(unknown_inputs, count);
    if (old.empty()) old = unknown;
    if (nuevo.empty()) nuevo = unknown;
    if (old == nuevo) return;
    if (events_) {
        // feed_encoders sees both whole strings first, then one input_changed for each differing
        // position (1-based), then all_inputs_changed, then the window.
        events_->feed_encoders(name, old, nuevo);
        const std::size_t n = std::min(old.size(), nuevo.size());
        for (std::size_t i = 0; i < n; ++i)
            if (old[i] != nuevo[i]) events_->input_changed(name, static_cast<int>(i + 1), nuevo[i]);
        events_->all_inputs_changed(name, nuevo);
    }
    if (windows_) windows_->inputs_arrived(name, nuevo);
}

void TUSBGEST::decode_board_axes(ThidComponent& board, const TReportData& d) {
    for (std::size_t k = 1; k <= board_axes; ++k) {
        // Axis k comes from D[2k-2] and is rounded to its step in joy_ejes_round, so axis 3 reads
        // D[4] and D[5]. It is compared against joy_ejes[k], which cambio_adc updates.
        const std::int32_t value =
            round_to_step(axis_at(d, board_axis_byte(k)), board.joy_ejes_round[k]);
        cambio_adc(board.joy_ejes[k], value, static_cast<int>(k), board);
    }
}

void TUSBGEST::decode_main_adcs(ThidComponent& board, const TReportData& d) {
    auto& last = board.talux_exp[own_slot].adcs_servos;
    // Reading k comes from D[2k], so reading 1 is D[2] and D[3]. The last values are kept in the
    // board's own slot, and cambio_adc also writes them into joy_ejes.
    for (std::size_t k = 1; k <= main_axes; ++k) {
        const std::int32_t value =
            round_to_step(axis_at(d, adc_reading_byte(k)), board.main_ejes_round[k]);
        cambio_adc(last[k - 1], value, static_cast<int>(k), board);
        last[k - 1] = value;
    }
}

void TUSBGEST::decode_expansion_adcs(ThidComponent& board, const TReportData& d, int address) {
    auto& adcs = board.talux_exp[static_cast<std::size_t>(address)].adcs_servos;
    // Expansion readings are stored raw, without step rounding.
    for (std::size_t k = 1; k <= expansion_adcs; ++k)
        adcs[k - 1] = axis_at(d, adc_reading_byte(k));
}

void TUSBGEST::cambio_adc(std::int32_t old, std::int32_t nuevo, int axis, ThidComponent& board) {
    if (old == nuevo) return;
    // Written before the events, so a handler that reads joy_ejes sees the new value.
    board.joy_ejes[static_cast<std::size_t>(axis)] = nuevo;
    const std::string_view name = slot_name(board, own_slot);
    if (events_) events_->adc_changed(name, axis, nuevo);
    if (windows_) windows_->adc_arrived(name, axis, nuevo);
}

void TUSBGEST::decode_configuration(ThidComponent& board, const TReportData& d) {
    board.leido_conf = true;
    // Each address is marked present from bit a + 1 of the bits from D[2], so address 0 is the top
    // bit of D[2].
    for (int a = 0; a < expansion_count; ++a) {
        TTaluxExp& slot = board.talux_exp[static_cast<std::size_t>(a)];
        slot.activo = expansion_present(d.data(), a) ? 1 : 0;
        if (slot.activo) slot.enviado_intensidad = false;
    }
    update_version(board, d.data() + version_byte::configuration);
    // The report is acknowledged with command 0 and argument 0 in the board's output buffer,
    // before the expansion list is rebuilt.
    board.escritura64[command_byte] = command::acknowledge;
    board.escritura64[command_argument_byte] = 0;
    SendBuffer(board.Hiddev, board.escritura64);
    listar_expansiones(board);
}

void TUSBGEST::update_version(ThidComponent& board, const std::uint8_t* bytes) {
    const std::uint8_t major = bytes[0];
    const std::uint8_t minor = bytes[1];
    // The version text is rebuilt only when the major or minor byte changed, so an unchanged
    // report builds no string.
    if (board.version_bytes[0] == major && board.version_bytes[1] == minor) return;
    board.version_bytes = {major, minor};
    board.version = firmware_version_text(major, minor);
}

} // namespace veltran
