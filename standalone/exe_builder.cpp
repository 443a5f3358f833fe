/*
 * Builds a standalone executable. The project text is packed into a payload, the player is copied
 * to "<target>.building", the payload is appended to the copy, and the copy is renamed onto the
 * target. TPartialFile deletes the copy if anything throws before the rename, so a failed build
 * leaves no .building file and never touches the target.
 */
#include "standalone/exe_builder.h"

#include "engine/front/source_file.h"
#include "engine/script_error.h"
#include "shell/file_io.h"
#include "standalone/embedded_data.h"
#include "standalone/payload_codec.h"

#include <filesystem>

namespace veltran {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void raise_write_error(const std::string& target, const std::error_code& ec) {
    throw TFileError("Cannot write file \"" + target + "\": " + ec.message());
}

// Removes the file being built unless it was renamed into place.
class TPartialFile {
public:
    explicit TPartialFile(std::string path) : path_(std::move(path)) {}
    // Errors from remove go into ec and are ignored, so the destructor never throws.
    ~TPartialFile() {
        std::error_code ec;
        if (!kept_) fs::remove(path_, ec);
    }
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;

    const std::string& path() const { return path_; }
    // kept_ is set only after a successful rename; if the rename fails, the destructor still
    // removes the copy.
    void rename_to(const std::string& target) {
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec) raise_write_error(target, ec);
        kept_ = true;
    }

private:
    std::string path_;
    bool kept_ = false;
};

} // namespace

std::string exe_target_for(const std::string& project_file) {
    // "dir/plant.pscp" gives "dir/plant"; a file with no extension would give its own name, and
    // the build would overwrite the project, so that case is refused.
    const std::string target = fs::path(project_file).replace_extension().string();
    if (target == project_file)
        throw TFileError("Cannot write file \"" + target +
                         "\": the project file has no extension to remove");
    return target;
}

std::string project_payload_text(const std::string& project_file) {
    // The player reads no project larger than this.
    std::error_code ec;
    // When file_size fails it returns the maximum value and sets ec, hence the !ec test; the read
    // below then reports that error instead.
    if (fs::file_size(project_file, ec) > max_document_size && !ec)
        throw TFileError("Cannot read file \"" + project_file +
                         "\": " + std::make_error_code(std::errc::file_too_large).message());
    try {
        return LoadScriptFile(project_file);
    } catch (const TfsError& e) {
        // Converts the loader's error so that callers handle only TFileError.
        throw TFileError(e.what());
    }
}

void build_exe(const std::string& project_file, const std::string& player_file,
               const std::string& target) {
    const std::string payload =
        pack_ansi_payload(project_payload_text(project_file), payload_key_text);
    if (!file_exists(player_file))
        throw TFileError("Cannot open file \"" + player_file + "\": no such file");
    TPartialFile built(target + ".building");
    std::error_code ec;
    fs::copy_file(player_file, built.path(), fs::copy_options::overwrite_existing, ec);
    // Gives the copy the player's permissions, so it can be run just as the player can.
    if (!ec) fs::permissions(built.path(), fs::status(player_file).permissions(), ec);
    if (ec) raise_write_error(target, ec);
    // The payload goes into the temporary copy; the target appears only through the rename on the
    // next line.
    TEmbedDataIntoExe(built.path()).SetExecutableData(payload);
    built.rename_to(target);
}

std::string exe_generated_text(const std::string& target) {
    return "EXE file Generated, Finish Successfully. File: " + target;
}

} // namespace veltran
