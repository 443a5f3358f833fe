#include "engine/front/source_file.h"

#include "engine/script_error.h"
#include "engine/text/codepage.h"
#include "engine/text/text.h"

#include <cstdint>
#include <cstdio>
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

} // namespace

std::string LoadScriptFile(const std::string& path) {
    const std::string bytes = read_bytes(path);
    std::string_view content = bytes;
    const bool bom = content.starts_with("\xEF\xBB\xBF");
    if (bom) content.remove_prefix(3);
    const std::string text =
        bom || is_valid_utf8(content) ? utf8_to_cp1252(content) : std::string(content);

    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (std::string_view line : split_lines(text))
        lines.append(line).append("\r\n");
    return lines;
}

} // namespace veltran
