/*
 * Turns a wide string into UTF-16 bytes in memory, mark first, and writes them to the file in one
 * go.
 */
#include "tools/writers/ConfigFileWriter.h"

#include <cstdint>
#include <cstdio>

namespace Veze
{
namespace
{

void PutUnit(std::string& bytes, uint32_t unit)
{
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

} // namespace

bool WriteConfigFile(const std::string& path, const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(2 * text.size() + 2);
    PutUnit(bytes, 0xFEFF);
    for (const wchar_t c : text)
    {
        const auto code = static_cast<uint32_t>(c);
        if (code > 0xFFFF)
        {
            // For U+1F600 the remainder is 0xF600: its upper bits, 0x3D, give 0xD83D, and its
            // lower ten, 0x200, give 0xDE00.
            PutUnit(bytes, 0xD800 | ((code - 0x10000) >> 10));
            PutUnit(bytes, 0xDC00 | ((code - 0x10000) & 0x3FF));
        }
        else
            PutUnit(bytes, code);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing first releases the file even after a short write.
    return std::fclose(file) == 0 && written;
}

} // namespace Veze
