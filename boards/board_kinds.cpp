/*
 * Identifies Talux boards in three ways: from their USB vendor and product ids as kind flags, from
 * the first six characters of a serial as an entry of a fixed table, and from an expansion address
 * as a described expansion kind. Each lookup is a pure function over constant data. Unknown input
 * gives nullopt, a null pointer or a kind with the none image.
 */
#include "boards/board_kinds.h"

#include <array>

namespace veltran {
namespace {

// The three bootloader prefixes share one image, name and product id; they differ only in prefix
// and label.
constexpr std::array<TSerialKind, 7> serial_kinds{{
    {"TALUX0", "USB-MAIN", board_image::main, "Talux Board USB MAIN", product_id::main},
    {"TALUX1", "USB-JOY", board_image::joystick, "Talux Board JOYSTICK", product_id::joystick},
    {"TALUX2", "", board_image::dc_motor, "Talux Board DC MOTORS", product_id::dc_motor},
    {"TALUX3", "8 SERVOS/8 ADCs", board_image::servo_adc, "Talux Board USB 8 ADCs and 8 SERVOS",
     product_id::servo_adc},
    {"TALUX7", "USB-BOOTLOADER ADCSERVO", board_image::bootloader, "Talux Board BOOTLOADER",
     product_id::bootloader},
    {"TALUX8", "USB-BOOTLOADER MAIN 2.0", board_image::bootloader, "Talux Board BOOTLOADER",
     product_id::bootloader},
    {"TALUX9", "USB-BOOTLOADER JOYSTICK", board_image::bootloader, "Talux Board BOOTLOADER",
     product_id::bootloader},
}};

} // namespace

// Any vendor other than Talux, or an unknown product, gives nullopt. A DC motor board comes back
// with every flag false.
std::optional<TKindFlags> kind_flags(std::uint16_t vendor, std::uint16_t product) {
    if (vendor != talux_vendor_id) return std::nullopt;
    switch (product) {
    case product_id::main: return TKindFlags{.es_main = true};
    case product_id::joystick: return TKindFlags{.esjoy = true};
    case product_id::dc_motor: return TKindFlags{};
    case product_id::servo_adc: return TKindFlags{.es_adcser = true};
    case product_id::bootloader: return TKindFlags{.es_boot = true};
    default: return std::nullopt;
    }
}

// The first entry whose six-character prefix matches wins. A serial shorter than six characters
// matches no entry.
const TSerialKind* serial_kind(std::string_view serial) {
    const std::string_view prefix = serial.substr(0, 6);
    for (const TSerialKind& kind : serial_kinds)
        if (kind.prefix == prefix) return &kind;
    return nullptr;
}

// Addresses 0..29 fall into groups of five: for example, address 12 gives 12/5 = 2, the board with
// 32 inputs and 32 outputs, and 25..29 are the V 1.2 output boards.
TExpansionKind expansion_kind(int address) {
    if (address < 0 || address >= 30) return {"", board_image::none};
    switch (address / 5) {
    case 0: return {" (64INs)", board_image::inputs, "EXPANSION BOARD WITH 64 INPUTS", 64};
    case 1: return {" (64OUTs)", board_image::outputs, "EXPANSION BOARD WITH 64 OUTPUTS", 0, 64};
    case 2:
        return {" (32I32Os)", board_image::inputs, "EXPANSION BOARD WITH 32 INPUTS AND 32 OUTPUTS",
                32, 32};
    case 3:
        return {" (32DISs)", board_image::displays, "EXPANSION BOARD WITH 32 DISPLAYS", 0, 0, 32};
    case 4:
        return {" (16SER16ADCs)", board_image::servo_adc,
                "EXPANSION BOARD WITH 16 ADC's 16 SERVOS"};
    default:
        return {" (64OUTs)", board_image::outputs, "EXPANSION BOARD WITH 64 OUTPUTS V 1.2", 0, 64};
    }
}

} // namespace veltran
