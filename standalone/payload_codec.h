#pragma once
// The project a standalone player carries, in the layers it is stored with:
//   P  the project text in Windows-1252 (characters it cannot hold become '?')
//   A  P's length L (32-bit little-endian) and P encrypted with AES-256 in
//      16-byte blocks, the last one filled up with zeros
//   T  A in Base64, CR LF after every 64 characters and after the last line,
//      then one zero byte
//   Z  T's length N (32-bit little-endian) and T, as one zlib stream at level 9
// The payload is Z. A payload that does not decode raises TPayloadError
// naming the layer that failed.

#include "standalone/aes_ecb.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltran {

// The key text both programs hold; it is never written to any file.
inline constexpr std::string_view payload_key_text = "{E7F02D95-A61E-4B38-8D0F-3C2A95E1B476}";

enum class TPayloadLayer { trailer, zlib, base64, aes, project };

class TPayloadError : public std::runtime_error {
public:
    TPayloadError(TPayloadLayer layer, const std::string& detail);
    TPayloadLayer layer() const { return layer_; }

private:
    TPayloadLayer layer_;
};

// The key text's UTF-16LE bytes, the first min(32, characters) of them kept
// and zero-filled to 32, read as eight little-endian words by the key
// schedule: standard AES-256 with the bytes of every word reversed.
TAes256Key payload_aes_key(std::string_view key_text);

// Layer by layer; the from_ functions raise TPayloadError.
std::string encrypt_layer(std::string_view ansi, std::string_view key_text); // P -> A
std::string base64_layer(std::string_view a);                                // A -> T
std::string zlib_layer(std::string_view t);                                  // T -> Z
std::string from_zlib_layer(std::string_view z);                             // Z -> T
std::string from_base64_layer(std::string_view t);                           // T -> A
std::string decrypt_layer(std::string_view a, std::string_view key_text);    // A -> P

// P -> T and T -> P.
std::string aes_encrypt_text(std::string_view ansi, std::string_view key_text);
std::string aes_decrypt_text(std::string_view t, std::string_view key_text);

// Windows-1252 text to the payload and back.
std::string pack_ansi_payload(std::string_view ansi, std::string_view key_text);
std::string unpack_ansi_payload(std::string_view payload, std::string_view key_text);

// UTF-8 text to the payload and back.
std::string pack_payload(std::string_view text, std::string_view key_text);
std::string unpack_payload(std::string_view payload, std::string_view key_text);

} // namespace veltran
