// Comma-separated lists read through the value parser.
#include "framework/data/StringParserLists.h"

namespace Veze
{
namespace
{

// The type of the token picks the ReadString overload, wide or 8-bit. An empty place between
// commas counts: a,,b gives three tokens, the middle one empty.
template <class String> bool ReadStringList(StringParser& parser, std::vector<String>& out, bool clearFirst)
{
    if (clearFirst)
        out.clear();
    parser.SkipWhitespace();
    while (!parser.EndOfString())
    {
        String token;
        parser.ReadString(token, true, true);
        out.push_back(token);
        if (!parser.CheckNextChar(L','))
            break;
    }
    return true;
}

} // namespace

bool StringParser_ReadStringList(StringParser& parser, std::vector<std::wstring>& out, bool clearFirst)
{
    return ReadStringList(parser, out, clearFirst);
}

bool StringParser_ReadStringList(StringParser& parser, std::vector<std::string>& out, bool clearFirst)
{
    return ReadStringList(parser, out, clearFirst);
}

bool StringParser_ReadIntList(StringParser& parser, std::vector<int>& out, bool clearFirst)
{
    if (clearFirst)
        out.clear();
    parser.SkipWhitespace();
    while (!parser.EndOfString())
    {
        const int value = parser.ReadInt();
        // An error pending from before the call also ends the list here, as ReadInt does not clear
        // it.
        if (parser.HadError())
            return false;
        out.push_back(value);
        if (!parser.CheckNextChar(L','))
            break;
        // Passes blanks after a comma so that the loop sees the end: "1, " gives just 1, not an
        // error.
        parser.SkipWhitespace();
    }
    return true;
}

} // namespace Veze
