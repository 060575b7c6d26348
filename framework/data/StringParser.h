// StringParser: reads typed values one after the other from a wide text (integers, numbers,
// booleans, quoted or bare strings, free text with folded white space), keeping a position and
// the last error; optionally raises ParserException on errors.
#pragma once

#include "framework/data/ParserException.h"
#include "framework/util/StringUtil.h"

#include <cstdint>
#include <string>

namespace Veze
{

class StringParser
{
public:
    StringParser() = default;
    explicit StringParser(const std::wstring& s);

    // Starts reading S from its beginning and clears the error; the throw flag stays.
    void Set(const std::wstring& s);
    void SetThrowOnError(bool throwOnError) { mThrow = throwOnError; }

    // Records TEXT (replacing an earlier error); throws it when built to throw and THROWIT is set.
    bool Error(const std::wstring& text, bool throwIt);
    const std::wstring& GetError() const { return mError; }
    void ClearError() { mError.clear(); }

    bool EndOfString() const { return mPos >= mLength; }
    bool HadError() const { return !mError.empty(); }
    int32_t GetPosition() const { return mPos; }

    void SkipWhitespace();
    bool CheckNextChar(wchar_t c);
    bool EnsureNextChar(wchar_t c);

    int ReadIntBase(bool throwIt);
    int ReadInt() { return ReadIntBase(true); }
    int ReadInt(int defaultValue);
    int ReadIntOrFloat(float& value, bool& isFloat, bool throwIt);
    float ReadFloat(float defaultValue);
    bool ReadBool();
    bool ReadString(std::wstring& out, bool stopAtSpace, bool trim);
    // Reads on the low 8 bits of each character.
    bool ReadString(std::string& out, bool stopAtSpace, bool trim);
    std::wstring ReadString(bool stopAtSpace, bool trim);
    bool ReadHTMLString(std::wstring& out);

private:
    // The character at INDEX, or 0 at and beyond the end of the text.
    wchar_t At(int32_t index) const { return index >= 0 && index < mLength ? mText[index] : L'\0'; }
    bool ReadStringAs(std::wstring& out, bool stopAtSpace, bool trim, bool narrow);
    bool InvalidEscape(wchar_t c);

    // The parser keeps its own copy of the text, so a temporary string can be read safely.
    std::wstring mText;
    int32_t mPos = 0;
    int32_t mLength = 0;
    std::wstring mError;
    bool mThrow = false;
};

} // namespace Veze
