/*
 * Finds the running program's own file through /proc/self/exe and decodes the project packed into
 * it.
 */
#include "standalone/embedded_project.h"

#include "standalone/embedded_data.h"
#include "standalone/payload_codec.h"

#include <filesystem>

namespace veltran {

std::string own_executable_path() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

std::string read_embedded_project(const std::string& executable) {
    const std::string payload = TEmbedDataIntoExe(executable).GetExecutableData();
    // An empty payload returns empty text without calling unpack_payload.
    return payload.empty() ? std::string() : unpack_payload(payload, payload_key_text);
}

} // namespace veltran
