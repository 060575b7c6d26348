// The preferences file: a first line "daraduvov-preferences 1", then one value per line as
// KIND TAB KEY TAB VALUE, KIND being "s" (text), "i" (decimal integer) or "d" (bytes in hex).
// Backslash, tab, carriage return and line feed in keys and texts are escaped.
#include "framework/platform/host/PreferencesStore.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/FileWriter.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Veze
{
namespace
{

constexpr const char* kHeader = "daraduvov-preferences 1";

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i])
        {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<PreferencesStore::Value> ParseValue(const std::string& kind, const std::string& text)
{
    PreferencesStore::Value value;
    if (kind == "s")
    {
        auto unescaped = Unescape(text);
        if (!unescaped)
            return std::nullopt;
        value.mKind = PreferencesStore::Kind::String;
        value.mText = std::move(*unescaped);
        return value;
    }
    if (kind == "i")
    {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value.mInteger);
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        value.mKind = PreferencesStore::Kind::Integer;
        return value;
    }
    if (kind == "d")
    {
        auto bytes = HexToBytes(text);
        if (!bytes)
            return std::nullopt;
        value.mKind = PreferencesStore::Kind::Data;
        value.mData = std::move(*bytes);
        return value;
    }
    return std::nullopt;
}

std::string FormatLine(const std::string& key, const PreferencesStore::Value& value)
{
    switch (value.mKind)
    {
    case PreferencesStore::Kind::String:
        return "s\t" + Escape(key) + "\t" + Escape(value.mText) + "\n";
    case PreferencesStore::Kind::Integer:
        return "i\t" + Escape(key) + "\t" + std::to_string(value.mInteger) + "\n";
    case PreferencesStore::Kind::Data:
        return "d\t" + Escape(key) + "\t" + BytesToHex(value.mData) + "\n";
    }
    return {};
}

} // namespace

PreferencesStore::PreferencesStore(std::string path) : mPath(std::move(path))
{
    Load();
}

std::string PreferencesStore::DefaultPath()
{
    return GetHostConfigDir() + "preferences";
}

void PreferencesStore::Load()
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(mPath, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return;
    std::ifstream in(mPath, std::ios::binary);
    std::string line;
    // A file that is there but cannot be read (a folder in its place, no permission) is kept
    // as it is: the values of this run are not written over it.
    if (status.type() != std::filesystem::file_type::regular || !in || (!std::getline(in, line) && in.bad()))
    {
        mUnreadable = true;
        Log(LogLevel::Warning, "host", "Preferences: cannot read " + mPath + ", it is kept as it is");
        return;
    }
    // A foreign file gives no values; a damaged line is skipped.
    const bool foreign = line != kHeader;
    bool damaged = foreign;
    while (!foreign && std::getline(in, line))
    {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        auto key =
            tab2 == std::string::npos ? std::nullopt : Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
        auto value = tab2 == std::string::npos ? std::nullopt
                                               : ParseValue(line.substr(0, tab1), line.substr(tab2 + 1));
        if (key && value)
            mValues[*key] = std::move(*value);
        else
            damaged = true;
    }
    if (in.bad())
    {
        mUnreadable = true;
        Log(LogLevel::Warning, "host", "Preferences: cannot read " + mPath + ", it is kept as it is");
        return;
    }
    // Written anew from what could be read, the damaged file would be lost: it is set aside
    // first. The values read before the damage are kept.
    if (damaged)
    {
        const bool moved = SetAsideDamagedFile(mPath, "host", "Preferences");
        mUnreadable = !moved;
        mDirty = moved && !mValues.empty();
    }
}

void PreferencesStore::SetString(const std::string& key, const std::string& value)
{
    Value v;
    v.mKind = Kind::String;
    v.mText = value;
    Set(key, std::move(v));
}

void PreferencesStore::SetInteger(const std::string& key, int32_t value)
{
    Value v;
    v.mKind = Kind::Integer;
    v.mInteger = value;
    Set(key, std::move(v));
}

void PreferencesStore::SetData(const std::string& key, const std::vector<uint8_t>& value)
{
    Value v;
    v.mKind = Kind::Data;
    v.mData = value;
    Set(key, std::move(v));
}

void PreferencesStore::Set(const std::string& key, Value value)
{
    std::lock_guard lock(mMutex);
    const auto [it, added] = mValues.try_emplace(key);
    // Storing what is already there changes nothing the file has to show.
    if (!added && it->second == value)
        return;
    it->second = std::move(value);
    mDirty = true;
}

std::optional<PreferencesStore::Value> PreferencesStore::Get(const std::string& key) const
{
    std::lock_guard lock(mMutex);
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return std::nullopt;
    return it->second;
}

bool PreferencesStore::Synchronize()
{
    // The snapshot is handed to the writer before any other thread can take a newer one: the
    // writer keeps the order it is given (a newer write of the file replaces a queued older one),
    // so the file never ends on an older snapshot than the last one taken.
    const std::lock_guard order(mWriteOrder);
    std::string contents = std::string(kHeader) + "\n";
    {
        std::lock_guard lock(mMutex);
        // Nothing changed since the file was last written: it already holds the store.
        if (!mDirty)
            return true;
        if (mUnreadable)
            return false;
        for (const auto& [key, value] : mValues)
            contents += FormatLine(key, value);
        mDirty = false;
    }

    return FileWriter::Shared().Write(mPath, std::vector<unsigned char>(contents.begin(), contents.end()),
                                      kPrivateFileMode,
                                      [this](bool written, int)
                                      {
                                          if (written)
                                          {
                                              ++mWriteCount;
                                              return;
                                          }
                                          std::lock_guard lock(mMutex);
                                          mDirty = true;
                                      });
}

PreferencesStore::~PreferencesStore()
{
    // A write of this store still queued reports back to it.
    FileWriter::Shared().Flush();
}

} // namespace Veze
