#include "links/iocp_wire.h"

namespace veltran::iocp {

void append_number(std::string& out, std::int32_t number) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end);
}

void append_pair(std::string& out, std::int32_t offset, std::int32_t value) {
    append_number(out, offset);
    out.push_back('=');
    append_number(out, value);
    out.push_back(':');
}

std::string pair_line(std::string_view head, std::int32_t offset, std::int32_t value) {
    std::string line(head);
    append_pair(line, offset, value);
    line.append(line_end);
    return line;
}

} // namespace veltran::iocp
