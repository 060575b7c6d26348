/*
 * Loads a file of 16-bit units into memory and hands them out by position, so Open must succeed
 * before there is anything to read. NextChar, UngetChar and SkipWhitespace keep the line count in
 * step with the position. The two searches move only through NextChar and UngetChar, so their
 * steps are counted too, and they end at the end of the file when nothing matches.
 */
#include "framework/data/TextReader.h"

#include <cstdio>
#include <cwctype>
#include <sys/stat.h>

namespace Veze
{

bool TextReader::Open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // Only regular files are read: a folder or a device has no meaningful size.
    struct stat info;
    long size = -1;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // Besides failed size queries, this refuses files whose unit count would not fit the 32-bit
    // position and length.
    if (size < 0 || static_cast<unsigned long>(size) / 2 >= UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const size_t units = std::fread(bytes.data(), 1, bytes.size(), file) / 2;
    std::fclose(file);
    mBuffer.assign(units + 1, 0);
    // The low byte comes first whatever the machine's own order: bytes 41 00 give 0x0041.
    for (size_t i = 0; i < units; ++i)
        mBuffer[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    mLength = static_cast<uint32_t>(units);
    return true;
}

wchar_t TextReader::NextChar()
{
    if (EndOfFile())
        return L'\0';
    // Steps over the byte-order mark on the first read.
    if (mPosition == 0)
        mPosition = 1;
    const wchar_t c = mBuffer[mPosition++];
    if (c == L'\n')
        ++mLineCount;
    return c;
}

wchar_t TextReader::PeekChar() const
{
    return EndOfFile() ? L'\0' : mBuffer[mPosition];
}

void TextReader::UngetChar()
{
    if (mPosition == 0)
        return;
    --mPosition;
    if (mPosition < mBuffer.size() && mBuffer[mPosition] == L'\n')
        --mLineCount;
}

void TextReader::SkipWhitespace()
{
    while (mPosition < mLength && std::iswspace(mBuffer[mPosition]))
    {
        if (mBuffer[mPosition] == L'\n')
            ++mLineCount;
        ++mPosition;
    }
}

bool TextReader::GotoChar(wchar_t c, bool after)
{
    while (!EndOfFile())
    {
        if (NextChar() == c)
        {
            if (!after)
                UngetChar();
            return true;
        }
    }
    return false;
}

bool TextReader::GotoString(const std::wstring& s, bool after)
{
    size_t matched = 0;
    while (matched < s.size())
    {
        if (EndOfFile())
            return false;
        // Looking for aab in aaab, the third a fails against b with two matched; stepping back two
        // units resumes at the second a, where the match succeeds.
        if (NextChar() == s[matched])
            ++matched;
        else
        {
            // Resume one unit after the start of the partial match.
            for (; matched > 0; --matched)
                UngetChar();
        }
    }
    if (!after)
    {
        for (size_t i = 0; i < s.size(); ++i)
            UngetChar();
    }
    return true;
}

} // namespace Veze
