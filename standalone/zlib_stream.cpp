/*
 * Compresses bytes into one zlib stream at the best compression level, and inflates one stream in
 * chunks into a string that never grows past limit plus one byte. deflate_zlib throws
 * std::runtime_error with zlib's own message if compression fails. inflate_zlib never throws: it
 * reports failure as text in TInflated.error and then hands back no bytes.
 */
#include "standalone/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace veltran {
namespace {

constexpr std::size_t inflate_chunk = 64 * 1024;

unsigned char* bytes_of(std::string_view s) {
    // zlib's input pointer is not const, but inflate and compress never write it.
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s.data()));
}

} // namespace

std::string deflate_zlib(std::string_view bytes) {
    // compressBound gives the largest stream compress2 can make from this input, so a single call
    // fits, and the string is then cut to the real size.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string stream(size, '\0');
    const int status = compress2(reinterpret_cast<Bytef*>(stream.data()), &size, bytes_of(bytes),
                                 static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK) throw std::runtime_error(zError(status));
    stream.resize(size);
    return stream;
}

TInflated inflate_zlib(std::string_view stream, std::size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {{}, "zlib cannot start"};
    z.next_in = bytes_of(stream);
    z.avail_in = static_cast<uInt>(stream.size());
    TInflated out;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t used = out.bytes.size();
        // Stops once limit + 1 bytes are out. With limit 10, a 10-byte stream ends with
        // Z_STREAM_END inside the 11-byte room, while a longer one fills all 11 and is rejected
        // below.
        if (used >= limit + 1) break;
        // One byte past the limit tells a stream that ends there from a longer one.
        const std::size_t room = std::min(inflate_chunk, limit + 1 - used);
        out.bytes.resize(used + room);
        z.next_out = reinterpret_cast<Bytef*>(out.bytes.data() + used);
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        out.bytes.resize(used + room - z.avail_out);
    }
    // The checks run in order: trailing input after a finished stream, then too much output, then
    // Z_BUF_ERROR, meaning the input ran out before the stream ended.
    if (status == Z_STREAM_END) {
        if (z.avail_in != 0) out.error = "bytes after the end of the zlib stream";
    } else if (out.bytes.size() > limit)
        out.error = "more than " + std::to_string(limit) + " bytes inflated";
    else if (status == Z_BUF_ERROR)
        out.error = "the zlib stream is cut short";
    else
        out.error = z.msg ? z.msg : zError(status);
    inflateEnd(&z);
    // On any error the caller gets no partial output.
    if (!out.error.empty()) out.bytes.clear();
    return out;
}

} // namespace veltran
