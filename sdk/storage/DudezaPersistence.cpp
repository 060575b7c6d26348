// The SDK's persistent stores and the persistence service.
#include "sdk/storage/DudezaPersistence.h"

#include "framework/platform/RunLoop.h"
#include "framework/util/AtomicFile.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/storage/DudezaEncryptor.h"
#include "sdk/storage/DudezaKeychainWrapper.h"

#include <cstdio>
#include <filesystem>

namespace Dudeza
{
namespace
{

using Json = nlohmann::json;

// Keeps named key-value stores in memory, each value as its own CBOR bytes, and saves a whole
// store as one CBOR archive in a file or a secrets item. A new value set under a key marks the
// store changed and restarts a timer on the main run loop; the timer or a call to synchronize
// saves it. Loading checks sizes and depth, decodes, then checks version, key and content before
// it fills the store. The service caches one store per identifier and storage, so callers share
// content, and its setup must come first because it empties that cache and makes the encryptor.
std::vector<uint8_t> Archive(const Json& value)
{
    return Json::to_cbor(value);
}

// Whether the bytes are one whole archive whose sizes fit in them and whose nesting stays
// within the bound, walked without recursion: the decoder itself recurses per level and trusts
// declared sizes. Indefinite lengths and tags, which the stores never write, are refused.
bool IsBoundedArchive(const std::vector<uint8_t>& bytes)
{
    // The bytes 82 01 02, a list of two numbers, show the walk: the first byte takes the bottom
    // count from 1 to 0 and pushes 2, the next two bring that to 0, both levels close, and
    // position 3 equals the size, so the answer is true.
    size_t at = 0;
    // Items still to read at each open level; the bottom level is the one top value.
    std::vector<uint64_t> pending{1};
    while (!pending.empty())
    {
        // A level with nothing left closes without reading a byte, which is also how an empty list
        // or map ends.
        if (pending.back() == 0)
        {
            pending.pop_back();
            continue;
        }
        --pending.back();
        // An item is still owed but the bytes have run out, so the archive is cut short.
        if (at >= bytes.size())
            return false;
        // The top three bits give the kind of item, the low five its argument or the width of it:
        // 0x82 splits into 4 and 2.
        const unsigned major = bytes[at] >> 5;
        const unsigned info = bytes[at] & 31u;
        ++at;
        uint64_t argument = info;
        // From 24 to 27 the argument follows in 1, 2, 4 or 8 bytes, high byte first: 19 01 00
        // gives info 25, width 2 and argument 256. The subtraction below cannot wrap, as the
        // position is at most the size.
        if (info >= 24 && info <= 27)
        {
            const size_t width = size_t(1) << (info - 24);
            if (bytes.size() - at < width)
                return false;
            argument = 0;
            for (size_t i = 0; i < width; ++i)
                argument = (argument << 8) | bytes[at++];
        }
        else if (info > 27)
            return false;
        // Sizes are compared with the bytes left instead of being added to the position, because a
        // declared size near the 64-bit limit would wrap the sum and pass.
        const uint64_t left = bytes.size() - at;
        switch (major)
        {
        case 2: // bytes
        case 3: // text
            if (argument > left)
                return false;
            at += static_cast<size_t>(argument);
            break;
        case 4: // list
        case 5: // map
            // Every item takes at least one byte.
            if (argument > left || pending.size() > kDudezaArchiveMaxDepth)
                return false;
            // A map has a key and a value per pair, so a count of 3 leaves 6 items to read.
            // Doubling cannot overflow, since the count was just held to the bytes left.
            pending.push_back(major == 5 ? argument * 2 : argument);
            break;
        case 6: // tag
            return false;
        // The bytes of a wide number or a float were already passed over as its argument, so
        // nothing is left to skip.
        default: // numbers and simple values
            break;
        }
    }
    // Bytes left over after the one top value make the whole archive invalid.
    return at == bytes.size();
}

// Nothing when the bytes are no complete, bounded archive of one value; never throws.
std::optional<Json> Unarchive(const std::vector<uint8_t>& bytes)
{
    if (!IsBoundedArchive(bytes))
        return std::nullopt;
    try
    {
        // Strict mode refuses trailing bytes, and with exceptions turned off a parse error comes
        // back as a discarded value. The catch is for what can still be thrown, such as a failed
        // allocation.
        Json value = Json::from_cbor(bytes, true, false);
        if (value.is_discarded())
            return std::nullopt;
        return value;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

} // namespace

// ---- One store ----

DudezaPersistenceImpl::DudezaPersistenceImpl(std::string identifier, DudezaPersistenceStorage storage,
                                             std::shared_ptr<DudezaEncryptor> encryptor,
                                             std::optional<std::string> accessGroup)
    : m_identifier(std::move(identifier)), m_storage(storage), m_encryptor(std::move(encryptor)),
      m_keychainAccessGroup(std::move(accessGroup))
{
}

// Only the pending timer is cancelled; nothing is saved here. An owner that wants the last changes
// kept has to call synchronize before letting go of the store, as the service's teardown does.
DudezaPersistenceImpl::~DudezaPersistenceImpl()
{
    clearSynchronizeTimer();
}

std::shared_ptr<DudezaPersistenceImpl>
DudezaPersistenceImpl::initWithPersistence(DudezaPersistenceImpl& source, const std::string& identifier)
{
    // The source stays locked for the whole copy so that the content and the flags taken from it
    // belong to the same moment.
    std::lock_guard lock(source.mLock);
    auto copy = std::make_shared<DudezaPersistenceImpl>(identifier, source.m_storage, source.m_encryptor,
                                                        source.m_keychainAccessGroup);
    copy->m_content = source.m_content;
    copy->m_remote = source.m_remote;
    copy->m_encryption = source.m_encryption;
    copy->m_backUp = source.m_backUp;
    // Marks the copy as changed, so that the first synchronize writes it although no key was set
    // on it. It needs the shared_ptr made above, because the timer holds the store through
    // weak_from_this.
    copy->flagChange();
    return copy;
}

std::optional<std::string> DudezaPersistenceImpl::persistenceStorageToName(int storage)
{
    switch (storage)
    {
    case DudezaPersistenceStorageDocument:
        return "document";
    case DudezaPersistenceStorageCache:
        return "cache";
    case DudezaPersistenceStorageTemp:
        return "temp";
    case DudezaPersistenceStorageKeychain:
        return "keychain";
    // An unknown number has no name; StorageName and getPersistencePath then show "(null)" in
    // their log lines.
    default:
        return std::nullopt;
    }
}

std::string DudezaPersistenceImpl::StorageName() const
{
    return persistenceStorageToName(m_storage).value_or("(null)");
}

// Looks through lists and objects at every depth, because a discarded value, which is what a
// failed parse gives, may sit inside an otherwise good one. An empty list or object passes.
bool DudezaPersistenceImpl::IsArchivable(const Json& value)
{
    if (value.is_discarded())
        return false;
    if (value.is_structured())
        for (const Json& element : value)
            if (!IsArchivable(element))
                return false;
    return true;
}

std::optional<std::string> DudezaPersistenceImpl::getPersistencePath(const std::string& identifier,
                                                                     int storage)
{
    if (identifier.empty())
        return std::nullopt;
    DudezaApplicationEnvironment* environment = DudezaApplicationEnvironment::getComponent();
    const std::string storageName = persistenceStorageToName(storage).value_or("(null)");
    // Only document, cache and temp have a path. The range test relies on document being the
    // lowest and temp the highest of these numbers, with keychain outside them.
    if (environment == nullptr || storage < DudezaPersistenceStorageDocument ||
        storage > DudezaPersistenceStorageTemp)
    {
        Log().writeTitle(DUDEZA_LOG_FATAL, "Persistence", "Error: Can't get persistence path for storage: %s",
                         storageName.c_str());
        return std::nullopt;
    }
    const std::string base = storage == DudezaPersistenceStorageDocument ? environment->getDocumentPath()
                             : storage == DudezaPersistenceStorageCache  ? environment->getCachePath()
                                                                         : environment->getTempPath();
    const std::string folder = base + "/persistence";
    std::error_code error;
    // A folder that exists already is no error. Since existsWithIdentifier comes through here too,
    // merely asking for a file store creates the folder.
    std::filesystem::create_directories(folder, error);
    // The store that needs the folder tells of the failure, once.
    if (error)
        return std::nullopt;
    // The identifier names one file inside the folder, never a path elsewhere.
    std::string fileName = identifier;
    // With this the identifier "a/b" gives the file a_b.dat in the folder instead of a file in a
    // subfolder a.
    for (char& c : fileName)
        if (c == '/')
            c = '_';
    if (fileName == "." || fileName == "..")
        fileName = "_" + fileName;
    return folder + "/" + fileName + ".dat";
}

bool DudezaPersistenceImpl::existsWithIdentifier(const std::string& identifier, int storage,
                                                 const std::optional<std::string>& accessGroup)
{
    if (storage == DudezaPersistenceStorageKeychain)
        return DudezaKeychainWrapper::existsWithIdentifier(identifier, accessGroup);
    // No path, whether from an empty identifier, an unknown storage or a folder that cannot be
    // made, counts as no store.
    const std::optional<std::string> path = getPersistencePath(identifier, storage);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

// An empty optional removes the key, while a JSON null is a value like others and is stored.
// Removing a key that is not there changes nothing and starts no save.
void DudezaPersistenceImpl::setValue(const PersistenceArgument& value, const std::string& key)
{
    if (key.empty())
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Cannot accept an invalid string %s as key", key.c_str());
        return;
    }
    // The lock is held through putValue and flagChange, which takes it again on the same thread,
    // so mLock has to be a mutex that its owner may lock repeatedly.
    std::lock_guard lock(mLock);
    if (value)
    {
        if (IsArchivable(*value))
            putValue(*value, key);
        else
            Log().writeSource(DUDEZA_LOG_FATAL, this,
                              "Cannot archive value %s, expect it conforming NSCoding protocol",
                              "<discarded>");
    }
    else if (m_content.erase(key) != 0)
        flagChange();
}

// Callers hold mLock and have checked the value and the key.
void DudezaPersistenceImpl::putValue(const Json& value, const std::string& key)
{
    std::vector<uint8_t> bytes = Archive(value);
    const auto found = m_content.find(key);
    // Equal bytes mean an equal value, so setting 5 over a stored 5 compares 0x05 with 0x05 and
    // neither marks the store nor restarts the timer.
    if (found != m_content.end() && found->second == bytes)
        return;
    m_content[key] = std::move(bytes);
    flagChange();
}

std::optional<Json> DudezaPersistenceImpl::getValue(const std::string& key)
{
    std::lock_guard lock(mLock);
    const auto found = m_content.find(key);
    if (found == m_content.end())
        return std::nullopt;
    // Each read decodes the bytes afresh, so the caller gets its own copy and cannot alter the
    // store through it. Bytes that do not decode look the same to the caller as a missing key.
    return Unarchive(found->second);
}

std::optional<std::string> DudezaPersistenceImpl::getStringValue(const std::string& key)
{
    const std::optional<Json> value = getValue(key);
    if (!value)
        return std::nullopt;
    // A value of another type is not converted: a stored 5 is logged and gives nothing, not "5".
    if (value->is_string())
        return value->get<std::string>();
    Log().writeSource(DUDEZA_LOG_FATAL, this, "Invalid value type for getStringValue call, value is %s",
                      value->dump().c_str());
    return std::nullopt;
}

// Takes a flat list of value, key, value, key and so on, the value first. The list ends at the
// first empty argument or at its end, and a last value without a key is checked but not stored:
// {1, "a", 2} stores only 1 under "a".
void DudezaPersistenceImpl::addEntries(const std::vector<PersistenceArgument>& arguments)
{
    // Held over the whole list, so no reader or save on another thread sees half of it.
    std::lock_guard lock(mLock);
    for (size_t index = 0; index < arguments.size() && arguments[index]; ++index)
    {
        const Json& argument = *arguments[index];
        if (index % 2 == 0)
        {
            if (!IsArchivable(argument))
            {
                Log().writeSource(
                    DUDEZA_LOG_FATAL, this,
                    "Invalid value in DudezaPersistenceImpl::addEntries at index %d, expect conforming "
                    "NSCoding protocol",
                    static_cast<int>(index));
                // A bad value or key ends the call, but the pairs before it stay in the store.
                return;
            }
            continue;
        }
        if (!argument.is_string() || argument.get_ref<const std::string&>().empty())
        {
            Log().writeSource(
                DUDEZA_LOG_FATAL, this,
                "Invalid key in DudezaPersistenceImpl::addEntries at index %d, not a valid string",
                static_cast<int>(index));
            return;
        }
        // An odd index is a key, and the value just before it passed its check in the previous
        // round.
        putValue(*arguments[index - 1], argument.get<std::string>());
    }
}

// Anything but a JSON object is ignored. A bad entry is skipped and the others still go in, unlike
// addEntries, which stops at the first bad one.
void DudezaPersistenceImpl::addEntriesFromDictionary(const Json& entries)
{
    if (!entries.is_object())
        return;
    std::lock_guard lock(mLock);
    for (const auto& [key, value] : entries.items())
    {
        if (key.empty())
        {
            Log().writeSource(
                DUDEZA_LOG_ERROR, this,
                "Invalid key %s in DudezaPersistenceImpl::addEntriesInDictionary, not a string, skip it",
                key.c_str());
            continue;
        }
        if (!IsArchivable(value))
        {
            Log().writeSource(
                DUDEZA_LOG_ERROR, this,
                "Invalid value %s for key %s in DudezaPersistenceImpl::addEntriesInDictionary, expect "
                "conforming NSCoding protocol, skip it",
                "<discarded>", key.c_str());
            continue;
        }
        putValue(value, key);
    }
}

// Empties the memory and deletes the saved copy under the same lock, so a save cannot run in
// between. The encryption and backup flags keep their values.
void DudezaPersistenceImpl::clean()
{
    std::lock_guard lock(mLock);
    m_content.clear();
    if (m_storage == DudezaPersistenceStorageKeychain)
    {
        DudezaKeychainWrapper::cleanWithIdentifier(m_identifier, m_keychainAccessGroup);
        return;
    }
    const std::optional<std::string> path = getPersistencePath(m_identifier, m_storage);
    std::error_code error;
    // A file that is not there is no failure; only one that exists and cannot be removed is
    // logged.
    if (path && std::filesystem::exists(*path, error) && !std::filesystem::remove(*path, error))
        Log().writeSource(DUDEZA_LOG_ERROR, this, "Fail to clean persistence file for id[%s] in storage %s",
                          m_identifier.c_str(), StorageName().c_str());
}

// Each call cancels the pending timer and starts a new one, so a burst of changes ends in one
// save, a full delay after the last of them.
void DudezaPersistenceImpl::flagChange()
{
    std::lock_guard lock(mLock);
    m_changed = true;
    clearSynchronizeTimer();
    // The save runs on the main run loop, whichever thread made the change: the network worker's
    // loop ends with the worker, the stores live on.
    mTimerLoop = &Veze::RunLoop::Main();
    // A weak pointer keeps the timer from holding the store alive; when the store has gone by the
    // time it fires, nothing happens.
    std::weak_ptr<DudezaPersistenceImpl> weak = weak_from_this();
    m_synchronizeTimer =
        mTimerLoop->ScheduleTimer(DUDEZA_PERSISTENCE_SAVE_DELAY, false,
                                  [weak]
                                  {
                                      if (const std::shared_ptr<DudezaPersistenceImpl> store = weak.lock())
                                          store->synchronize();
                                  });
}

void DudezaPersistenceImpl::clearSynchronizeTimer()
{
    std::lock_guard lock(mLock);
    // The timer is cancelled on the loop that made it, so the loop and the number are kept and
    // cleared together. Zero stands for no timer, which makes a second call harmless.
    if (mTimerLoop != nullptr && m_synchronizeTimer != 0)
        mTimerLoop->InvalidateTimer(m_synchronizeTimer);
    m_synchronizeTimer = 0;
    mTimerLoop = nullptr;
}

// Saves now instead of at the timer, and does nothing for an unchanged store. When the save fails,
// m_changed stays set and a later call tries again, but no new timer starts until the next change.
void DudezaPersistenceImpl::synchronize()
{
    std::lock_guard lock(mLock);
    if (!m_changed)
        return;
    clearSynchronizeTimer();
    savePersistenceData();
}

bool DudezaPersistenceImpl::changed() const
{
    std::lock_guard lock(mLock);
    return m_changed;
}

// Runs under the lock that synchronize holds.
void DudezaPersistenceImpl::savePersistenceData()
{
    Json content = Json::object();
    // Every value is already CBOR and goes in as a byte string, so it is archived twice: 5 is the
    // byte 05 in memory and 41 05 inside the content. DecodeStore takes off the outer layer and
    // getValue the inner one.
    for (const auto& [key, bytes] : m_content)
        content[key] = Json::binary(bytes);
    Json archive = Json::object();
    archive["version"] = DUDEZA_PERSISTENCE_VERSION;
    // DecodeStore looks for exactly this spelling. With another one here or there, a sealed store
    // would read as unencrypted and fail for lack of "content".
    archive["ecryption"] = m_encryption;
    archive["backUp"] = m_backUp;
    // Set when the saved bytes could not be read or their key was missing. Returning before any
    // write keeps those bytes as they are; the store then works in memory only.
    if (m_unreadable)
        return;
    bool ok = true;
    if (m_encryption)
    {
        const std::optional<std::vector<uint8_t>> sealed =
            m_encryptor ? m_encryptor->encrypt(Archive(content)) : std::nullopt;
        // With no encryptor or a failed encrypt the save fails as a whole. It never falls back to
        // writing the content in the clear.
        ok = sealed.has_value();
        if (ok)
            archive["*content"] = Json::binary(*sealed);
    }
    else
        archive["content"] = std::move(content);

    const std::vector<uint8_t> bytes = Archive(archive);
    // After a failed sealing both branches are skipped, so the copy saved earlier stays in place.
    if (ok && m_storage == DudezaPersistenceStorageKeychain)
        ok = DudezaKeychainWrapper::writeData(bytes, m_identifier, m_keychainAccessGroup);
    else if (ok)
    {
        const std::optional<std::string> path = getPersistencePath(m_identifier, m_storage);
        // Stores are the SDK's own: no other user reads them.
        ok = path && Veze::WriteFileAtomically(*path, bytes.data(), bytes.size(), Veze::kPrivateFileMode);
        // This host keeps no device backup, so the backUp flag only travels in the file.
    }
    if (!ok)
    {
        // One line per store while its saves keep failing (a folder that cannot be written).
        if (!m_saveFailed)
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Fail to save persistence file for id[%s] in storage %s", m_identifier.c_str(),
                              StorageName().c_str());
        // m_changed is left set so that the data still counts as unsaved. A later success clears
        // m_saveFailed, and a new run of failures is then logged again.
        m_saveFailed = true;
        return;
    }
    m_saveFailed = false;
    m_changed = false;
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Synchronize persistence for id[%s] in storage %s",
                      m_identifier.c_str(), StorageName().c_str());
}

void DudezaPersistenceImpl::restore()
{
    std::lock_guard lock(mLock);
    loadPersistenceData();
}

std::optional<Json> DudezaPersistenceImpl::UnarchiveValue(const std::vector<uint8_t>& bytes)
{
    return Unarchive(bytes);
}

// Works on the bytes alone and touches no store, so the caller decides what each result means. An
// early return that sets no result leaves mResult at its initial value.
DudezaPersistenceImpl::DecodedStore DudezaPersistenceImpl::DecodeStore(const std::vector<uint8_t>& bytes,
                                                                       DudezaEncryptor* encryptor)
{
    DecodedStore decoded;
    const std::optional<Json> archive = Unarchive(bytes);
    if (!archive || !archive->is_object())
        return decoded;
    // The version is checked before any other field, because the rest of the layout is only known
    // for this version. A missing version is reported as 0.
    const auto version = archive->find("version");
    if (version == archive->end() || !version->is_number_integer() ||
        version->get<int64_t>() != DUDEZA_PERSISTENCE_VERSION)
    {
        decoded.mVersion = version != archive->end() ? JsonToInt32(*version) : 0;
        decoded.mResult = DecodedStore::Result::OtherVersion;
        return decoded;
    }
    decoded.mVersion = DUDEZA_PERSISTENCE_VERSION;
    const auto encrypted = archive->find("ecryption");
    const auto backUp = archive->find("backUp");
    // A flag that is missing or no boolean reads as false; the store is then expected to hold a
    // plain "content".
    decoded.mEncryption = encrypted != archive->end() && encrypted->is_boolean() && encrypted->get<bool>();
    decoded.mBackUp = backUp != archive->end() && backUp->is_boolean() && backUp->get<bool>();
    Json content;
    if (decoded.mEncryption)
    {
        const auto sealed = archive->find("*content");
        if (sealed == archive->end() || !sealed->is_binary())
            return decoded;
        // Asked before decrypting, because decrypt gives nothing both without a key and for bad
        // bytes. Without this step a store whose key is merely out of reach would pass for a
        // broken one.
        if (encryptor == nullptr || !encryptor->hasKey())
        {
            decoded.mResult = DecodedStore::Result::NoKey;
            return decoded;
        }
        const std::optional<std::vector<uint8_t>> plain = encryptor->decrypt(sealed->get_binary());
        // The decrypted bytes go through the same bounded check as the outer archive, since that
        // one saw the sealed part only as a byte string.
        std::optional<Json> root = plain ? Unarchive(*plain) : std::nullopt;
        if (!root)
            return decoded;
        content = std::move(*root);
    }
    else
    {
        const auto found = archive->find("content");
        if (found == archive->end())
            return decoded;
        content = *found;
    }
    if (!content.is_object())
        return decoded;
    for (const auto& [key, value] : content.items())
    {
        // One bad entry refuses the whole store, and the entries gathered so far are dropped so
        // that no partial content gets out.
        if (key.empty() || !value.is_binary())
        {
            decoded.mContent.clear();
            return decoded;
        }
        // The inner bytes are not decoded here. If one value is broken, getValue gives nothing for
        // that key and the rest of the store stays usable.
        decoded.mContent[key] = value.get_binary();
    }
    decoded.mResult = DecodedStore::Result::Ok;
    return decoded;
}

// Runs under the lock that restore holds. The content is emptied first, so every way out but the
// last leaves an empty store; the flags change only when the whole archive was good.
void DudezaPersistenceImpl::loadPersistenceData()
{
    m_content.clear();
    std::vector<uint8_t> bytes;
    // Stays empty for a keychain store, and SetAside tells by this whether it has a file or a
    // secrets item to deal with.
    std::optional<std::string> path;
    if (m_storage == DudezaPersistenceStorageKeychain)
    {
        std::optional<std::vector<uint8_t>> item =
            DudezaKeychainWrapper::readDataWithIdentifier(m_identifier, m_keychainAccessGroup);
        if (!item)
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "No persistence file for id[%s] to restore from storage %s",
                              m_identifier.c_str(), StorageName().c_str());
            return;
        }
        bytes = std::move(*item);
    }
    else
    {
        std::string reason = "no folder";
        path = getPersistencePath(m_identifier, m_storage);
        // Missing and Failed are kept apart: a store that was never saved may be written later,
        // while one that exists but cannot be read must not be overwritten.
        const DudezaFileRead read = path ? ReadWholeFile(*path, bytes, &reason) : DudezaFileRead::Failed;
        if (read == DudezaFileRead::Missing)
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "No persistence file for id[%s] to restore from storage %s",
                              m_identifier.c_str(), StorageName().c_str());
            return;
        }
        if (read == DudezaFileRead::Failed)
        {
            // Whatever is there is left alone: the store runs empty and is not saved over it.
            m_unreadable = true;
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Cannot read persistence file for id[%s] in storage %s (%s); it is left as it "
                              "is and the store starts empty",
                              m_identifier.c_str(), StorageName().c_str(), reason.c_str());
            return;
        }
    }
    DecodedStore decoded = DecodeStore(bytes, m_encryptor.get());
    if (decoded.mResult == DecodedStore::Result::OtherVersion)
    {
        Log().writeSource(
            DUDEZA_LOG_INFO, this,
            "Incompatible persistence data with version %d found for id[%s] from storage %s, expect "
            "version %d, skip it",
            decoded.mVersion, m_identifier.c_str(), StorageName().c_str(), DUDEZA_PERSISTENCE_VERSION);
        // m_unreadable is not set here, so the next save of this store replaces the data of the
        // other version.
        return;
    }
    if (decoded.mResult == DecodedStore::Result::NoKey)
    {
        // Whole for all that is known: kept as it is and not saved over (the encryptor has said
        // why once).
        m_unreadable = true;
        return;
    }
    if (decoded.mResult == DecodedStore::Result::Damaged)
    {
        SetAside(path, bytes);
        return;
    }
    // The saved flags come back with the content, so a store that was encrypted is sealed again at
    // its next save without setEncryption being called.
    m_encryption = decoded.mEncryption;
    m_backUp = decoded.mBackUp;
    m_content = std::move(decoded.mContent);
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Persistence file for id[%s] restored from storage %s",
                      m_identifier.c_str(), StorageName().c_str());
}

