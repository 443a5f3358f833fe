#pragma once
// The payload at the end of an executable file, found by its trailer: the
// builder writes it into a copy of the standalone player, the player reads it
// from its own file. Every operation opens the file itself and closes it
// before it returns, also on failure.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltran {

class TEmbedDataIntoExe {
public:
    explicit TEmbedDataIntoExe(std::string executable_path)
        : FExecutablePath(std::move(executable_path)) {}

    // The trailer's size field, or 0 when the file has no trailer.
    std::int32_t ExecutableDataSize() const;
    bool ExecutableHasPreviousSavedData() const { return ExecutableDataSize() > 0; }

    // The payload; empty when the file has none. Raises TPayloadError when
    // the trailer's offset and size do not describe the bytes before it, so
    // that a forged size never allocates more than the file holds.
    std::string GetExecutableData() const;
    // Replaces any payload by `data` and writes a new trailer; an empty
    // `data` leaves the file without payload.
    void SetExecutableData(std::string_view data);
    // Cuts payload and trailer off the file.
    void RemoveExecutableData();

    // Read and write failures raise TFileError.
private:
    struct TPayloadPlace;
    TPayloadPlace payload_place() const;

    std::string FExecutablePath;
};

} // namespace veltran
