/*
 * Reads the IOCP offsets file line by line. Each trimmed line containing "<offset id" whose id is
 * a whole number, and which has variable and factor attributes, becomes a row. The rows are then
 * sorted by offset.
 */
#include "shell/iocp_offsets.h"

#include "engine/text/text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace veltran {
namespace {

// The text after the first `name="` of the line up to the next quote.
std::optional<std::string_view> attribute(std::string_view line, std::string_view name) {
    const std::string key = std::string(name) + "=\"";
    const std::size_t start = line.find(key);
    if (start == std::string_view::npos) return std::nullopt;
    // The value runs to the next quote and is not unescaped, so factor="1.5" gives 1.5.
    const std::size_t from = start + key.size();
    const std::size_t end = line.find('"', from);
    if (end == std::string_view::npos) return std::nullopt;
    return line.substr(from, end - from);
}

// The whole text must be digits with an optional minus sign. "12a" and "" give nothing, while "-3"
// gives -3.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<TIocpOffsetRow> read_iocp_offsets(std::string_view text) {
    std::vector<TIocpOffsetRow> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim_view(text.substr(0, end));
        // A last line without a line break is still read, and the loop then ends on the empty
        // rest.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.find("<offset id") == std::string_view::npos) continue;
        const auto id = attribute(line, "id");
        const auto variable = attribute(line, "variable");
        const auto factor = attribute(line, "factor");
        const auto offset = id ? whole_number(*id) : std::nullopt;
        if (!offset || !variable || !factor) continue;
        rows.push_back({*offset, std::string(*variable), std::string(*factor)});
    }
    // The stable sort keeps file order among rows with the same offset.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return rows;
}

} // namespace veltran