// Copying a secrets item leaves the original in place until the next save replaces it: a damaged
// item "a" is also found under "a.bad" with the same access group.
void DudezaPersistenceImpl::SetAside(const std::optional<std::string>& path,
                                     const std::vector<uint8_t>& bytes)
{
    // The damaged store is kept beside (a file set aside with its older copies, a secrets item
    // copied) and the store starts empty.
    bool kept = false;
    std::string where;
    if (path)
    {
        where = *path + ".bad";
        kept = Veze::SetAsideDamagedFile(*path, "sdk", "Persistence");
    }
    else
    {
        where = "secrets item " + m_identifier + ".bad";
        // writeData replaces an existing item, so only the latest damaged copy is kept under this
        // name.
        kept = DudezaKeychainWrapper::writeData(bytes, m_identifier + ".bad", m_keychainAccessGroup);
    }
    Log().writeSource(DUDEZA_LOG_ERROR, this,
                      "Damaged persistence file for id[%s] in storage %s %s; the store starts empty",
                      m_identifier.c_str(), StorageName().c_str(),
                      kept ? ("set aside as " + where).c_str() : "could not be set aside");
}

bool DudezaPersistenceImpl::encryption() const
{
    std::lock_guard lock(mLock);
    return m_encryption;
}

void DudezaPersistenceImpl::setEncryption(bool encryption)
{
    // Keychain stores refuse the flag, and the check needs no lock because it reads only the
    // storage kind.
    if (m_storage == DudezaPersistenceStorageKeychain)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Error: Encryption flag not supported for storage: %s",
                          StorageName().c_str());
        return;
    }
    std::lock_guard lock(mLock);
    if (m_encryption == encryption)
        return;
    m_encryption = encryption;
    // The flag changes how the whole store is written, so a save is scheduled although no value
    // changed; it rewrites all content sealed or plain.
    flagChange();
}

