// ConfigParser: reads the framework's configuration files (".cfg", UTF-16 little-endian): a tree
// of named groups holding key and value lines, with code blocks and included files. The caller
// pulls one item at a time and reads typed values through the value parser.
#pragma once

#include "framework/data/StringParser.h"
#include "framework/data/TextReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class ConfigParser
{
public:
    enum ItemKind : int32_t
    {
        ITEM_NONE = 0,
        ITEM_GROUP_START = 1,
        ITEM_KEY = 2,
        ITEM_GROUP_END = 3
    };

    // Includes nest at most this deep, the starting file counted.
    static constexpr size_t kMaxFiles = 100;

    struct FileInfo
    {
        std::unique_ptr<TextReader> mReader;
        std::string mFileName;
        // Ends in "/", or is empty.
        std::string mDir;
    };

    struct GroupInfo
    {
        std::wstring mType;
        std::wstring mName;
    };

    explicit ConfigParser(bool throwOnError);
    virtual ~ConfigParser() = default;
    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;

    bool Open(const std::string& path, bool reportMissing);
    // Reads the next item; false when there is none (the end of the input or an error).
    bool ReadNext();

    int GetType() const { return mItemKind; }
    const std::wstring& GetKey() const { return mKey; }
    const std::wstring& GetValue() const { return mValue; }
    bool KeyIs(const wchar_t* name) const;
    const std::wstring& GetGroupName() const;
    // With DEPTH 0 or more, a different number of open groups is reported as an unexpected group.
    bool GroupTypeIs(const wchar_t* name, int depth);
    // The value parser, set to the start of the current value; valid until the next ReadNext.
    StringParser* GetValParser();

    // Records TEXT with the location of every open file; only the first error is kept.
    bool Error(const std::wstring& text, bool useItemLine, bool throwIt);
    bool ErrorUnexpectedKey();
    bool ErrorUnexpectedGroupType();
    const std::wstring& GetError();

private:
    bool DoReadNext();
    void GetToken(std::wstring& out, bool toLineEnd);
    bool ReadTokenChars(std::wstring& out, bool toLineEnd);
    void GetCode(std::wstring& out);
    void SkipComment(bool* crossedLine);
    bool IncludeFile(const std::string& path);

    std::vector<FileInfo> mFiles;
    TextReader* mReader = nullptr;
    std::wstring mError;
    const std::wstring mEmptyName;
    int32_t mItemLine = 0;
    std::vector<GroupInfo> mGroups;
    std::wstring mKey;
    std::wstring mValue;
    int32_t mItemKind = ITEM_NONE;
    bool mThrow;
    StringParser mValParser;
};

} // namespace Veze
