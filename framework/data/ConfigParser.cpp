/*
 * Reads a text format of "key: value" entries and nested "type name { }" groups, one item at a
 * time. After Open, each successful ReadNext sets mItemKind and leaves the item in mKey and mValue
 * or in the top of mGroups, where the query methods find it. DoReadNext builds items from
 * GetToken's tokens, and ReadTokenChars beneath it deals with quotes, comments and code blocks.
 * Included files form a stack in mFiles, and mReader points at the reader of the innermost one.
 * The first error is kept with the position in each open file, and a syntax error ends the
 * reading.
 */
#include "framework/data/ConfigParser.h"

#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <cwctype>

namespace Veze
{
namespace
{

bool IsSpace(wchar_t c)
{
    return c != L'\0' && std::iswspace(static_cast<wint_t>(c));
}

// Resolves an included PATH against the including folder (relative to ROOT) and keeps it inside
// ROOT: folds "." and "..", and fails on an absolute path or one that climbs out of ROOT.
bool ConfinePath(const std::string& root, const std::string& includingDir, const std::string& path,
                 std::string* resolved)
{
    if (path.empty() || path[0] == '/' || includingDir.compare(0, root.size(), root) != 0)
        return false;
    // With root "data/", including folder "data/ui/" and path "../x.txt", this is "ui/../x.txt";
    // the ".." removes "ui" and the result is "data/x.txt".
    const std::string relative = includingDir.substr(root.size()) + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size())
    {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..")
        {
            // Checked at each step, so a path that leaves the root and comes back is refused too.
            if (parts.empty())
                return false;
            parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    // Nothing is left for a path like "ui/..", which names the root folder itself and no file.
    if (parts.empty())
        return false;
    *resolved = root;
    for (size_t i = 0; i < parts.size(); ++i)
        *resolved += (i > 0 ? "/" : "") + parts[i];
    return true;
}

} // namespace

ConfigParser::ConfigParser(bool throwOnError) : mThrow(throwOnError)
{
    mFiles.reserve(kMaxFiles);
    // The first entry stands for the starting file and is never popped, so front() and back() are
    // valid at any time.
    mFiles.emplace_back();
    mValParser.SetThrowOnError(throwOnError);
}

bool ConfigParser::Open(const std::string& path, bool reportMissing)
{
    // Drops included files left over from an earlier run; the starting entry is then filled anew.
    mFiles.resize(1);
    FileInfo& file = mFiles.front();
    file.mReader = std::make_unique<TextReader>();
    file.mFileName = GetFileName(path, false);
    // This folder is also the root that every include must stay inside.
    file.mDir = GetFileDir(path, true);
    mReader = file.mReader.get();
    mError.clear();
    mGroups.clear();
    mKey.clear();
    mValue.clear();
    mItemKind = ITEM_NONE;
    if (!mReader->Open(path))
    {
        if (reportMissing)
            Error(L"Unable to open file: " + StringToWString(path), false, true);
        return false;
    }
    return true;
}

bool ConfigParser::ReadNext()
{
    if (mReader == nullptr)
        return false;
    // An error in mError stops the reading unless the value parser has one too: GetError copies
    // value errors into mError, and a bad value alone does not end the input.
    if (!mError.empty() && !mValParser.HadError())
        return false;
    // The group is popped one call late, so GetGroupName and GroupTypeIs still describe the
    // closing group while the caller handles its end.
    if (mItemKind == ITEM_GROUP_END && !mGroups.empty())
        mGroups.pop_back();
    if (DoReadNext())
        return true;
    // With two groups open at the end of input, two calls answer a group end each, the pop above
    // removing one group per call, and the third answers false.
    if (mGroups.empty() || !mError.empty())
        return false;
    // The input ended inside groups: each open group gets a group end of its own.
    mItemKind = ITEM_GROUP_END;
    return true;
}

bool ConfigParser::KeyIs(const wchar_t* name) const
{
    return wcsicmp(mKey.c_str(), name) == 0;
}

const std::wstring& ConfigParser::GetGroupName() const
{
    return mGroups.empty() ? mEmptyName : mGroups.back().mName;
}

// Compares the innermost group's type, ignoring case. A DEPTH of 0 or more must equal the number
// of open groups, the current one included, or an error is raised; a negative one skips that test.
bool ConfigParser::GroupTypeIs(const wchar_t* name, int depth)
{
    if (depth >= 0 && mGroups.size() != static_cast<size_t>(depth))
        return ErrorUnexpectedGroupType();
    return wcsicmp((mGroups.empty() ? mEmptyName : mGroups.back().mType).c_str(), name) == 0;
}

// Hands out the one shared parser, reset to the current value, so each call starts that value
// again from its beginning.
StringParser* ConfigParser::GetValParser()
{
    mValParser.Set(mValue);
    return &mValParser;
}

// Records the first error only and answers false in every case, so callers can return its result
// directly. In throwing mode it throws instead, unless THROWIT is false.
bool ConfigParser::Error(const std::wstring& text, bool useItemLine, bool throwIt)
{
    if (!mError.empty())
        return false;
    mError = text + L" ";
    // Appends the include chain from the outside in, for example "(main.txt:12)(sub.txt:3)".
    for (size_t i = 0; i < mFiles.size(); ++i)
    {
        const FileInfo& file = mFiles[i];
        int32_t line = file.mReader ? file.mReader->GetLineCount() : 0;
        // Reading a value can move the reader past the key's line, so errors about an item use the
        // line noted when its key was read.
        if (useItemLine && i + 1 == mFiles.size())
            line = mItemLine;
        mError += L"(" + StringToWString(file.mFileName) + L":" + std::to_wstring(line) + L")";
    }
    if (mThrow && throwIt)
        throw ParserException(mError);
    return false;
}

bool ConfigParser::ErrorUnexpectedKey()
{
    return Error(L"Unexpected Key - " + mKey, true, true);
}

bool ConfigParser::ErrorUnexpectedGroupType()
{
    return Error(L"Unexpected Group - " + (mGroups.empty() ? mEmptyName : mGroups.back().mType), false, true);
}

const std::wstring& ConfigParser::GetError()
{
    // Value errors are picked up here, when asked for, and without throwing, so that a query for
    // the error text does not itself raise one.
    if (mError.empty() && mValParser.HadError())
        Error(mValParser.GetError(), false, false);
    return mError;
}

bool ConfigParser::DoReadNext()
{
    // An include line is never handed out: reading goes on with the included file.
    for (;;)
    {
        std::wstring token;
        GetToken(token, false);
        if (token.empty())
            return false;
        // The colon must touch the key: "Speed:10" is a key with value "10", but in "Speed :10"
        // the blank ends the token and "Speed" is taken as a group type.
        if (token.back() == L':')
        {
            mKey = token.substr(0, token.size() - 1);
            mItemLine = mReader->GetLineCount();
            GetToken(mValue, true);
            mItemKind = ITEM_KEY;
            if (wcsicmp(mKey.c_str(), L"IncludeFile") == 0)
            {
                if (!IncludeFile(WStringToString(mValue)))
                    return false;
                continue;
            }
            return true;
        }
        if (token == L"}")
        {
            if (mGroups.empty())
                return Error(L"Unexpected }", false, true);
            mItemKind = ITEM_GROUP_END;
            return true;
        }
        GroupInfo group;
        group.mType = token;
        GetToken(group.mName, true);
        // A brace right after the type means a group without a name.
        if (group.mName == L"{")
            group.mName.clear();
        else
        {
            if (!group.mName.empty() && group.mName[0] == L'"')
            {
                StringParser unquote(group.mName);
                unquote.ReadString(group.mName, false, true);
            }
            std::wstring brace;
            // The brace may stand on a later line, since white space before a token is skipped.
            GetToken(brace, false);
            if (brace != L"{")
                return Error(L"Expecting {", false, true);
        }
        // Pushed only once the brace is seen, so a broken header leaves the open groups unchanged.
        mGroups.push_back(group);
        mItemKind = ITEM_GROUP_START;
        return true;
    }
}

// Reads the next token into OUT: up to a line end or ";" for values and names when TOLINEEND is
// set, otherwise up to white space or a colon.
void ConfigParser::GetToken(std::wstring& out, bool toLineEnd)
{
    for (;;)
    {
        mReader->SkipWhitespace();
        out.clear();
        if (!ReadTokenChars(out, toLineEnd))
            return;
        if (toLineEnd)
            TrimBlanks(out);
        // Only an empty token at the end of an included file leads back to the including one; a
        // last token is returned first. Open groups are not tied to files, so a group begun in an
        // include stays open after it.
        if (!out.empty() || !mReader->EndOfFile() || mFiles.size() <= 1)
            return;
        // The included file is done: go on in the file that included it.
        mFiles.pop_back();
        mReader = mFiles.back().mReader.get();
    }
}

void ConfigParser::SkipComment(bool* crossedLine)
{
    const int32_t lines = mReader->GetLineCount();
    if (mReader->PeekChar() == L'/')
        mReader->GotoChar(L'\n', false);
    else
    {
        mReader->NextChar();
        mReader->GotoString(L"*/", true);
    }
    if (crossedLine != nullptr)
        *crossedLine = mReader->GetLineCount() > lines;
}

// Reads the characters of one token; false when the token was returned at once (a brace or a
// broken quote), which skips trimming and the return to an including file.
bool ConfigParser::ReadTokenChars(std::wstring& out, bool toLineEnd)
{
    while (!mReader->EndOfFile())
    {
        const wchar_t c = mReader->NextChar();
        if (c == L'"')
        {
            // Quotes stay in the token, and inside them ";", braces and comment marks are plain
            // text.
            out.push_back(c);
            while (!mReader->EndOfFile())
            {
                const wchar_t q = mReader->NextChar();
                if (q == L'\n')
                {
                    Error(L"Carriage return found in quote", false, true);
                    return false;
                }
                out.push_back(q);
                if (q == L'"')
                    break;
            }
            continue;
        }
        if (c == L'/' && (mReader->PeekChar() == L'/' || mReader->PeekChar() == L'*'))
        {
            bool crossedLine = false;
            SkipComment(&crossedLine);
            // The comment used up the line end that would have closed the value, so the value ends
            // here.
            if (crossedLine && toLineEnd)
                return true;
            continue;
        }
        if (!IsSpace(c))
        {
            // This allows several entries on one line: "A: 1; B: 2" gives two keys.
            if (c == L';' && toLineEnd)
                return true;
            if (c == L'[')
            {
                GetCode(out);
                continue;
            }
            // A backslash right before a line feed joins the lines; both characters are dropped.
            if (c == L'\\' && mReader->PeekChar() == L'\n')
            {
                mReader->NextChar();
                continue;
            }
            if (c == L'{' || c == L'}')
            {
                // A brace is a token by itself. After other text it is put back, so "Boss{" gives
                // "Boss" and then "{".
                if (out.empty())
                    out.push_back(c);
                else
                    mReader->UngetChar();
                return false;
            }
            out.push_back(c);
            // In a value the colon is ordinary text, so "12:30" stays whole.
            if (c == L':' && !toLineEnd)
                return true;
            continue;
        }
        if (toLineEnd)
        {
            if (c == L'\n')
                return true;
            out.push_back(c);
        }
        else if (!out.empty())
            return true;
    }
    return true;
}

// Reads a code block after its "[" into OUT, keeping line feeds and dropping comments. In "a[1] =
// 2" the "]" is followed by "=", so it belongs to the text and the block goes on.
void ConfigParser::GetCode(std::wstring& out)
{
    while (!mReader->EndOfFile())
    {
        const wchar_t c = mReader->NextChar();
        if (c == L']')
        {
            // The block ends at a "]" followed only by white space up to a line feed.
            mReader->Mark();
            for (;;)
            {
                if (mReader->EndOfFile())
                {
                    out.push_back(L']');
                    return;
                }
                const wchar_t next = mReader->NextChar();
                if (next == L'\n')
                    return;
                if (!IsSpace(next))
                {
                    // Goes back so that the characters looked at are read again as code; one of
                    // them may start a comment or be the closing "]".
                    mReader->RewindToMark();
                    out.push_back(L']');
                    break;
                }
            }
            continue;
        }
        if (c == L'/' && (mReader->PeekChar() == L'/' || mReader->PeekChar() == L'*'))
        {
            SkipComment(nullptr);
            continue;
        }
        out.push_back(c);
    }
}

bool ConfigParser::IncludeFile(const std::string& path)
{
    // The limit counts the starting file and also stops a file that includes itself.
    if (mFiles.size() >= kMaxFiles)
        return Error(L"Includes nested too deep: " + StringToWString(path), false, true);
    std::string resolved;
    if (!ConfinePath(mFiles.front().mDir, mFiles.back().mDir, path, &resolved))
        return Error(L"Include outside the starting folder: " + StringToWString(path), false, true);
    auto reader = std::make_unique<TextReader>();
    // Opened before anything is pushed, so on failure the including file stays current and the
    // error gives its line.
    if (!reader->Open(resolved))
        return Error(L"File not found: " + StringToWString(path) + L"\n", false, true);
    FileInfo file;
    file.mReader = std::move(reader);
    file.mFileName = GetFileName(path, false);
    // Taken from the resolved path, so includes inside this file are relative to its own folder.
    file.mDir = GetFileDir(resolved, true);
    mFiles.push_back(std::move(file));
    mReader = mFiles.back().mReader.get();
    return true;
}

} // namespace Veze
