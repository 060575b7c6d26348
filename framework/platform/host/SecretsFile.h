// The secrets file: the host's keychain. Items of generic-password kind, each named by a text
// (its generic attribute) and optionally an access group, holding bytes. The file lives beside
// the preferences in the config folder, readable by its owner only (mode 0600), and is replaced
// whole on every change: a temporary file is written and renamed into place.
//
// A lookup with an access group matches only items of that group; one without matches an item
// of any group (the first in the file), as the platform's keychain does.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Veze
{

class SecretsFile
{
public:
    explicit SecretsFile(std::string path);

    // The file of the process, "secrets" in the config folder.
    static SecretsFile& Shared();
    static std::string DefaultPath();

    enum class Status
    {
        Ok,
        NotFound,
        // The file exists but cannot be read (a damaged one is set aside as ".bad" and the
        // secrets start empty), or cannot be written.
        Failed,
    };

    Status Find(const std::string& name, const std::string& group, std::vector<uint8_t>* data) const;
    // Adds a new item; an empty group adds one without group.
    Status Add(const std::string& name, const std::string& group, const std::vector<uint8_t>& data);
    // Replaces the data of the first matching item.
    Status Update(const std::string& name, const std::string& group, const std::vector<uint8_t>& data);
    // Deletes every matching item.
    Status Delete(const std::string& name, const std::string& group);

    // False when the file is there but cannot be read (a folder in its place, no permission).
    bool IsReadable() const;

    const std::string& GetPath() const { return mPath; }

private:
    struct Item
    {
        std::string mName;
        std::string mGroup;
        std::vector<uint8_t> mData;
    };

    bool Load(std::vector<Item>* items) const;
    bool Save(const std::vector<Item>& items) const;
    static bool Matches(const Item& item, const std::string& name, const std::string& group);

    std::string mPath;
    mutable std::mutex mMutex;
};

} // namespace Veze