bool DudezaPersistenceImpl::backUp() const
{
    std::lock_guard lock(mLock);
    return m_backUp;
}

void DudezaPersistenceImpl::setBackUp(bool backUp)
{
    // Only document storage takes this flag. The value is written to the archive as "backUp" and
    // read back by DecodeStore.
    if (m_storage != DudezaPersistenceStorageDocument)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Error: Backup flag not supported for storage: %s",
                          StorageName().c_str());
        return;
    }
    std::lock_guard lock(mLock);
    m_backUp = backUp;
}

// Take a target {a:1, b:2} and a source {b:3, c:4}. Replace gives {b:3, c:4}, PreferSource {a:1,
// b:3, c:4} and PreferTarget {a:1, b:2, c:4}. An unknown policy leaves the target alone, and the
// source is never altered.
void DudezaPersistenceImpl::merge(DudezaPersistenceImpl& source, int policy)
{
    // The source is copied and unlocked before the target is locked. Holding both could deadlock
    // two threads that merge the same pair in opposite directions.
    Content entries;
    {
        std::lock_guard sourceLock(source.mLock);
        entries = source.m_content;
    }
    std::lock_guard lock(mLock);
    switch (policy)
    {
    case DudezaPersistenceMergeReplace:
        m_content = std::move(entries);
        break;
    case DudezaPersistenceMergePreferSource:
        for (auto& [key, bytes] : entries)
            m_content[key] = std::move(bytes);
        break;
    case DudezaPersistenceMergePreferTarget:
        // Inserting into a map skips keys that are there already, which is what lets the target
        // win.
        m_content.insert(entries.begin(), entries.end());
        break;
    default:
        break;
    }
}

