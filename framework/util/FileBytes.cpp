/*
 * Reads a file whole into a local buffer handed over only on success, and writes one by making its
 * folders and leaving the replacement to WriteFileAtomically.
 */
#include "framework/util/FileBytes.h"

#include "framework/util/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Veze
{

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> read;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    // The size is checked before the resize, so a failed ftell (-1) never becomes a huge size_t.
    ok = ok && length >= 0 && length <= std::numeric_limits<int32_t>::max() &&
         std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        read.resize(static_cast<size_t>(length));
        // An empty file succeeds: 0 bytes asked for, 0 read.
        ok = std::fread(read.data(), 1, read.size(), file) == read.size();
    }
    std::fclose(file);
    if (!ok)
        return false;
    bytes.swap(read);
    return true;
}

bool WriteBytesToFile(const std::string& path, const void* data, size_t length)
{
    const std::filesystem::path target(path);
    // The error code keeps create_directories from throwing; if the folder is still missing, the
    // write below returns false.
    std::error_code ec;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    return WriteFileAtomically(path, data, length, kDocumentFileMode);
}

} // namespace Veze
