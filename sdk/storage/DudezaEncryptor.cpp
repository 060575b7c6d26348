// The store encryptor.
#include "sdk/storage/DudezaEncryptor.h"

#include "sdk/core/DudezaLog.h"
#include "sdk/storage/DudezaKeychainWrapper.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Dudeza
{
namespace
{

// The key length of AES-256, in bytes.
constexpr size_t kKeyLength = 32;
// The AES block size, which is also the length of the CBC initialization vector.
constexpr size_t kBlock = 16;

// The kept key, or a new one kept now; nothing, and WHY, when neither works. A secrets file that
// is there but cannot be read may hold the key the stores were sealed with: no other key is made
// over it.
std::optional<std::vector<uint8_t>> TakeKey(const char** why)
{
    std::optional<std::vector<uint8_t>> key =
        DudezaKeychainWrapper::readDataWithIdentifier(DUDEZA_ENCRYPTOR_KEY_IDENTIFIER, std::nullopt);
    // A kept value of any other length counts as no key and, if the file is readable, is replaced
    // by the new one below.
    if (key && key->size() == kKeyLength)
        return key;
    // This has to come before a key is generated: a missing result alone does not tell an absent
    // key from a file that could not be read.
    if (!DudezaKeychainWrapper::isReadable())
    {
        *why = "cannot be read; the stores sealed with its key are kept as they are, unused";
        return std::nullopt;
    }
    key = DudezaEncryptor::randomDataOfLength(kKeyLength);
    // The new key is handed out only once it has been written. Data sealed with an unsaved key
    // could not be opened after a restart.
    if (!key || !DudezaKeychainWrapper::writeData(*key, DUDEZA_ENCRYPTOR_KEY_IDENTIFIER, std::nullopt))
    {
        *why = "cannot be written; the sealed stores are not saved";
        return std::nullopt;
    }
    return key;
}

// Runs the whole message through a context reset with the vector; nothing on any failure.
std::optional<std::vector<uint8_t>> Run(EVP_CIPHER_CTX* context, const uint8_t* iv, const uint8_t* input,
                                        size_t length)
{
    // The null cipher and key and the -1 keep what InitializeLocked set, including the direction.
    // Only the vector changes, and whatever an earlier failed message left in the context is
    // dropped.
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, iv, -1) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting, so one spare block is enough for the output.
    std::vector<uint8_t> out(length + kBlock);
    int written = 0;
    int last = 0;
    // The final call writes behind what the update produced. When decrypting it also checks the
    // padding, so a damaged message or a wrong key usually ends here with nothing returned.
    if (EVP_CipherUpdate(context, out.data(), &written, input, static_cast<int>(length)) != 1 ||
        EVP_CipherFinal_ex(context, out.data() + written, &last) != 1)
        return std::nullopt;
    // Cut to the bytes really written: encrypting 20 bytes reserves 36, then the update writes 16
    // and the final call 16, leaving 32.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace

DudezaEncryptor::~DudezaEncryptor()
{
    Release();
}

void DudezaEncryptor::Release()
{
    // Freeing a null context does nothing, so this also serves a half-built pair. The pointers are
    // cleared afterwards because null is how the other methods see that a key must be taken first.
    EVP_CIPHER_CTX_free(m_encryptor);
    EVP_CIPHER_CTX_free(m_decryptor);
    m_encryptor = nullptr;
    m_decryptor = nullptr;
}

bool DudezaEncryptor::initialize()
{
    std::lock_guard lock(mLock);
    return InitializeLocked();
}

// Expects mLock to be held by the caller. Each call takes the key afresh and builds both contexts,
// or leaves both null and returns false.
bool DudezaEncryptor::InitializeLocked()
{
    Release();
    const char* why = "";
    const std::optional<std::vector<uint8_t>> key = TakeKey(&why);
    if (!key)
    {
        // Said once: every store asks again, and a home that cannot be read or written would
        // repeat the same line for each.
        if (!mToldNoKey)
            Log().writeTitle(DUDEZA_LOG_ERROR, "Encryptor", "No key for the stores: the secrets file %s %s",
                             DudezaKeychainWrapper::path().c_str(), why);
        mToldNoKey = true;
        return false;
    }
    mKey = *key;
    // Cipher, key and direction (1 encrypts, 0 decrypts) are set once here, without a vector; Run
    // supplies one for each message.
    m_encryptor = EVP_CIPHER_CTX_new();
    if (m_encryptor == nullptr ||
        EVP_CipherInit_ex(m_encryptor, EVP_aes_256_cbc(), nullptr, mKey.data(), nullptr, 1) != 1)
    {
        Log().writeTitle(DUDEZA_LOG_FATAL, "Encryptor", "DudezaEncryptor: Can't create encryptor, status %d",
                         -1);
        Release();
        return false;
    }
    m_decryptor = EVP_CIPHER_CTX_new();
    if (m_decryptor == nullptr ||
        EVP_CipherInit_ex(m_decryptor, EVP_aes_256_cbc(), nullptr, mKey.data(), nullptr, 0) != 1)
    {
        Log().writeTitle(DUDEZA_LOG_FATAL, "Encryptor", "DudezaEncryptor: Can't create decryptor, status %d",
                         -1);
        // The encrypting context already exists at this point; it is released too, so that the two
        // are present or absent together.
        Release();
        return false;
    }
    return true;
}

bool DudezaEncryptor::hasKey()
{
    std::lock_guard lock(mLock);
    // The contexts are built on first need. After a failure they stay null, so the next call tries
    // again.
    return (m_encryptor != nullptr && m_decryptor != nullptr) || InitializeLocked();
}

std::optional<std::vector<uint8_t>> DudezaEncryptor::encrypt(const std::vector<uint8_t>& message)
{
    std::lock_guard lock(mLock);
    if ((m_encryptor == nullptr || m_decryptor == nullptr) && !InitializeLocked())
        return std::nullopt;
    // A fresh random vector for each message makes equal messages seal to different bytes.
    const std::optional<std::vector<uint8_t>> iv = randomDataOfLength(kBlock);
    if (!iv)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> cipher = Run(m_encryptor, iv->data(), message.data(), message.size());
    if (!cipher)
        return std::nullopt;
    // The vector goes in front of the ciphertext, where decrypt looks for it. A 20-byte message
    // becomes 16 + 32 = 48 bytes.
    std::vector<uint8_t> out = *iv;
    out.insert(out.end(), cipher->begin(), cipher->end());
    return out;
}

std::optional<std::vector<uint8_t>> DudezaEncryptor::decrypt(const std::vector<uint8_t>& message)
{
    std::lock_guard lock(mLock);
    if ((m_encryptor == nullptr || m_decryptor == nullptr) && !InitializeLocked())
        return std::nullopt;
    // Without a whole vector there is nothing to split off, and the unsigned subtraction below
    // would wrap around.
    if (message.size() < kBlock)
        return std::nullopt;
    return Run(m_decryptor, message.data(), message.data() + kBlock, message.size() - kBlock);
}

std::optional<std::vector<uint8_t>> DudezaEncryptor::randomDataOfLength(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // A count of 0 skips the generator and gives an empty vector, which is distinct from the
    // nullopt of a failure.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
    {
        Log().writeTitle(DUDEZA_LOG_ERROR, "Encryptor", "Can't generate random bytes");
        return std::nullopt;
    }
    return bytes;
}

} // namespace Dudeza
