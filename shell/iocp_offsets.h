#pragma once
// The IOCP offsets file the list dialog offers offsets from: one offset per
// line that holds `<offset id="N" ... variable="..." ... factor="..."`.

#include <string>
#include <string_view>
#include <vector>

namespace veltran {

struct TIocpOffsetRow {
    int offset;
    std::string name;
    std::string factor;
};

// The rows of the lines that name a whole-number id with a variable and a
// factor, sorted by offset; every other line is skipped.
std::vector<TIocpOffsetRow> read_iocp_offsets(std::string_view text);

} // namespace veltran
