#pragma once
// Which test window a hardware tree label opens (`testeo_tarjeta`): by the
// serial prefix, and for an expansion label by its address.

#include <optional>
#include <string>
#include <string_view>

namespace veltran {

// The windows, named after the classes the test windows are.
enum class TTestWindowClass {
    TGESUSBMAIN,
    TGESUSBJOY,
    TGES32I32O,
    TGES64IN,
    TGES64OUT,
    TGES32DIS,
    TGESSERVOADC,
    dc_motor,
    bootloader,
};

struct TTestWindowChoice {
    TTestWindowClass window;
    std::string serial;         // the board record's key: the label's first 11 characters
    std::string name;           // the board name the window takes hand-offs for
    int address;                // expansion address; 0 for a board's own window
    std::string_view kind_name; // the kind name the window shows
};

// Nothing for a label no window covers (another prefix, an expansion
// address above 24, an address that is not a number).
std::optional<TTestWindowChoice> test_window_for(std::string_view label);

} // namespace veltran
