/*
 * Reads, replaces and removes a payload appended to an executable. The payload is located through
 * a fixed-size trailer at the very end of the file that records its offset and size. payload_place
 * reads the file size and decodes the last trailer_size bytes. TPayloadPlace then requires the
 * payload to end exactly where the trailer starts before anything is read or cut.
 * SetExecutableData first removes any old payload and then appends the data and a new trailer, so
 * the file holds at most one payload.
 */
#include "standalone/embedded_data.h"

#include "shell/file_io.h"
#include "standalone/exe_trailer.h"
#include "standalone/payload_codec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

namespace veltran {
namespace fs = std::filesystem;

namespace {

// The message reads errno when the exception is thrown, so this must follow the failing call
// directly; SetExecutableData sets EFBIG itself before calling it.
[[noreturn]] void raise_file_error(const char* what, const std::string& path) {
    throw TFileError(std::string(what) + " \"" + path + "\": " + std::strerror(errno));
}

std::uint64_t size_of(const std::string& path) {
    std::error_code ec;
    const std::uint64_t size = fs::file_size(path, ec);
    if (ec) throw TFileError("Cannot open file \"" + path + "\": " + ec.message());
    return size;
}

// A short read, or a seek past the end, sets the stream's fail state and raises a read error.
std::string read_at(const std::string& path, std::uint64_t at, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) raise_file_error("Cannot open file", path);
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(at));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (!in) raise_file_error("Cannot read file", path);
    return bytes;
}

} // namespace

// Where the trailer says the payload is, and whether that is where it must be.
struct TEmbedDataIntoExe::TPayloadPlace {
    std::optional<TTrailer> trailer;
    std::uint64_t file_size = 0;

    // A size of 0 counts as no payload; consistent and check dereference trailer, so they are
    // called only after this returns true.
    bool has_payload() const { return trailer && trailer->size > 0; }
    // A payload ends where the trailer begins.
    bool consistent() const {
        // A negative offset is rejected before the cast; otherwise offset + size must equal
        // file_size - trailer_size, so the payload's last byte comes right before the trailer.
        return trailer->offset >= 0 && static_cast<std::uint64_t>(trailer->offset) +
                                               static_cast<std::uint64_t>(trailer->size) ==
                                           file_size - trailer_size;
    }
    void check() const {
        if (!consistent())
            throw TPayloadError(TPayloadLayer::trailer,
                                "offset " + std::to_string(trailer->offset) + " and size " +
                                    std::to_string(trailer->size) + " do not fit a file of " +
                                    std::to_string(file_size) + " bytes");
    }
};

TEmbedDataIntoExe::TPayloadPlace TEmbedDataIntoExe::payload_place() const {
    TPayloadPlace place;
    place.file_size = size_of(FExecutablePath);
    // A file no larger than one trailer cannot hold a trailer, so trailer stays empty.
    if (place.file_size > trailer_size)
        place.trailer =
            decode_trailer(read_at(FExecutablePath, place.file_size - trailer_size, trailer_size));
    return place;
}

std::int32_t TEmbedDataIntoExe::ExecutableDataSize() const {
    const TPayloadPlace place = payload_place();
    // Returns the trailer's size field as it stands, without the consistency check.
    return place.trailer ? place.trailer->size : 0;
}

std::string TEmbedDataIntoExe::GetExecutableData() const {
    const TPayloadPlace place = payload_place();
    if (!place.has_payload()) return {};
    place.check();
    return read_at(FExecutablePath, static_cast<std::uint64_t>(place.trailer->offset),
                   static_cast<std::size_t>(place.trailer->size));
}

void TEmbedDataIntoExe::RemoveExecutableData() {
    const TPayloadPlace place = payload_place();
    if (!place.has_payload()) return;
    place.check();
    std::error_code ec;
    // Truncating to the payload's offset drops payload and trailer together.
    fs::resize_file(FExecutablePath, static_cast<std::uint64_t>(place.trailer->offset), ec);
    if (ec) throw TFileError("Cannot write file \"" + FExecutablePath + "\": " + ec.message());
}

void TEmbedDataIntoExe::SetExecutableData(std::string_view data) {
    // Removing first makes the new payload's offset the size of the bare file.
    RemoveExecutableData();
    if (data.empty()) return;
    constexpr auto max_int32 = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const std::uint64_t offset = size_of(FExecutablePath);
    // The trailer stores offset and size as int32, so the whole file must stay within the int32
    // maximum; EFBIG makes the message report a file too large.
    if (offset + data.size() + trailer_size > max_int32) {
        errno = EFBIG;
        raise_file_error("Cannot write file", FExecutablePath);
    }
    // Append mode puts every write at the end of the file.
    std::ofstream out(FExecutablePath, std::ios::binary | std::ios::app);
    if (!out) raise_file_error("Cannot open file", FExecutablePath);
    const std::string trailer =
        encode_trailer({static_cast<std::int32_t>(offset), static_cast<std::int32_t>(data.size())});
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.write(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    // Closing flushes the buffer, so checking after close also catches write failures that stayed
    // buffered.
    out.close();
    if (!out) raise_file_error("Cannot write file", FExecutablePath);
}

} // namespace veltran
