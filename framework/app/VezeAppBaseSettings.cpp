// Settings: a small typed interface over the preferences store (the registry), and the
// framework's own keys for the volumes, the mute state and the unclean-exit marker.
#include "framework/app/VezeAppBase.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"

#include <cstring>

namespace Veze
{
namespace
{

// Texts read back through RegistryReadString hold at most this many bytes.
constexpr unsigned long kRegistryStringCapacity = 255;

} // namespace

// Stores one value by kind and answers whether it was accepted. An unknown kind answers false and
// writes nothing.
bool VezeAppBase::RegistryWrite(const std::string& key, unsigned long kind, const unsigned char* data,
                                unsigned long length)
{
    PreferencesStore& store = GetPreferences();
    switch (kind)
    {
    case REGISTRY_STRING:
        // LENGTH is not used for texts: the data must end in a zero, and the text stops at the
        // first one.
        store.SetString(key, reinterpret_cast<const char*>(data));
        break;
    case REGISTRY_INTEGER:
    {
        int32_t value = 0;
        // Copied bytewise because DATA need not be aligned for an int32_t; it must hold at least
        // four bytes, whatever LENGTH says.
        std::memcpy(&value, data, sizeof value);
        store.SetInteger(key, value);
        break;
    }
    case REGISTRY_BINARY:
        store.SetData(key, std::vector<uint8_t>(data, data + length));
        break;
    default:
        return false;
    }
    // Inside a commit group the flush is put off and the write answers true, so a storage failure
    // shows only in the result of CommitRegistry.
    return mRegistryCommitDepth > 0 || store.Synchronize();
}

void VezeAppBase::BeginRegistryCommit()
{
    ++mRegistryCommitDepth;
}

// Groups nest, and only the outermost commit flushes: at depth 2 the first call lowers it to 1 and
// answers true, the second reaches 0 and synchronizes. Without an open group it simply
// synchronizes, and the depth never goes below 0.
bool VezeAppBase::CommitRegistry()
{
    if (mRegistryCommitDepth > 0 && --mRegistryCommitDepth > 0)
        return true;
    return GetPreferences().Synchronize();
}

// On entry *length is the longest text accepted; it is not updated with the size found. KIND is
// set for each stored kind even when the result is false, as for a text that is too long or for
// binary data, which is not copied out.
bool VezeAppBase::RegistryRead(const std::string& key, unsigned long* kind, unsigned char* data,
                               unsigned long* length)
{
    const PreferencesStore& store = GetPreferences();
    const auto value = store.Get(key);
    if (!value)
        return false;
    switch (value->mKind)
    {
    case PreferencesStore::Kind::String:
        *kind = REGISTRY_STRING;
        // `data` holds *length + 1 bytes: the text and its terminating zero.
        if (value->mText.size() > *length)
            return false;
        std::memcpy(data, value->mText.c_str(), value->mText.size() + 1);
        return true;
    case PreferencesStore::Kind::Integer:
        *kind = REGISTRY_INTEGER;
        std::memcpy(data, &value->mInteger, sizeof value->mInteger);
        return true;
    case PreferencesStore::Kind::Data:
        *kind = REGISTRY_BINARY;
        return false;
    }
    return false;
}

bool VezeAppBase::RegistryWriteString(const std::string& key, const std::string& value)
{
    return RegistryWrite(key, REGISTRY_STRING, reinterpret_cast<const unsigned char*>(value.c_str()),
                         static_cast<unsigned long>(value.size()));
}

bool VezeAppBase::RegistryWriteInteger(const std::string& key, int value)
{
    const int32_t stored = value;
    return RegistryWrite(key, REGISTRY_INTEGER, reinterpret_cast<const unsigned char*>(&stored),
                         sizeof stored);
}

// Succeeds only for a stored text of up to 255 bytes; a longer one is refused, not cut. On failure
// *value is left as it was.
bool VezeAppBase::RegistryReadString(const std::string& key, std::string* value)
{
    unsigned char buffer[kRegistryStringCapacity + 1];
    unsigned long kind = 0;
    unsigned long length = kRegistryStringCapacity;
    if (!RegistryRead(key, &kind, buffer, &length) || kind != REGISTRY_STRING)
        return false;
    *value = reinterpret_cast<const char*>(buffer);
    return true;
}

bool VezeAppBase::RegistryReadInteger(const std::string& key, int* value)
{
    // Room for a text too: a key that holds one is copied before its kind is seen.
    unsigned char buffer[kRegistryStringCapacity + 1];
    unsigned long kind = 0;
    unsigned long length = kRegistryStringCapacity;
    if (!RegistryRead(key, &kind, buffer, &length) || kind != REGISTRY_INTEGER)
        return false;
    int32_t stored = 0;
    std::memcpy(&stored, buffer, sizeof stored);
    *value = stored;
    return true;
}

// Loads the saved volumes and mute state; a missing key leaves the member's current value. Volumes
// are stored as whole percents, so 85 is read as 0.85.
void VezeAppBase::ReadFromRegistry()
{
    mSettingsRead = true;
    int value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = value;
    // The marker stays 1 until WriteToRegistry sets it to 0, so a 1 found at the next start means
    // that step was not reached.
    RegistryWriteInteger("InProgress", 1);
}

void VezeAppBase::WriteToRegistry()
{
    RegistryWriteInteger("MusicVolume", static_cast<int>(mMusicVolume * 100.0));
    // The cast drops the fraction: 0.755 is stored as 75.
    RegistryWriteInteger("SfxVolume", static_cast<int>(mSfxVolume * 100.0));
    // Only muted or not is kept, so a count of 3 is read back as 1.
    RegistryWriteInteger("Muted", mMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
}

} // namespace Veze
