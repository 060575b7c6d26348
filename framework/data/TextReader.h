// TextReader: one whole UTF-16 little-endian text file in memory, handed out one unit at a time
// with look-ahead, push-back, a mark, searches and a count of the line feeds read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

class TextReader
{
public:
    TextReader() = default;
    virtual ~TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Reads the whole file; an odd last byte is dropped. The first unit is taken to be a
    // byte-order mark and is never returned.
    bool Open(const std::string& path);

    // A file holding only its mark has no characters: it is at its end from the start.
    bool EndOfFile() const { return mPosition >= mLength || (mPosition == 0 && mLength == 1); }
    wchar_t NextChar();
    wchar_t PeekChar() const;
    void UngetChar();
    void Mark() { mMark = mPosition; }
    // The line count is not restored.
    void RewindToMark() { mPosition = mMark; }
    void SkipWhitespace();
    bool GotoChar(wchar_t c, bool after);
    bool GotoString(const std::wstring& s, bool after);

    int32_t GetLineCount() const { return mLineCount; }
    uint32_t GetPosition() const { return mPosition; }

private:
    // The file's units followed by one 0 unit.
    std::vector<uint16_t> mBuffer;
    uint32_t mPosition = 0;
    uint32_t mMark = 0;
    uint32_t mLength = 0;
    int32_t mLineCount = 0;
};

} // namespace Veze
