/*
 * Turns the text of a bridge map file into entries and error lines. read_map cuts the text at each
 * newline and counts every line, blank ones included, so error numbers match the file;
 * split_fields drops the comment and cuts the rest into fields; read_entry checks one line's
 * fields in order and reports only the first fault it finds. load_map reads a whole file and hands
 * its text to read_map, so a file and a string give the same entries and errors.
 */
#include "tools/xplane_map.h"

#include "links/iocp_wire.h"
#include "tools/xplane_packets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace veltran::xplane {
namespace {

struct TDirectionName {
    std::string_view name;
    TDirection direction;
    bool every_write = false;
};

// Matched exactly against the second field; command-every is the one name that sets every_write,
// and it shares TDirection::command with command.
constexpr std::array direction_names{
    TDirectionName{"read", TDirection::read},
    TDirectionName{"write", TDirection::write},
    TDirectionName{"both", TDirection::both},
    TDirectionName{"command", TDirection::command},
    TDirectionName{"command-every", TDirection::command, true},
};

// Everything from the first '#' is dropped, and carriage returns count as blanks, so CRLF lines
// read in binary still split cleanly. A line that is empty or only a comment gives no fields.
std::vector<std::string_view> split_fields(std::string_view line) {
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::vector<std::string_view> fields;
    constexpr std::string_view blanks = " \t\r";
    for (std::size_t at = line.find_first_not_of(blanks); at != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(blanks, end);
    }
    return fields;
}

// The whole text must be the number, so "12x" and "" fail; a value too big for T also fails
// through the range error of from_chars.
template <class T> bool read_number(std::string_view text, T& number) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

// The reason a line is refused, or empty when `entry` holds it.
std::string read_entry(const std::vector<std::string_view>& fields, TMapEntry& entry) {
    if (fields.size() < 3 || fields.size() > 5)
        return "expected OFFSET DIRECTION TARGET [SCALE [BIAS]]";
    std::int64_t offset = 0;
    if (!read_number(fields[0], offset))
        return "offset \"" + std::string(fields[0]) + "\" is no number";
    if (!iocp::valid_offset(offset))
        return "offset " + std::string(fields[0]) + " is outside 0..9999";
    entry.offset = static_cast<std::int32_t>(offset);
    const auto* direction = std::find_if(direction_names.begin(), direction_names.end(),
                                         [&](const auto& d) { return d.name == fields[1]; });
    if (direction == direction_names.end())
        return "unknown direction \"" + std::string(fields[1]) +
               "\" (read, write, both, command or command-every)";
    entry.direction = direction->direction;
    entry.every_write = direction->every_write;
    entry.target = fields[2];
    // Written-only datarefs travel in DREF, the others are subscribed by RREF.
    const std::size_t limit =
        entry.direction == TDirection::write ? dref_path_limit : rref_path_limit;
    // Command targets get no length check; read and both datarefs are held to the RREF field,
    // write-only ones to the longer DREF field.
    if (entry.direction != TDirection::command && entry.target.size() > limit)
        return "dataref path longer than " + std::to_string(limit) + " characters";
    // from_chars accepts "inf" and "nan", which isfinite then refuses; an absent scale keeps its
    // default of 1 and so passes the zero check below.
    if (fields.size() > 3 && (!read_number(fields[3], entry.scale) || !std::isfinite(entry.scale)))
        return "scale \"" + std::string(fields[3]) + "\" is no number";
    if (entry.scale == 0) return "a scale of 0";
    if (fields.size() > 4 && (!read_number(fields[4], entry.bias) || !std::isfinite(entry.bias)))
        return "bias \"" + std::string(fields[4]) + "\" is no number";
    return {};
}

} // namespace

TMap read_map(std::string_view text, std::string_view file_name) {
    TMap map;
    std::set<std::int32_t> offsets;
    int line_number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        // After a last line with no newline, end is text.size() and begin passes it, ending the
        // loop; a final newline adds no empty line.
        begin = end + 1;
        ++line_number;
        const auto fields = split_fields(line);
        if (fields.empty()) continue;
        TMapEntry entry;
        std::string reason = read_entry(fields, entry);
        // Only an otherwise valid line claims its offset, so the first good line wins: a line with
        // offset 12 and an unknown direction, then a good line with offset 12, keeps the second
        // with no duplicate error.
        if (reason.empty() && !offsets.insert(entry.offset).second)
            reason = "duplicate offset " + std::to_string(entry.offset);
        if (reason.empty())
            map.entries.push_back(std::move(entry));
        else
            map.errors.push_back(std::string(file_name) + ":" + std::to_string(line_number) + ": " +
                                 reason);
    }
    return map;
}

TMap load_map(const std::string& file_name) {
    std::ifstream file(file_name, std::ios::binary);
    if (!file) {
        TMap map;
        map.errors.push_back(file_name + ": cannot read the file");
        return map;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return read_map(text.str(), file_name);
}

} // namespace veltran::xplane
