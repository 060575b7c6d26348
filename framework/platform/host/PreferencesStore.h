// The preferences store: typed values (text, 32-bit integer, bytes) by key, kept in one file under
// the config folder. The file is replaced whole on every synchronisation: written to a temporary
// file beside it and renamed into place, so a crash never leaves half a file.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Veze
{

class PreferencesStore
{
public:
    enum class Kind
    {
        String,
        Integer,
        Data,
    };

    struct Value
    {
        Kind mKind = Kind::String;
        std::string mText;
        int32_t mInteger = 0;
        std::vector<uint8_t> mData;
    };

    // Reads the store kept at `path`; a missing or unreadable file gives an empty store, and
    // lines that cannot be read are skipped.
    explicit PreferencesStore(std::string path);
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The store of the process, "preferences" in the config folder.
    static PreferencesStore& Shared();
    static std::string DefaultPath();

    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int32_t value);
    void SetData(const std::string& key, const std::vector<uint8_t>& value);
    std::optional<Value> Get(const std::string& key) const;

    // Writes the whole store out; false when any step failed (the previous file then stays).
    bool Synchronize();

    const std::string& GetPath() const { return mPath; }

private:
    void Load();

    std::string mPath;
    mutable std::mutex mMutex;
    std::map<std::string, Value> mValues;
};

} // namespace Veze
