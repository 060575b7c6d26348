// Encrypts and decrypts the whole content of a store: AES-256 in CBC mode with PKCS#7 padding, a
// fresh random initial vector per message stored in front of the cipher text. The key is 256
// random bits made on first use and kept in the secrets file. One encryptor serves every store;
// its messages run one at a time.
#pragma once

#include <openssl/types.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Dudeza
{

// The secrets-file item that holds the key.
inline constexpr const char* DUDEZA_ENCRYPTOR_KEY_IDENTIFIER = "com.daraduvov.dudeza.encryptor.key";

class DudezaEncryptor
{
public:
    DudezaEncryptor() = default;
    ~DudezaEncryptor();
    DudezaEncryptor(const DudezaEncryptor&) = delete;
    DudezaEncryptor& operator=(const DudezaEncryptor&) = delete;

    // Takes the key (making and keeping one when there is none) and creates both contexts.
    bool initialize();
    // The initial vector (16 bytes), then the cipher text; nothing on any failure.
    std::optional<std::vector<uint8_t>> encrypt(const std::vector<uint8_t>& message);
    // Nothing on any failure, a wrong padding included.
    std::optional<std::vector<uint8_t>> decrypt(const std::vector<uint8_t>& message);
    // Whether a key is had (taking it first if need be): without one nothing sealed can be read,
    // and that says nothing of the sealed bytes.
    bool hasKey();

    static std::optional<std::vector<uint8_t>> randomDataOfLength(size_t count);

private:
    bool InitializeLocked();
    void Release();

    std::mutex mLock;
    std::vector<uint8_t> mKey;
    bool mToldNoKey = false;
    EVP_CIPHER_CTX* m_encryptor = nullptr;
    EVP_CIPHER_CTX* m_decryptor = nullptr;
};

} // namespace Dudeza
