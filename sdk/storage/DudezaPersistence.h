// The SDK's persistent key-value stores. A store is named by an identifier and lives in one of
// four storages: a file under the SDK's document, cache or temporary folder, or an item of the
// secrets file. Each value is archived on its own (a write whose archive equals the stored one
// changes nothing); a store saves itself half a second after its last change, and the service
// saves every changed store when the application goes to the background. A whole store can be
// written encrypted.
//
// Store files are length-checked binary archives (CBOR) of "version" (101), "ecryption",
// "backUp" and either "content" (key to value archive) or, encrypted, "*content".
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Veze
{
class RunLoop;
}

namespace Dudeza
{

class DudezaEncryptor;

enum DudezaPersistenceStorage : int
{
    DudezaPersistenceStorageDocument = 0,
    DudezaPersistenceStorageCache = 1,
    DudezaPersistenceStorageTemp = 2,
    DudezaPersistenceStorageKeychain = 3,
};

enum DudezaPersistenceMergePolicy : int
{
    DudezaPersistenceMergeReplace = 0,
    DudezaPersistenceMergePreferSource = 1,
    DudezaPersistenceMergePreferTarget = 2,
};

inline constexpr const char* DUDEZA_PERSISTENCE_COMPONENT_ID = "com.daraduvov.dudeza.persistence";
inline constexpr const char* DUDEZA_INFO_KEY_KEYCHAIN_ACCESS_GROUP = "DudezaKeychainAccessGroup";
inline constexpr int DUDEZA_PERSISTENCE_VERSION = 101;
// The deepest nesting of lists and maps a store's archive may hold.
inline constexpr size_t kDudezaArchiveMaxDepth = 64;
// Seconds from the last change to the save.
inline constexpr double DUDEZA_PERSISTENCE_SAVE_DELAY = 0.5;

// Values are JSON values (binary data included); every value except a discarded one archives.
using PersistenceArgument = std::optional<nlohmann::json>;

class DudezaPersistence
{
public:
    virtual ~DudezaPersistence() = default;

