// libFuzzer target of the bootloader's firmware file reading. The first byte
// picks the bootloader kind, the rest is the file. For any file:
// - a file is refused unless it holds the kind's processor line;
// - an accepted file is sent whole, one line per report, each line in the
//   report with its length less one in the last byte.
#include "boards/board_record.h"
#include "boards/bootloader_flow.h"
#include "boards/report_layout.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::array<std::string_view, 4> kinds = {
    "USB-BOOTLOADER MAIN 2.0", "USB-BOOTLOADER ADCSERVO", "USB-BOOTLOADER JOYSTICK", "USB-MAIN"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view kind = kinds[data[0] % kinds.size()];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view marker = required_processor_line(kind);
    const bool refused = firmware_refusal(file, kind).has_value();
    if (marker.empty() || !has_marker_line(file, marker)) check(refused);
    if (refused) return 0;

    TReportBuffer report{};
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t next = put_firmware_line(file, at, report);
        check(next > at && next <= file.size());
        const std::size_t length = next - at;
        check(length <= max_firmware_line);
        check(report[firmware_length_byte] == length - 1);
        check(std::string_view(reinterpret_cast<const char*>(report.data()) + 1, length) ==
              file.substr(at, length));
        check(next == file.size() || file[next - 1] == '\n');
        at = next;
    }
    return 0;
}
