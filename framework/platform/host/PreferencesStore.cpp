// The preferences file: a first line "daraduvov-preferences 1", then one value per line as
// KIND TAB KEY TAB VALUE, KIND being "s" (text), "i" (decimal integer) or "d" (bytes in hex).
// Backslash, tab, carriage return and line feed in keys and texts are escaped.
#include "framework/platform/host/PreferencesStore.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/util/StringUtil.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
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

PreferencesStore& PreferencesStore::Shared()
{
    static PreferencesStore store(DefaultPath());
    return store;
}

void PreferencesStore::Load()
{
    std::ifstream in(mPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader)
        return;
    while (std::getline(in, line))
    {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue;
        auto key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
        auto value = ParseValue(line.substr(0, tab1), line.substr(tab2 + 1));
        if (key && value)
            mValues[*key] = std::move(*value);
    }
}

void PreferencesStore::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mMutex);
    Value& v = mValues[key];
    v = Value();
    v.mKind = Kind::String;
    v.mText = value;
}

void PreferencesStore::SetInteger(const std::string& key, int32_t value)
{
    std::lock_guard lock(mMutex);
    Value& v = mValues[key];
    v = Value();
    v.mKind = Kind::Integer;
    v.mInteger = value;
}

void PreferencesStore::SetData(const std::string& key, const std::vector<uint8_t>& value)
{
    std::lock_guard lock(mMutex);
    Value& v = mValues[key];
    v = Value();
    v.mKind = Kind::Data;
    v.mData = value;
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
    std::string contents = std::string(kHeader) + "\n";
    {
        std::lock_guard lock(mMutex);
        for (const auto& [key, value] : mValues)
            contents += FormatLine(key, value);
    }

    const std::filesystem::path target(mPath);
    std::error_code ec;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);

    std::string temp = mPath + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), mPath.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Veze
