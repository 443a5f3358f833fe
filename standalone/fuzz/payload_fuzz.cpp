// libFuzzer target of the payload decoder. The first byte picks where the
// bytes go in; the lengths and sizes the layers carry are whatever the bytes
// say:
//   0  a whole player file, trailer included
//   1  the payload (zlib layer and below)
//   2  the Base64 text (and below)
//   3  the encrypted block (its length L first)
//   4  the Base64 text, packed into a sound zlib layer first
//   5  the encrypted block, packed into sound Base64 and zlib layers first
// For any bytes: the decoding gives a text or raises TPayloadError, nothing
// else; a decoded payload packed again decodes to the same text.
#include "standalone/embedded_project.h"
#include "standalone/payload_codec.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

std::string player_file(std::string_view bytes) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("payload_fuzz_" + std::to_string(getpid()) + ".bin"))
                                        .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return read_embedded_project(path);
}

std::string decode(std::uint8_t entry, std::string_view bytes) {
    const std::string_view key = payload_key_text;
    switch (entry % 6) {
    case 0: return player_file(bytes);
    case 1: return unpack_payload(bytes, key);
    case 2: return aes_decrypt_text(bytes, key);
    case 3: return decrypt_layer(bytes, key);
    case 4: return unpack_ansi_payload(zlib_layer(bytes), key);
    default: return unpack_ansi_payload(zlib_layer(base64_layer(bytes)), key);
    }
}

void check_repacks(const std::string& ansi) {
    const std::string payload = pack_ansi_payload(ansi, payload_key_text);
    check(unpack_ansi_payload(payload, payload_key_text) == ansi);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        decode(data[0], bytes);
        if (data[0] % 6 == 1) check_repacks(unpack_ansi_payload(bytes, payload_key_text));
    } catch (const TPayloadError&) {
        // A damaged payload says so: the one outcome allowed besides a text.
    }
    return 0;
}
