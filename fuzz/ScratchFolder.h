// A private temporary folder for the fuzz targets that hand their input to a reader as a file:
// made once per process with mkdtemp (so no two runs share a path), and removed with everything
// in it when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace FuzzScratch
{

// Never destroyed, so that the removal at exit can still read it.
inline const std::string& Folder()
{
    static const std::string& folder = *[]
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "daraduvov-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(Folder(), ignored);
            });
        return new std::string(pattern);
    }();
    return folder;
}

// The path of NAME inside the folder.
inline std::string Path(const std::string& name)
{
    return Folder() + "/" + name;
}

// Writes the bytes to NAME inside the folder; its path, or an empty string when it cannot.
inline std::string WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = Path(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return std::string();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return std::string();
    return path;
}

// The bytes of the file at PATH (none when it cannot be read).
inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stops the run as a finding when CONDITION does not hold.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace FuzzScratch