// ---- Service ----

DudezaPersistenceService* DudezaPersistenceService::getComponent()
{
    // Gives null while there is no core; the static getters below pass that on, so their callers
    // have to check.
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    return core != nullptr ? core->persistenceService() : nullptr;
}

std::shared_ptr<DudezaPersistence> DudezaPersistenceService::getAppPersistence(int storage)
{
    DudezaPersistenceService* service = getComponent();
    // The bracketed prefixes keep the application's store apart from those of components: a
    // component "x" gets the file [COMPONENT]x.dat.
    return service != nullptr ? service->getPersistence("[APPLICATION]", storage) : nullptr;
}

std::shared_ptr<DudezaPersistence>
DudezaPersistenceService::getPersistenceForDudezaComponent(const std::string& componentId, int storage)
{
    if (componentId.empty())
    {
        Log().writeTitle(DUDEZA_LOG_FATAL, "PersistenceService",
                         "Invalid componentId %s for component persistence", componentId.c_str());
        return nullptr;
    }
    DudezaPersistenceService* service = getComponent();
    return service != nullptr ? service->getPersistence("[COMPONENT]" + componentId, storage) : nullptr;
}

std::optional<std::string> DudezaPersistenceService::persistenceStorageToName(int storage)
{
    return DudezaPersistenceImpl::persistenceStorageToName(storage);
}

