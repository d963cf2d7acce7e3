/*
 * Runs AES-CBC through OpenSSL's EVP interface, with one routine for both directions. Sizes are
 * checked before a context is created, so bad arguments get their own status and later errors come
 * from the cipher or the padding.
 */
#include "platform/security/aes_cbc.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace platform {
namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const EVP_CIPHER* cipherForKey(const Data& key) {
  switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

CryptoResult run(bool encrypting, const Data& key, const Data& iv, const Data& input,
                 BlockPadding padding) {
  const EVP_CIPHER* cipher = cipherForKey(key);
  if (!cipher) return {CryptoStatus::keySizeError, {}};
  // EVP takes and reports lengths as int, so the input plus one extra block must still fit in one.
  if (iv.size() != AesCbc::blockSize || input.size() > INT_MAX - AesCbc::blockSize) {
    return {CryptoStatus::paramError, {}};
  }
  const bool padded = padding == BlockPadding::pkcs7;
  const bool wholeBlocks = input.size() % AesCbc::blockSize == 0;
  // Only padded encryption can take a partial last block.
  if ((!encrypting || !padded) && !wholeBlocks) return {CryptoStatus::alignmentError, {}};
  // Padding adds at least one byte, so even an empty plaintext encrypts to a full block.
  if (!encrypting && padded && input.empty()) return {CryptoStatus::alignmentError, {}};

  Context context(EVP_CIPHER_CTX_new());
  if (!context ||
      EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypting ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), padded ? 1 : 0) != 1) {
    return {CryptoStatus::failure, {}};
  }
  // Leaves room for the padding block: 16 bytes of plaintext become 32.
  Data output(input.size() + AesCbc::blockSize);
  int updated = 0;
  int finished = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &updated, input.data(),
                       static_cast<int>(input.size())) != 1) {
    // Wiped before release, since the buffer may already hold decrypted text.
    OPENSSL_cleanse(output.data(), output.size());
    return {CryptoStatus::failure, {}};
  }
  if (EVP_CipherFinal_ex(context.get(), output.data() + updated, &finished) != 1) {
    // Whole blocks were checked above, so only the padding can be at fault here.
    OPENSSL_cleanse(output.data(), output.size());
    return {encrypting ? CryptoStatus::failure : CryptoStatus::decodeError, {}};
  }
  // Drops the unused end. Encrypting 20 bytes allocates 36, of which update writes 16 and final
  // another 16, leaving 32.
  output.resize(static_cast<std::size_t>(updated + finished));
  return {CryptoStatus::success, std::move(output)};
}

}  // namespace

CryptoResult AesCbc::encrypt(const Data& key, const Data& iv, const Data& plaintext,
                             BlockPadding padding) {
  return run(true, key, iv, plaintext, padding);
}

CryptoResult AesCbc::decrypt(const Data& key, const Data& iv, const Data& ciphertext,
                             BlockPadding padding) {
  return run(false, key, iv, ciphertext, padding);
}

}  // namespace platform
