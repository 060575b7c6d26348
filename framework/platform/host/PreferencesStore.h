// The preferences store: typed values (text, 32-bit integer, bytes) by key, kept in one file under
// the config folder, owner-only. A synchronisation replaces the file whole (an atomic file write)
// and only when a value changed since the last one: changes made between two synchronisations are
// written together, once.
#pragma once

#include <atomic>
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

        bool operator==(const Value&) const = default;
    };

    // Reads the store kept at `path`; a missing or unreadable file gives an empty store, and
    // lines that cannot be read are skipped.
    explicit PreferencesStore(std::string path);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // "preferences" in the config folder: where the process keeps its store (GetPreferences).
    static std::string DefaultPath();

    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int32_t value);
    void SetData(const std::string& key, const std::vector<uint8_t>& value);
    std::optional<Value> Get(const std::string& key) const;

    // Writes the whole store out through the file writer when a value changed since the last
    // write; false when the write ran at once and a step failed. A failed write leaves the
    // previous file, and the next synchronisation tries again. Threads may synchronise at once:
    // the snapshots reach the writer in the order they were taken, the newest last.
    bool Synchronize();

    const std::string& GetPath() const { return mPath; }
    // How often this store has written its file.
    int GetWriteCount() const { return mWriteCount.load(); }

private:
    void Load();
    void Set(const std::string& key, Value value);

    std::string mPath;
    mutable std::mutex mMutex;
    // Held from a synchronisation's snapshot until the writer has it; taken before mMutex.
    std::mutex mWriteOrder;
    std::map<std::string, Value> mValues;
    bool mDirty = false;
    // Set when the file is there but could not be read (or a damaged one set aside): it is
    // never replaced in this run.
    bool mUnreadable = false;
    std::atomic<int> mWriteCount = 0;
};

} // namespace Veze
