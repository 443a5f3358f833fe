/*
 * Builds and takes apart the payload layer by layer: packing runs P to A to T to Z through
 * encrypt_layer, base64_layer and zlib_layer, and unpacking runs back through from_zlib_layer,
 * from_base64_layer and decrypt_layer. The UTF-8 forms convert to and from Windows-1252 at the
 * outer end. Each decoding check throws TPayloadError tagged with its layer. A length read from
 * the bytes is compared with the bytes that follow it before any slice is taken, and inflation is
 * capped by max_inflated_size.
 */
#include "standalone/payload_codec.h"

#include "engine/text/codepage.h"
#include "shell/file_io.h"
#include "standalone/little_endian.h"
#include "standalone/zlib_stream.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace veltran {
namespace {

constexpr std::size_t length_size = 4;
constexpr std::size_t base64_line = 64;

// Indexed by the TPayloadLayer value, so its order must match the enum's.
constexpr const char* layer_names[] = {"trailer", "zlib", "Base64", "AES", "project"};

std::string layer_error_text(TPayloadLayer layer, const std::string& detail) {
    return std::string("Damaged CODE project, ") + layer_names[static_cast<int>(layer)] +
           " layer: " + detail;
}

// The inflated size of the largest project text the programs read: a longer
// stream is forged, and is not inflated further.
constexpr std::size_t max_inflated_size() {
    // Each step mirrors a packing layer: A is L plus P rounded up to whole blocks, Base64 gives 4
    // characters per 3 bytes, and each line adds CR LF, with N and the zero byte on top. For a
    // 20-byte P, A is 4 + 32 = 36, Base64 is 48, that makes 1 line, and the total is 4 + 48 + 2 +
    // 1 = 55.
    const std::size_t a =
        length_size + (max_document_size + aes_block_size - 1) / aes_block_size * aes_block_size;
    const std::size_t base64 = (a + 2) / 3 * 4;
    const std::size_t lines = (base64 + base64_line - 1) / base64_line;
    return length_size + base64 + 2 * lines + 1;
}

// The signed length at the start of `bytes`; -1 when the bytes are too few.
std::int64_t read_length(std::string_view bytes) {
    // int32_le_at gives a signed value, so a stored length with its top bit set comes back
    // negative, and the callers refuse it just as they refuse -1.
    return bytes.size() < length_size ? -1 : int32_le_at(bytes, 0);
}

std::string zero_filled_blocks(std::string_view bytes) {
    std::string blocks(bytes);
    // Rounds up to whole 16-byte blocks: 20 bytes become 32, and 0 stays 0.
    blocks.resize((bytes.size() + aes_block_size - 1) / aes_block_size * aes_block_size, '\0');
    return blocks;
}

} // namespace

TPayloadError::TPayloadError(TPayloadLayer layer, const std::string& detail)
    : std::runtime_error(layer_error_text(layer, detail)), layer_(layer) {}

TAes256Key payload_aes_key(std::string_view key_text) {
    const std::u16string units = utf8_to_utf16(key_text);
    // kept counts bytes but is bounded by the number of UTF-16 units, so units[i / 2] stays in
    // range. A 10-character key gives its first 10 bytes (5 characters) followed by zeros.
    const std::size_t kept = std::min<std::size_t>(32, units.size());
    TAes256Key material{};
    for (std::size_t i = 0; i < kept; ++i)
        material[i] = static_cast<unsigned char>(units[i / 2] >> (i % 2 * 8) & 0xFF);
    TAes256Key key{};
    // Reverses the four bytes inside each of the eight words: material bytes 0 to 3 land at key
    // bytes 3 to 0.
    for (std::size_t word = 0; word < 8; ++word)
        for (std::size_t j = 0; j < 4; ++j)
            key[4 * word + j] = material[4 * word + 3 - j];
    return key;
}

std::string encrypt_layer(std::string_view ansi, std::string_view key_text) {
    std::string a;
    // L is the text's own length, taken before zero filling; decrypt_layer trims the padding back
    // to it.
    append_int32_le(a, static_cast<std::int32_t>(ansi.size()));
    a += aes256_ecb(zero_filled_blocks(ansi), payload_aes_key(key_text), TAesDirection::encrypt);
    return a;
}

