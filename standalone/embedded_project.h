#pragma once
// The project a standalone player finds in its own file.

#include <string>

namespace veltran {

// What a plain copy of the player says before it ends.
inline constexpr const char* no_project_text = "Exe file without CODE project";

// The file the running program was started from.
std::string own_executable_path();

// The decoded project text (UTF-8); empty when the file carries none.
// Raises TPayloadError naming the layer that failed, TFileError when the
// file cannot be read.
std::string read_embedded_project(const std::string& executable);

} // namespace veltran