    // Without a value the key is removed.
    virtual void setValue(const PersistenceArgument& value, const std::string& key) = 0;
    virtual std::optional<nlohmann::json> getValue(const std::string& key) = 0;
    virtual std::optional<std::string> getStringValue(const std::string& key) = 0;
    // Value, key, value, key, ... up to the first missing argument; stops at the first faulty one.
    virtual void addEntries(const std::vector<PersistenceArgument>& arguments) = 0;
    virtual void addEntriesFromDictionary(const nlohmann::json& entries) = 0;
    // Empties the store and deletes its file or secrets item.
    virtual void clean() = 0;
    // Saves the store when it changed.
    virtual void synchronize() = 0;
    virtual std::string identifier() const = 0;
    virtual DudezaPersistenceStorage storage() const = 0;
    virtual int remote() const = 0;
    virtual bool encryption() const = 0;
    virtual void setEncryption(bool encryption) = 0;
    virtual bool backUp() const = 0;
    virtual void setBackUp(bool backUp) = 0;
};

class DudezaPersistenceImpl final : public DudezaPersistence,
                                    public DudezaLogSource,
                                    public std::enable_shared_from_this<DudezaPersistenceImpl>
{
public:
    DudezaPersistenceImpl(std::string identifier, DudezaPersistenceStorage storage,
                          std::shared_ptr<DudezaEncryptor> encryptor, std::optional<std::string> accessGroup);
    ~DudezaPersistenceImpl() override;
    // A copy of the source's entries under another identifier, marked changed at once.
    static std::shared_ptr<DudezaPersistenceImpl> initWithPersistence(DudezaPersistenceImpl& source,
                                                                      const std::string& identifier);

    std::string getLogSourceTitle() const override { return "Persistence"; }

    void setValue(const PersistenceArgument& value, const std::string& key) override;
    std::optional<nlohmann::json> getValue(const std::string& key) override;
    std::optional<std::string> getStringValue(const std::string& key) override;
    void addEntries(const std::vector<PersistenceArgument>& arguments) override;
    void addEntriesFromDictionary(const nlohmann::json& entries) override;
    void clean() override;
    void synchronize() override;
    std::string identifier() const override { return m_identifier; }
    DudezaPersistenceStorage storage() const override { return m_storage; }
    int remote() const override { return m_remote; }
    bool encryption() const override;
    void setEncryption(bool encryption) override;
    bool backUp() const override;
    void setBackUp(bool backUp) override;

    // Loads the store from its file or secrets item.
    void restore();
    void merge(DudezaPersistenceImpl& source, int policy);
    bool changed() const;

    // The file of a store; nothing for secrets storage or when the folder cannot be made.
    static std::optional<std::string> getPersistencePath(const std::string& identifier, int storage);
    static bool existsWithIdentifier(const std::string& identifier, int storage,
                                     const std::optional<std::string>& accessGroup);
    static std::optional<std::string> persistenceStorageToName(int storage);
    static bool IsArchivable(const nlohmann::json& value);

    // Key to archived value.
    using Content = std::map<std::string, std::vector<uint8_t>>;
    // What a store file's bytes hold: its entries and flags, an archive of another version, or
    // damage (anything that does not decode, an encrypted one the encryptor cannot open).
    struct DecodedStore
    {
        enum class Result
        {
            Ok,
            OtherVersion,
            Damaged,
            // Sealed, and the encryptor has no key to open it with.
            NoKey,
        } mResult = Result::Damaged;
        int mVersion = 0;
        bool mEncryption = false;
        bool mBackUp = false;
        Content mContent;
    };
    static DecodedStore DecodeStore(const std::vector<uint8_t>& bytes, DudezaEncryptor* encryptor);
    // One value's archive read back: nothing for damaged or too deeply nested bytes; never throws.
    static std::optional<nlohmann::json> UnarchiveValue(const std::vector<uint8_t>& bytes);

private:
    void putValue(const nlohmann::json& value, const std::string& key);
    void loadPersistenceData();
    void savePersistenceData();
    void SetAside(const std::optional<std::string>& path, const std::vector<uint8_t>& bytes);
    void clearSynchronizeTimer();
    void flagChange();
    std::string StorageName() const;

    mutable std::recursive_mutex mLock;
    Content m_content;
    std::string m_identifier;
    DudezaPersistenceStorage m_storage;
    int m_remote = 0;
    std::shared_ptr<DudezaEncryptor> m_encryptor;
    bool m_encryption = false;
    bool m_backUp = false;
    bool m_changed = false;
    // The file is there but cannot be read: it is never saved over.
    bool m_unreadable = false;
    // The last save failed (and said so).
    bool m_saveFailed = false;
    Veze::RunLoop* mTimerLoop = nullptr;
    uint64_t m_synchronizeTimer = 0;
    std::optional<std::string> m_keychainAccessGroup;
};

class DudezaPersistenceService : public DudezaComponent, public DudezaLogSource
{
public:
    // The core's persistence service; null when there is no core.
    static DudezaPersistenceService* getComponent();
    static std::shared_ptr<DudezaPersistence> getAppPersistence(int storage);
    // The store "[COMPONENT]" followed by the id; nothing for an empty id.
    static std::shared_ptr<DudezaPersistence> getPersistenceForDudezaComponent(const std::string& componentId,
                                                                               int storage);
    static std::optional<std::string> persistenceStorageToName(int storage);

    std::string getLogSourceTitle() const override { return "PersistenceService"; }

    virtual std::shared_ptr<DudezaPersistence> getPersistence(const std::string& identifier, int storage) = 0;
    virtual void migratePersistence(const std::string& sourceIdentifier, int storage,
                                    const std::string& targetIdentifier, int policy) = 0;
};

class DudezaPersistenceServiceImpl final : public DudezaPersistenceService
{
public:
    std::string getComponentId() const override { return DUDEZA_PERSISTENCE_COMPONENT_ID; }
    void setup() override;
    void suspend() override;
    void teardown() override;

    std::shared_ptr<DudezaPersistence> getPersistence(const std::string& identifier, int storage) override;
    void migratePersistence(const std::string& sourceIdentifier, int storage,
                            const std::string& targetIdentifier, int policy) override;
    void synchronize();
    std::shared_ptr<DudezaPersistenceImpl> loadPersistenceById(const std::string& identifier, int storage);

private:
    static std::string CacheKey(const std::string& identifier, int storage);
    std::shared_ptr<DudezaPersistenceImpl> Cached(const std::string& key);

    std::mutex mLock;
    std::map<std::string, std::shared_ptr<DudezaPersistenceImpl>> m_persistences;
    std::shared_ptr<DudezaEncryptor> m_encryptor;
    std::optional<std::string> m_keychainAccessGroup;
};

} // namespace Dudeza
