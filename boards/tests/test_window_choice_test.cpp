// Which test window a hardware tree label opens.
#include "boards/test_window_choice.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

using W = TTestWindowClass;

// One label and the choice it should give. The serial expected is always the label's first 11
// characters, so the case has no field for it.
struct TChoiceCase {
    const char* label;
    W window;
    const char* name;
    int address;
    const char* kind_name;
};

// The digit after TALUX picks a board's window, and a -EXPn suffix picks an expansion window at
// address n. The bootloader window covers three digits, each with its own kind name, and the DC
// motor window has an empty kind name.
const TChoiceCase choices[] = {
    {"TALUX0AAAAA", W::TGESUSBMAIN, "TALUX0AAAAA", 0, "USB-MAIN"},
    {"TALUX1BBBBB", W::TGESUSBJOY, "TALUX1BBBBB", 0, "USB-JOY"},
    {"TALUX2CCCCC", W::dc_motor, "TALUX2CCCCC", 0, ""},
    {"TALUX3DDDDD", W::TGESSERVOADC, "TALUX3DDDDD", 0, "8 SERVOS/8 ADCs"},
    {"TALUX8EEEEE", W::bootloader, "TALUX8EEEEE", 0, "USB-BOOTLOADER MAIN 2.0"},
    {"TALUX7EEEEE", W::bootloader, "TALUX7EEEEE", 0, "USB-BOOTLOADER ADCSERVO"},
    {"TALUX9EEEEE", W::bootloader, "TALUX9EEEEE", 0, "USB-BOOTLOADER JOYSTICK"},
    {"TALUX0AAAAA-EXP0 (64INs)", W::TGES64IN, "TALUX0AAAAA-EXP0", 0, "64INPUTS"},
    {"TALUX0AAAAA-EXP4 (64INs)", W::TGES64IN, "TALUX0AAAAA-EXP4", 4, "64INPUTS"},
    {"TALUX0AAAAA-EXP5 (64OUTs)", W::TGES64OUT, "TALUX0AAAAA-EXP5", 5, "64OUTPUTS V1.0"},
    {"TALUX0AAAAA-EXP12 (32I32Os)", W::TGES32I32O, "TALUX0AAAAA-EXP12", 12, "32INs 32OUTs"},
    {"TALUX0AAAAA-EXP19 (32DISs)", W::TGES32DIS, "TALUX0AAAAA-EXP19", 19, "32DISPLAYS"},
    // The servo/ADC window takes the hand-offs of the board's own axes.
    {"TALUX0AAAAA-EXP20 (16SER16ADCs)", W::TGESSERVOADC, "TALUX0AAAAA", 20, "14 SERVOS/16 ADCs"},
};

TEST(TestWindowChoice, OpensTheWindowOfTheLabelsKind) {
    for (const TChoiceCase& c : choices) {
        const auto choice = test_window_for(c.label);
        ASSERT_TRUE(choice) << c.label;
        EXPECT_EQ(choice->window, c.window) << c.label;
        EXPECT_EQ(choice->serial, std::string(c.label).substr(0, 11)) << c.label;
        EXPECT_EQ(choice->name, c.name) << c.label;
        EXPECT_EQ(choice->address, c.address) << c.label;
        EXPECT_EQ(choice->kind_name, c.kind_name) << c.label;
    }
}

// Each label fails on a different point: an expansion number with no window, an expansion without
// its suffix, an unknown kind digit, an expansion on a joystick board, a non-numeric expansion, a
// bare dash, and an empty label.
TEST(TestWindowChoice, OpensNothingForLabelsNoWindowCovers) {
    for (const char* label : {
             "TALUX0AAAAA-EXP27 (64OUTs)", // listed in the tree, no window
             "TALUX0AAAAA-EXP25",
             "TALUX4FFFFF",      // unknown prefix
             "TALUX1BBBBB-EXP3", // only main boards have expansions
             "TALUX0AAAAA-EXPx",
             "TALUX0AAAAA-",
             "",
         })
        EXPECT_FALSE(test_window_for(label)) << label;
}

} // namespace
} // namespace veltran
