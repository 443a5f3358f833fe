/*
 * Encrypts or decrypts whole 16-byte blocks with AES-256 in ECB mode through OpenSSL's EVP calls,
 * with padding turned off so that the output is exactly as long as the input. Any failure raises
 * an exception instead of returning partial output.
 */
#include "standalone/aes_ecb.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace veltran {
namespace {

// Lets a unique_ptr free the cipher context on every path, including the throws below.
struct TCipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

} // namespace

std::string aes256_ecb(std::string_view blocks, const TAes256Key& key, TAesDirection direction) {
    if (blocks.size() % aes_block_size != 0)
        throw std::invalid_argument("AES input is not a whole number of blocks");
    const std::unique_ptr<EVP_CIPHER_CTX, TCipherFree> context(EVP_CIPHER_CTX_new());
    const int encrypt = direction == TAesDirection::encrypt ? 1 : 0;
    std::string out(blocks.size(), '\0');
    auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int final_written = 0;
    // The && chain stops at a null context or at the first call that does not return 1; the IV is
    // null because ECB uses none.
    const bool ok = context &&
                    EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(),
                                      nullptr, encrypt) == 1 &&
                    EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                    EVP_CipherUpdate(context.get(), out_bytes, &written,
                                     reinterpret_cast<const unsigned char*>(blocks.data()),
                                     static_cast<int>(blocks.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), out_bytes + written, &final_written) == 1;
    // With padding off, the final step writes nothing, so the two counts together must equal the
    // input size.
    if (!ok || static_cast<std::size_t>(written + final_written) != blocks.size())
        throw std::runtime_error("OpenSSL AES-256-ECB failed");
    return out;
}

} // namespace veltran
