// veltran exe build PROJECT [OUT] [--player FILE] | exe unpack FILE: the
// standalone player of a saved project, and the project a player carries.
#include "apps/cli/cli_command.h"
#include "shell/file_io.h"
#include "standalone/embedded_project.h"
#include "standalone/exe_builder.h"
#include "standalone/payload_codec.h"

#include <cstdio>
#include <filesystem>

namespace veltran::cli {
namespace {

namespace fs = std::filesystem;

// Beside the companion, as installed; in the build tree, the player's own folder.
std::string player_beside_companion() {
    // The folder of the running companion, as own_executable_path reports it.
    const fs::path folder = fs::path(own_executable_path()).parent_path();
    // The installed layout is tried first, then "../player/" beside the build folder.
    for (const fs::path& candidate :
         {folder / runtime_player_name, folder.parent_path() / "player" / runtime_player_name})
        if (file_exists(candidate.string())) return candidate.string();
    // When neither candidate exists, the path beside the companion is returned anyway.
    return (folder / runtime_player_name).string();
}

int build(TArgs args) {
    std::string player;
    TArgs rest;
    // --player FILE may stand anywhere and the last one wins; a trailing --player with no FILE is
    // a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--player")
            rest.push_back(args[i]);
        else if (i + 1 < args.size())
            player = args[++i];
        else
            return usage_error("exe");
    }
    // One or two positional arguments: PROJECT and an optional OUT.
    if (rest.empty() || rest.size() > 2) return usage_error("exe");
    if (player.empty()) player = player_beside_companion();
    try {
        // Without OUT, exe_target_for derives the target from the project path.
        const std::string target = rest.size() == 2 ? rest[1] : exe_target_for(rest[0]);
        build_exe(rest[0], player, target);
        std::printf("%s\n", exe_generated_text(target).c_str());
        return 0;
    } catch (const TFileError& e) {
        std::fprintf(stderr, "veltran: %s\n", e.what());
        return 1;
    }
}

int unpack(const std::string& file) {
    try {
        const std::string text = read_embedded_project(file);
        // An empty text means the file carries no project.
        if (text.empty()) {
            std::fprintf(stderr, "%s\n", no_project_text);
            return 1;
        }
        // fwrite writes the project text byte for byte, with no newline added.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    } catch (const std::runtime_error& e) { // TFileError, TPayloadError
        std::fprintf(stderr, "veltran: %s\n", e.what());
        return 1;
    }
}

} // namespace

int run_exe(const TArgs& args) {
    // build sorts out its own arguments; unpack needs exactly one FILE.
    if (!args.empty() && args[0] == "build") return build(TArgs(args.begin() + 1, args.end()));
    if (args.size() == 2 && args[0] == "unpack") return unpack(args[1]);
    return usage_error("exe");
}

} // namespace veltran::cli
