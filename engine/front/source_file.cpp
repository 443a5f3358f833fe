#include "engine/front/source_file.h"

#include "engine/script_error.h"
#include "engine/text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace veltran {

namespace {

// The file's bytes in one read where its size is known, else in large blocks
// (a pipe, a file whose size the system reports as 0). Any failure, opening a
// directory included, is the engine's own "Cannot open file" error rather
// than the C++ library's.
std::string read_bytes(const std::string& path) {
    constexpr std::size_t block = 64 * 1024;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) throw cannot_open_file(path);
    std::error_code size_unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, size_unknown);
    // One byte past the size, so that a whole file ends in a short read.
    std::string bytes(size_unknown || size == 0 ? block : size + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
        if (filled < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    if (std::ferror(file.get())) throw cannot_open_file(path);
    bytes.resize(filled);
    return bytes;
}

// The text with every line end (CR LF, LF or a lone CR) as CR LF, and one
// after the last line. The line ends are found by memchr: a module of many
// thousand lines is read before each compile.
std::string with_crlf_line_ends(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16 + 2);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* cr = next(begin, '\r');
    const char* lf = next(begin, '\n');
    for (const char* start = begin; start < end;) {
        if (cr < start) cr = next(start, '\r');
        if (lf < start) lf = next(start, '\n');
        const char* stop = std::min(cr, lf);
        lines.append(start, stop).append("\r\n");
        if (stop == end) break;
        start = stop + (stop == cr && stop + 1 == lf ? 2 : 1);
    }
    return lines;
}

} // namespace

std::string LoadScriptFile(const std::string& path) {
    const std::string bytes = read_bytes(path);
    std::string_view content = bytes;
    const bool bom = content.starts_with("\xEF\xBB\xBF");
    if (bom) content.remove_prefix(3);
    const std::string text =
        bom || is_valid_utf8(content) ? utf8_to_cp1252(content) : std::string(content);

    return with_crlf_line_ends(text);
}

} // namespace veltran
