#pragma once
// AES-256 (FIPS-197) over whole 16-byte blocks, each on its own (ECB, no
// padding), through OpenSSL's EVP interface.

#include <array>
#include <string>
#include <string_view>

namespace veltran {

inline constexpr std::size_t aes_block_size = 16;
using TAes256Key = std::array<unsigned char, 32>;

enum class TAesDirection { encrypt, decrypt };

// `blocks` must be a whole number of blocks.
std::string aes256_ecb(std::string_view blocks, const TAes256Key& key, TAesDirection direction);

} // namespace veltran
