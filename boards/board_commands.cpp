// The board operations behind the built-in procedures and the hardware
// requests: each sets its part of a report image kept in the board record
// and sends the whole image.
#include "boards/board_manager.h"

#include "boards/board_names.h"
#include "boards/report_layout.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"
#include "shell/shell_state.h"

namespace veltran {
namespace {

// Inclusive range 1..last, so zero and negative values are rejected.
bool one_to(int value, int last) {
    return value >= 1 && value <= last;
}

// Character j (0-based) of `valor` padded on the left with copies of
// `caracter` up to `ndigitos` characters (never cut). Past the end of a
// short text (an empty fill) the digit stays blank.
char padded_character(std::string_view valor, std::string_view caracter, std::size_t ndigitos,
                      std::size_t j) {
    // With valor "42", caracter "0" and ndigitos 4: copies is 2 and pad is 2, so j 0 and 1 give
    // '0', j 2 gives '4' and j 3 gives '2'.
    const std::size_t copies = valor.size() < ndigitos ? ndigitos - valor.size() : 0;
    const std::size_t pad = copies * caracter.size();
    if (j < pad) return caracter[j % caracter.size()];
    return j - pad < valor.size() ? valor[j - pad] : ' ';
}

} // namespace

// Every board error goes to the boards error log channel as one line built from the code, the
// message and the serial.
void TUSBGEST::board_error(std::string_view message, std::string_view code, std::string_view sn) {
    shell_.add_log(log_error_boards, board_error_line(code, message, sn));
}

// The servo and ADC operations take the board by its whole name and number
// servos and axes 1..8.
ThidComponent* TUSBGEST::numbered_board(std::string_view code, std::string_view sn, int number,
                                        std::string_view message) {
    // Looks the board up by its full serial. A negative index means there is no such board, and
    // `number` must be 1..board_axes. Either failure logs `message` and returns null.
    const int index = get_id_sn(sn);
    if (index >= 0 && one_to(number, board_axes))
        return lista_tarjetas_[static_cast<std::size_t>(index)].get();
    board_error(message, code, sn);
    return nullptr;
}

void TUSBGEST::envio_salida(std::string_view code, std::string_view sn, std::uint8_t output,
                            std::uint8_t valor) {
    // Finds the board by board_key(sn), and the expansion address from get_id_exp picks the output
    // group. With no group, or with a value other than 0 or 1, no bit changes but the image is
    // still sent.
    ThidComponent* board = find_board(board_key(sn));
    if (!board) return board_error("Board not found", code, sn);
    const std::optional<TOutputGroup> group = output_group(get_id_exp(sn));
    if (group) {
        if (!one_to(output, group->count))
            return board_error("Board or OUTPUT not found", code, sn);
        const TOutputBit bit = output_bit(*group, output);
        if (valor == 1) board->salidas[bit.byte] |= bit.mask;
        if (valor == 0) board->salidas[bit.byte] &= static_cast<std::uint8_t>(~bit.mask);
    }
    procesar_salidas(*board);
}

void TUSBGEST::procesar_salidas(ThidComponent& board) {
    // The command and its zero argument are written into the stored image, and the whole image is
    // sent, so every output's last state is sent again.
    board.salidas[command_byte] = command::outputs;
    board.salidas[command_argument_byte] = 0;
    SendBuffer(board.Hiddev, board.salidas);
}

void TUSBGEST::envio_displays(std::string_view code, std::string_view sn, std::uint8_t inicio,
                              std::string_view valor, std::string_view caracter,
                              std::uint8_t ndigitos, std::uint8_t dc) {
    ThidComponent* board = find_board(board_key(sn));
    // A missing board gives address 0 and is reported by the same check as an address above
    // own_slot.
    const int address = board ? get_id_exp(sn) : 0;
    if (!board || address > own_slot) return board_error("Board not found", code, sn);
    // With inicio 3 and ndigitos 4, digits 3..6 must all fall within display_digits. When ndigitos
    // is 0 the check is skipped, no digit is written, and the image is still sent.
    if (ndigitos > 0 && (inicio < 1 || inicio + ndigitos - 1 > display_digits))
        return board_error("Board or DIGIT not found", code, sn);
    TReportBuffer& image = board->talux_exp[static_cast<std::size_t>(address)].escritura_dis;
    // Digits are filled from the right end of the padded text: for "42" with ndigitos 2 and inicio
    // 1, digit 1 gets '2' and digit 2 gets '4'. The decimal point goes on digit k == dc counted
    // from inicio, so a dc of 0 sets none.
    for (std::size_t k = 1; k <= ndigitos; ++k) {
        const char c = padded_character(valor, caracter, ndigitos, ndigitos - k);
        image[digit_byte(inicio + k - 1)] = caracter_a_segmentos(c, k == dc);
    }
    procesar_displays(*board, address);
}

void TUSBGEST::envio_intensidad_displays(std::string_view code, std::string_view sn,
                                         std::uint8_t bloque, std::uint8_t valor) {
    ThidComponent* board = find_board(board_key(sn));
    const int address = board ? get_id_exp(sn) : 0;
    if (!board || address > own_slot) return board_error("Board not found", code, sn);
    if (!one_to(bloque, display_blocks)) return board_error("Board or BLOCK not found", code, sn);
    TTaluxExp& slot = board->talux_exp[static_cast<std::size_t>(address)];
    slot.escritura_dis[intensity_byte(bloque)] = valor;
    // Once this flag is set, procesar_displays stops resetting this slot's intensities to the
    // default.
    slot.enviado_intensidad = true;
    procesar_displays(*board, address);
}

void TUSBGEST::procesar_displays(ThidComponent& board, int address) {
    TTaluxExp& slot = board.talux_exp[static_cast<std::size_t>(address)];
    // Until an intensity has been set for this slot, every block's intensity byte is reset to
    // default_intensity before each send. The argument byte carries the expansion address.
    if (!slot.enviado_intensidad)
        for (std::size_t block = 1; block <= display_blocks; ++block)
            slot.escritura_dis[intensity_byte(block)] = default_intensity;
    slot.escritura_dis[command_byte] = command::displays;
    slot.escritura_dis[command_argument_byte] = static_cast<std::uint8_t>(address);
    SendBuffer(board.Hiddev, slot.escritura_dis);
}

void TUSBGEST::envio_servo(std::string_view code, std::string_view sn, std::uint8_t serv_,
                           std::uint8_t valor) {
    ThidComponent* found = numbered_board(code, sn, serv_, "Board or SERVO not found");
    // A board that is found but is not a servo/ADC board is ignored without a log line.
    if (!found || !found->es_adcser) return;
    ThidComponent& board = *found;
    board.posicion_servo[serv_] = valor;
    send_servo_positions(board);
}

void TUSBGEST::send_servo_positions(ThidComponent& board) {
    board.escritura64[command_byte] = command::servo_position;
    // All eight positions travel in one report, so changing one servo also resends the last values
    // of the other seven.
    for (std::size_t n = 1; n <= board_axes; ++n)
        board.escritura64[servo_position_byte(n)] = board.posicion_servo[n];
    SendBuffer(board.Hiddev, board.escritura64);
}

void TUSBGEST::envio_ene_servo(std::string_view code, std::string_view sn, std::uint8_t serv_,
                               std::uint8_t valor, std::uint8_t ini_val) {
    ThidComponent* found = numbered_board(code, sn, serv_, "Board or SERVO not found");
    if (!found || !found->es_adcser) return;
    ThidComponent& board = *found;
    // A value of 1 sets bit serv_-1 and any other value clears it. The enable mask is sent before
    // the starting position ini_val.
    set_mask_bit(board.activo_servo, serv_ - 1, valor == 1);
    send_servo_enable(board);
    envio_servo(code, sn, serv_, ini_val);
}

void TUSBGEST::send_servo_enable(ThidComponent& board) {
    board.escritura64[command_byte] = command::servo_enable;
    board.escritura64[command_argument_byte] = board.activo_servo;
    SendBuffer(board.Hiddev, board.escritura64);
}

void TUSBGEST::envio_ene_ejes_joy(std::string_view code, std::string_view sn, std::uint8_t eje,
                                  std::uint8_t valor, std::int32_t redondeo) {
    ThidComponent* found = numbered_board(code, sn, eje, "Board or ADC Axis not found");
    if (!found) return;
    ThidComponent& board = *found;
    // On joystick and servo/ADC boards, any value other than 1 clears the bit. On a main board,
    // values above 1 leave the bit as it is, and rounding is kept only for axes up to main_axes.
    if (board.esjoy || board.es_adcser) {
        set_mask_bit(board.joy_ene_ejes, eje - 1, valor == 1);
        board.joy_ejes_round[eje] = redondeo;
    } else {
        // A main board has axes 1..5 only: the enable bits of 6..8 are sent
        // as asked, their steps have nothing to round.
        if (valor <= 1) set_mask_bit(board.activo_adc_main, eje - 1, valor == 1);
        if (eje <= main_axes) board.main_ejes_round[eje] = redondeo;
    }
    send_adc_enable(board);
}

void TUSBGEST::send_adc_enable(ThidComponent& board) {
    const bool own_mask = board.esjoy || board.es_adcser;
    // The command depends on the board kind, and adc_enable_mask supplies the argument byte.
    board.escritura64[command_byte] = own_mask ? command::adc_enable : command::main_adc_enable;
    board.escritura64[command_argument_byte] = adc_enable_mask(board);
    SendBuffer(board.Hiddev, board.escritura64);
}

void TUSBGEST::send_motor(ThidComponent& board, const TDcMotorCommand& motor) {
    // The command is recorded in the board record before its three bytes are placed at
    // motor_first_byte onward and sent.
    board.dc_motor1_speed = motor.speed;
    board.dc_motor1_dir = motor.direction;
    board.dc_motor1_bra = motor.brake;
    board.escritura64[command_byte] = command::motor;
    board.escritura64[motor_first_byte] = motor.speed;
    board.escritura64[motor_first_byte + 1] = motor.direction;
    board.escritura64[motor_first_byte + 2] = motor.brake;
    SendBuffer(board.Hiddev, board.escritura64);
}

// Returns -1 for an unknown serial or an axis outside 1..board_axes. Otherwise it returns the last
// value stored in joy_ejes, whatever the board kind, without reading the device.
std::int32_t TUSBGEST::devolver_adc(std::string_view sn, std::int32_t nadc) const {
    const int index = get_id_sn(sn);
    if (index < 0 || !one_to(nadc, board_axes)) return -1;
    return lista_tarjetas_[static_cast<std::size_t>(index)]
        ->joy_ejes[static_cast<std::size_t>(nadc)];
}

} // namespace veltran