// The same identifier may live in several storages at once, each a store of its own: "user" in
// storage 2 is cached as "user-2".
std::string DudezaPersistenceServiceImpl::CacheKey(const std::string& identifier, int storage)
{
    return identifier + "-" + std::to_string(storage);
}

// Drops the cached stores without saving them. Stores made from now on get the new encryptor and
// the access group read here, while older ones still held elsewhere keep what they were built
// with.
void DudezaPersistenceServiceImpl::setup()
{
    std::lock_guard lock(mLock);
    m_persistences.clear();
    m_encryptor = std::make_shared<DudezaEncryptor>();
    const std::optional<Json> group = InfoDictionaryValue(DUDEZA_INFO_KEY_KEYCHAIN_ACCESS_GROUP);
    if (group && group->is_string() && !group->get_ref<const std::string&>().empty())
        m_keychainAccessGroup = group->get<std::string>();
    else
    {
        m_keychainAccessGroup.reset();
        Log().writeSource(
            DUDEZA_LOG_WARN, this,
            "Warning: No entry for \"DudezaKeychainAccessGroup\" in main bundle. Keychain persistence "
            "won't be shared across apps.");
    }
}

void DudezaPersistenceServiceImpl::suspend()
{
    synchronize();
}

void DudezaPersistenceServiceImpl::teardown()
{
    // Comes before the clear, because a store that is let go cancels its timer without saving, and
    // before the lock, because synchronize takes mLock itself.
    synchronize();
    std::lock_guard lock(mLock);
    m_persistences.clear();
}

