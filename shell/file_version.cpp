/*
 * Builds the version texts from the four numbers the build compiles in as VELTRAN_VERSION_*
 * macros.
 */
#include "shell/file_version.h"

namespace veltran {

TFileVersion program_file_version() {
    return {VELTRAN_VERSION_MAJOR, VELTRAN_VERSION_MINOR, VELTRAN_VERSION_RELEASE,
            VELTRAN_VERSION_BUILD};
}

std::string version_text(const TFileVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor);
}

std::string build_text(const TFileVersion& v) {
    // The two numbers are joined without a separator, so release 3 build 12 and release 31 build 2
    // both give "312".
    return std::to_string(v.release) + std::to_string(v.build);
}

std::string version_line(std::string_view program) {
    const TFileVersion v = program_file_version();
    return std::string(program) + " " + version_text(v) + " Build " + build_text(v);
}

} // namespace veltran
