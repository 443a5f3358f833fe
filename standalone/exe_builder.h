#pragma once
// The editor's "CREATE EXE FILE": a copy of the standalone player with the
// saved project appended as its payload.

#include <string>

namespace veltran {

// The standalone player's file name, beside the editor.
inline constexpr const char* runtime_player_name = "VELTRAN_7_RUNTIME";

// The project file's path with its last extension removed ("a.b.pscp" gives
// "a.b"). Raises TFileError when that would be the project file itself.
std::string exe_target_for(const std::string& project_file);

// The saved project file's text as the payload holds it: Windows-1252, every
// line ended by CR LF. Raises TFileError when the file cannot be read or is
// larger than a project can be.
std::string project_payload_text(const std::string& project_file);

// Writes `target` from `player_file` and the saved project, keeping the
// player's run bits. The file is built beside the target and renamed into
// place, so a failure raises TFileError and leaves the target as it was.
void build_exe(const std::string& project_file, const std::string& player_file,
               const std::string& target);

// "EXE file Generated, Finish Successfully. File: " and the target.
std::string exe_generated_text(const std::string& target);

} // namespace veltran
