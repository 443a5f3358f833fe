#pragma once
// The bridge's map file: which IOCP offset carries which X-Plane dataref or
// command, in which direction, with which scale. One line per offset:
//   OFFSET DIRECTION TARGET [SCALE [BIAS]]   # comment
// A `command` offset sends its command when a client changes it to a
// non-zero value; a `command-every` offset on every write, whatever the value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltran::xplane {

enum class TDirection { read, write, both, command };

struct TMapEntry {
    std::int32_t offset = 0;
    TDirection direction = TDirection::read;
    std::string target; // a dataref path (with [N] for an array element) or a command
    double scale = 1;
    double bias = 0;
    bool every_write = false; // a command sent on every write, not on a change

    bool reads() const { return direction == TDirection::read || direction == TDirection::both; }
    bool writes() const { return direction == TDirection::write || direction == TDirection::both; }
};

struct TMap {
    std::vector<TMapEntry> entries;
    std::vector<std::string> errors; // "FILE:LINE: reason", in line order
};

// Reads the text of a map file; `file_name` only names it in the errors.
TMap read_map(std::string_view text, std::string_view file_name);
// Reads a map file; a file that cannot be read gives one error.
TMap load_map(const std::string& file_name);

} // namespace veltran::xplane