void DudezaPersistenceServiceImpl::synchronize()
{
    // The list is copied under the lock and the saves run without it, so slow writes do not block
    // other users of the service. The shared pointers keep each store alive meanwhile.
    std::vector<std::shared_ptr<DudezaPersistenceImpl>> stores;
    {
        std::lock_guard lock(mLock);
        for (const auto& [key, store] : m_persistences)
            stores.push_back(store);
    }
    for (const std::shared_ptr<DudezaPersistenceImpl>& store : stores)
        store->synchronize();
}

// The callers hold mLock while they look here and use the result.
std::shared_ptr<DudezaPersistenceImpl> DudezaPersistenceServiceImpl::Cached(const std::string& key)
{
    const auto found = m_persistences.find(key);
    return found == m_persistences.end() ? nullptr : found->second;
}

// Gives the cached store, or loads one that exists in storage, or null when there is none; it
// never makes a new one. The lock covers the load too, so two threads cannot build two objects for
// the same store.
std::shared_ptr<DudezaPersistenceImpl>
DudezaPersistenceServiceImpl::loadPersistenceById(const std::string& identifier, int storage)
{
    std::lock_guard lock(mLock);
    const std::string key = CacheKey(identifier, storage);
    if (std::shared_ptr<DudezaPersistenceImpl> cached = Cached(key))
        return cached;
    if (!DudezaPersistenceImpl::existsWithIdentifier(identifier, storage, m_keychainAccessGroup))
        return nullptr;
    auto store = std::make_shared<DudezaPersistenceImpl>(
        identifier, static_cast<DudezaPersistenceStorage>(storage), m_encryptor, m_keychainAccessGroup);
    store->restore();
    // Cached even when restore left it empty, so that data which could not be read is not tried
    // again at each request.
    m_persistences[key] = store;
    return store;
}

