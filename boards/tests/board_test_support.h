/*
 * Provides fakes and fixtures for the board tests: a HID controller that reports whichever devices
 * a test has plugged in and keeps every device it opens, devices that take reports from the test
 * and keep every report the code under test writes, and recorders that turn decoder and window
 * callbacks into text lines. TBoardsFixture wires these into a board manager over a shell and a
 * hardware tree. It pumps the Qt event loop after construction and after each report, so a test
 * can read the results straight away.
 */
#pragma once
// What the board tests share: a HID controller whose devices the test plugs
// in, feeds and reads back, and recorders of the decoder's events.

#include "boards/board_events.h"
#include "boards/board_manager.h"
#include "boards/hid_controller.h"
#include "boards/report_layout.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"
#include "test_support/qt_event_loop.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veltran::test {

// A report image with only the given bytes set.
using TBytes = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Starts from a zeroed image, so every byte not listed is 0. A later pair for the same index
// overwrites an earlier one.
inline TReportData data_of(const TBytes& bytes) {
    TReportData d{};
    for (auto [index, value] : bytes)
        d[index] = value;
    return d;
}

// Builds the buffer type that written reports are kept in, the same way as data_of.
inline TReportBuffer buffer_of(const TBytes& bytes) {
    TReportBuffer b{};
    for (auto [index, value] : bytes)
        b[index] = value;
    return b;
}

class TFakeDevice : public THidDevice {
public:
    using THidDevice::THidDevice;
    std::vector<TReportBuffer> written;

    // Reports and errors enter through the base class's posting, as they would from a real device.
    void send(const TReportData& report) { post_report(report.data(), report.size()); }
    void send_bytes(const std::vector<std::uint8_t>& bytes) {
        post_report(bytes.data(), bytes.size());
    }
    void fail(int code) { post_error(code); }

protected:
    // A longer report is cut to the buffer size, and a shorter one leaves the rest zero, so a test
    // can index any byte of a kept report.
    void write_report(const std::uint8_t* report, std::size_t length) override {
        TReportBuffer copy{};
        std::copy_n(report, std::min(length, copy.size()), copy.begin());
        written.push_back(copy);
    }
};

// Devices the test plugs in; every opening is kept, newest last.
class TFakeController : public THidController {
public:
    // What scan hands back; a test edits it and then calls change so the manager sees the
    // difference.
    std::vector<THidDeviceInfo> plugged;
    std::vector<std::shared_ptr<TFakeDevice>> opened;
    int scans = 0;

    void change() { notify_device_change(); }

    // Searches newest first, so after a board is reopened the test gets the latest device object.
    // Throws if that serial was never opened.
    TFakeDevice& device(const std::string& serial) {
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            if ((*it)->serial() == serial) return **it;
        throw std::runtime_error("no device " + serial);
    }
    std::vector<TReportBuffer>& written(const std::string& serial) {
        return device(serial).written;
    }

protected:
    std::vector<THidDeviceInfo> scan() override {
        ++scans;
        return plugged;
    }
    // Each opening makes a new device. Keeping a shared reference in opened keeps the device
    // readable after the manager lets go of it.
    std::shared_ptr<THidDevice> open(const THidDeviceInfo& info) override {
        auto device = std::make_shared<TFakeDevice>(info);
        opened.push_back(device);
        return device;
    }
};

// The path joins serial, product and vendor, the numbers in decimal, so each plugged device gets
// its own path. The default vendor is the one whose products have kinds.
inline THidDeviceInfo board_info(const std::string& serial, std::uint16_t product,
                                 std::uint16_t vendor = 0x04D8) {
    return {"fake:" + serial + ":" + std::to_string(product) + ":" + std::to_string(vendor), vendor,
            product, serial};
}