std::string base64_layer(std::string_view a) {
    const QByteArray base64 =
        QByteArray::fromRawData(a.data(), static_cast<qsizetype>(a.size())).toBase64();
    const std::string_view text(base64.constData(), static_cast<std::size_t>(base64.size()));
    std::string t;
    // Leaves room for the text, a CR LF for each full line, and the last line's CR LF plus the
    // zero byte.
    t.reserve(text.size() + text.size() / base64_line * 2 + 3);
    // Every line gets CR LF, the short last one too: 100 characters give a 64-character line and a
    // 36-character line. Empty input gives no lines, only the zero byte.
    for (std::size_t i = 0; i < text.size(); i += base64_line)
        t.append(text.substr(i, base64_line)).append("\r\n");
    t += '\0';
    return t;
}

std::string zlib_layer(std::string_view t) {
    std::string n_and_t;
    append_int32_le(n_and_t, static_cast<std::int32_t>(t.size()));
    n_and_t += t;
    return deflate_zlib(n_and_t);
}

std::string from_zlib_layer(std::string_view z) {
    const TInflated inflated = inflate_zlib(z, max_inflated_size());
    // Any error text from inflate_zlib becomes a zlib-layer TPayloadError.
    if (!inflated.error.empty()) throw TPayloadError(TPayloadLayer::zlib, inflated.error);
    const std::int64_t n = read_length(inflated.bytes);
    // follows is the number of bytes after N, and 0 when fewer than four bytes came out, so the
    // subtraction cannot wrap.
    const std::size_t follows =
        inflated.bytes.size() - std::min(length_size, inflated.bytes.size());
    if (n < 0 || static_cast<std::size_t>(n) > follows)
        throw TPayloadError(TPayloadLayer::zlib, "the text length N=" + std::to_string(n) +
                                                     " exceeds the " + std::to_string(follows) +
                                                     " bytes that follow");
    // Bytes beyond the N that T holds are ignored.
    return inflated.bytes.substr(length_size, static_cast<std::size_t>(n));
}

std::string from_base64_layer(std::string_view t) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(t.size()));
    // Reads only up to the first zero byte, or the whole input when there is none, and drops CR
    // and LF. The line breaks that base64_layer adds therefore never reach the strict decoder.
    for (const char c : t.substr(0, t.find('\0')))
        if (c != '\r' && c != '\n') text += c;
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw TPayloadError(TPayloadLayer::base64, "the text is not Base64");
    return decoded.decoded.toStdString();
}

std::string decrypt_layer(std::string_view a, std::string_view key_text) {
    const std::int64_t length = read_length(a);
    const std::size_t follows = a.size() - std::min(length_size, a.size());
    if (length < 0 || static_cast<std::size_t>(length) > follows)
        throw TPayloadError(TPayloadLayer::aes, "the text length L=" + std::to_string(length) +
                                                    " exceeds the " + std::to_string(follows) +
                                                    " bytes that follow");
    // A ciphertext that is not a multiple of 16 bytes is zero-filled to whole blocks before
    // decryption. The plaintext is then cut to L, which drops the padding that encrypt_layer
    // added.
    std::string p = aes256_ecb(zero_filled_blocks(a.substr(length_size)), payload_aes_key(key_text),
                               TAesDirection::decrypt);
    p.resize(static_cast<std::size_t>(length));
    return p;
}

std::string aes_encrypt_text(std::string_view ansi, std::string_view key_text) {
    return base64_layer(encrypt_layer(ansi, key_text));
}

std::string aes_decrypt_text(std::string_view t, std::string_view key_text) {
    return decrypt_layer(from_base64_layer(t), key_text);
}

std::string pack_ansi_payload(std::string_view ansi, std::string_view key_text) {
    return zlib_layer(aes_encrypt_text(ansi, key_text));
}

std::string unpack_ansi_payload(std::string_view payload, std::string_view key_text) {
    return aes_decrypt_text(from_zlib_layer(payload), key_text);
}

std::string pack_payload(std::string_view text, std::string_view key_text) {
    // Characters that Windows-1252 cannot hold do not survive this conversion, so unpack_payload
    // returns the same text only when all of it fits that code page.
    return pack_ansi_payload(utf8_to_cp1252(text), key_text);
}

std::string unpack_payload(std::string_view payload, std::string_view key_text) {
    return cp1252_to_utf8(unpack_ansi_payload(payload, key_text));
}

} // namespace veltran
