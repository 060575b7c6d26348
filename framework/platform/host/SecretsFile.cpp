// The secrets file: one line "daraduvov-secrets 1", then one item per line as NAME TAB GROUP TAB
// DATA, each field in hex, so that no byte of a name or a secret can break the layout.
#include "framework/platform/host/SecretsFile.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Veze
{
namespace
{

// Load compares the whole line, so changing this text makes every file already written count as
// damaged.
constexpr const char* kHeader = "daraduvov-secrets 1";

std::string ToHex(const std::string& bytes)
{
    return BytesToHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// On text that is not valid hex the output stays as it was.
bool FromHex(const std::string& text, std::string* bytes)
{
    const std::optional<std::vector<uint8_t>> decoded = HexToBytes(text);
    if (decoded)
        bytes->assign(decoded->begin(), decoded->end());
    return decoded.has_value();
}

} // namespace

SecretsFile::SecretsFile(std::string path) : mPath(std::move(path)) {}

// Made at the first call, and its path stays fixed from then on. The mutex belongs to the object,
// so callers exclude each other only when they use the same one.
SecretsFile& SecretsFile::Shared()
{
    static SecretsFile file(DefaultPath());
    return file;
}

std::string SecretsFile::DefaultPath()
{
    return GetHostConfigDir() + "secrets";
}

// The name must be equal; an empty group asked for matches every group, so an item in group "a" is
// found by "a" and by "", but not by "b".
bool SecretsFile::Matches(const Item& item, const std::string& name, const std::string& group)
{
    return item.mName == name && (group.empty() || item.mGroup == group);
}

// Reads the whole file; the callers hold mMutex. True means the items can be relied on, and a file
// that does not exist yet counts as an empty list. On false the callers stop, so that a file they
// could not read is never overwritten.
bool SecretsFile::Load(std::vector<Item>* items) const
{
    items->clear();
    std::ifstream in(mPath, std::ios::binary);
    if (!in)
        return !std::filesystem::exists(mPath);
    // A folder in the file's place opens but cannot be read: left alone, like any unreadable file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mPath, ec))
        return false;
    std::string line;
    // An empty file has no header line and counts as damaged too.
    bool damaged = !std::getline(in, line) || line != kHeader;
    // The first damaged line ends the reading; the item pushed for it goes with the rest when the
    // list is cleared below.
    while (!damaged && std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string name;
        std::string group;
        std::string data;
        Item item;
        std::string bytes;
        damaged = !std::getline(fields, name, '\t') || !std::getline(fields, group, '\t') ||
                  !std::getline(fields, data) || !FromHex(name, &item.mName) ||
                  !FromHex(group, &item.mGroup) || !FromHex(data, &bytes);
        item.mData.assign(bytes.begin(), bytes.end());
        items->push_back(std::move(item));
    }
    // A read error is no sign of damage: the file stays where it is and may be readable later.
    if (in.bad())
        return false;
    if (!damaged)
        return true;
    // A damaged file is set aside and the secrets start anew; its items are not trusted.
    items->clear();
    in.close();
    // When this gives true, the caller goes on with no items, and its next Save writes a new file.
    return SetAsideDamagedFile(mPath, "host", "Secrets");
}

// Writes every item, in list order, which is the order Find searches. The name "ab" without a
// group and with the one byte 1 gives 6162, two tabs and 01.
bool SecretsFile::Save(const std::vector<Item>& items) const
{
    std::string contents = std::string(kHeader) + "\n";
    for (const Item& item : items)
        contents += ToHex(item.mName) + "\t" + ToHex(item.mGroup) + "\t" +
                    ToHex(std::string(item.mData.begin(), item.mData.end())) + "\n";
    // Not looked at: if the folder could not be made, the write below fails and reports it.
    std::error_code ec;
    const std::filesystem::path target(mPath);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    return WriteFileAtomically(mPath, contents.data(), contents.size(), kPrivateFileMode);
}

// Runs a full Load, so asking can also set a damaged file aside.
bool SecretsFile::IsReadable() const
{
    std::lock_guard lock(mMutex);
    std::vector<Item> items;
    return Load(&items);
}

// The data is written only on Ok; a null pointer just asks whether the item exists.
SecretsFile::Status SecretsFile::Find(const std::string& name, const std::string& group,
                                      std::vector<uint8_t>* data) const
{
    std::lock_guard lock(mMutex);
    std::vector<Item> items;
    if (!Load(&items))
        return Status::Failed;
    for (const Item& item : items)
        if (Matches(item, name, group))
        {
            if (data != nullptr)
                *data = item.mData;
            return Status::Ok;
        }
    return Status::NotFound;
}

// Does not look for an equal item: a second one with the same name and group goes to the end, and
// Find still returns the first.
SecretsFile::Status SecretsFile::Add(const std::string& name, const std::string& group,
                                     const std::vector<uint8_t>& data)
{
    // Held from Load to Save, so that no other change through this object gets lost in between.
    // The mutex is not recursive: code under it must not call another public method that locks.
    std::lock_guard lock(mMutex);
    std::vector<Item> items;
    if (!Load(&items))
        return Status::Failed;
    items.push_back(Item{name, group, data});
    return Save(items) ? Status::Ok : Status::Failed;
}

SecretsFile::Status SecretsFile::Update(const std::string& name, const std::string& group,
                                        const std::vector<uint8_t>& data)
{
    std::lock_guard lock(mMutex);
    std::vector<Item> items;
    if (!Load(&items))
        return Status::Failed;
    for (Item& item : items)
        if (Matches(item, name, group))
        {
            item.mData = data;
            // Stops at the first match, so without a group the item changed is the one Find would
            // return.
            return Save(items) ? Status::Ok : Status::Failed;
        }
    return Status::NotFound;
}

SecretsFile::Status SecretsFile::Delete(const std::string& name, const std::string& group)
{
    std::lock_guard lock(mMutex);
    std::vector<Item> items;
    if (!Load(&items))
        return Status::Failed;
    const size_t before = items.size();
    std::erase_if(items, [&](const Item& item) { return Matches(item, name, group); });
    // Without a match the file is not rewritten.
    if (items.size() == before)
        return Status::NotFound;
    return Save(items) ? Status::Ok : Status::Failed;
}

} // namespace Veze