// One board of each kind: main, joystick, DC motor, servo/ADC, bootloader.
inline const std::string M = "TALUX0AAAAA";
inline const std::string J = "TALUX1BBBBB";
inline const std::string D = "TALUX2CCCCC";
inline const std::string S = "TALUX3DDDDD";
inline const std::string B = "TALUX8EEEEE";

// Pairs each serial with the product id that the kind table gives that kind.
inline std::vector<THidDeviceInfo> all_kinds() {
    return {board_info(M, 0xDDD0), board_info(J, 0xDDD1), board_info(D, 0xDDD2),
            board_info(S, 0xDDD3), board_info(B, 0xDDE1)};
}

// The decoder's events as text lines, in order.
class TRecordingEvents : public TBoardEvents {
public:
    std::vector<std::string> lines;
    std::function<void()> on_input; // runs inside every input event

    void feed_encoders(std::string_view board, std::string_view old_inputs,
                       std::string_view new_inputs) override {
        lines.push_back("feed " + std::string(board) + " " + std::string(old_inputs) + " " +
                        std::string(new_inputs));
    }
    void input_changed(std::string_view board, int input, char value) override {
        lines.push_back("input " + std::string(board) + " " + std::to_string(input) + " " + value);
        // The callback runs after the line is recorded, so it already finds its own line in lines.
        if (on_input) on_input();
    }
    void all_inputs_changed(std::string_view board, std::string_view inputs) override {
        lines.push_back("all " + std::string(board) + " " + std::string(inputs));
    }
    void adc_changed(std::string_view board, int axis, std::int32_t value) override {
        lines.push_back("adc " + std::string(board) + " " + std::to_string(axis) + " " +
                        std::to_string(value));
    }
};

class TRecordingWindows : public TBoardWindows {
public:
    std::vector<std::string> lines;

    void inputs_arrived(std::string_view board, std::string_view inputs) override {
        lines.push_back("inputs " + std::string(board) + " " + std::string(inputs));
    }
    void adc_arrived(std::string_view board, int axis, std::int32_t value) override {
        lines.push_back("adc " + std::string(board) + " " + std::to_string(axis) + " " +
                        std::to_string(value));
    }
    void motor_feedback(std::uint8_t feedback1, std::uint8_t feedback2) override {
        lines.push_back("motor " + std::to_string(feedback1) + " " + std::to_string(feedback2));
    }
    // Records the serial and byte 5 of lectura64 as they stand at the time of the call.
    void bootloader_report(ThidComponent& board) override {
        lines.push_back("boot " + board.sn + " " + std::to_string(board.lectura64[5]));
    }
    void device_changed() override { lines.push_back("device change"); }
};

// A board manager on fake devices, with a tree and event recorders.
class TBoardsFixture {
public:
    TShell shell;
    THardwareTree tree;
    TRecordingEvents events;
    TRecordingWindows windows;
    TFakeController* hid = nullptr;
    // Declared last, so it is destroyed first, while the shell, tree and recorders it refers to
    // still exist. hid points into it and is valid only as long as it lives.
    std::unique_ptr<TUSBGEST> boards;

    // A Qt application must exist before the manager. The raw controller pointer is taken before
    // ownership moves into the manager. settle lets the start-up work on the event loop finish
    // before a test uses the devices.
    explicit TBoardsFixture(std::vector<THidDeviceInfo> devices) {
        ensure_qt_application();
        auto controller = std::make_unique<TFakeController>();
        controller->plugged = std::move(devices);
        hid = controller.get();
        boards = std::make_unique<TUSBGEST>(shell, std::move(controller));
        boards->t_hardware = &tree;
        boards->set_events(&events);
        boards->set_windows(&windows);
        settle();
    }

    // A report from a board, decoded once the event loop has handed it over.
    void report(const std::string& serial, const TReportData& data) {
        hid->device(serial).send(data);
        // Decoding waits for the event loop, so the recorders see the report only after this
        // settle.
        settle();
    }

    const std::vector<std::string>& log() const { return shell.log_list(); }
};

} // namespace veltran::test
