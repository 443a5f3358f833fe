/*
 * Maps a board label to the test window that shows it. A label of exactly serial length is a board
 * serial, matched by prefix against board_windows. A longer label with the main prefix carries an
 * expansion address, and address / 5 picks the expansion window. Any other label gives nullopt.
 */
#include "boards/test_window_choice.h"

#include "boards/board_kinds.h"
#include "boards/board_names.h"
#include "engine/text/text.h"

#include <array>

namespace veltran {
namespace {

struct TBoardWindowRow {
    std::string_view prefix;
    TTestWindowClass window;
};

// Rows are tried in order and the first matching prefix wins.
constexpr std::array<TBoardWindowRow, 7> board_windows{{
    {"TALUX7", TTestWindowClass::bootloader},
    {"TALUX8", TTestWindowClass::bootloader},
    {"TALUX9", TTestWindowClass::bootloader},
    {"TALUX2", TTestWindowClass::dc_motor},
    {"TALUX1", TTestWindowClass::TGESUSBJOY},
    {"TALUX3", TTestWindowClass::TGESSERVOADC},
    {"TALUX0", TTestWindowClass::TGESUSBMAIN},
}};

// Expansion windows by address / 5 (0..4 through 20..24).
struct TExpansionWindowRow {
    TTestWindowClass window;
    std::string_view kind_name;
};

// Example: address 12 gives 12 / 5 = 2, the third row.
constexpr std::array<TExpansionWindowRow, 5> expansion_windows{{
    {TTestWindowClass::TGES64IN, "64INPUTS"},
    {TTestWindowClass::TGES64OUT, "64OUTPUTS V1.0"},
    {TTestWindowClass::TGES32I32O, "32INs 32OUTs"},
    {TTestWindowClass::TGES32DIS, "32DISPLAYS"},
    {TTestWindowClass::TGESSERVOADC, "14 SERVOS/16 ADCs"},
}};

constexpr std::string_view main_prefix = "TALUX0";
constexpr std::size_t address_start = 15; // characters 16 and 17
constexpr std::size_t address_length = 2;

std::optional<int> expansion_address(std::string_view label) {
    // The two characters are trimmed and must all be digits: " 7" gives 7, while "1a" or blanks
    // give nullopt. The caller guarantees the label is longer than address_start.
    const std::string_view digits = trim_view(label.substr(address_start, address_length));
    if (digits.empty()) return std::nullopt;
    int address = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        address = address * 10 + (c - '0');
    }
    return address;
}

} // namespace

std::optional<TTestWindowChoice> test_window_for(std::string_view label) {
    const std::string serial(board_key(label));
    if (label.size() == serial_length) {
        for (const TBoardWindowRow& row : board_windows)
            if (label.starts_with(row.prefix)) {
                const TSerialKind* kind = serial_kind(label);
                return TTestWindowChoice{row.window, serial, serial, 0,
                                         kind ? kind->kind_name : std::string_view{}};
            }
        return std::nullopt;
    }
    // Expansion labels must start with the main prefix and reach past address_start.
    if (!label.starts_with(main_prefix) || label.size() <= address_start) return std::nullopt;
    const std::optional<int> address = expansion_address(label);
    // Only addresses below 25 (five rows of five) have a window.
    if (!address || *address >= static_cast<int>(expansion_windows.size()) * 5) return std::nullopt;
    const TExpansionWindowRow& row = expansion_windows[static_cast<std::size_t>(*address / 5)];
    // The servo/ADC window takes the board's own axes, named by the serial.
    const bool own_axes = row.window == TTestWindowClass::TGESSERVOADC;
    return TTestWindowChoice{row.window, serial,
                             own_axes ? serial : expansion_name(serial, *address), *address,
                             row.kind_name};
}

} // namespace veltran
