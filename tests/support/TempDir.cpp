/*
 * Gives tests a folder of their own and whole-file reading and writing. TempDir makes a uniquely
 * named folder when constructed and deletes it with its content when destroyed, so paths taken
 * from it are good only while the object lives. The file helpers work on any path and throw when a
 * file cannot be opened.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace Veze::Test
{

TempDir::TempDir(const std::string& tag)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("daraduvov-" + tag + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that ends in
    // a null byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + pattern);
    mPath = buf.data();
}

TempDir::~TempDir()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> ReadTree(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
    {
        // Folders get no entry, so an empty one leaves no trace in the result.
        if (item.is_regular_file())
            files[fs::relative(item.path(), folder).string()] = ReadFile(item.path().string());
    }
    return files;
}

} // namespace Veze::Test