std::shared_ptr<DudezaPersistence> DudezaPersistenceServiceImpl::getPersistence(const std::string& identifier,
                                                                                int storage)
{
    if (identifier.empty())
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Invalid identifier %s for persistence",
                          identifier.c_str());
        return nullptr;
    }
    if (std::shared_ptr<DudezaPersistenceImpl> loaded = loadPersistenceById(identifier, storage))
        return loaded;
    std::lock_guard lock(mLock);
    const std::string key = CacheKey(identifier, storage);
    // Looked up again because the lock was free since loadPersistenceById returned, and another
    // thread may have added the store. Without this, two callers could hold different objects that
    // save over each other.
    if (std::shared_ptr<DudezaPersistenceImpl> cached = Cached(key))
        return cached;
    auto store = std::make_shared<DudezaPersistenceImpl>(
        identifier, static_cast<DudezaPersistenceStorage>(storage), m_encryptor, m_keychainAccessGroup);
    // A new store lives only in memory; nothing is written until its first change is saved.
    m_persistences[key] = store;
    return store;
}

void DudezaPersistenceServiceImpl::migratePersistence(const std::string& sourceIdentifier, int storage,
                                                      const std::string& targetIdentifier, int policy)
{
    if (sourceIdentifier.empty() || targetIdentifier.empty())
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Invalid identifiers %s or %s for persistence",
                          sourceIdentifier.c_str(), targetIdentifier.c_str());
        return;
    }
    // Both are loaded up front, and which of them exists picks the case: both are merged, a source
    // alone is copied, and a missing source matters only under the replace policy. The source
    // itself is not removed in any case.
    const std::shared_ptr<DudezaPersistenceImpl> source = loadPersistenceById(sourceIdentifier, storage);
    const std::shared_ptr<DudezaPersistenceImpl> target = loadPersistenceById(targetIdentifier, storage);
    if (source && target)
        target->merge(*source, policy);
    else if (source)
    {
        std::shared_ptr<DudezaPersistenceImpl> created =
            DudezaPersistenceImpl::initWithPersistence(*source, targetIdentifier);
        {
            // The lock covers only the change to the cache and is released before synchronize, so
            // the write does not hold up the service.
            std::lock_guard lock(mLock);
            m_persistences[CacheKey(targetIdentifier, storage)] = created;
        }
        // The copy was marked as changed when it was made, so this writes it at once instead of
        // after the delay.
        created->synchronize();
    }
    else if (policy == DudezaPersistenceMergeReplace)
    {
        // Replacing with a source that does not exist means the target must go as well. It leaves
        // the cache first, so a later request builds a new store instead of finding this one.
        std::shared_ptr<DudezaPersistenceImpl> doomed;
        {
            std::lock_guard lock(mLock);
            const std::string key = CacheKey(targetIdentifier, storage);
            doomed = Cached(key);
            m_persistences.erase(key);
        }
        // With no cached target, a temporary store is made just to give clean the name and storage
        // to delete.
        if (!doomed)
            doomed = std::make_shared<DudezaPersistenceImpl>(targetIdentifier,
                                                             static_cast<DudezaPersistenceStorage>(storage),
                                                             m_encryptor, m_keychainAccessGroup);
        doomed->clean();
    }
}

} // namespace Dudeza
